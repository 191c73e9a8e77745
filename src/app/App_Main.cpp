/*
 * Builds the main window from the area controllers, starts the program up, and saves its state
 * when it closes. The constructor makes the controllers, docks their panels and connects the
 * controls; FormCreate then runs the numbered start-up steps and restores the window layout, and
 * the first activation fills the list and the date. The controllers, the docks found by object
 * name and the flags in the DM() and DMRdx() data units are shared by all these phases, so their
 * order matters. Closing first asks about unsaved work, and FormClose then saves once.
 */
#include "app/App_Main.h"
#include "app/Controllers.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include "app/App_Settings.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DataPersonSelect.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_ChartRules.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/Report_Main.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_ProgTableGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// A labelled step that raised: the label of the innermost step and what it said.
struct TFormMain::StepFailure {
    // The step's number as text, such as "8:06"; it is appended to kStartupFailedText for the
    // message.
    QString Label;
    // The exception's own text, kept apart from the label so that the outcome can carry both.
    QString Detail;
};

namespace {

// The program's questions.
class ProgramDialogs : public IMainDialogs {
public:
    // The return values of the comparison windows are passed on unchanged; the caller interprets
    // them.
    int compareEvents(const TEvento& stored, const TEvento& edited) override
    {
        return ShowEventComparison(stored, edited);
    }
    int compareChangedEvents(const std::vector<std::pair<TEvento, TEvento>>& changes) override
    {
        return ShowEventComparisons(changes);
    }
    // Returns the chosen person's id, or -1 when the picker is cancelled.
    int choosePerson(QWidget* parent) override
    {
        TFormDataPersonSelect picker(parent);
        // The id is read while the picker still exists, as it is a local object and goes at the
        // end of this call.
        return picker.exec() == QDialog::Accepted ? picker.selectedId() : -1;
    }
    // An accepted but empty text comes back as an empty string, a cancelled question as nullopt,
    // so callers can tell the two apart.
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
        // Testing the text instead of ok would treat an empty answer as a cancel.
        if (!ok)
            return std::nullopt;
        return text;
    }
    int showItemInfo(int flags) override { return ShowCurrentItemInfo(QPoint(), flags, nullptr); }
};

// The tool windows' background of the info windows.
constexpr int kInfoWindowColor = 0xD5FFFF;

// A KestruneError carries its message as a QString and is read through text(). For other
// exceptions what() is taken as UTF-8. The pointer form of dynamic_cast gives null on a mismatch
// instead of throwing.
QString exceptionText(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const KestruneError*>(&e))
        return k->text();
    return QString::fromUtf8(e.what());
}

} // namespace

// Returns 1 for a confirmed question and 3 for a refused one. The notices return 1 as well, since
// there is nothing to refuse, and a kind that is not listed is shown as information.
int MainMessageBox(const QString& text, int kind)
{
    switch (kind) {
    case kMessageAsk: return Notifier().confirm(text) ? 1 : 3;
    case kMessageError: Notifier().notify(NoticeKind::Error, text); return 1;
    case kMessageWarning: Notifier().notify(NoticeKind::Warning, text); return 1;
    default: Notifier().notify(NoticeKind::Information, text); return 1;
    }
}

// Shows the file name without its folder: a path ending in /data/people.db gives "[people.db]" at
// the end of the caption.
QString MainWindowCaption(const QString& contactsPath)
{
    // The three values go in with a single arg call, so a file name that itself contains %1 or %2
    // is not taken for a place marker, as it would be with chained calls.
    return QStringLiteral("%1 - %2  [%3]")
        .arg(QStringLiteral("Kestrune"), QStringLiteral("v.9.00.135"), QFileInfo(contactsPath).fileName());
}

// The order is controllers, window, menus and actions, connections, and last the glyphs and
// drawing. Each stage looks up things made by an earlier one, so moving a call up can leave it
// with a null pointer. No settings are read here; that waits for FormCreate.
TFormMain::TFormMain(IStartupDialogs& dialogs, QWidget* parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormMain"));
    // Each area makes its panels; the window docks them.
    m_areas.eventSlots = new SlotsController(*this, m_areas);
    // The controllers are plain pointers owned by this window and deleted by hand in the
    // destructor. A new one needs a line in both places.
    m_areas.events = new EventController(*this, m_areas);
    m_areas.records = new RecordListController(*this, m_areas);
    m_areas.templates = new TemplateController(*this, m_areas);
    m_areas.filters = new ViewFiltersController(*this, m_areas); // its tabs are on the templates' panel
    m_areas.wheel = new WheelController(*this, m_areas);
    m_areas.views = new ViewsController(*this, m_areas);
    m_areas.charts = new ChartToolsController(*this, m_areas);
    m_areas.commands = new CommandsController(*this, m_areas);
    m_areas.output = new OutputController(*this, m_areas);
    m_areas.hosted = new HostedWindowsController(*this, m_areas);
    // Asks the controllers for their panels, so all of them have to exist by now.
    buildWindow();
    m_areas.events->buildMenus();
    buildActions();
    // Null selects the program's own questions, so m_mainDialogs is set before any control is
    // connected.
    setDialogs(nullptr);
    // Finds the toolbar buttons and docks by name, hence after buildWindow.
    connectControls();
    m_areas.filters->BuildAspectCheckBoxes();
    m_areas.eventSlots->connectSlotControls();
    m_areas.events->connectEventControls();
    m_areas.records->connectFilterControls();
    m_areas.filters->connectViewFilterControls();
    m_areas.templates->connectTemplateControls();
    m_areas.wheel->connectWheelControls();
    m_areas.charts->connectToolWindowControls();
    m_areas.wheel->connectSharedControls();
    m_areas.charts->connectSharedControls();
    m_areas.commands->connectCommandControls();
    // Comes after the window is built, because buttons are matched by object name and those not
    // yet made are skipped.
    ApplyButtonGlyphs();
    InstallOwnerDrawing();
}

