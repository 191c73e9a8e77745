#pragma once

#include "drawing/KSTR_CfgParams.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "tools/forms/SetUpShared.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class ISetUpHost;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class SetUpColoursPanel;
class SetUpElementsPanel;
class SetUpGeneralPage;
class SetUpRdxPage;
class SetUpTemplatesPage;

// The chart set-up dialog: the modeless window in which the user edits the
// main window's chart setup while the wheel stays on screen. It composes
// three pages, each owning its controls, connections and state:
// SetUpTemplatesPage (the astro-template files and their templates),
// SetUpRdxPage (the chart-setup files of the template file's group with
// their header, their tables T1..Tn, the export and import of a table and
// the editor's lock) and SetUpGeneralPage (the calculation and program
// options). The parameter editor inside the chart-setup page is two panels,
// SetUpElementsPanel and SetUpColoursPanel, built from the drawing's
// parameter catalogue (ChartSetupParams): every catalogued parameter has
// its control bound to it (bindings()).
//
// The editor starts locked; unlocked, every change is written at once into
// the open file and into the chart setup in memory, and the main views are
// redrawn; meanwhile no file, table or template can be chosen. Closing the
// dialog locks it again.
//
// The pages share the filling flag and the main window (SetUpShared); the
// dialog wires what one page's change means for another. It reaches the
// main window through ISetUpHost. At most one exists (isOpen()); it frees
// itself on close and then sends closed().
class TFormKSTRSetUp : public QDialog {
    Q_OBJECT

public:
    explicit TFormKSTRSetUp(ISetUpHost& host, QWidget* parent = nullptr);
    ~TFormKSTRSetUp() override;

    // True while the dialog exists (SetUpOpen).
    static bool isOpen();

    // How each parameter is edited: the controls of the two editor panels.
    using ParamBinding = SetUpParamBinding;
    const std::vector<ParamBinding>& bindings() const { return m_bindings; }

    // -- Called by the main window --------------------------------------------------
    // The main window's choice of a chart-setup file (by file name) or an
    // astro-template file goes through the dialog while it is open.
    void selectRdxFile(const QString& fileName);
    void selectTemplateFile(const QString& fileName);
    // The astro-template files of another template set listed, the current
    // one opened.
    void refillTemplateFiles();
    // The template chosen in the main window shown as chosen here.
    void reselectTemplate(int id);
    // The texts of the language loaded.
    void ApplyLanguage();
    // The controls of the editor show the chosen table.
    void LoadParamsIntoControls();
    // Ctrl+Shift+K: in the author mode every control bound to a parameter
    // shows the parameter's number as its hint.
    void ActionViewHintExecute();

    // The pages.
    SetUpTemplatesPage* templatesPage() const { return m_templates; }
    SetUpRdxPage* rdxPage() const { return m_rdx; }
    SetUpGeneralPage* generalPage() const { return m_general; }

    // The file dialogs of the file commands (QFileDialog when empty); tests
    // set their own.
    std::function<QString(const FileDialogRequest&)> ChooseFile;

signals:
    // The dialog is closing (the main window raises its set-up button).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wirePages();
    void enableEditor(bool unlocked);
    void applyAppColour(int colour);
    void applyHintsHere(bool shown);

    std::unique_ptr<SetUpShared> m_shared;
    QTabWidget* PCMainSetUp = nullptr;
    QTabWidget* PageControlCFR = nullptr;
    QLabel* LabelAuxInfo = nullptr;
    SetUpTemplatesPage* m_templates = nullptr;
    SetUpRdxPage* m_rdx = nullptr;
    SetUpGeneralPage* m_general = nullptr;
    SetUpElementsPanel* m_elements = nullptr;
    SetUpColoursPanel* m_colours = nullptr;
    std::vector<ParamBinding> m_bindings;
};

// Fills combo with the tables "T1" .. "Tn" of a chart-setup file.
void FillTableCombo(QComboBox* combo, int tables);

// Select the first entry whose attached file name equals name exactly
// (nothing when none has it) and give its index, or -1.
int SelectListByName(const QString& name, QListWidget* list);
int SelectComboByName(const QString& name, QComboBox* combo);
