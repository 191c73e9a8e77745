#pragma once

// The report-text editor "Narrivo - BDT": the list of report-text databases
// of "Narrivo BDT/" with the commands new, open, save as and delete, and the
// four item tables of the open database (chart pictures, constants,
// variables, conditions), each a sorted list of identifiers with its detail
// page. It owns the report module's open database (ReportTextStore), which
// the report window and the composition read.
//
// The editor composes its parts (ModTxtParts.h): the file commands, the item
// tables and the picture page own their controls; the editor keeps the
// database, the action table, the condition pad with the generator, and the
// window's layout. The handlers stay reachable under their names.
//
// Every change goes to the database when the user saves it (Ctrl+S) and is
// committed at once; Esc drops it. While a row is being changed its list is
// locked, so a change is never carried to another row, and any other command
// that would drop the change asks first.

#include "reports/ReportGenerator.h"
#include "reports/ReportTextStore.h"
#include "reports/forms/ModTxtFiles.h"
#include "reports/forms/ModTxtParts.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ModTxtTables.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QSpinBox;

// What the editor asks of the report window (TFormReporte implements it).
class IReportWindowLink {
public:
    virtual ~IReportWindowLink() = default;
    // The open database changed (another file, rows added or deleted): the
    // window shows the file name and fills its item list again.
    virtual void reportTextsChanged(const QString& fileName) = 0;
    // Inserts text at the caret of the report document ("\r" ends a paragraph).
    virtual void insertIntoReport(const QString& text) = 0;
    // Replaces the report document with paragraphs (the generator's skeleton).
    virtual void replaceReportParagraphs(const QStringList& paragraphs) = 0;
    virtual void reloadReport() = 0; // ActionReloadRVF
    virtual void runReport() = 0;    // ActionRunRVF
    virtual void showAbout() = 0;    // ActionViewAbout
    virtual void showReportWindow() = 0;
    virtual void editorClosed() = 0; // raises the window's "Plantillas BDT" button
};

