/*
 * Assembles the report window from a rich-text document, an action table and four parts that own
 * their controls, and routes commands between them, the report-text editor and an optional host.
 * The constructor depends on its order: document and actions, then the files, printing and runs
 * parts, then the menu and edit part, and last the connections and stored settings. The parts find
 * one another through m_parts, filled as they are created. Requests from the text editor come in
 * through the IReportWindowLink overrides and mostly pass on to a part. The window itself keeps
 * the current file name and the composed flag.
 */
#include "reports/forms/Report_Main.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "reports/forms/ReportDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace ReportWindow;

// ---------------------------------------------------------------------------
// What the parts share

namespace ReportWindow {

// No separator is put between the two texts, so one of them has to carry it.
QString Folder(const QString& name) { return GetDataFolder() + name; }

// The parent owns the button. The object name is also a key: the constructor picks buttons by such
// names when it hands out glyphs.
QToolButton* Button(const QString& text, const char* name, QWidget* parent, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(checkable);
    b->setAutoRaise(false);
    return b;
}

namespace {

// Finds the action QToolBar::addWidget wrapped around the widget. The result is null when the
// direct parent is no toolbar or has no action for it; both callers then fall back on the widget
// itself.
QAction* ToolBarAction(QWidget* widget)
{
    if (auto* bar = qobject_cast<QToolBar*>(widget->parentWidget())) {
        for (QAction* action : bar->actions()) {
            if (bar->widgetForAction(action) == widget)
                return action;
        }
    }
    return nullptr;
}

} // namespace

// A toolbar governs its widgets through their actions, so setVisible on the widget alone would not
// hold there.
void ShowInToolBar(QWidget* widget, bool visible)
{
    if (QAction* action = ToolBarAction(widget))
        action->setVisible(visible);
    else
        widget->setVisible(visible);
}

bool ShownInToolBar(QWidget* widget)
{
    const QAction* action = ToolBarAction(widget);
    // isHidden() and not isVisible(): a widget nobody hid counts as shown even while its window is
    // not yet on screen.
    return action ? action->isVisible() : !widget->isHidden();
}

// The user has been told of the rejected name by the time nullopt comes back, so a caller only has
// to stop. Exceptions other than KestruneError pass through.
std::optional<QString> ListedFilePath(const QString& folder, const QString& name)
{
    try {
        return RequireChildPath(folder, name);
    } catch (const KestruneError& error) {
        ReportMessage(error.text(), 2);
        return std::nullopt;
    }
}

} // namespace ReportWindow

// ---------------------------------------------------------------------------
// Creation

