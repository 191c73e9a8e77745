#pragma once

// The report-text editor's item tables: the four tables of the open
// database (0 Imagenes, 1 Constantes, 2 Variables, 3 Condiciones), each a
// sorted list of identifiers with its filter, and the detail pages of the
// constants, variables and conditions (the picture page is ModTxtPicture's).
// Every change goes to the database when the user saves it and is committed
// at once; Esc drops it. While a row is being changed its list is locked,
// and any other command that would drop the change asks first.

#include "reports/forms/ModTxtParts.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;
class TFormModTxt;

class ModTxtTables : public QObject {
    Q_OBJECT

public:
    // Builds the tables' panel (PanelItems); the detail pages follow with
    // buildDetailPages.
    ModTxtTables(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state);
    ~ModTxtTables() override;

    // The detail pages (NBData), the picture page first.
    QWidget* buildDetailPages(QWidget* picturePage);
    QWidget* panel() const { return m_panel; }

    // -- Controls (pages 0 Imagenes, 1 Constantes, 2 Variables, 3 Condiciones)
    QTabWidget* PCTables = nullptr;
    QListWidget* LBImagenes = nullptr;
    QListWidget* LBConstantes = nullptr;
    QListWidget* LBVariables = nullptr;
    QListWidget* LBCondiciones = nullptr;
    std::array<QListWidget*, 4> Lists{};
    std::array<QLabel*, 4> CountLabels{};
    std::array<QLineEdit*, 4> IdentifierEdits{};
    std::array<QLineEdit*, 4> FilterEdits{};
    QToolButton* SBCondicionesAdd = nullptr;
    QToolButton* SBCondicionesSave = nullptr;
    QToolButton* SBCondicionesDel = nullptr;
    QToolButton* SBCondicionesEsc = nullptr;
    QToolButton* SBRVF = nullptr;
    QCheckBox* CBParToRVFSL = nullptr;
    QToolButton* SBExpandForm2 = nullptr;
    QToolButton* SBViewSetupVariables = nullptr;
    // Detail pages
    QStackedWidget* NBData = nullptr;
    QPlainTextEdit* DBMemoConstantes = nullptr;
    QTextEdit* REVariableDescripcion = nullptr;
    QTextEdit* REVariableReporte = nullptr;
    QToolButton* SBVariableRTF = nullptr;
    QToolButton* SBVariableSimple = nullptr;
    QTextEdit* RECondCondicion = nullptr;
    QTextEdit* DBREDescripcion = nullptr;
    QComboBox* RGTipBDTLocal = nullptr;
    QLineEdit* EditFilterLocal = nullptr;
    QListWidget* LBItemsLocal = nullptr;
    QPlainTextEdit* MemoQuery = nullptr;

    // -- Commands ------------------------------------------------------------
    void ActionDataSaveExecute();
    void ActionDataAddExecute();
    void ActionDataDelExecute();
    void ActionDataEscExecute();
    void ActionDataEditExecute();
    void ActionGoListExecute();
    void ActionFilterExecute();
    void SBRVFClick();
    void LBItemsLocalDblClick();
    void RGTipBDTLocalClick();

    // -- For the window and the other parts ----------------------------------
    // The page shown (0-3) and whether its row is being changed.
    int activePage() const;
    bool editing() const { return m_editing; }
    // The Imagenes page is shown with a row selected.
    bool pictureRowSelected() const;
    // The active row starts being changed (a detail field was typed in).
    void startEditing();
    // A command that would drop the change being made to the row asks
    // first: true when there is none or the user gives it up; false keeps
    // the change, and the command then does nothing.
    bool mayGiveUpEdit();
    // The program is closing: a row being changed is offered to be saved,
    // then to be given up. True when there is none, it was saved or the
    // user gives it up; false keeps it (and the program open), also when
    // the save fails.
    bool mayCloseProgram();
    void EnableEditors(bool on);
    void FillFilteredList(int page, bool moveFocus);
    void UpdateItemState(int page, bool editing);
    // Opening a file: the tables emptied, their counts zeroed, filled from
    // the database, and their first rows shown.
    void clearTables();
    void clearCounts();
    void fillTables();
    void showFirstRows();
    // Fills the page's list again through its filter (after rows were
    // written elsewhere), the entry chosen staying chosen.
    void refillKeepingChoice(int page);
    // The file closed: the tables empty and their commands off.
    void closeTables();

private:
    void buildPanel();
    void connectControls();
    void listClicked(int page);
    void showRow(int page);
    void clearDetail(int page);
    qint64 selectedRowId(int page) const;
    void pageChanged(int page);
    void filterChanged(int page, const QString& text);
    // The open database's file name, for the report window.
    void textsChanged();

    TFormModTxt& m_window;
    const ModTxtParts& m_parts;
    ModTxtState& m_state;
    QWidget* m_panel = nullptr;
    bool m_editing = false; // the active page's row has unsaved changes
    int m_page = 0;
    std::array<QString, 4> m_filterTexts; // each filter's text as the list was last filled
    // What the rich-text fields of the variable and condition pages showed
    // of their rows (as they would be written), so that a save writes back
    // only the texts the user changed: a text only shown keeps its stored
    // form (plain, or RTF this program does not write).
    struct ShownTexts {
        QString VariableDescripcion, VariableReporte, Condicion, CondicionDescripcion;
    } m_shown;
};
