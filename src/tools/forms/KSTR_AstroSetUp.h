#pragma once

#include "drawing/KSTR_CfgParams.h"
#include "model/forms/KSTR_ListHelpers.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class ISetUpHost;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class TajColorPicker;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class RadioGroupBox;

// The chart set-up dialog: the modeless window in which the user edits the
// main window's chart setup while the wheel stays on screen. Three pages:
// the astro-template files and their templates; the chart-setup files of
// the template file's group with their header, their tables T1..Tn, the
// export and import of a table and the editor of the table's parameters;
// and the calculation and program options.
//
// The parameter editor is built from the drawing's parameter catalogue
// (ChartSetupParams): every catalogued parameter has its control (a check
// box, a radio button of the position, size, font or colour boxes, or an
// entry of the house and point colour lists) bound to it through one table
// (bindings()). The editor starts locked; unlocked, every change is written
// at once into the open file and into the chart setup in memory, and the
// main views are redrawn; meanwhile no file, table or template can be
// chosen. Closing the dialog locks it again.
//
// The dialog works on the chart data unit (the options, ParametrosCfgRdx,
// the wheel settings and charts) and reaches the main window through
// ISetUpHost. At most one exists (isOpen()); it frees itself on close and
// then sends closed().
class TFormKSTRSetUp : public QDialog {
    Q_OBJECT

public:
    explicit TFormKSTRSetUp(ISetUpHost& host, QWidget* parent = nullptr);
    ~TFormKSTRSetUp() override;

    // True while the dialog exists (SetUpOpen).
    static bool isOpen();

    // -- How each parameter is edited ---------------------------------------------
    struct ParamBinding {
        const ChartSetupParam* Param = nullptr;
        QWidget* Control = nullptr; // the check box, combo or radio button whose Tag is the number;
                                    // the house or point colour list for those entries
        int Entry = -1;             // the entry of the colour list, -1 for a control of its own
        int Page = 0;               // for the sign colours: 0 "Area", 1 "Glifo"
    };
    const std::vector<ParamBinding>& bindings() const { return m_bindings; }

    // -- Called by the main window --------------------------------------------------
    // The main window's choice of a chart-setup file (by file name) or an
    // astro-template file goes through the dialog while it is open.
    void selectRdxFile(const QString& fileName);
    void selectTemplateFile(const QString& fileName);
    // The texts of the language loaded.
    void ApplyLanguage();

    // -- The parameter editor ---------------------------------------------------------
    void CBViewRadixClick(QWidget* sender);
    void RBPosTxtSignoGlifoEnter(QAbstractButton* sender);
    void SEValuePorChange();
    void RBSizeLineSignoEnter(QAbstractButton* sender);
    void SEValueWidthChange();
    void RBTxtFontHeaderEnter(QAbstractButton* sender);
    void FCBChange();
    void RBSig01Enter(QAbstractButton* sender);
    void ListBoxItemsClick();
    void ListBoxCasasClick();
    void ajColorPickerColorChange();
    void RBColorSignoAreaClick();
    void RBColorSignoByElemClick();
    void SBAllCasas4Click(int n);
    // Tag 1 unlocks the editor, Tag 0 locks it.
    void SBItemsCTLockClick(int tag);
    void LoadParamsIntoControls();

    // -- Chart-setup files and tables ------------------------------------------------
    void CBFilesRdxChange();
    void ENamePlantillaChange();
    void SBFileRdxSaveClick();
    void SBFileRdxUndoClick();
    void SBFileRdxSaveAsClick();
    void SBFileRdxDelClick();
    void CBTableCTChange();
    void SBTemplateCopyClick();
    void SBTemplateAssignClick();
    void SBTemplateDelClick();
    void SBCTExportClick();
    void SBCTImportClick();
    void ShowRdxHeader();
    void UpdateRdxButtons();
    void RefillRdxLists();

    // -- Astro templates ---------------------------------------------------------------
    void CBTemplateAstroChange();
    void LBTemplateAstroClick();
    // Tag 1 a new template, Tag 0 the chosen one's name and description.
    void SBTempAstroEditClick(int tag);
    void SBTempAstroSaveClick();
    void SBTempAstroDelClick();
    void SBFileAsqAddClick();
    void SBFileAsqSaveClick();
    void SBFileAsqSaveAsClick();
    void SBFileAsqDelClick();
    void RGIsAspEclipAscClick();
    void UpdateTemplateButtons();

