/*
 * Builds the set-up dialog as three outer tabs (templates, chart-setup files, general) around one
 * shared state object, and coordinates them. The pages do not call each other: their signals are
 * connected here, and this class passes on parameter loads, colour changes and the lock between
 * choosing files and editing parameters. Construction order matters, since the shared state comes
 * before the pages, the texts and connections before the first fill, and the parameters are loaded
 * last. Hints are kept in a property on each widget, so that they can be hidden and brought back
 * without asking the pages again.
 */
#include "tools/forms/KSTR_AstroSetUp.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/Canvas.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/LangLibrary.h"
#include "tools/forms/SetUpColoursPanel.h"
#include "tools/forms/SetUpElementsPanel.h"
#include "tools/forms/SetUpGeneralPage.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/SetUpRdxPage.h"
#include "tools/forms/SetUpTemplatesPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Raised in the constructor and lowered in the destructor, not on closing. With WA_DeleteOnClose
// the object outlives its close event, so isOpen() is still true while the receivers of closed()
// run.
int g_openDialogs = 0;

QString langOr(int n, const QString& fallback)
{
    const QString t = GetLangText(n);
    return t.isEmpty() ? fallback : t;
}

// This overload and the next give selectByName one way to read an entry from either control. The
// index must be in range; selectByName stays below count.
TDataObject ItemDataObjectAt(QListWidget* list, int i) { return ItemDataObject(list->item(i)); }
TDataObject ItemDataObjectAt(QComboBox* combo, int i)
{
    return combo->itemData(i, kDataObjectRole).value<TDataObject>();
}

// The first entry with an equal Text wins. With entries "A", "B", "B", the name "B" selects and
// returns 1, while "C", like any name in an empty control, clears the selection and returns -1.
template <class Control>
int selectByName(const QString& name, Control* control, int count, const std::function<void(int)>& select)
{
    for (int i = 0; i < count; ++i) {
        if (ItemDataObjectAt(control, i).Text == name) {
            select(i);
            return i;
        }
    }
    select(-1);
    return -1;
}

// The scroll area takes ownership of the panel, and the object name goes to the area, not to the
// panel inside it.
QScrollArea* scrolled(QWidget* panel, const char* name, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setWidgetResizable(true);
    area->setWidget(panel);
    return area;
}

} // namespace

int SelectListByName(const QString& name, QListWidget* list)
{
    return selectByName(name, list, list->count(), [list](int i) { list->setCurrentRow(i); });
}

int SelectComboByName(const QString& name, QComboBox* combo)
{
    return selectByName(name, combo, combo->count(), [combo](int i) { combo->setCurrentIndex(i); });
}

