/*
 * Builds the editor window out of its three parts and keeps what lies between them: the actions,
 * the window's size and the link to the report window. The constructor creates the actions, then
 * the parts, then the connections, and only afterwards fills the lists and sets the first layout.
 * From then on a command goes from its action straight to the tables part or, for the report
 * commands, to the linked window if there is one. The handlers under the editor's own names pass
 * on to the same parts. Two helpers for filling and counting identifier lists serve the report
 * window too.
 */
#include "reports/forms/KSTR_ModTxt.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "reports/Report_Routines.h"
#include "reports/forms/ReportDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

// ---------------------------------------------------------------------------
// Shared with the report window

QString ListCountText(const QListWidget* list)
{
    // currentRow() is -1 when no entry is current, so the text then begins with 0: "0:12" for
    // twelve entries, "0:0" for an empty list.
    return QStringLiteral("%1:%2").arg(list->currentRow() + 1).arg(list->count());
}

void FillBdtItemList(QLabel* label, const QLineEdit* filter, QListWidget* list, int kind,
                     const ReportTextStore& store)
{
    QStringList source;
    switch (kind) {
    case 0: source = store.imagenesIds(); break;
    case 1: source = store.constantesIds(); break;
    case 2: source = store.variablesIds(); break;
    case 3: source = store.condicionesIds(); break;
    case 4: source = GraphModelNames(); break;
    // Leaves before the list is cleared, so an unknown kind keeps both the entries and the label.
    default: return;
    }
    // A null filter works like an empty one and lets all identifiers through.
    const QString part = filter ? filter->text() : QString();
    list->clear();
    for (const QString& id : source)
        if (part.isEmpty() || id.contains(part, Qt::CaseInsensitive))
            list->addItem(id);
    // Set after filling, so the count is that of the entries which passed the filter, not of the
    // whole table.
    if (label)
        label->setText(ListCountText(list));
}

// ---------------------------------------------------------------------------
// Shared by the parts