// Deletes the controllers in the body, while the window is still a complete TFormMain; the docks
// and their panels go later, in the base class.
TFormMain::~TFormMain()
{
    // The hosted windows go first, while the areas they call are there;
    // the panels go with the docks afterwards and call no area.
    MainControllers areas = m_areas;
    // The member is emptied first and the deletes work from the copy. From here on the window's
    // accessors have no controller behind them and must not be called.
    m_areas = MainControllers{};
    // Close to the reverse of the creation order, with eventSlots, the first made, going last.
    // Templates goes before filters although it was made earlier.
    delete areas.hosted;
    delete areas.output;
    delete areas.commands;
    delete areas.charts;
    delete areas.views;
    delete areas.wheel;
    delete areas.templates;
    delete areas.filters;
    delete areas.records;
    delete areas.events;
    delete areas.eventSlots;
}

// Replaces the object that asks the program's questions; null brings back the built-in one. A
// dialogs object passed in stays the caller's and must outlive its use here, since just its
// address is kept.
void TFormMain::setDialogs(IMainDialogs* dialogs)
{
    // Made on the first call and kept, so switching back later needs no new object.
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<ProgramDialogs>();
    m_mainDialogs = dialogs ? dialogs : m_ownDialogs.get();
}

// Returns null when the toolbar is not built yet or has no button of that name, so callers have to
// test the result.
QToolButton* TFormMain::toolButton(const char* name) const
{
    return m_toolBar ? m_toolBar->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
}

// These accessors hold nothing themselves: each asks the controller that owns the panel or window.
// They need m_areas filled, so they work from the constructor's controller stage until the
// destructor starts.
WheelArea* TFormMain::wheelArea() const { return m_areas.wheel->wheelArea(); }
DataPanel* TFormMain::dataPanel() const { return m_areas.records->dataPanel(); }
SlotsPanel* TFormMain::slotsPanel() const { return m_areas.eventSlots->slotsPanel(); }
DatePanel* TFormMain::datePanel() const { return m_areas.events->datePanel(); }
PlacePanel* TFormMain::placePanel() const { return m_areas.events->placePanel(); }
SetupPanel* TFormMain::setupPanel() const { return m_areas.templates->setupPanel(); }
DignityPanel* TFormMain::dignityPanel() const { return m_areas.charts->dignityPanel(); }
TemplateSetsPanel* TFormMain::templateSetsPanel() const { return m_areas.templates->templateSetsPanel(); }
MainWindowHosts& TFormMain::hosts() const { return m_areas.hosted->hosts(); }
TFormSetupAspects* TFormMain::aspectSetupWindow() const { return m_areas.hosted->aspectSetupWindow(); }
TFormKSTRSetUp* TFormMain::setUpWindow() const { return m_areas.hosted->setUpWindow(); }
TFormReporte* TFormMain::reportWindow() const { return m_areas.hosted->reportWindow(); }
TFormModTxt* TFormMain::reportEditor() const { return m_areas.hosted->reportEditor(); }
TFormTransitGraphics* TFormMain::transitWindow() const { return m_areas.hosted->transitWindow(); }
ContactsPanel* TFormMain::contactsPanel() const { return m_areas.hosted->contactsPanel(); }
TFormFilterData* TFormMain::filterWindow() const { return m_areas.records->filterWindow(); }
void TFormMain::CreateDependentWindows() { m_areas.records->CreateDependentWindows(); }
void TFormMain::ApplyLanguageToHostedWindows() { m_areas.hosted->ApplyLanguageToHostedWindows(); }

// FormClose hides these before it saves the window positions. The four main panels are left out,
// so their visibility is saved as the user left it. The names must match those given to
// addToolWindow or to docks made elsewhere; one with no dock is skipped.
const QStringList& TFormMain::toolWindowsHiddenAtClose()
{
    static const QStringList names = {
        QStringLiteral("TWTAuxi"),
        QStringLiteral("TWManual"),
        QStringLiteral("TWInfo00"),
        QStringLiteral("TWInfo01"),
        QStringLiteral("TWInfo02"),
        QStringLiteral("TWInfo03"),
        QStringLiteral("TWInfo04"),
        QStringLiteral("TWColorDraw"),
        QStringLiteral("TWAspectario"),
        QStringLiteral("TWRevolution"),
        QStringLiteral("TWGraph"),
        QStringLiteral("TWPtoDig"),
        QStringLiteral("TWManageTemplates"),
        QStringLiteral("TWOrbes"),
        QStringLiteral("TWTipCalculateRadix"),
        QStringLiteral("TWDispositores"),
        QStringLiteral("TWTamselContactos"),
        QStringLiteral("TWFixedPoint"),
        QStringLiteral("TWProgSimb"),
        QStringLiteral("TWNumerar"),
    };
    return names;
}

// One list serves several rules: these panels get a scroll area, trigger a new layout when moved
// or closed, and decide whether the show-all button starts pressed. Their docks must all exist
// before connectControls and FormCreate, which use them without a null test.
const QStringList& TFormMain::mainPanels()
{
    static const QStringList names = {QStringLiteral("TWSetUpAstrologia"), QStringLiteral("TWControlDate"),
                                      QStringLiteral("TWLugarGeo"), QStringLiteral("TWData")};
    return names;
}

// Docks are direct children of the window even while they float, so the search can leave out the
// panels' contents. An unknown name gives null.
QDockWidget* TFormMain::toolWindow(const QString& name) const
{
    return findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
}

