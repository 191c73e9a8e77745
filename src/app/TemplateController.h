#pragma once

// The main window's area of template sets, chart setups and the file choosers.

#include "app/MainControllers.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_TemplateAsv.h"
#include "tools/AstroTemplateEditing.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QColor;
class TFormSetupAspects;
struct LangName;

class TemplateController : public QObject, public ITemplateWheelRows {
public:
    TemplateController(TFormMain& main, const MainControllers& areas);
    ~TemplateController() override;

    void LoadChartSetup(int rdxIndex);
    void LBAstroTempFMClick();
    // The dispositors button "D" shown exactly while the option
    // "IsAspEclipAsc" is 1, its window while the button is also down.
    void ShowDispositorsChoice();
    void BuildRadixList();
    void RefreshMainTableCombos();
    void ApplyTableSelection() override;
    void ShowDirectConverseCombos() override;
    void LBDirTemplatesClick();
    void LBTemplateAstroFMClick();
    void LBFilesRdxFMClick();
    void LBFilesRdxFMChange();
    void Rdx0FMClick(int wheels);
    void SBWheelTileFMClick(int layout);
    void CBHorizonteChange();
    // Tags 0-7: the pair (RGASPW0ABCM1, CBASPW0IDCM1) .. (RGASPW3ABCM2,
    // CBASPW3IDCM2); the fixed-orb combo is shown while its group is on "=".
    void RGASPW0ABCM1Click(int tag);
    // The aspect mode of wheel 0-3: within the wheel or against the first.
    void RGTipModAspW0Click(int wheel);
    // What the four aspect windows show (RGTipModAspW0.., RGASPW0ABCM1..,
    // CBASPW0IDCM1..), the choices a template is made from.
    AspectWindowChoices aspectWindowChoices() const;
    // "VT": the template lists shown while down.
    void SBViewPanelFilesConfigClick();
    // Activates the template set TemplateSet: its folders, point matrices,
    // astro-template files. When its folders are missing, when it has no
    // astro-template file, or when a file it opens (point matrix,
    // astro-template, chart-setup or aspect file) cannot be read, the set
    // before stays in use (previous) with its own files, and false is
    // returned.
    bool LoadTemplateSet(const QString& previous);
    // The files of the set in use listed and opened: point matrices (the
    // one of "PtosMatDig"; KestruneError when it cannot be read),
    // astro-template files (with the templates and chart setups of the one
    // opened), aspect files. An astro-template, chart-setup or aspect file
    // that does not open has been told already: KestruneError without a
    // text, and nothing more is opened.
    void ListTemplateSetFiles();
    void LBDirTemplatesDblClick();
    void SBManageTemplateAddClick();
    void SBManageTemplateDelClick();
    void ActionViewManageTemplatesExecute();
    void CBAspFileChange();
    // The fixed orbs as texts of the orb buttons and the fixed-orb choice.
    void ShowFixedOrbs();
    // The fixed-orb choices of the four aspect windows (CBASPW0IDCM1 ..
    // CBASPW3IDCM2): the eight fixed orbs "(o1) ..." to "(o8) ...", the
    // choice kept.
    void ShowAspectWindowOrbs();
    void CBPtoMatFileChange();
    // Before another point matrix takes the place of the one in use (another
    // file chosen, another set, the program closed): the changes not saved
    // are saved into the file in use or given up, as the user answers. False
    // when the user keeps them or the save fails (told): nothing may take
    // the matrix's place then.
    bool mayDropPointMatrixChanges();
    void SBPtoMatTemplateSaveClick();
    void SBPtoMatTemplateSaveAsClick();
    void SBPtoMatTemplateDelClick();
    void SBAuxOpenFileTemplateClick();
    void connectTemplateControls();
    SetupPanel* setupPanel() const { return m_setup; }
    TemplateSetsPanel* templateSetsPanel() const { return m_templateSets; }
    void fillAspectFileCombo();