QToolButton* ModTxtButton(const QString& text, const char* name, QWidget* parent, bool checkable)
{
    auto* b = ModTxtNamed(new QToolButton(parent), name);
    b->setText(text);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// The row has no parent yet; the caller must put it into a layout or widget, which then owns it.
// The stretch at the end keeps the buttons together on the left.
QHBoxLayout* ModTxtButtonRow(std::initializer_list<QToolButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QToolButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

// ---------------------------------------------------------------------------
// Creation

TFormModTxt::TFormModTxt(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormModTxt"));
    setWindowTitle(QStringLiteral("Narrivo - BDT"));
    // Closing only hides the window: the open database and a row being changed outlive it and are
    // there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyFormColour(this);
    // Four fifths of the screen's width, for example 1536 of 1920; it stays 0 when there is no
    // screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_expandedWidth = static_cast<int>(screen->geometry().width() * 0.8);
    buildActions();

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(4, 4, 4, 4);
    // The pointers in m_parts are set one by one, so a part's constructor cannot count on the
    // parts made after it: while the files part is being built, neither the tables nor the picture
    // part exists.
    m_files = std::make_unique<ModTxtFiles>(*this, m_parts, m_state);
    m_parts.files = m_files.get();
    m_tables = std::make_unique<ModTxtTables>(*this, m_parts, m_state);
    m_parts.tables = m_tables.get();
    m_picture = std::make_unique<ModTxtPicture>(*this, m_parts, m_state);
    m_parts.picture = m_picture.get();
    row->addWidget(m_files->panel());
    row->addWidget(m_tables->panel(), 1);
    // The picture's page becomes one of the detail pages, which is why the picture part has to
    // exist before this call. Of any spare width the details take two shares and the item lists
    // one.
    row->addWidget(m_tables->buildDetailPages(m_picture->page()), 2);
    setCentralWidget(central);
    buildPadAndGenerator();
    // Needs both the actions and the parts, since it connects the expand buttons that the parts
    // created.
    connectActions();

    m_tables->EnableEditors(false);
    // The flag is down while the lists are filled for the first time, so that filling them is not
    // taken for a choice by the user; it goes up again before the first pages are selected.
    m_state.listEventsOn = false;
    m_picture->fillTemplateFiles();
    applyLanguageTexts();
    m_files->fillFileList();
    m_state.loading = true;
    m_state.fileOpen = false;
    m_state.listEventsOn = true;
    m_tables->PCTables->setCurrentIndex(0);
    m_tables->NBData->setCurrentIndex(0);
    m_tables->clearCounts();
    // The existence test comes first because the editor can be created without the data module;
    // author mode is then off.
    setAuthorMode(DMRdxExists() && DMRdx().AppOpcionesCurrent.AuthorMode);
    applyLayout();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(static_cast<int>(screen->geometry().width() * 0.05), y());
    // Ctrl+A, Ctrl+Ins and Ctrl+Del are the window's in its fields too.
    KeepWindowKeysFirst(this);
}

// Members are destroyed in reverse order, so the three parts go before m_parts, m_state and
// m_store, which they were given or work on. The central widget follows later, with the
// QMainWindow base.
TFormModTxt::~TFormModTxt() = default;

void TFormModTxt::buildActions()
{
    auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
        return AddWindowAction(this, name, text, key);
    };
    ActionDataSave = action("ActionDataSave", QStringLiteral("Guardar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    ActionDataAdd =
        action("ActionDataAdd", QStringLiteral("Añadir"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionDataDel =
        action("ActionDataDel", QStringLiteral("Borrar"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ActionDataEsc = action("ActionDataEsc", QStringLiteral("Cancelar"), QKeySequence(Qt::Key_Escape));
    ActionDataEdit = action("ActionDataEdit", QStringLiteral("Editar"), QKeySequence(Qt::Key_F2));
    ActionGoList = action("ActionGoList", QStringLiteral("Lista"), QKeySequence(Qt::CTRL | Qt::Key_L));
    ActionFilter = action("ActionFilter", QStringLiteral("Filtro"), QKeySequence(Qt::Key_F3));
    ActionReloadRFV = action("ActionReloadRFV", QStringLiteral("Recargar"), QKeySequence(Qt::Key_F8));
    ActionRunRVF = action("ActionRunRVF", QStringLiteral("Ejecutar"), QKeySequence(Qt::Key_F9));
    ActionViewAbout =
        action("ActionViewAbout", QStringLiteral("Acerca de"), QKeySequence(Qt::CTRL | Qt::Key_A));
    ActionViewFormReport =
        action("ActionViewFormReport", QStringLiteral("Reporte"), QKeySequence(Qt::Key_F1));
    // These four start disabled, as no database is open and no row is being changed yet.
    for (QAction* a : {ActionDataSave, ActionDataAdd, ActionDataDel, ActionDataEsc})
        a->setEnabled(false);
}

void TFormModTxt::connectActions()
{
    // Widening or folding the window drops a change being made, once the
    // user gives it up; else the button goes back.
    for (QToolButton* b : {m_files->SBExpandForm, m_tables->SBExpandForm2})
        connectCommand(b, &QToolButton::toggled, this, [this, b](bool on) {
            if (!m_tables->mayGiveUpEdit()) {
                // Without the blocker, setting the button back would emit toggled again and run
                // this handler, with its question, a second time.
                const QSignalBlocker quiet(b);
                b->setChecked(!on);
                return;
            }
            applyLayout();
            // By now the user has agreed or there was nothing to lose, so the change is dropped
            // without asking again.
            m_tables->ActionDataEscExecute();
        });
    ModTxtTables* tables = m_tables.get();
    connectCommand(ActionDataSave, &QAction::triggered, tables, &ModTxtTables::ActionDataSaveExecute);
    connectCommand(ActionDataAdd, &QAction::triggered, tables, &ModTxtTables::ActionDataAddExecute);
    connectCommand(ActionDataDel, &QAction::triggered, tables, &ModTxtTables::ActionDataDelExecute);
    connectCommand(ActionDataEsc, &QAction::triggered, tables, &ModTxtTables::ActionDataEscExecute);
    connectCommand(ActionDataEdit, &QAction::triggered, tables, &ModTxtTables::ActionDataEditExecute);
    connectCommand(ActionGoList, &QAction::triggered, tables, &ModTxtTables::ActionGoListExecute);
    connectCommand(ActionFilter, &QAction::triggered, tables, &ModTxtTables::ActionFilterExecute);
    // The link is tested when the action is triggered, not when it is connected: setReportWindow
    // can only be called after the constructor, and until then the report commands do nothing.
    connectCommand(ActionReloadRFV, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->reloadReport();
    });
    connectCommand(ActionRunRVF, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->runReport();
    });
    connectCommand(ActionViewAbout, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->showAbout();
    });
    connectCommand(ActionViewFormReport, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->showReportWindow();
    });
}

// ---------------------------------------------------------------------------
// What the parts offer, under the editor's names

void TFormModTxt::setAuthorMode(bool on) { m_picture->setAuthorMode(on); }

void TFormModTxt::applyLanguageTexts()
{
    m_picture->applyLanguageTexts();
    m_files->applyLanguageTexts();
}

// This and the following methods only pass the call on, so a change in behaviour belongs in the
// part, where the actions connected above will meet it too.
void TFormModTxt::refillTemplateFiles() { m_picture->refillTemplateFiles(); }
void TFormModTxt::refillFileList() { m_files->fillFileList(); }
bool TFormModTxt::OpenBDT(const QString& path) { return m_files->OpenBDT(path); }
void TFormModTxt::SBFileNewClick() { m_files->SBFileNewClick(); }
void TFormModTxt::SBFileOpenClick() { m_files->SBFileOpenClick(); }
void TFormModTxt::SBFileSaveAsClick() { m_files->SBFileSaveAsClick(); }
void TFormModTxt::SBFileDeleteClick() { m_files->SBFileDeleteClick(); }
void TFormModTxt::LBFilesBDTDblClick() { m_files->LBFilesBDTDblClick(); }
void TFormModTxt::ActionDataSaveExecute() { m_tables->ActionDataSaveExecute(); }
void TFormModTxt::ActionDataAddExecute() { m_tables->ActionDataAddExecute(); }
void TFormModTxt::ActionDataDelExecute() { m_tables->ActionDataDelExecute(); }
void TFormModTxt::ActionDataEscExecute() { m_tables->ActionDataEscExecute(); }
void TFormModTxt::ActionDataEditExecute() { m_tables->ActionDataEditExecute(); }
void TFormModTxt::SBRVFClick() { m_tables->SBRVFClick(); }
void TFormModTxt::LBItemsLocalDblClick() { m_tables->LBItemsLocalDblClick(); }
void TFormModTxt::RGTipBDTLocalClick() { m_tables->RGTipBDTLocalClick(); }
void TFormModTxt::TableImagenesAfterScroll() { m_picture->TableImagenesAfterScroll(); }
int TFormModTxt::activePage() const { return m_tables->activePage(); }
bool TFormModTxt::editing() const { return m_tables->editing(); }

// ---------------------------------------------------------------------------
// Window size

void TFormModTxt::applyLayout()
{
    // The details count only while the items are shown: with the first button up the window is
    // folded to 275 whatever the second one says. Items alone give 515, and both give the expanded
    // width.
    const bool items = m_files->SBExpandForm->isChecked();
    const bool details = m_tables->SBExpandForm2->isChecked();
    m_tables->panel()->setVisible(items);
    m_tables->NBData->setVisible(items && details);
    // The window's least size follows the panels now shown, so that folding
    // them away narrows it.
    centralWidget()->layout()->activate();
    // The central layout goes first because the window's own layout takes its least size from it;
    // with an outdated minimum the resize below could not make the window narrower.
    layout()->activate();
    if (items) {
        resize(details ? m_expandedWidth : 515, height());
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Folding also sets the height, to 700 on a screen 1000 high, whereas unfolding keeps the
        // height the window has.
        resize(275, screen ? static_cast<int>(screen->geometry().height() * 0.7) : height());
    }
}

// Asks nothing about a row being changed, because the window is only hidden and the row stays as
// it is; mayCloseProgram asks when the program ends. The report window is told before the base
// class handles the event.
void TFormModTxt::closeEvent(QCloseEvent* event)
{
    if (m_link)
        m_link->editorClosed();
    QMainWindow::closeEvent(event);
}