// Makes one dock, docks it in the given area and returns it. The content may be null, which leaves
// an empty dock to be filled later; content that is given becomes the dock's child and is deleted
// with it.
QDockWidget* TFormMain::addToolWindow(const QString& name, const QString& title, QWidget* content,
                                      Qt::DockWidgetArea area, bool visible)
{
    auto* dock = new QDockWidget(title, this);
    // The object name is the key for toolWindow and for Qt's saved dock layout, so renaming a dock
    // breaks both the lookups and the match with stored positions.
    dock->setObjectName(name);
    if (content && mainPanels().contains(name)) {
        // A short screen scrolls a main panel instead of cutting it off or
        // growing the window past the screen.
        auto* scroll = new QScrollArea;
        // Gives the wrapper a findable name of its own, such as TWDataScroll for TWData.
        scroll->setObjectName(name + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Without this the content would keep its own size and not follow the dock's width.
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        dock->setWidget(scroll);
    } else if (content) {
        dock->setWidget(content);
    }
    addDockWidget(area, dock);
    dock->setVisible(visible);
    return dock;
}

void TFormMain::buildWindow()
{
    // The first start fills the screen; later starts restore the saved size
    // (both kept inside the screen by FitWindowToScreen).
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 960);
    // The smaller value is taken for width and height separately: a free area of 1920 x 1040 gives
    // 1600 x 1040, and one of 1280 x 960 is used whole.
    resize(available.size().boundedTo(QSize(1600, 1200)));
    // The main window takes ownership of the wheel area here, though the wheel controller goes on
    // using it.
    setCentralWidget(m_areas.wheel->wheelArea());

    // The slots and the date pickers come from two controllers but share one dock, so they are
    // stacked in a plain widget without margins.
    auto* controlDate = new QWidget;
    auto* controlDateLayout = new QVBoxLayout(controlDate);
    controlDateLayout->setContentsMargins(0, 0, 0, 0);
    controlDateLayout->setSpacing(0);
    controlDateLayout->addWidget(m_areas.eventSlots->slotsPanel());
    controlDateLayout->addWidget(m_areas.events->datePanel());

    // The four main panels, docked at the sides; everything else starts hidden.
    addToolWindow(QStringLiteral("TWSetUpAstrologia"), QStringLiteral("Astrología"),
                  m_areas.templates->setupPanel(), Qt::LeftDockWidgetArea, true);
    addToolWindow(QStringLiteral("TWControlDate"), QStringLiteral("Fecha y hora"), controlDate,
                  Qt::RightDockWidgetArea, true);
    addToolWindow(QStringLiteral("TWLugarGeo"), QStringLiteral("Lugar"), m_areas.events->placePanel(),
                  Qt::RightDockWidgetArea, true);
    addToolWindow(QStringLiteral("TWData"), QStringLiteral("Datos"), m_areas.records->dataPanel(),
                  Qt::RightDockWidgetArea, true);

    // Window 0 is the contacts window and the rest belong to R1, R2 and so on. The names are
    // padded to two digits, TWInfo00, TWInfo01, and eventFilter builds the same names to recognise
    // them.
    for (int k = 0; k < kInfoWindowCount; ++k) {
        InfoToolWindow* w = m_areas.wheel->infoWindow(k);
        m_areas.wheel->NameInfoWindowControls(k);
        QDockWidget* dock = addToolWindow(QStringLiteral("TWInfo%1").arg(k, 2, 10, QLatin1Char('0')),
                                          k == 0 ? QStringLiteral("Contactos") : QStringLiteral("R%1").arg(k),
                                          w, Qt::RightDockWidgetArea, false);
        // The tag is one less than the window number: -1 for the contacts window, 0 for R1.
        // TWInfo01Close is given the same zero-based number.
        dock->setProperty("Tag", k - 1);
        // Set once the dock is in the window, which gives it a docking area to return to.
        dock->setFloating(true);
    }

    addToolWindow(QStringLiteral("TWOrbes"), QStringLiteral("Orbes"), m_areas.charts->orbsPanel(),
                  Qt::LeftDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWRevolution"), QStringLiteral("Revolución"),
                  m_areas.charts->returnsPanel(), Qt::LeftDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWTipCalculateRadix"), QStringLiteral("Cálculos Radix"),
                  m_areas.views->zodiacPanel(), Qt::LeftDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWManageTemplates"), QStringLiteral("Plantillas"),
                  m_areas.templates->templateSetsPanel(), Qt::LeftDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWColorDraw"), QStringLiteral("Colores"), m_areas.wheel->colorDrawPanel(),
                  Qt::RightDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWDispositores"), QStringLiteral("Dispositores"),
                  m_areas.charts->dispositorsPanel(), Qt::RightDockWidgetArea, false);
    addToolWindow(QStringLiteral("TWPtoDig"), QStringLiteral("Dignidades"), m_areas.charts->dignityPanel(),
                  Qt::RightDockWidgetArea, false);
    // Tool windows whose contents come from the drawing and tools folders.
    for (const auto& [name, title] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("TWAspectario"), QStringLiteral("Aspectario")},
             {QStringLiteral("TWGraph"), QStringLiteral("Gráficos")},
             {QStringLiteral("TWTamselContactos"), QStringLiteral("[Tamsel - v.4.00.020] Contactos")},
             {QStringLiteral("TWFixedPoint"), QStringLiteral("Editor Puntos")},
             {QStringLiteral("TWProgSimb"), QStringLiteral("Progresión/Dirección  Simbólica")},
             {QStringLiteral("TWNumerar"), QStringLiteral("Sendral")},
             {QStringLiteral("TWManual"), QStringLiteral("Manual")},
             {QStringLiteral("TWTAuxi"), QStringLiteral("Auxiliar")}})
        addToolWindow(name, title, nullptr, Qt::BottomDockWidgetArea, false);

    // The toolbar comes after the docks but before connectControls, which looks up its buttons.
    buildToolBar();
    m_areas.charts->buildChartToolWindows();
    // Asks for about 300 pixels on the left and 380 on the right; Qt still keeps to the panels'
    // minimum sizes.
    resizeDocks({toolWindow(QStringLiteral("TWSetUpAstrologia")), toolWindow(QStringLiteral("TWData"))},
                {300, 380}, Qt::Horizontal);

    m_areas.templates->FitSetupPanelToNarrowDock();
    // Radio groups start on their first entry.
    for (RadioGroup* group : findChildren<RadioGroup*>())
        group->setItemIndex(0);
}