    // -- What the other areas ask of the template tab and the template sets ------------------
    void FocusHorizonCombo();
    // The dispositors button "D" of the set-up panel.
    bool dispositorsButtonDown() const;
    void ReleaseDispositorsButton();
    // The astro template chosen in LBAstroTempFM.
    std::optional<TAstroSetup> selectedAstroSetup() const;
    // "Fixed horizon" (CBFixedHorizont).
    bool fixedHorizon() const;
    // The languages offered (CBLanguage) with chosen selected, and the one chosen.
    void ListLanguages(const std::vector<LangName>& languages, int chosen);
    int chosenLanguage() const;
    // The file lists of the template tab refilled: chart setups with the open
    // one chosen, astro-template files, astro templates with their choice kept.
    void RefillChartSetupFiles();
    void RefillAstroTemplateFiles();
    void RefillAstroTemplates();
    // The astro template id chosen in the list (without its click); false when not listed.
    bool ChooseAstroTemplate(int id);
    // The three file lists usable or not (while the chart set-up dialog edits them).
    void EnableFileChoices(bool enabled);
    // The aspect files (CBAspFile) and the aspect file's description.
    void EnableAspectFileCombo(bool enabled);
    void ListAspectFileNames(const QStringList& names);
    // A name the set does not hold leaves no file chosen.
    void ChooseAspectFile(const QString& name);
    QString aspectFileCaption() const;
    void ShowAspectFileCaption(const QString& text);
    // Start-up: the wheel count and layout, the horizon list (and its
    // choice), the astro-template files, the template sets.
    void PrepareWheelControls();
    void ShowHorizonSettings();
    void ListAstroTemplateFiles();
    void ListTemplateSets();
    // The horizon list relabelled in the current language, its choice kept.
    void RelabelHorizonChoices();
    // The template tab's lists drawn in their colour, its page tabs owner-drawn.
    void InstallOwnerDrawing(const QColor& lists);
    // The set-up panel's tabs and combos made to fit a narrow dock.
    void FitSetupPanelToNarrowDock();

private:
    void openChartSetup(const QString& path);
    // The astro-template file in use chosen in its list, else none.
    void chooseAstroTemplateFileInUse();
    // The options' astro-template file opened into the options and the
    // chart setup (its aspect file chosen); false when it is not there.
    bool openAstroTemplateFile();
    // The chart-setup files of the template's group listed, the one of
    // rdxIndex (else the first) opened and named in the options with its
    // place in the list, and the file's templates listed. One that cannot
    // be read raises its error, the file in use still named and chosen.
    void listChartSetup(int rdxIndex);
    // The set's astro-template file of the name in use (else the first)
    // opened and applied as a click on it does.
    void openSetAstroTemplateFile();
    // Why the set TemplateSet cannot be switched to, seen before anything of
    // it is opened: it has no astro-template file (an empty text), or the
    // point matrix it would take cannot be read (the reason). Nothing when
    // it can.
    std::optional<QString> templateSetRefusal() const;
    // Whether the astro-template, chart-setup and aspect files in use are
    // the set's own.
    bool templateSetFilesInUse() const;
    // Whether path lies in folder (relative to the data folder).
    static bool inSetFolder(const QString& path, const QString& folder);
    // The set's aspect files listed in the main window and in the aspect
    // set-up (made when it is not yet), none loaded nor chosen there.
    TFormSetupAspects* listSetAspectFiles();
    // The set's astro-template files listed, and the one of the name in use
    // (else the first) opened, by the chart set-up dialog when it is open.
    void openSetTemplateFiles();
    // The wheel controls showing setup: the wheel count and layout, the
    // horizon (unless fixed), the rows of the four wheels and the four
    // aspect windows.
    void showWheelSettings(const TAstroSetup& setup, bool fixedHorizon);
    // The aspect choices of a chart: within it or against the first, orbs.
    struct ChartAspectChoice {
        bool AspBetween = false;
        int OrbTypeWithin = 0;
        int OrbTypeBetween = 0;
        int FixedOrbWithin = 0;
        int FixedOrbBetween = 0;
    };
    // What the set in use has chosen: its options (the files named in
    // them), the wheels and aspect windows as shown, the template chosen,
    // the charts' aspect choices.
    struct SetInUse {
        TAppOpciones Options;
        TAstroSetup Shown;
        std::optional<int> TemplateId;
        std::vector<ChartAspectChoice> Charts;
        std::vector<bool> AspectTypeChecks; // the main window's aspect boxes
    };
    // The set's files opened again after a switch that failed (the set's
    // name and folders already back), with the chart setup, template and
    // aspect file it had chosen, and the wheels left as they were.
    void restoreSetInUse(const SetInUse& before);
    // The point matrix name of the set read and named in use; the reason it
    // cannot be read, and nothing changed, otherwise.
    QString openPointMatrix(const QString& name);
    // The point matrix name chosen in its list taken in use; one that cannot
    // be read is told, and the file in use stays named and chosen.
    void takePointMatrix(const QString& name);
    // The matrix in use written into its file (the one "PtosMatDig" names);
    // false, the failure told, when it cannot be.
    bool savePointMatrix();
    TFormMain& m_main;
    const MainControllers& m_areas;
    SetupPanel* m_setup = nullptr;
    TemplateSetsPanel* m_templateSets = nullptr;
};