TFormReporte::TFormReporte(TFormModTxt& editor, IReportHost* host, QWidget* parent)
    : QMainWindow(parent), m_editor(editor), m_host(host)
{
    setObjectName(QStringLiteral("FormReporte"));
    setWindowTitle(QStringLiteral("Narrivo - Salida"));
    ApplyFormColour(this);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int w = screen->availableGeometry().width();
        // The window takes the right-hand 65 % of the width: with 1920 pixels available it starts
        // at 672 and is 1248 wide. Without a screen the default geometry stays.
        setGeometry(static_cast<int>(w * 0.35), 50, static_cast<int>(w * 0.65), 650);
    }
    RVEReport = Named(new QTextEdit(this), "RVEReport");
    m_document = new ReportDocument(RVEReport);
    // QTextEdit does not take ownership of a document set this way.
    RVEReport->setDocument(m_document);
    RVEReport->setContextMenuPolicy(Qt::CustomContextMenu);
    // QTextEdit gets its mouse events on the viewport, so the filter has to sit there. Tracking
    // delivers moves with no button held, which the hyperlink hint in eventFilter relies on.
    RVEReport->viewport()->installEventFilter(this);
    RVEReport->viewport()->setMouseTracking(true);
    buildActions();

    // The toolbar: the window's buttons, then those of the files and of
    // printing; the run bar below it.
    auto* toolbar = Named(new QToolBar(QStringLiteral("Reporte"), this), "ToolBarReporte");
    addToolBar(toolbar);
    SBHideListFiles = Button(QStringLiteral("<<"), "SBHideListFiles", toolbar);
    SBViewFormBDT = Button(QStringLiteral("Plantillas BDT"), "SBViewFormBDT", toolbar, true);
    toolbar->addWidget(SBHideListFiles);
    toolbar->addWidget(SBViewFormBDT);
    // m_parts is filled one pointer at a time, so during its construction a part can find there
    // only those made before it: files, printing, runs, then edit.
    m_files = std::make_unique<ReportFiles>(*this, m_parts, toolbar);
    m_parts.files = m_files.get();
    m_printing = std::make_unique<ReportPrinting>(*this, m_parts, toolbar);
    m_parts.printing = m_printing.get();
    m_runs = std::make_unique<ReportRuns>(*this, m_parts);
    m_parts.runs = m_runs.get();

    auto* split = Named(new QSplitter(this), "SplitterReporte");
    split->addWidget(m_files->panel());
    split->addWidget(RVEReport);
    split->setStretchFactor(1, 3);
    split->setSizes({260, 700});
    setCentralWidget(split);

    LabelNameFile = Named(new QLabel(kNoFile, this), "LabelNameFile");
    statusBar()->addWidget(LabelNameFile, 1);
    // A permanent widget stays in view during temporary messages, while the file name gives way to
    // the hyperlink hint.
    statusBar()->addPermanentWidget(m_runs->LabelDurationReport);

    // The buttons whose command a picture says plainly; the saving of RTF
    // and the quick print keep their captions beside the ones that look alike.
    SetButtonGlyphs(this, {{"SBClearRVF", 19},
                           {"SpeedButton4", 7},
                           {"SBFileSaveRVF", 10},
                           {"SBFileSaveAsRVF", 42},
                           {"SBPrint", 30},
                           {"SBPrintPreview", 29},
                           {"SBViewSetupHeader", 33},
                           {"SBFileRVFDel", 7},
                           {"SBFileRTFDel", 7},
                           {"SBFileDelRVFEst", 7},
                           {"SBCancelRunReporte", 14}});
    // Needs m_runs, because the run action is placed on that part's own toolbar.
    buildMenu();
    m_edit = std::make_unique<ReportEditMenu>(*this, m_parts);
    m_parts.edit = m_edit.get();
    connectActions();
    m_editor.setReportWindow(this);

    // Without the chart data unit there are no options: the print settings are loaded from null
    // and author mode stays off.
    const TAppOpciones* options = DMRdxExists() ? &DMRdx().AppOpcionesCurrent : nullptr;
    m_printing->loadSettings(options);
    setAuthorMode(options && options->AuthorMode);
    m_files->RGTipBDTClick();
    m_files->ActionReloadListFilesExecute();
    // The Unicode text style takes the first Unicode font installed.
    setFileName(kNoFile);
    m_files->enableSaveButtons(false, false);
    m_edit->updateUndoCaptions();
    m_printing->finishCreating();
    // Ctrl+A opens the about box from the editor and the filters too.
    KeepWindowKeysFirst(this);
}

// Takes back the link the constructor set; the editor is only referenced here, and a pointer left
// in it would lead to a destroyed window.
TFormReporte::~TFormReporte() { m_editor.setReportWindow(nullptr); }