// Fills the toolbar from a table, so a new button needs a row here, a glyph by the same name and a
// connection elsewhere.
void TFormMain::buildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Kestrune"), this);
    m_toolBar->setObjectName(QStringLiteral("TWMain"));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // One row of the table. A null Name stands for a separator, and its other values are then not
    // read.
    struct Button {
        // Becomes the object name, by which the buttons are later found, connected and given their
        // glyphs.
        const char* Name;
        // A UTF-16 literal, so accents and the degree sign do not depend on the 8-bit character
        // set.
        const char16_t* Text;
        bool Checkable;
        // Position within a group of related buttons, such as 0 to 3 for the colour modes.
        int Tag;
    };
    // The main toolbar's buttons, in their order; -1 as tag: none.
    static const Button kButtons[] = {
        {"SBMViewRueda", u"Rueda", true, 0},
        {"SBViewBoth", u"Rueda-Lista", true, 1},
        {"SBViewListAllProg", u"Lista", true, 2},
        {nullptr, nullptr, false, -1},
        {"SBColorInfo0", u"Col", true, 0},
        {"SBColorInfo1", u"Inv", true, 1},
        {"SBColorInfo2", u"Gris", true, 2},
        {"SBColorInfo3", u"B/N", true, 3},
        {nullptr, nullptr, false, -1},
        {"SBMViewTWSetUpAstrologia", u"Astro", true, -1},
        {"SBMViewTWEvento", u"Evento", true, -1},
        {"SBMViewTWLugarGeo", u"Lugar", true, -1},
        {"SBMViewTWData", u"Datos", true, -1},
        {"SBTWAllShowHide", u"Todo", true, -1},
        {"SBTWModeViewJoin", u"Juntar", false, -1},
        {"SBTWModeView", u"Separar", false, -1},
        {"SBTWFloat", u"Flotar", false, -1},
        {"SBFullScreen", u"Pantalla", true, -1},
        {nullptr, nullptr, false, -1},
        {"SBMSetUp", u"Config.", true, -1},
        {"SBMPrint", u"Imprimir", false, -1},
        {"SBMToRTF", u"RTF", false, -1},
        {"SBMToGIF", u"GIF", false, -1},
        {"SBMViewHeader", u"Cabecera", true, -1},
        {"SBMViewTable", u"Tabla", true, -1},
        {"SBMViewPosTxt00", u"-", true, 0},
        {"SBMViewPosTxt01", u"*", true, 1},
        {"SBMViewPosTxt02", u"º ' \"", true, 2},
        {"SBMViewPosTxt03", u"º '", true, 3},
        {"SBViewIconAsp", u"Glifos", true, -1},
        {"SBResaltAsp", u"Resaltar", true, -1},
        {"SBViewInfoItem", u"Info", true, -1},
        {"SBViewAllContacts", u"Contactos", true, -1},
        {"SBPaintRadix", u"Lápiz", true, -1},
        {"SBViewRadix", u"VR", true, -1},
        {nullptr, nullptr, false, -1},
        {"SBViewAspectario", u"Aspectario", true, -1},
        {"SBViewGraph", u"Gráficos", true, -1},
        {"SBViewPtosDign", u"Dignidades", true, -1},
        {"SBViewOrbes", u"º", true, -1},
        {"SBRevolution", u"Revolución", true, -1},
        {"SBTipCalculate", u"Zodíaco", true, -1},
        {"SBPtoMedio", u"Pto. medio", true, -1},
        {"SBViewPtoFix", u"Puntos", true, -1},
        {"SBSetProgSimb", u"Simbólica", true, -1},
        {"SBTamsel", u"Efemérides", false, -1},
        {"SBTamsel2", u"Contactos", true, -1},
        {"SBViewNumerar", u"Numerología", true, -1},
        {"SBViewReport", u"Informes", true, -1},
        {nullptr, nullptr, false, -1},
        {"SBMAbout", u"Acerca de", false, -1},
        {"SBMHelp", u"Ayuda", false, -1},
        {"SBMClose", u"Salir", false, -1},
    };
    for (const Button& b : kButtons) {
        if (!b.Name) {
            m_toolBar->addSeparator();
            continue;
        }
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(QString::fromLatin1(b.Name));
        // Shown while the button has no picture, as for the position-text buttons, which have no
        // glyph entry.
        button->setText(QString::fromUtf16(b.Text));
        button->setCheckable(b.Checkable);
        button->setAutoRaise(true);
        // With -1 the property is left unset, so reading it gives an invalid QVariant and not the
        // number -1.
        if (b.Tag >= 0)
            button->setProperty("Tag", b.Tag);
        m_toolBar->addWidget(button);
    }
    auto* sizes = new QComboBox(m_toolBar);
    sizes->setObjectName(QStringLiteral("CBSizeWindow"));
    // The entries are known by position: prepareControls selects index 0, "full", and the size
    // command is connected to the index signal. Reordering them changes what a choice does.
    sizes->addItems({QStringLiteral("full"), QStringLiteral("1280 x 1024"), QStringLiteral("1024 x 768"),
                     QStringLiteral("800 x 600"), QStringLiteral("640 x 480")});
    m_toolBar->addWidget(sizes);
}