class TFormModTxt : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormModTxt(QWidget* parent = nullptr);
    ~TFormModTxt() override;

    // -- The parts -------------------------------------------------------------
    ModTxtFiles& files() const { return *m_files; }
    ModTxtTables& tables() const { return *m_tables; }
    ModTxtPicture& picture() const { return *m_picture; }

    ReportTextStore& store() { return m_store; }
    void setReportWindow(IReportWindowLink* link) { m_link = link; }
    IReportWindowLink* reportWindow() const { return m_link; }

    // The path of the open or last chosen database ("< >" when deleted).
    QString CurrentBdtFile() const { return m_store.currentFile(); }
    // The one-value lookup of the composition.
    QString LookupValue(const QString& table, const QString& field, const QString& keyField,
                        const QString& key)
    {
        return m_store.LookupValue(table, field, keyField, key);
    }
    // The panel of the Parametro text is visible in author mode only.
    void setAuthorMode(bool on);
    // The labels and hints taken from the language texts (again after the
    // language changed).
    void applyLanguageTexts();
    // Refills the astro-template file list (after the set-up dialog changed files).
    void refillTemplateFiles();
    // Refills the list of report-text databases (the report window's F5).
    void refillFileList();
    // The program is closing: a row being changed, shown or hidden, is saved
    // or given up first (asked); false keeps it and the program open.
    bool mayCloseProgram() { return m_tables->mayCloseProgram(); }
    // The condition pad shows with the conditions' page when its button is down.
    void showConditionPad(bool conditionPage);

    // -- Condition pad and generator (tool windows) -----------------------
    QDockWidget* TWVariables = nullptr;
    QDockWidget* TWListCondiciones = nullptr;
    QTabWidget* PCVariables = nullptr;
    QListWidget* LBItemCondiciones = nullptr;
    QLabel* LabelInfo = nullptr;
    std::array<QCheckBox*, 12> SignChecks{};
    std::array<QCheckBox*, 21> PointChecks{};
    std::array<QCheckBox*, 12> HouseChecks{};
    QToolButton* SBGenS = nullptr;
    QToolButton* SBGenP = nullptr;
    QToolButton* SBGenC = nullptr;
    QToolButton* SBGenPS = nullptr;
    QToolButton* SBGenCS = nullptr;
    QSpinBox* SEG01 = nullptr;
    QSpinBox* SEG02 = nullptr;
    QSpinBox* SEG03 = nullptr;
    QCheckBox* CBGenVariables = nullptr;
    QCheckBox* CBGenCondiciones = nullptr;
    QCheckBox* CBUpdateRVF = nullptr;
    QPushButton* SBGenBDT = nullptr;
    QPushButton* SBGenRVF = nullptr;

    // -- The action table: each action calls its part's handler ------------
    QAction* ActionDataSave = nullptr;
    QAction* ActionDataAdd = nullptr;
    QAction* ActionDataDel = nullptr;
    QAction* ActionDataEsc = nullptr;
    QAction* ActionDataEdit = nullptr;
    QAction* ActionGoList = nullptr;
    QAction* ActionFilter = nullptr;
    QAction* ActionReloadRFV = nullptr;
    QAction* ActionRunRVF = nullptr;
    QAction* ActionViewAbout = nullptr;
    QAction* ActionViewFormReport = nullptr;

    // -- The parts' handlers, under their names --------------------------------
    // Opens the database at path; true when it is open.
    bool OpenBDT(const QString& path);
    void SBFileNewClick();
    void SBFileOpenClick();
    void SBFileSaveAsClick();
    void SBFileDeleteClick();
    void LBFilesBDTDblClick();
    void ActionDataSaveExecute();
    void ActionDataAddExecute();
    void ActionDataDelExecute();
    void ActionDataEscExecute();
    void ActionDataEditExecute();
    void SBRVFClick();
    void LBItemsLocalDblClick();
    void RGTipBDTLocalClick();
    // Shows the Parametro of the current Imagenes row in the picture choices.
    void TableImagenesAfterScroll();
    // The page shown (0-3) and whether its row is being changed.
    int activePage() const;
    bool editing() const;

    // The generator.
    void BuildGeneratorList();
    void GenerateIntoBdt();
    void GenerateIntoRvf();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildPadAndGenerator();
    void connectActions();
    void applyLayout();
    // The pad types only into the condition of the conditions' page.
    bool conditionShown() const;
    void padType(const QString& text, const QColor& colour);
    void setGeneratorGroup(int group, bool checked);
    GeneratorChoices generatorChoices() const;

    ReportTextStore m_store;
    IReportWindowLink* m_link = nullptr;
    ModTxtState m_state;
    ModTxtParts m_parts;
    std::unique_ptr<ModTxtFiles> m_files;
    std::unique_ptr<ModTxtTables> m_tables;
    std::unique_ptr<ModTxtPicture> m_picture;
    bool m_settingGroup = false; // a "T"/"N" button sets a group of check boxes
    int m_expandedWidth = 0;
    std::vector<GeneratedEntry> m_generated; // the generator's entries, as listed
};

// The identifier list of a page filled from the database: the row's key in
// Qt::UserRole of each entry.
inline constexpr int kBdtRowIdRole = Qt::UserRole + 1;

// Fills list with the identifiers of kind 0 ImagenesIds (g), 1 ConstantesIds
// (c), 2 VariablesIds (v), 3 CondicionesIds (q) or 4 GraphModelNames (e)
// that contain filter's text (without regard to case; all when it is
// empty), in list order; label shows "%d:%d" (selected entry + 1, count).
// Any other kind leaves the list as it is.
void FillBdtItemList(QLabel* label, const QLineEdit* filter, QListWidget* list, int kind,
                     const ReportTextStore& store);
// The "%d:%d" text of a list.
QString ListCountText(const QListWidget* list);
