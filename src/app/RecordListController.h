#pragma once

// The main window's area of the record list and the filter window.

#include "app/MainControllers.h"
#include "contacts/forms/RLV_FilterData.h"

#include <QObject>
#include <QString>

class QColor;
struct TDataItem;

#include <array>

class RecordListController : public QObject, public IRecordListHost {
public:
    RecordListController(TFormMain& main, const MainControllers& areas);
    ~RecordListController() override;

    // The windows the program makes after the main window's start-up, which
    // live as long as it: the filter window, the record editors.
    void CreateDependentWindows();
    TFormFilterData* filterWindow() const { return m_filter; }
    void UpdateItemActions();
    void SBSelectTipData01Click(int tag);
    void ActionControlDataSelectNextExecute();
    void ActionControlDataSelectPrevExecute();
    void SBAscClick(int tag);
    void ActionControlListSelectExecute();
    void SBItemSelectAllClick(int mode);
    void ActionControlViewShowInfoExecute();
    void ActionControlViewShowInfoChangeExecute();
    void ActionItemAddExecute();
    void ActionItemEditExecute();
    void ActionItemDelExecute();
    void ActionItemDelListExecute();
    void ActionControlViewFilterExecute();
    void ActionResetFilterDataExecute();
    void CBFilterPersonasIsMainClick();
    void CBFilterSelectClick();
    void EditFilterNameChange(const QString& text);
    void CBEventsA_DClick();
    // -- What the filter window asks (IRecordListHost) ----------------------------------
    void updateItemActions() override { UpdateItemActions(); }
    void showNameFilter(const QString& text) override;
    void showPersonFilterChoices(bool mainOnly, bool checkedOnly) override;
    void showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags) override;
    void filterWindowClosed() override;
    void applyFilter();
    void afterRecordEdit(RecordKind kind);
    void connectFilterControls();
    DataPanel* dataPanel() const { return m_data; }

    // What the other areas ask of the record list.
    // The record of the list's current row (none: nullptr).
    const TDataItem* currentListItem() const;
    int listRowCount() const;
    // Row row made the current one; false when the list has no record there.
    bool SelectListRow(int row);
    // The current row selected again (after the list's dock came back).
    void ReselectCurrentRow();
    // The info popup of the record under the mouse shown again.
    void ShowInfoUnderMouse();
    void RepaintList();
    void FocusList();
    // The record kinds and the file commands usable only with a file open.
    void EnableFileCommands(bool open);
    // "Main persons only" (CBFilterPersonasIsMain).
    bool mainPersonsOnly() const;
    void setMainPersonsOnly(bool on);
    // The page of the kind listed shown, its button and the sort direction's
    // pressed; the kind's caption cleared (start-up).
    void ResetKindPage();
    void ClearKindCaption();
    void SetListBackground(const QColor& colour);
    // The list keeps room for rows rows besides its buttons.
    void KeepListRows(int rows);

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    DataPanel* m_data = nullptr;
    TFormFilterData* m_filter = nullptr;
    // The record just added or edited, which the list shows and chooses
    // whatever the filter holds while the command that wrote it refills the
    // list; -1 otherwise.
    int m_writtenId = -1;
};