// Connects what belongs to the window itself: the view and colour buttons, the size list and the
// docks. The areas connect their own controls in later calls from the constructor.
void TFormMain::connectControls()
{
    // The wheel is painted to the size of its area, so a resize has to run the paint command
    // again.
    m_areas.wheel->connectWheelResize(this, [this] { m_areas.views->PaintBoxRuedaPaint(); });
    auto button = [this](const QString& name) { return m_toolBar->findChild<QToolButton*>(name); };
    // The order has to match the toolbar tags 0, 1 and 2, because the position k is what
    // SBMViewRuedaClick receives.
    const char* modes[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int k = 0; k < 3; ++k)
        connectCommand(button(QLatin1String(modes[k])), &QToolButton::clicked, this,
                       [this, k] { m_areas.views->SBMViewRuedaClick(k); });
    for (int k = 0; k < 4; ++k)
        connectCommand(button(QStringLiteral("SBColorInfo%1").arg(k)), &QToolButton::clicked, this,
                       [this, k] { m_areas.views->SBColorInfo0Click(k); });
    connectCommand(button(QStringLiteral("SBTipCalculate")), &QToolButton::clicked, m_areas.views,
                   &ViewsController::SBTipCalculateClick);
    // Goes through close(), so the button passes the same unsaved-work questions in closeEvent as
    // the window frame does.
    connectCommand(button(QStringLiteral("SBMClose")), &QToolButton::clicked, this, &QWidget::close);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // preselecting an entry at start-up does not resize the window.
    connectCommand(m_toolBar->findChild<QComboBox*>(QStringLiteral("CBSizeWindow")), &QComboBox::activated,
                   m_areas.views, &ViewsController::CBSizeWindowChange);
    m_areas.views->connectZodiacControls();
    for (const QString& name : mainPanels()) {
        QDockWidget* dock = toolWindow(name);
        // Moving a main panel to another side, or floating it as below, changes the space left to
        // the others, so both lead to a new layout.
        connectCommand(dock, &QDockWidget::dockLocationChanged, this,
                       [this] { m_areas.views->LayoutDataToolWindows(); });
        connectCommand(dock, &QDockWidget::topLevelChanged, this,
                       [this] { m_areas.views->LayoutDataToolWindows(); });
        // Closed by its own button (not only covered by a tab): the panels
        // are laid out again and the panel buttons show what is left.
        connectCommand(dock, &QDockWidget::visibilityChanged, this, [this, dock](bool visible) {
            if (!visible && dock->isHidden())
                m_areas.views->LayoutDataToolWindows();
        });
    }
    // Covers the docks that exist at this moment. One created after the constructor needs its own
    // connections to be kept on the screen.
    for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // For a main panel this is a second connection to the same signal: the one above reacts to
        // hiding, this one to showing.
        connectCommand(dock, &QDockWidget::visibilityChanged, this, [this, dock](bool visible) {
            if (visible)
                m_areas.views->KeepToolWindowOnScreen(dock);
        });
        // Docked by the user: checked once the drop is done.
        connectCommand(dock, &QDockWidget::dockLocationChanged, this, [this, dock] {
            // The dock is the timer's context object, so the call is dropped if the dock is
            // deleted before the event loop gets to it.
            QTimer::singleShot(0, dock, [this, dock] {
                // The timer calls the lambda directly and not through connectCommand, so the guard
                // has to be put around it here.
                runCommand([this, dock] { m_areas.views->KeepToolWindowOnScreen(dock); });
            });
        });
    }
}

// ---------------------------------------------------------------------------
// Start-up

template <class Work>
void TFormMain::step(const QString& label, Work&& work)
{
    // Runs one labelled piece of the start-up and turns a standard exception into a StepFailure
    // with that label. Steps may nest: if 8:06 fails inside 8, the inner step throws the
    // StepFailure and the outer one passes it on, so the message says 8:06. The hook runs inside
    // the guard too, so an exception from it is reported under the same label.
    try {
        RunStartupStepHook(label);
        work();
    } catch (const StepFailure&) {
        throw; // a sub-step's failure keeps its own label
    } catch (const std::exception& e) {
        throw StepFailure{label, exceptionText(e)};
    }
}

// Runs the start-up steps and then restores the window layout. Failures come back in the outcome:
// a failed step keeps its number, and a standard exception from outside the steps gets
// kUnguardedStepLabel.
StartupOutcome TFormMain::FormCreate()
{
    StartupOutcome outcome;
    try {
        outcome = StartUpMainForm();
        // Without loaded options there is no dependable path for the stored positions, so the
        // layout work is left out.
        if (!outcome.ok())
            return outcome;
        RunStartupStepHook(kUnguardedStepLabel);
        // The path is filled in by step 2, which is why the layout cannot be restored in the
        // constructor.
        const QString ini = DMRdx().AppOpcionesCurrent.IniPath;
        const bool restored = RestoreToolWindowPositions(*this, ini);
        // Done after the restore, so a floating graphs window starts at 100,100 whatever position
        // was stored for it.
        if (QDockWidget* graphs = toolWindow(QStringLiteral("TWGraph")); graphs && graphs->isFloating())
            graphs->move(100, 100);
        // The argument tells whether no stored layout was found, which is the first-start case.
        m_areas.views->FitWindowToScreen(!restored);
        m_areas.views->LayoutDataToolWindows();
        // Becomes false as soon as one main panel is hidden. isHidden is used because isVisible
        // would be false for all of them until the main window itself is shown; a panel covered by
        // another tab also still counts as open.
        bool all = true;
        for (const QString& name : mainPanels())
            all = all && !toolWindow(name)->isHidden();
        DMRdx().AppOpcionesCurrent.ViewAll = all;
        if (auto* b = m_toolBar->findChild<QToolButton*>(QStringLiteral("SBTWAllShowHide")))
            b->setChecked(all);
    } catch (const std::exception& e) {
        // Reached by standard exceptions from the layout work above and from those parts of
        // StartUpMainForm that run outside a step.
        outcome.Status = StartupStatus::UnguardedFailure;
        outcome.Label = kUnguardedStepLabel;
        outcome.Error = kStartupFailedText + kUnguardedStepLabel;
        outcome.Detail = exceptionText(e);
    }
    return outcome;
}