TFormKSTRSetUp::TFormKSTRSetUp(ISetUpHost& host, QWidget* parent)
    : QDialog(parent), m_shared(std::make_unique<SetUpShared>(host, this))
{
    setObjectName(QStringLiteral("FormKSTRSetUp"));
    // The dialog deletes itself once closed, so it must be created with new, and a plain pointer
    // to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    ++g_openDialogs;
    // ChooseFile is looked up at each request, so one installed after construction is used too;
    // while it is empty, the ordinary file dialog runs.
    m_shared->ChooseFile = [this](const FileDialogRequest& request) {
        return ChooseFile ? ChooseFile(request) : ExecFileDialog(this, request);
    };
    FlagScope filling(m_shared->Filling);

    // The pages: the parameter editor goes into the chart-setup page's tables.
    PCMainSetUp = new QTabWidget(this);
    PCMainSetUp->setObjectName(QStringLiteral("PCMainSetUp"));
    // Made without a parent because it is handed to the chart-setup page below, which is created
    // later: the two panels must already be its tabs by then.
    PageControlCFR = new QTabWidget;
    PageControlCFR->setObjectName(QStringLiteral("PageControlCFR"));
    m_elements = new SetUpElementsPanel(*m_shared);
    m_colours = new SetUpColoursPanel(*m_shared);
    PageControlCFR->addTab(scrolled(m_elements, "TSElementos", PageControlCFR), QString());
    PageControlCFR->addTab(scrolled(m_colours, "TSColors", PageControlCFR), QString());
    m_templates = new SetUpTemplatesPage(*m_shared, PCMainSetUp);
    m_rdx = new SetUpRdxPage(*m_shared, PageControlCFR, PCMainSetUp);
    m_general = new SetUpGeneralPage(*m_shared, PCMainSetUp);
    PCMainSetUp->addTab(m_templates, QString());
    PCMainSetUp->addTab(m_rdx, QString());
    PCMainSetUp->addTab(m_general, QString());
    m_bindings = m_elements->bindings();
    m_bindings.insert(m_bindings.end(), m_colours->bindings().begin(), m_colours->bindings().end());

    LabelAuxInfo = new QLabel(this);
    LabelAuxInfo->setObjectName(QStringLiteral("LabelAuxInfo"));
    LabelAuxInfo->setVisible(false);
    m_shared->AuthorLabel = LabelAuxInfo;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PCMainSetUp, 1);
    layout->addWidget(LabelAuxInfo);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);
    m_colours->setDropDownColour(DM().ColorsApp[0]);

    auto* viewHint = new QAction(this);
    viewHint->setObjectName(QStringLiteral("ActionViewHint"));
    viewHint->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    addAction(viewHint);
    connectCommand(viewHint, &QAction::triggered, this, &TFormKSTRSetUp::ActionViewHintExecute);
    for (QTabWidget* pages : {PCMainSetUp, PageControlCFR})
        DrawPageTabs(pages->tabBar());
    PCMainSetUp->setCurrentIndex(2);
    PageControlCFR->setCurrentIndex(0);
    ApplyLanguage();
    SetButtonGlyphs(this, {{"SBFileAsqAdd", 5},
                           {"SBFileAsqDel", 7},
                           {"SBFileAsqSaveAs", 42},
                           {"SBFileAsqSave", 10},
                           {"SBFileRdxAdd", 5},
                           {"SBFileRdxDel", 7},
                           {"SBFileRdxSave", 10},
                           {"SBFileRdxSaveAs", 42},
                           {"SBFileRdxUndo", 14},
                           {"SBTemplateCopy", 42},
                           {"SBTemplateDel", 7},
                           {"SBTemplateAssign", 55},
                           {"SBCTExport", 56},
                           {"SBCTImport", 57},
                           {"SBTempAstroNew", 5},
                           {"SBTempAstroEdit", 6},
                           {"SBTempAstroSave", 10},
                           {"SBTempAstroDel", 7}});
    // Connected before the pages are filled, so that a signal sent during filling already reaches
    // its receiver.
    wirePages();

    m_general->fillFromOptions();
    m_templates->fillFromOptions();
    m_rdx->fillFromOptions();

    // Ended by hand, because the scope would otherwise last to the end of the constructor and
    // cover the parameter load too.
    filling.restore();
    LoadParamsIntoControls();
    applyHintsHere(DM().DataSetUp.Hint);
    SetUpOptions().SetupTableLock = false;
    // Starts in the choosing state: files and templates can be picked, the parameter panels are
    // disabled.
    enableEditor(false);
    resize(760, 640);
}

TFormKSTRSetUp::~TFormKSTRSetUp() { --g_openDialogs; }

bool TFormKSTRSetUp::isOpen() { return g_openDialogs > 0; }

// What a change on one page means for the others. The pages send these
// from inside their guarded handlers: plain connections, so that a failure
// is told once, by the command the user started.
void TFormKSTRSetUp::wirePages()
{
    connect(m_templates, &SetUpTemplatesPage::groupChanging, m_rdx, &SetUpRdxPage::settleEditedHeader);
    connect(m_templates, &SetUpTemplatesPage::groupChanged, m_rdx, &SetUpRdxPage::openFirstFile);
    // The group of the templates belongs with the chart-setup files' header:
    // editing it marks the open file's header edited.
    connect(m_templates, &SetUpTemplatesPage::groupEdited, m_rdx, &SetUpRdxPage::ENamePlantillaChange);
    connect(m_rdx, &SetUpRdxPage::paramsToShow, this, &TFormKSTRSetUp::LoadParamsIntoControls);
    connect(m_rdx, &SetUpRdxPage::lockChanged, this, &TFormKSTRSetUp::enableEditor);
    connect(m_colours, &SetUpColoursPanel::appColourChanged, this, &TFormKSTRSetUp::applyAppColour);
    connect(m_general, &SetUpGeneralPage::hintsChanged, this, &TFormKSTRSetUp::applyHintsHere);
}

void TFormKSTRSetUp::selectRdxFile(const QString& fileName) { m_rdx->selectRdxFile(fileName); }

void TFormKSTRSetUp::selectTemplateFile(const QString& fileName)
{
    m_templates->selectTemplateFile(fileName);
}

