#pragma once

#include "model/KSTR_Records.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "tools/ContactSearch.h"
#include "tools/forms/FormViewContacts.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QThread;

// What the contacts panel asks of the window that hosts it (the main
// window). The panel reads and writes the chart data unit (DMRdx()) itself:
// chart R1's points and cusps for the target, event slot 2's event for the
// time frame, the open chart setup's shown points, the aspect definitions,
// the point options and the two contact lists.
class IContactsHost {
public:
    virtual ~IContactsHost() = default;
    // Opens a contact: event slot 2 takes the moment dateTime (a stored day
    // count in the slot's local time) and the modified flag, becomes the
    // current event slot and is shown, and the charts are recomputed and
    // redrawn (the event-slot radio button RBE2's selection). A stored event
    // changed in slot 2 is asked about first; when saving it fails, nothing
    // changes.
    virtual void showMomentInEventSlot2(double dateTime) = 0;
};

// The dialog that chooses contacts files: the chosen paths (one for a save
// dialog, any number for an open dialog with multiple selection), none for
// Cancel. The program shows QFileDialog; tests install their own.
using ContactsFileChooser =
    std::function<QStringList(QWidget* parent, const FileDialogRequest& request, bool multiple)>;

// The contacts search and contact lists: the two pages of the main window's
// contacts tool window TWTamselContactos, as one widget the main window puts
// into that tool window.
//
// " Configurar" sets up a search: the span, the orb, the target (the first
// degree of a sign, or a point or cusp of chart R1), the transiting point
// and the aspects; "Calcular" runs it in a worker thread over a snapshot of
// those inputs, showing its progress on the list page with a stop button,
// while the list commands and "Calcular" are disabled.
// " Lista Contactos" shows the last search's contacts (ContactosCalc) or
// those read from contacts files (ContactosFile), saves and reads such
// files, and opens a contact into event slot 2; its toggle button opens the
// contacts view window.
//
// The main window calls: FillContactItemLists when the tool window is shown
// and when the chart setup's points change; eventSlotLoaded after a record
// of its list was loaded into an event slot; refreshAspectList when the
// aspect definitions change; applyLanguageTexts when the language changes.
class ContactsPanel : public QWidget {
    Q_OBJECT

public:
    explicit ContactsPanel(IContactsHost& host, QWidget* parent = nullptr);
    ~ContactsPanel() override;

    // Installs the file chooser (an empty one restores QFileDialog); returns
    // the one installed before.
    static ContactsFileChooser setFileChooser(ContactsFileChooser chooser);

    // -- Called by the main window -----------------------------------------
    // Refills the transit and natal point lists from the open chart setup's
    // shown points 0-12 (and the twelve cusps), selects the first entries
    // and sets the target; the blue label names event slot 1's person.
    void FillContactItemLists();
    // After a record was loaded into an event slot: the calculated list is
    // emptied, no contact row is selected, the grid and the point lists are
    // refilled. Nothing while a search runs.
    void eventSlotLoaded();
    // Refills the aspect list of the search: one checked entry per
    // definition whose angle is above 0, and the first definition, captioned
    // with the whole degrees of its angle.
    void refreshAspectList(const std::vector<TInfoAspecto>& definitions);
    // The captions and hints of the language loaded (contacts texts 265-278,
    // the sign names).
    void applyLanguageTexts();

    // -- Handlers ------------------------------------------------------------
    void RGContactoToClick();
    void SE1Click();
    void SBCalcContactosClick();
    void CalculateContacts(double orb);
    void SBStopContactosClick();
    void SBContactFilterAllClick();
    void FillContactsGrid();
    void SGListContactosDblClick();
    void SGListContactosSelectCell(int row);
    void SBContactosAddClick();
    void SBContactosClearClick();
    void SBContactosSaveClick();
    void SBContactosOpenClick();
    void SBContactosSwitchClick();
    void SBViewGraphCalendarClick();
    void SaveContactsFile();
    void OpenContactsFiles(bool append);
    // Reads one contacts file into ContactosFile (replacing it unless
    // append), sorted by entry; a file or line that cannot be read is
    // reported: a bad line keeps the contacts read before it, a file that
    // cannot be read at all leaves the list as it was.
    void LoadContactsFile(const QString& path, bool append);
    // Makes current the grid row of the first contact of the shown list
    // entering on the day of date.
    void SelectContactByDate(double date);
    // Marks the day of date in the contacts view when it is open.
    void ShowContactDate(double date);