// Runs the numbered steps in order and stops at the first failure. The options come first, then
// the controls that show them, the data file, the chart set-up and aspect types, and last the
// calculation that uses all of these. Missing folders give ConfigMissing, a throwing step gives
// StepFailed with its label; other exceptions pass on to FormCreate.
StartupOutcome TFormMain::StartUpMainForm()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    StartupOutcome outcome;

    // The flags of the start-up (the numerology window, hosted later, takes
    // "Kestrune" and today itself).
    RunStartupStepHook(kUnguardedStepLabel);
    // These flags mark the start-up as running. IsUpdating and PointMatrixLoading are cleared
    // after the last step, AspFileLoading already in step 9.05; FormMainActivated and
    // FormMainReady wait for FormActivate. When a step fails the function returns before the
    // clearing at the end.
    contacts.IsUpdating = true;
    contacts.ViewsEnabled = true;
    contacts.FormMainActivated = false;
    contacts.FormMainReady = false;
    contacts.AspFileLoading = true;
    DMRdx().PointMatrixLoading = true;
    contacts.ProgSearching = false;
    m_areas.records->ResetKindPage();
    m_areas.events->ShowDateTimeInPickers(QDateTime::currentDateTime());

    try {
        // Declared outside the step because a return inside the lambda would leave just the
        // lambda; the decision to stop is made after it.
        bool foldersFound = true;
        step(QStringLiteral("2"), [&] {
            const LoadAppOptionsResult read = LoadAppOptions();
            foldersFound = read.FoldersFound;
            outcome.Detail = read.MissingFolder;
            m_areas.records->setMainPersonsOnly(read.FilterMainPerson);
        });
        // Missing folders are a result and not an exception, so the caller can tell them from a
        // failed step by the status and find the folder in Detail.
        if (!foldersFound) {
            outcome.Status = StartupStatus::ConfigMissing;
            outcome.Label = QStringLiteral("2");
            outcome.Error = kConfigMissingText;
            return outcome;
        }

        RunStartupStepHook(kUnguardedStepLabel);
        // Needs the options from step 2 for the colour mode. It runs outside the numbered steps,
        // so an exception here is not caught below but in FormCreate.
        prepareControls();

        step(QStringLiteral("3"), [&] {
            fillWheelRowCombos();
            fillProgColumnChecks();
        });
        step(QStringLiteral("4"), [&] {
            // The list is filled first, then the chosen language is applied to the form.
            m_areas.templates->ListLanguages(contacts.LangNamesRLV, options.TipLanguage);
            ApplyLanguageToMainForm();
        });

        RunStartupStepHook(kUnguardedStepLabel);
        setTitles();

        step(QStringLiteral("6"), [&] { SetEphemerisPath(options.EphemerisFolder); });
        // Opens the data file, which decides whether the country list can be filled in step 9.
        step(QStringLiteral("7"), [&] { m_areas.eventSlots->OpenDataFileAndSlots(); });
        step(QStringLiteral("8"), [&] { InitMainControls(); });
        // With no open database the step is skipped and the start goes on; it is not treated as a
        // failure.
        if (contacts.ASQDataBase.isOpen()) {
            step(QStringLiteral("9"), [&] { m_areas.events->FillCountryCombo(true); });
        }
        step(QStringLiteral("9.01"), [&] { loadPointMatrixAtStart(); });
        step(QStringLiteral("9.05"), [&] {
            // The combo is filled while AspFileLoading is still true; the flag is cleared straight
            // after.
            m_areas.templates->fillAspectFileCombo();
            contacts.AspFileLoading = false;
            // Every aspect type of the file starts shown.
            for (int i = 0; i < kAspectDefinitionCount && i < static_cast<int>(chart.InfoAspectos.size());
                 ++i)
                chart.InfoAspectos[i].IsActive = m_areas.filters->aspectTypeHasBox(i);
            // Applied after the loop has set the IsActive flags, so the buttons start from the new
            // values.
            m_areas.filters->ApplyAspectTypeButtons(1);
        });
        step(QStringLiteral("10"), [&] {
            // The rules are put together from the chart set-up's points and cusps, so this step
            // must stay behind step 8, which loads the set-up, and behind 9.05, which sets the
            // active aspect types.
            const ChartRules rules = ChartRulesFromDataUnit(chart, options, chart.ParametrosCfgRdx.Items,
                                                            chart.ParametrosCfgRdx.Cusps);
            CalcAspectsAllWheels(rules, chart.RadixSlots, m_areas.charts->orbModel(),
                                 m_areas.charts->fixedOrbChoice());
        });
        // Last, because it creates a tool window whose list also reaches the charts prepared
        // above.
        step(QStringLiteral("11"), [&] { loadFixedPointsAtStart(); });
    } catch (const StepFailure& failure) {
        // The function leaves here with the innermost label, so the user sees "8:06" and not just
        // "8".
        outcome.Status = StartupStatus::StepFailed;
        outcome.Label = failure.Label;
        outcome.Error = kStartupFailedText + failure.Label;
        outcome.Detail = failure.Detail;
        return outcome;
    }

    RunStartupStepHook(kUnguardedStepLabel);
    // Reached when all steps have passed; from here the controls may react normally.
    contacts.IsUpdating = false;
    DMRdx().PointMatrixLoading = false;
    contacts.FixedPointEditEnabled = true;
    contacts.GraphsPending = true;
    m_dialogs.showSplash(true);
    return outcome;
}