// The actions are made without handlers, as the parts they call do not exist yet; connectActions
// joins them later.
void TFormReporte::buildActions()
{
    auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
        return AddWindowAction(this, name, text, key);
    };
    ActionReloadListFiles =
        action("ActionReloadListFiles", QStringLiteral("Recargar listas"), QKeySequence(Qt::Key_F5));
    ActionReloadRVF =
        action("ActionReloadRVF", QStringLiteral("Recargar plantilla"), QKeySequence(Qt::Key_F8));
    ActionRunRVF = action("ActionRunRVF", QStringLiteral("Generar reporte"), QKeySequence(Qt::Key_F9));
    ActionPrintAll =
        action("ActionPrintAll", QStringLiteral("Imprimir todos"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    ActionPrint =
        action("ActionPrint", QStringLiteral("Impresión rápida"), QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionPrintPreview =
        action("ActionPrintPreview", QStringLiteral("Vista preliminar"), QKeySequence(Qt::Key_F10));
    ActionViewAbout =
        action("ActionViewAbout", QStringLiteral("Acerca de"), QKeySequence(Qt::CTRL | Qt::Key_A));
}

void TFormReporte::buildMenu()
{
    // The run command is found on the run bar and in the window's menu.
    ActionRunRVF->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ActionRunRVF->setToolTip(QStringLiteral("Generar reporte (F9)"));
    ActionRunRVF->setStatusTip(QStringLiteral("Genera el reporte de la plantilla cargada"));
    QToolBar* runs = m_runs->toolBar();
    // value(0) is null for an empty bar, and insertAction then appends, so the run button comes
    // first either way.
    runs->insertAction(runs->actions().value(0), ActionRunRVF);
    // The bar creates this button itself, so its object name can only be given afterwards.
    if (QWidget* b = runs->widgetForAction(ActionRunRVF))
        b->setObjectName(QStringLiteral("SBRunRVF"));
    QMenu* reportMenu = menuBar()->addMenu(QStringLiteral("&Reporte"));
    reportMenu->setObjectName(QStringLiteral("MenuReporte"));
    // Menu and run bar share the same QAction objects, so enabling or disabling one shows in both
    // places.
    for (QAction* a : {ActionRunRVF, ActionReloadRVF, ActionReloadListFiles, ActionPrint, ActionPrintPreview,
                       ActionPrintAll, ActionViewAbout})
        reportMenu->addAction(a);
}

// Takes raw pointers to the parts, so it must run after files, printing and runs have been
// created.
void TFormReporte::connectActions()
{
    connectCommand(ActionReloadListFiles, &QAction::triggered, m_files.get(),
                   &ReportFiles::ActionReloadListFilesExecute);
    connectCommand(ActionReloadRVF, &QAction::triggered, m_files.get(), &ReportFiles::ActionReloadRVFExecute);
    connectCommand(ActionRunRVF, &QAction::triggered, m_runs.get(), &ReportRuns::ActionRunRVFExecute);
    connectCommand(ActionPrintAll, &QAction::triggered, m_runs.get(), &ReportRuns::ActionPrintAllExecute);
    connectCommand(ActionPrint, &QAction::triggered, m_printing.get(), &ReportPrinting::ActionPrintExecute);
    connectCommand(ActionPrintPreview, &QAction::triggered, m_printing.get(),
                   &ReportPrinting::ActionPrintPreviewExecute);
    connectCommand(ActionViewAbout, &QAction::triggered, this, &TFormReporte::showAbout);
    connectCommand(SBHideListFiles, &QToolButton::clicked, this, [this] {
        QWidget* panel = m_files->panel();
        panel->setVisible(!panel->isVisible());
        // The caption is read from the new state: "<<" while the lists are shown, ">>" while they
        // are hidden.
        SBHideListFiles->setText(panel->isVisible() ? QStringLiteral("<<") : QStringLiteral(">>"));
    });
    // toggled also fires when code changes the check mark, which is why editorClosed blocks
    // signals.
    connectCommand(SBViewFormBDT, &QToolButton::toggled, this, [this](bool on) { m_editor.setVisible(on); });
}

// ---------------------------------------------------------------------------
// State

void TFormReporte::setAuthorMode(bool on)
{
    m_runs->setAuthorMode(on);
    // Disabling the action turns off its menu entry and Ctrl+F5 together.
    ActionPrintAll->setEnabled(on);
    // The editor's picture reference text too.
    m_editor.setAuthorMode(on);
}

void TFormReporte::setFileName(const QString& path)
{
    m_currentFile = path;
    // The full path is kept and only its last part shown, so "datos/Carta.rvf" appears as
    // "Carta.rvf". The no-file marker is no path and is shown as it stands.
    LabelNameFile->setText(path == kNoFile ? kNoFile : QFileInfo(path).fileName());
}

// ---------------------------------------------------------------------------
// The editor's link

void TFormReporte::reportTextsChanged(const QString& fileName) { m_files->showTextsFile(fileName); }

void TFormReporte::insertIntoReport(const QString& text)
{
    // textCursor() returns a copy: inserting through it replaces any selection, and setting it
    // back puts the caret behind the new text.
    QTextCursor c = RVEReport->textCursor();
    QString t = text;
    // insertText starts a new paragraph at a line feed, so "A\rB" arrives as two paragraphs.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(t);
    RVEReport->setTextCursor(c);
}

void TFormReporte::replaceReportParagraphs(const QStringList& paragraphs)
{
    // Asked before anything changes, so a refusal leaves document, file name and buttons as they
    // were.
    if (!m_files->mayDropDocument())
        return;
    m_document->clear();
    QTextCursor c(m_document);
    c.insertText(paragraphs.join(QLatin1Char('\n')));
    // Has to follow the insertion, which marks the document as modified.
    m_document->setModified(false);
    m_files->forgetDocumentHeaderAndFooter();
    m_composed = false;
    setFileName(kNoFile);
    m_files->enableSaveButtons(false, false);
}

void TFormReporte::reloadReport() { m_files->ActionReloadRVFExecute(); }

void TFormReporte::runReport() { m_runs->ActionRunRVFExecute(); }

void TFormReporte::showAbout()
{
    if (m_host)
        m_host->showAbout();
}

void TFormReporte::showReportWindow()
{
    show();
    raise();
    activateWindow();
}

void TFormReporte::editorClosed()
{
    // Without the block, unchecking would fire toggled and call setVisible on the editor that is
    // just closing.
    const QSignalBlocker block(SBViewFormBDT);
    SBViewFormBDT->setChecked(false);
}

void TFormReporte::changeEvent(QEvent* event)
{
    // ActivationChange comes on gaining and on losing activation; isActiveWindow() keeps the gain
    // only. The host's main actions then stay off until closeEvent turns them on again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (SBViewFormBDT->isChecked())
            m_editor.show();
        if (m_host)
            m_host->enableMainActions(false);
    }
    QMainWindow::changeEvent(event);
}

void TFormReporte::closeEvent(QCloseEvent* event)
{
    // A run works on this window's document, so closing is refused until it has ended.
    if (m_runs->busy()) {
        event->ignore();
        return;
    }
    // The check mark of SBViewFormBDT is not changed here; while it stays set, changeEvent brings
    // the editor back at the next activation.
    m_editor.hide();
    if (m_host) {
        m_host->reportWindowClosed();
        m_host->enableMainActions(true);
    }
    QMainWindow::closeEvent(event);
}

// Only watches: the event goes on to the base class, so clicks and moves still reach the editor.
bool TFormReporte::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RVEReport->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The event's position is already relative to the viewport, as anchorAt expects, so no
            // mapping is needed.
            const QString anchor =
                RVEReport->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!anchor.isEmpty())
                ReportMessage(QStringLiteral("Tag of clicked hyperlink is \"%1\"").arg(anchor), 1);
        } else if (event->type() == QEvent::MouseMove) {
            const QString anchor =
                RVEReport->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!anchor.isEmpty())
                statusBar()->showMessage(QStringLiteral("Tag of hyperlink is \"%1\"").arg(anchor), 3000);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