    // -- General options -------------------------------------------------------------------
    void CBNutacionClick();
    void RGParteFortunaClick();
    void SBHotKeyPlusClick(int tag);
    void SBCursor03Click(int tag);
    void SBCursorItem01Click(int tag);
    void CBViewHintClick();
    void SBScreenSettingsClick();
    // Ctrl+Shift+K: in the author mode every control bound to a parameter
    // shows the parameter's number as its hint.
    void ActionViewHintExecute();

    // The file dialogs of the file commands (QFileDialog when empty); tests
    // set their own.
    std::function<QString(const FileDialogRequest&)> ChooseFile;

    // Controls.
    QTabWidget* PCMainSetUp = nullptr;
    QLabel* LabelAuxInfo = nullptr;
    // Astro templates.
    QLabel* LabelConfigurations = nullptr;
    QComboBox* CBTemplateAstro = nullptr;
    QToolButton* SBFileAsqAdd = nullptr;
    QToolButton* SBFileAsqSave = nullptr;
    QToolButton* SBFileAsqSaveAs = nullptr;
    QToolButton* SBFileAsqDel = nullptr;
    QCheckBox* CBTemplateIsVisible = nullptr;
    RadioGroupBox* RGIsAspEclipAsc = nullptr;
    QLabel* LabelEsquemas = nullptr;
    QToolButton* SBTempAstroNew = nullptr;
    QToolButton* SBTempAstroEdit = nullptr;
    QToolButton* SBTempAstroSave = nullptr;
    QToolButton* SBTempAstroDel = nullptr;
    QSpinBox* SEEsquemaGrupo = nullptr;
    QListWidget* LBTemplateAstro = nullptr;
    QPlainTextEdit* MDescAstroTemplate = nullptr;
    // Chart-setup files.
    QComboBox* CBFilesRdx = nullptr;
    QToolButton* SBFileRdxAdd = nullptr;
    QToolButton* SBFileRdxSave = nullptr;
    QToolButton* SBFileRdxSaveAs = nullptr;
    QToolButton* SBFileRdxUndo = nullptr;
    QToolButton* SBFileRdxDel = nullptr;
    QTabWidget* PCSetUp = nullptr;
    QWidget* TSInfoRdx = nullptr;
    QLineEdit* ENameFile = nullptr;
    QLineEdit* ENamePlantilla = nullptr;
    QLineEdit* EFileVersion = nullptr;
    QPlainTextEdit* MFileDesc = nullptr;
    QSpinBox* SEGrupo = nullptr;
    QLineEdit* EFileAutor = nullptr;
    QLineEdit* EFileweb = nullptr;
    QLineEdit* EFileMail = nullptr;
    QLabel* LabelDateMake = nullptr;
    QLabel* LabelDateEdit = nullptr;
    // Tables.
    QGroupBox* GBTemplates = nullptr;
    QComboBox* CBTableCT = nullptr;
    QComboBox* CBTableCTAssign = nullptr;
    QLabel* LabelCBT = nullptr;
    QToolButton* SBTemplateCopy = nullptr;
    QToolButton* SBTemplateAssign = nullptr;
    QToolButton* SBTemplateDel = nullptr;
    QToolButton* SBCTExport = nullptr;
    QToolButton* SBCTImport = nullptr;
    QCheckBox* CBImportOnlyColors = nullptr;
    QToolButton* SBItemsCTLock = nullptr;
    QToolButton* SBItemsCTFree = nullptr;
    // The parameter editor.
    QTabWidget* PageControlCFR = nullptr;
    QWidget* PanelElements = nullptr;
    QWidget* PanelColors = nullptr;
    QSpinBox* SEValuePor = nullptr;
    QSpinBox* SEValueWidth = nullptr;
    QFontComboBox* FCB = nullptr;
    TajColorPicker* ajColorPicker = nullptr;
    QRadioButton* RBColorSignoArea = nullptr;
    QRadioButton* RBColorSignoGlifo = nullptr;
    QRadioButton* RBColorSignoByElem = nullptr;
    QRadioButton* RBColorSignoByCual = nullptr;
    QStackedWidget* GBColorSignos = nullptr; // the element group in front of the quality group, or behind
    std::array<QRadioButton*, 4> RBSig{};    // RBSig01 .. RBSig04
    std::array<QRadioButton*, 3> RBCual{};   // RBCual01 .. RBCual03
    QRadioButton* RBColorApp = nullptr;
    QListWidget* ListBoxItems = nullptr;
    QListWidget* ListBoxCasas = nullptr;
    QToolButton* SBAllCasas4 = nullptr;
    QToolButton* SBAllCasas3 = nullptr;
    // General options.
    QCheckBox* CBNutacion = nullptr;
    QCheckBox* CBCalculateTrueNode = nullptr;
    QCheckBox* CBCalculateOscuApog = nullptr;
    RadioGroupBox* RGParteFortuna = nullptr;
    RadioGroupBox* RGCalcTopocentrismo = nullptr;
    QToolButton* SBHotKeyPlus = nullptr;
    QToolButton* SBHotKeyQ = nullptr;
    std::vector<QToolButton*> SBCursor;     // "Cursor Radix:", Tags 0, 3-17
    std::vector<QToolButton*> SBCursorItem; // "Cursor Items:", Tags 0, -21, 1
    QCheckBox* CBViewHint = nullptr;
    QToolButton* SBScreenSettings = nullptr;

signals:
    // The dialog is closing (the main window raises its set-up button).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTemplatePage(QWidget* page);
    void buildRdxPage(QWidget* page);
    QWidget* buildElementsPanel();
    QWidget* buildColoursPanel();
    void buildGeneralPage(QWidget* page);
    void connectEditor();