// The body of step 8, split into smaller steps so that a failure names the exact part. The order
// carries data forward: the chart set-up loaded in 8:06 supplies the points and cusps for the
// lists of 8:08, 8:12 and 8:13, and 8:14 then brings the filter lists into line.
void TFormMain::InitMainControls()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    TemplateController* templates = m_areas.templates;
    ViewFiltersController* filters = m_areas.filters;
    contacts.DataSetUp.ContactDetails = false;

    step(QStringLiteral("8:01"), [&] {
        templates->PrepareWheelControls();
        filters->FillCuspCheckList();
    });
    step(QStringLiteral("8:02"), [&] { m_areas.eventSlots->FillPersonSlotChoices(); });
    step(QStringLiteral("8:03"), [&] { m_areas.eventSlots->FillEventSlotChoices(); });
    step(QStringLiteral("8:04"), [&] {
        templates->ShowHorizonSettings();
        // Shows a stored option on its button. setChecked does not emit clicked, so this does not
        // count as a press by the user; a missing button is skipped.
        auto press = [&](const char* name, bool down) {
            if (auto* b = m_toolBar->findChild<QToolButton*>(QLatin1String(name)))
                b->setChecked(down);
        };
        press("SBMViewHeader", options.ViewHeader);
        press("SBMViewTable", options.ViewTable);
        press("SBViewIconAsp", options.DrawIconAspect);
    });
    step(QStringLiteral("8:05"), [&] { templates->ListAstroTemplateFiles(); });
    // Has to come before the steps that read ParametrosCfgRdx, since it loads the chart set-up
    // chosen in the options.
    step(QStringLiteral("8:06"), [&] { m_areas.templates->LoadChartSetup(options.IdRdx); });
    step(QStringLiteral("8:07"), [&] { m_areas.templates->ApplyTableSelection(); });
    step(QStringLiteral("8:08"), [&] { filters->FillItemList(); });
    step(QStringLiteral("8:09"), [&] { m_areas.templates->LBAstroTempFMClick(); });
    step(QStringLiteral("8:10"), [&] { filters->ShowChartSetupChecks(); });
    step(QStringLiteral("8:11 por 5"), [&] {
        // The parts are joined without a separator, so the folder and PathAsp must bring their
        // own: "D:/k/", "asp/" and "base" give "D:/k/asp/base.asp".
        const AspFileLoad load =
            LoadAspFile(options.DataFolder + chart.PathAsp + options.AspFile + QStringLiteral(".asp"));
        templates->ShowAspectFileCaption(load.Description);
        // A warning is shown and the start continues; an exception from the load would end it as
        // step 8:11.
        if (!load.Warning.isEmpty())
            Notifier().notify(NoticeKind::Warning, load.Warning);
        // The boxes and fixed orbs are shown after the load, so that they show the values in force
        // after it.
        m_areas.filters->ShowAspectCheckBoxes();
        m_areas.templates->ShowFixedOrbs();
    });
    step(QStringLiteral("8:12"), [&] {
        // The chart setup's points, each keeping the check the settings gave it.
        std::vector<TDataRoot> view;
        // Checks are carried over by position, not by id: the third point takes the third stored
        // check. With 12 points and 10 stored checks, the last two start unchecked; surplus checks
        // are dropped.
        for (const TDataRoot& item : chart.ParametrosCfgRdx.Items) {
            const size_t n = view.size();
            view.push_back({item.Id, n < chart.ItemsView.size() && chart.ItemsView[n].Shown});
        }
        // Replaced after the loop, because the loop still reads the old checks from ItemsView.
        chart.ItemsView = std::move(view);
        for (int i = 0; i < kFixedOrbCount; ++i)
            m_areas.charts->ShowFixedOrbChoice(i, FormatDegrees(false, false, false, chart.OrbesFix[i]));
    });
    step(QStringLiteral("8:13"), [&] {
        // Unlike the points, the cusps keep no earlier checks: the list is rebuilt with all of
        // them off.
        chart.CuspsView.clear();
        for (const TDataRoot& cusp : chart.ParametrosCfgRdx.Cusps)
            chart.CuspsView.push_back({cusp.Id, false});
    });
    // Runs once both view lists have been rebuilt, as these are what the filter lists have to
    // agree with.
    step(QStringLiteral("8:14"), [&] { m_areas.filters->SyncItemFilterLists(); });
    // Labelled 9:00 although it runs inside step 8; a failure is reported as "9:00".
    step(QStringLiteral("9:00"), [&] {
        templates->ListTemplateSets();
        m_areas.templates->LBDirTemplatesClick();
        chart.InfoItemIndex.fill(-1);
        chart.ResaltAspectos.fill(ResaltAspecto{});
    });

    // The orbs of the progressions search, the contacts grid and the
    // others belong to the tool windows hosted later.
    m_areas.wheel->FillProgSearchOrbs();
}

// Brings the controls to the state of the loaded options before the first lists are filled.
void TFormMain::prepareControls()
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    for (InfoToolWindow* w : m_areas.wheel->infoWindows())
        FillBackground(w, WinColorToQColor(kInfoWindowColor));
    m_areas.records->ClearKindCaption();
    m_areas.views->ApplyAppColor();
    // The button name is formed from the mode: 2 gives SBColorInfo2. A value outside 0 to 3 finds
    // no button, so none is pressed.
    if (auto* b = m_toolBar->findChild<QToolButton*>(QStringLiteral("SBColorInfo%1").arg(options.ColorMode)))
        b->setChecked(true);
    m_areas.events->PrepareControls();
    m_areas.views->ApplyMoveDateShortcuts();
    m_areas.views->ApplyViewMode();
    // Selects "full" without resizing the window, since the size command listens for a choice by
    // the user.
    if (auto* sizes = m_toolBar->findChild<QComboBox*>(QStringLiteral("CBSizeWindow")))
        sizes->setCurrentIndex(0);
}

void TFormMain::fillWheelRowCombos()
{
    m_areas.filters->FillWheelRowCombos();
    m_areas.templates->ShowAspectWindowOrbs();
}

void TFormMain::fillProgColumnChecks()
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    m_areas.filters->FillProgColumnChecks(options.ViewCol);
}

// Reads the contacts path from the data set-up, so it is called after the options are loaded.
void TFormMain::setTitles() { setWindowTitle(MainWindowCaption(DM().DataSetUp.Data)); }

void TFormMain::loadPointMatrixAtStart()
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    // The file list comes first with the stored name, then that same file is loaded.
    m_areas.charts->ListPointMatrixFiles(options.PtosMatDig, false);
    // Built like the aspect file's path: the folder parts must end in a separator, and the options
    // hold the name without ".pmt".
    m_areas.charts->LoadPointMatrix(options.DataFolder + chart.PathPMat + options.PtosMatDig +
                                    QStringLiteral(".pmt"));
    // Has to follow the load, since it shows totals of the loaded matrix.
    m_areas.charts->ShowPointTotalsAndControls();
}

void TFormMain::loadFixedPointsAtStart()
{
    // Through the editor: a file that cannot be used is reported and the
    // defaults complete the list; the editor, the point list's names and
    // the charts follow.
    FixedPointPanel* editor = m_areas.hosted->CreateFixedPointEditor();
    const QString path = DM().DataSetUp.DataPuntosFijos;
    // An empty path, a missing file and a folder all fail this test, and the list then starts with
    // the defaults.
    if (QFileInfo(path).isFile())
        editor->LoadFixedPointsFile(path);
    else
        editor->AddDefaultFixedPoints();
}

// ---------------------------------------------------------------------------
// Activation and close