void TFormKSTRSetUp::refillTemplateFiles() { m_templates->refillTemplateFiles(); }

void TFormKSTRSetUp::reselectTemplate(int id) { m_templates->reselectTemplate(id); }

void TFormKSTRSetUp::LoadParamsIntoControls()
{
    m_elements->loadParams();
    m_colours->loadParams();
}

// Choosing and editing exclude each other. With unlocked true, both panels are enabled while the
// choices in the two pages and in the main window are disabled; false reverses all of it. This
// keeps another file from being chosen in the middle of an edit.
void TFormKSTRSetUp::enableEditor(bool unlocked)
{
    m_templates->setChoicesEnabled(!unlocked);
    m_rdx->setChoicesEnabled(!unlocked);
    m_elements->setEnabled(unlocked);
    m_colours->setEnabled(unlocked);
    m_shared->Host.enableFileChoices(!unlocked);
}

// The colour arrives as an integer, as in ColorsApp[0]: the palette needs it converted, the
// drop-downs take it as it is.
void TFormKSTRSetUp::applyAppColour(int colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorFromWin(colour));
    setPalette(palette);
    m_colours->setDropDownColour(colour);
    m_shared->Host.applyAppColour();
}

void TFormKSTRSetUp::ApplyLanguage()
{
    // The hints kept aside while they are hidden are put back, so that the
    // new texts take their place, and are kept again at the end.
    applyHintsHere(true);
    // An invalid value removes the property. Without this, applyHintsHere would find the old text
    // still kept and put it back over the new language's hint.
    for (QWidget* w : findChildren<QWidget*>())
        w->setProperty("hintText", QVariant());
    setWindowTitle(langOr(27, QStringLiteral("Configuración astrológica")));
    PageControlCFR->setTabText(0, LiteralCaption(GetLangText(77)));
    PageControlCFR->setTabText(1, LiteralCaption(GetLangText(78)));
    PCMainSetUp->setTabText(0, QStringLiteral("   ") + LiteralCaption(GetLangText(174)));
    PCMainSetUp->setTabText(1, QStringLiteral("   ") + LiteralCaption(GetLangText(46)));
    PCMainSetUp->setTabText(2, QStringLiteral("   ") + LiteralCaption(GetLangText(82)));
    m_templates->applyLanguage();
    m_rdx->applyLanguage();
    m_general->applyLanguage();
    m_colours->applyLanguage();
    applyHintsHere(DM().DataSetUp.Hint);
}

// An invalid property means "not kept yet"; an empty hint is kept as a valid empty string. With
// the tooltip "Save", a first call with false stores "Save" and empties the tooltip, a second
// false leaves the store alone, and true restores "Save". A tooltip set directly after that is
// overwritten by the next call unless the property is cleared first.
void TFormKSTRSetUp::applyHintsHere(bool shown)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant kept = w->property("hintText");
        if (!kept.isValid())
            w->setProperty("hintText", w->toolTip());
        w->setToolTip(shown ? w->property("hintText").toString() : QString());
    }
}

// Shows each positive tag as the widget's hint, even while hints are off: a tag of 12 gives "12".
// The number also replaces the kept text, so hiding and showing hints brings back the number, not
// the former hint.
void TFormKSTRSetUp::ActionViewHintExecute()
{
    if (!SetUpOptions().AuthorMode)
        return;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (SetUpTag(w) > 0) {
            w->setProperty("hintText", QString::number(SetUpTag(w)));
            w->setToolTip(QString::number(SetUpTag(w)));
        }
    }
}

// The group is settled before the header question, because groupEdited marks the header as edited
// and a late change must still be offered for saving. Each step has its own runCommand, so a
// failure in the first does not skip the second.
void TFormKSTRSetUp::closeEvent(QCloseEvent* event)
{
    // Closing is a command of its own: a failed save is told and the window
    // closes all the same.
    runCommand([this] { m_templates->settleEditedGroup(); });
    runCommand([this] { m_rdx->askToSaveHeader(); });
    // The editor is locked again, so that the main window's choices of files
    // and templates come back.
    SetUpOptions().SetupTableLock = false;
    // Only the main window is told; the dialog's own controls are about to go. It comes before
    // closed(), so receivers find the choices already enabled.
    m_shared->Host.enableFileChoices(true);
    emit closed();
    QDialog::closeEvent(event);
}