    // Writes a parameter of the chosen table; a protected file refuses
    // (the control is shown again from the table) and a failure is shown.
    bool writeParam(int id, int type, const QVariant& value);
    void showAuthorLabel(const QString& text);
    void ShowColorParam();
    void setColourParam(int id);
    void markRadio(QAbstractButton* sender);
    void enableEditor(bool unlocked);
    void fillTableCombos();
    int chosenTable() const;
    QString rdxFolder() const;
    QString asvFolder() const;
    QString chooseFile(const FileDialogRequest& request);
    void reloadCurrentRdx();
    void fillTemplateLists();
    void selectTemplateId(int id);
    void refreshControl(int id);
    void applyHintsHere(bool shown);
    bool confirm(const QString& text);
    void inform(const QString& text);
    // A save dialog for a new file; an existing file is refused with a
    // message. Empty for Cancel and after a refusal.
    QString chooseNewFile(const QString& title, const QString& folder, const QString& filter,
                          const QString& suffix);
    void afterTableChange(int first, int second);

    ISetUpHost& m_host;
    bool m_filling = false; // SetupFilling
    int m_colorParamId = 0; // ColorParamId; 1111 the application colour
    int m_spinPorParam = 0; // the parameter SEValuePor edits (its Tag)
    int m_spinWidthParam = 0;
    int m_fontParam = 0;
    std::vector<ParamBinding> m_bindings;
    std::vector<QAbstractButton*> m_positionRadios;
    std::vector<QAbstractButton*> m_sizeRadios;
    std::vector<QAbstractButton*> m_fontRadios;
    std::vector<QAbstractButton*> m_colourRadios;
    QWidget* m_panelFileGrupo = nullptr;    // PanelFileGrupoCFR
    QWidget* m_panelContTemplate = nullptr; // PanelContTemplateAstro
    QWidget* m_panelTopTemplate = nullptr;  // PanelTopTemplateAstro
};

// Fills combo with the tables "T1" .. "Tn" of a chart-setup file.
void FillTableCombo(QComboBox* combo, int tables);

// Select the first entry whose attached file name equals name exactly
// (nothing when none has it) and give its index, or -1.
int SelectListByName(const QString& name, QListWidget* list);
int SelectComboByName(const QString& name, QComboBox* combo);