    // -- State ------------------------------------------------------------------
    double ContactTargetLon() const { return m_contactTargetLon; }
    const QString& ContactDescription() const { return m_contactDescription; }
    // The grid row (1-based) of the contact last opened when the grid shows
    // the list it was opened from; -1 none.
    int SelectedContactRow() const;
    bool searching() const { return m_worker != nullptr; }
    TFormViewContacts* viewContacts() const { return m_view; }

signals:
    // The search ended (naturally, stopped or failed) and its contacts are
    // in ContactosCalc.
    void searchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildConfigurePage(QWidget* page);
    void buildListPage(QWidget* page);
    void connectHandlers();
    void fillSignCombo();
    // LabelInfoContacto: the person of event slot 1's event.
    void showFirstSlotPerson();
    void fillRadioGroup(QWidget* box, QButtonGroup* group, const QStringList& texts,
                        const std::vector<int>& ids);
    void setSearchControlsEnabled(bool enabled);
    void searchProgress(double dateTime, int count);
    void searchDone();
    std::vector<TContactoObject>& shownList() const;
    // The contact last opened is forgotten when its list (the loaded list
    // when fileList) is emptied, replaced or put in another order.
    void forgetOpenedContact(bool fileList);

    IContactsHost& m_host;

    // Program-wide state of the search and the lists.
    double m_contactTargetLon = 0;        // target of the search, degrees
    QString m_contactDescription;         // description of the search
    int m_selectedContactRow = -1;        // grid row (1-based) of the contact last opened, -1 none
    bool m_selectedContactInFile = false; // it was opened from the loaded list
    int m_contactPointEntries = 0;        // point entries at the head of the natal list
    double m_searchStart = 0;             // stored day counts: span of the last search
    double m_searchEnd = 0;

    // The running search.
    std::unique_ptr<QThread> m_worker; // the running search's thread
    std::atomic<bool> m_stop{false};
    ContactSearchResult m_result;
    int m_progressStartDay = 0;

    QPointer<TFormViewContacts> m_view;

public:
    // Controls (object names are the program's control names).
    QTabWidget* PCContactos = nullptr;
    QDateEdit* DateContactoStart = nullptr;
    QDateEdit* DateContactoEnd = nullptr;
    std::vector<QPushButton*> SEButtons; // SE1 .. SE7
    QSpinBox* SEMinOrb = nullptr;
    QPushButton* SBCalcContactos = nullptr;
    QButtonGroup* RGContactoTo = nullptr;
    QRadioButton* RGContactoToSign = nullptr;
    QRadioButton* RGContactoToNatal = nullptr;
    QComboBox* CBHorizonteContacto = nullptr;
    QWidget* RGItemsTransitoBox = nullptr;
    QButtonGroup* RGItemsTransito = nullptr;
    QWidget* RGItemsNatalBox = nullptr;
    QButtonGroup* RGItemsNatal = nullptr;
    QListWidget* RXLBAspectsContact = nullptr;
    QPushButton* SBContactFilterAll = nullptr;
    QPushButton* SBContactFilterNone = nullptr;
    QLabel* LabelInfoContacto = nullptr;
    QLabel* LabelContactoDetail = nullptr;

    QPushButton* SBContactosAdd = nullptr;
    QPushButton* SBContactosSwitch = nullptr;
    QPushButton* SBContactosClear = nullptr;
    QPushButton* SBContactosSave = nullptr;
    QPushButton* SBContactosOpen = nullptr;
    QPushButton* SBContactosAppend = nullptr;
    QPushButton* SBViewGraphCalendar = nullptr;
    QLabel* LabelTipoListaContactos = nullptr;
    QStackedWidget* NBCalculoTamsel = nullptr;
    QLabel* LabelNoContactos = nullptr;
    QLabel* LabelDetailContact = nullptr;
    QLabel* LabelDuracionContacto = nullptr;
    QProgressBar* PBContacto = nullptr;
    QLabel* LabelProgress = nullptr;
    QPushButton* SBStopContactos = nullptr;
    QLabel* LabelNameFile = nullptr;
    QTableWidget* SGListContactos = nullptr;
};