bool TFormMain::event(QEvent* event)
{
    // Comes each time the window gains the focus; FormActivate does its work once and returns at
    // once after that.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

// Watches events of other widgets without consuming them here: after its own reaction each event
// goes on to the base class, so a grid still gets its click and a dock still closes.
bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_areas.charts->isDignityGridViewport(watched))
        m_areas.charts->SGMatDigMouseDown(static_cast<QMouseEvent*>(event));
    // While the program is closing, the docks' close events must not start the usual reactions to
    // a user closing a window.
    if (event->type() == QEvent::Close && !m_closing) {
        // Starts at 1, as the contacts window TWInfo00 has no wheel to switch off; window 1 is
        // passed on as 0.
        for (int window = 1; window < kInfoWindowCount; ++window) {
            if (watched == toolWindow(QStringLiteral("TWInfo%1").arg(window, 2, 10, QLatin1Char('0'))))
                m_areas.wheel->TWInfo01Close(window - 1);
        }
        // Runs for the info windows as well, after their own handling above, so the command has to
        // cope with any dock name.
        if (auto* dock = qobject_cast<QDockWidget*>(watched))
            m_areas.commands->ChartToolWindowClose(dock->objectName());
    }
    if (event->type() == QEvent::KeyPress && m_areas.charts->isProgGrid(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared as a whole, so Ctrl+Shift+Esc does not clear the marks.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::ShiftModifier)
            m_areas.charts->ClearProgMarks();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Both calls are queued so that they run after the show event is finished. They are queued again
// at a later showing; FormActivate then returns at once, while the screen fit is repeated.
void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager (or when it gives the focus elsewhere) no
    // activation may come: the first showing counts as the first activation.
    QTimer::singleShot(0, this, &TFormMain::FormActivate);
    // The frame is known once shown: it too stays inside the screen.
    QTimer::singleShot(0, this, [this] { m_areas.views->FitWindowToScreen(false); });
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Placed after the base class call, so that the panels are laid out for the new size.
    m_areas.views->LayoutDataToolWindows();
}

// Does the work that needs a shown window: filter, focus and current date. It can be reached from
// an activation and from the timer in showEvent, whichever comes first.
void TFormMain::FormActivate()
{
    TDM& contacts = DM();
    if (contacts.FormMainActivated)
        return;
    // Set before the work, so that an activation arriving in the middle of it, for instance after
    // a message box, does not start it again.
    contacts.FormMainActivated = true;
    // Puts the stored choice into the filter window before applyFilter runs; with no window made
    // yet there is no button to set.
    if (m_areas.records->filterWindow())
        (m_areas.records->mainPersonsOnly() ? m_areas.records->filterWindow()->RBIsMain1
                                            : m_areas.records->filterWindow()->RBIsMain2)
            ->setChecked(true);
    m_areas.records->applyFilter();
    // Follows the filter, so the focus goes to a filled list; a hidden data panel is not given the
    // focus.
    if (QDockWidget* data = toolWindow(QStringLiteral("TWData")); data && !data->isHidden())
        m_areas.records->FocusList();
    if (contacts.ASQDataBase.isOpen())
        m_areas.events->SetEventDateNow(0);
    // Set last, so it also tells that the first filling is complete.
    contacts.FormMainReady = true;
}

// Asks about unsaved work in turn and closes if nothing objects. A refusal ends the questions,
// because the later ones test mayClose first. Once m_closing is set the questions are skipped, so
// a repeated close event does not ask again.
void TFormMain::closeEvent(QCloseEvent* event)
{
    // The events changed in the slots are saved or given up first; the
    // window stays open when the user keeps them or a save fails.
    bool mayClose = true;
    if (!m_closing)
        runCommand([this, &mayClose] { mayClose = m_areas.eventSlots->SaveChangedEventsAtClose(); });
    // So are the aspect set-up's unsaved changes.
    if (mayClose && !m_closing) {
        // The IfMade form returns an existing window or null, so closing does not create a window
        // just to ask it.
        if (TFormSetupAspects* aspects = m_areas.hosted->aspectSetupIfMade())
            runCommand([aspects, &mayClose] { mayClose = aspects->mayCloseProgram(); });
    }
    // And those of the point matrix.
    if (mayClose && !m_closing)
        runCommand([this, &mayClose] { mayClose = m_areas.templates->mayDropPointMatrixChanges(); });
    // And a row being changed in the report-text editor, shown or hidden.
    if (mayClose && !m_closing) {
        if (TFormModTxt* editor = m_areas.hosted->reportEditorIfMade())
            runCommand([editor, &mayClose] { mayClose = editor->mayCloseProgram(); });
    }
    // And text typed into the report window's document and not saved, the
    // window shown or hidden.
    if (mayClose && !m_closing) {
        if (TFormReporte* report = m_areas.hosted->reportWindowIfMade())
            runCommand([report, &mayClose] { mayClose = report->mayCloseProgram(); });
    }
    // Ignoring the event keeps the window open, and nothing of FormClose has run yet.
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

// The close work proper, done once: the set-up dialog, the options, then the tool windows'
// positions. It must run while the controllers exist, so not from the destructor.
void TFormMain::FormClose()
{
    if (m_closing)
        return;
    // Set before any window is closed or hidden below, so that eventFilter and a second close
    // event already see that the program is closing.
    m_closing = true;
    TDMRdx& chart = DMRdx();
    // The chart set-up dialog first: it asks whether to save a modified
    // chart-setup file. Each piece of the close work under its own guard,
    // so a failure of one still lets the others save.
    runCommand([this] {
        if (m_areas.hosted->setUpWindow())
            m_areas.hosted->setUpWindow()->close();
    });
    // Stopped before saving, so that no animation tick changes the date in the middle of it.
    m_areas.events->TimerAnimation().stop();
    // Changes the chart set-up's points in memory, and stands before the options are saved.
    UncheckFixedPointItems(chart.ParametrosCfgRdx.Items);
    runCommand([this] { SaveAppOptions(m_areas.records->mainPersonsOnly()); });
    // Hidden before the positions are saved, so these windows are recorded as closed and do not
    // open by themselves at the next start.
    for (const QString& name : toolWindowsHiddenAtClose()) {
        if (QDockWidget* dock = toolWindow(name))
            dock->hide();
    }
    // Last, because it stores the visibility left by the loop above, in the same file FormCreate
    // reads at the next start.
    runCommand([this, &chart] { SaveToolWindowPositions(*this, chart.AppOpcionesCurrent.IniPath); });
}
