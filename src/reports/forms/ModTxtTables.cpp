/*
 * Runs the four item tables of the open report-text file: a filtered list and a detail page for
 * each, and the commands that add, save, delete and restore rows. One page number, 0 to 3, picks
 * the tab, list, store table and detail page alike. Choosing a row copies it from the store into
 * the fields; the first change typed there opens an edit, which locks the list until it is saved
 * or dropped. Code filling controls sets the shared loading flag so that handlers don't take it
 * for typing. The constructor builds the lists; buildDetailPages must follow before rows are
 * shown.
 */
#include "reports/forms/ModTxtTables.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "reports/ReportDocument.h"
#include "reports/Report_Routines.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ReportDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QStringList kPageCaptions = {QStringLiteral(" Gráficos"), QStringLiteral(" Const."),
                                   QStringLiteral(" Variables"), QStringLiteral("  Cond.")};
// These names are the endings of the controls' object names: page 2 gets
// "DBEIdentificadorVariables", "EditFilterVariables" and "LabelCountVariables". Their order must
// match the captions above.
const QStringList kPageNames = {QStringLiteral("Imagenes"), QStringLiteral("Constantes"),
                                QStringLiteral("Variables"), QStringLiteral("Condiciones")};

// A stored rich text (RTF, or plain text from elsewhere) shown in an edit.
void ShowStoredText(QTextEdit* edit, const QString& value)
{
    // Text that looks like RTF but fails to parse falls through to the last line and is shown as
    // its raw source, so the user still sees what is stored.
    if (LooksLikeRtf(value)) {
        try {
            ReadRtf(value.toUtf8(), *edit->document());
            return;
        } catch (const KestruneError&) {
        }
    }
    edit->setPlainText(value);
}

// The longest identifier, as its column is declared.
constexpr int kIdentifierLength = 100;

// Both the snapshot taken when a row is shown and the text compared on saving come from this
// function. Unchanged text therefore compares equal even when the stored RTF was written
// differently.
QString StoredRichText(const QTextEdit* edit) { return QString::fromUtf8(DocumentToRtf(*edit->document())); }

} // namespace

// The window must have created its data actions before this part is made, because buildPanel
// attaches them to the buttons. The detail fields don't exist yet, so no handler is connected
// here.
ModTxtTables::ModTxtTables(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state)
    : m_window(window), m_parts(parts), m_state(state)
{
    buildPanel();
}

ModTxtTables::~ModTxtTables() = default;

void ModTxtTables::buildPanel()
{
    auto* panel = ModTxtNamed(new QWidget(&m_window), "PanelItems");
    m_panel = panel;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    SBCondicionesAdd = ModTxtButton(QStringLiteral("Añadir"), "SBCondicionesAdd", panel);
    SBCondicionesSave = ModTxtButton(QStringLiteral("Guardar"), "SBCondicionesSave", panel);
    SBCondicionesDel = ModTxtButton(QStringLiteral("Borrar"), "SBCondicionesDel", panel);
    SBCondicionesEsc = ModTxtButton(QStringLiteral("Cancelar"), "SBCondicionesEsc", panel);
    SBExpandForm2 = ModTxtButton(QStringLiteral(">>"), "SBExpandForm2", panel, true);
    v->addLayout(ModTxtButtonRow(
        {SBCondicionesAdd, SBCondicionesSave, SBCondicionesDel, SBCondicionesEsc, SBExpandForm2}));
    PCTables = ModTxtNamed(new QTabWidget(panel), "PCTables");
    const char* lists[] = {"LBImagenes", "LBConstantes", "LBVariables", "LBCondiciones"};
    for (int page = 0; page < 4; ++page) {
        auto* tab = new QWidget(PCTables);
        auto* g = new QGridLayout(tab);
        IdentifierEdits[page] = ModTxtNamed(new QLineEdit(tab), "");
        IdentifierEdits[page]->setObjectName(QStringLiteral("DBEIdentificador") + kPageNames[page]);
        IdentifierEdits[page]->setMaxLength(kIdentifierLength);
        FilterEdits[page] = new QLineEdit(tab);
        FilterEdits[page]->setObjectName(QStringLiteral("EditFilter") + kPageNames[page]);
        FilterEdits[page]->setPlaceholderText(QStringLiteral("Filtro"));
        Lists[page] = ModTxtNamed(new QListWidget(tab), lists[page]);
        // The list sorts by name, so a row's position says nothing about its place in the store.
        // Each item carries its row id for that.
        Lists[page]->setSortingEnabled(true);
        DrawListBoxItems(Lists[page], QColor(0, 0, 128));
        CountLabels[page] = new QLabel(QStringLiteral("0:0"), tab);
        CountLabels[page]->setObjectName(QStringLiteral("LabelCount") + kPageNames[page]);
        g->addWidget(new QLabel(QStringLiteral("Identificador:"), tab), 0, 0);
        g->addWidget(IdentifierEdits[page], 0, 1);
        g->addWidget(FilterEdits[page], 1, 0, 1, 2);
        g->addWidget(Lists[page], 2, 0, 1, 2);
        g->addWidget(CountLabels[page], 3, 0, 1, 2);
        PCTables->addTab(tab, kPageCaptions[page]);
    }
    LBImagenes = Lists[0];
    LBConstantes = Lists[1];
    LBVariables = Lists[2];
    LBCondiciones = Lists[3];
    DrawPageTabs(PCTables->tabBar());
    v->addWidget(PCTables, 1);
    auto* bottom = new QHBoxLayout;
    SBRVF = ModTxtButton(QStringLiteral("Par. -> RVF"), "SBRVF", panel);
    CBParToRVFSL = ModTxtNamed(new QCheckBox(QStringLiteral("SL"), panel), "CBParToRVFSL");
    CBParToRVFSL->setChecked(true);
    SBViewSetupVariables = ModTxtButton(QStringLiteral(">="), "SBViewSetupVariables", panel, true);
    bottom->addWidget(SBRVF);
    bottom->addWidget(CBParToRVFSL);
    bottom->addStretch();
    bottom->addWidget(SBViewSetupVariables);
    v->addLayout(bottom);
    panel->setMinimumWidth(240);

    // The buttons take their commands and pictures from the window's actions.
    const std::pair<QToolButton*, QAction*> commands[] = {{SBCondicionesAdd, m_window.ActionDataAdd},
                                                          {SBCondicionesSave, m_window.ActionDataSave},
                                                          {SBCondicionesDel, m_window.ActionDataDel},
                                                          {SBCondicionesEsc, m_window.ActionDataEsc}};
    // This loop must come before the next one, which reaches each action through the button's
    // defaultAction().
    for (const auto& [button, action] : commands)
        button->setDefaultAction(action);
    const std::pair<QToolButton*, int> glyphs[] = {
        {SBCondicionesAdd, 5}, {SBCondicionesSave, 10}, {SBCondicionesDel, 7}, {SBCondicionesEsc, 14}};
    for (const auto& [button, index] : glyphs) {
        // A tool button follows the icon of its default action, so the action gets the picture as
        // well as the button.
        button->defaultAction()->setIcon(ImageListIcon(index));
        SetButtonGlyph(button, index);
    }
}

// Takes the picture part's page as page 0 and adds constants, variables and conditions after it.
// The order must stay that of the tabs, because pageChanged uses the tab's index for this stack.
// It connects the handlers last, when the controls of both halves exist.
QWidget* ModTxtTables::buildDetailPages(QWidget* picturePage)
{
    NBData = ModTxtNamed(new QStackedWidget(&m_window), "NBData");
    NBData->addWidget(picturePage);

    auto* constant = new QWidget(NBData);
    auto* cl = new QVBoxLayout(constant);
    cl->setContentsMargins(20, 20, 20, 20);
    DBMemoConstantes = ModTxtNamed(new QPlainTextEdit(constant), "DBMemoConstantes");
    DBMemoConstantes->setContextMenuPolicy(Qt::NoContextMenu);
    cl->addWidget(new QLabel(QStringLiteral("Texto:"), constant));
    cl->addWidget(DBMemoConstantes);
    NBData->addWidget(constant);

    auto* variable = new QWidget(NBData);
    auto* vl = new QVBoxLayout(variable);
    REVariableDescripcion = ModTxtNamed(new QTextEdit(variable), "REVariableDescripcion");
    REVariableReporte = ModTxtNamed(new QTextEdit(variable), "REVariableReporte");
    // Each edit is the parent of its document, so the document is deleted with it.
    for (QTextEdit* e : {REVariableDescripcion, REVariableReporte})
        e->setDocument(new ReportDocument(e));
    auto* kind = new QHBoxLayout;
    SBVariableRTF = ModTxtButton(QStringLiteral("RTF"), "SBVariableRTF", variable, true);
    SBVariableSimple = ModTxtButton(QStringLiteral("Simple"), "SBVariableSimple", variable, true);
    // Auto-exclusive buttons act as a pair because they share a parent. One is checked from the
    // start, so a variable is either RTF or simple at any time.
    SBVariableRTF->setAutoExclusive(true);
    SBVariableSimple->setAutoExclusive(true);
    SBVariableSimple->setChecked(true);
    kind->addWidget(new QLabel(QStringLiteral("Texto de salida:"), variable));
    kind->addStretch();
    kind->addWidget(SBVariableRTF);
    kind->addWidget(SBVariableSimple);
    vl->addWidget(new QLabel(QStringLiteral("Descripción:"), variable));
    vl->addWidget(REVariableDescripcion, 1);
    vl->addLayout(kind);
    vl->addWidget(REVariableReporte, 2);
    NBData->addWidget(variable);

    auto* condition = new QWidget(NBData);
    auto* ql = new QGridLayout(condition);
    RECondCondicion = ModTxtNamed(new QTextEdit(condition), "RECondCondicion");
    RECondCondicion->setDocument(new ReportDocument(RECondCondicion));
    RECondCondicion->setMaximumHeight(90);
    DBREDescripcion = ModTxtNamed(new QTextEdit(condition), "DBREDescripcion");
    // The text of a condition is compared and saved as plain text, so formatting pasted here would
    // be lost. The edit refuses it at once.
    DBREDescripcion->setAcceptRichText(false);
    RGTipBDTLocal = ModTxtNamed(new QComboBox(condition), "RGTipBDTLocal");
    // Both the index and the text of this choice are used: the index tells FillBdtItemList what to
    // list, and the text becomes the letter in an inserted tag.
    RGTipBDTLocal->addItems({QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("v")});
    RGTipBDTLocal->setCurrentIndex(2);
    EditFilterLocal = ModTxtNamed(new QLineEdit(condition), "EditFilterLocal");
    EditFilterLocal->setPlaceholderText(QStringLiteral("Filtro"));
    LBItemsLocal = ModTxtNamed(new QListWidget(condition), "LBItemsLocal");
    DrawListBoxItems(LBItemsLocal, QColor(0, 0, 128));
    MemoQuery = ModTxtNamed(new QPlainTextEdit(condition), "MemoQuery");
    MemoQuery->setReadOnly(true);
    MemoQuery->setMaximumHeight(50);
    MemoQuery->hide();
    ql->addWidget(new QLabel(QStringLiteral("Condición:"), condition), 0, 0);
    ql->addWidget(RECondCondicion, 1, 0);
    ql->addWidget(MemoQuery, 2, 0);
    ql->addWidget(new QLabel(QStringLiteral("Texto cuando se cumple:"), condition), 3, 0);
    ql->addWidget(DBREDescripcion, 4, 0);
    auto* local = new QVBoxLayout;
    local->addWidget(RGTipBDTLocal);
    local->addWidget(EditFilterLocal);
    local->addWidget(LBItemsLocal, 1);
    ql->addLayout(local, 0, 1, 5, 1);
    ql->setColumnStretch(0, 3);
    ql->setColumnStretch(1, 1);
    NBData->addWidget(condition);
    NBData->setMinimumWidth(320);
    connectControls();
    return NBData;
}

void ModTxtTables::connectControls()
{
    for (int page = 0; page < 4; ++page) {
        // currentRowChanged also fires for keyboard moves and when code fills or clears the list.
        // listClicked ignores it while loading is set.
        connectCommand(Lists[page], &QListWidget::currentRowChanged, this,
                       [this, page] { listClicked(page); });
        // textEdited reports typing only, not setText. The edits connected to textChanged below
        // also fire when code fills them and depend on the loading flag.
        connectCommand(IdentifierEdits[page], &QLineEdit::textEdited, this, [this] { startEditing(); });
        connectCommand(FilterEdits[page], &QLineEdit::textChanged, this,
                       [this, page](const QString& text) { filterChanged(page, text); });
    }
    connectCommand(PCTables, &QTabWidget::currentChanged, this, &ModTxtTables::pageChanged);
    connectCommand(DBMemoConstantes, &QPlainTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(REVariableDescripcion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(REVariableReporte, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(RECondCondicion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(DBREDescripcion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    // clicked is used because setChecked does not emit it, so showing a row's kind starts no edit.
    connectCommand(SBVariableRTF, &QToolButton::clicked, this, [this] { startEditing(); });
    connectCommand(SBVariableSimple, &QToolButton::clicked, this, [this] { startEditing(); });
    connectCommand(SBRVF, &QToolButton::clicked, this, &ModTxtTables::SBRVFClick);
    connectCommand(LBItemsLocal, &QListWidget::itemActivated, this, [this] { LBItemsLocalDblClick(); });
    connectCommand(RGTipBDTLocal, &QComboBox::currentIndexChanged, this, [this] { RGTipBDTLocalClick(); });
    // Typing in the filter and changing the kind run the same refill, which reads both controls.
    connectCommand(EditFilterLocal, &QLineEdit::textChanged, this, [this] { RGTipBDTLocalClick(); });
}

// ---------------------------------------------------------------------------
// State of the controls

void ModTxtTables::EnableEditors(bool on)
{
    for (QLineEdit* e : FilterEdits)
        e->setEnabled(on);
    for (QLineEdit* e : IdentifierEdits)
        e->setEnabled(on);
    for (QWidget* w :
         std::initializer_list<QWidget*>{REVariableDescripcion, REVariableReporte, RECondCondicion,
                                         DBMemoConstantes, DBREDescripcion, LBItemsLocal})
        w->setEnabled(on);
    // The parameter edit belongs to the picture part, so it is switched through that part's
    // method.
    m_parts.picture->setEditorsEnabled(on);
    SBRVF->setEnabled(on);
}

int ModTxtTables::activePage() const { return PCTables->currentIndex(); }

// The picture part asks this before it writes a composed reference, so choices made while another
// tab is open, or with no picture chosen, change no row.
bool ModTxtTables::pictureRowSelected() const
{
    return activePage() == 0 && LBImagenes->currentItem() != nullptr;
}

// Gives the store's id of the chosen row, or -1 when none is chosen. Callers test for a negative
// id before they touch the store.
qint64 ModTxtTables::selectedRowId(int page) const
{
    const QListWidgetItem* item = Lists[page]->currentItem();
    return item ? item->data(kBdtRowIdRole).toLongLong() : -1;
}

// Rebuilds the list from the store with the rows whose name contains the filter text, in any
// letter case: "lun" keeps "Luna" and "Plenilunio". An empty filter keeps all rows. Clearing the
// list drops the choice, and because loading is set the detail fields are not updated; the caller
// must choose a row again or show the empty state.
void ModTxtTables::FillFilteredList(int page, bool moveFocus)
{
    const bool loading = std::exchange(m_state.loading, true);
    QListWidget* list = Lists[page];
    const QString part = FilterEdits[page]->text();
    list->clear();
    for (const BdtRow& row : m_window.store().rows(kBdtItemTables[page])) {
        if (!part.isEmpty() && !row.Identificador.contains(part, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(row.Identificador, list);
        item->setData(kBdtRowIdRole, row.Id);
    }
    m_state.loading = loading;
    // (The caret stays where the user types the filter.)
    if (moveFocus)
        FilterEdits[page]->setFocus();
}

// Switches between browsing and editing. During an edit Save and Cancel are on, while Add, Delete
// and the list are off, so the typed text can't end up with a different row. In browsing mode Add
// needs an open store and Delete a chosen row.
void ModTxtTables::UpdateItemState(int page, bool editing)
{
    m_editing = editing;
    m_window.ActionDataSave->setEnabled(editing);
    m_window.ActionDataEsc->setEnabled(editing);
    CountLabels[page]->setText(ListCountText(Lists[page]));
    Lists[page]->setEnabled(!editing);
    m_window.ActionDataAdd->setEnabled(!editing && m_window.store().isOpen());
    m_window.ActionDataDel->setEnabled(!editing && Lists[page]->currentItem() != nullptr);
}

// Many change handlers and the picture part call this for each change, so it must be cheap and
// harmless to repeat. It opens an edit only for a chosen row of an open file, when no edit is
// running and the change did not come from code filling the fields.
void ModTxtTables::startEditing()
{
    if (m_state.loading || !m_state.fileOpen || m_editing)
        return;
    const int page = activePage();
    if (Lists[page]->currentItem() == nullptr)
        return;
    UpdateItemState(page, true);
}

// The parameter edit is cleared through the picture part. "Simple" is the kind a variable falls
// back to when no row fills the page.
void ModTxtTables::clearDetail(int page)
{
    IdentifierEdits[page]->clear();
    switch (page) {
    case 0: m_parts.picture->clearParameter(); break;
    case 1: DBMemoConstantes->clear(); break;
    case 2:
        REVariableDescripcion->clear();
        REVariableReporte->clear();
        SBVariableSimple->setChecked(true);
        break;
    case 3:
        RECondCondicion->clear();
        DBREDescripcion->clear();
        break;
    default: break;
    }
}

// Fills the detail page from the store, or leaves it empty when no row is chosen. Whatever was
// typed in the fields is overwritten, which is how cancelling restores a row.
void ModTxtTables::showRow(int page)
{
    const bool loading = std::exchange(m_state.loading, true);
    const qint64 id = selectedRowId(page);
    const QString table = kBdtItemTables[page];
    // The fields are cleared first so that nothing of the previous row remains when no row is
    // chosen.
    clearDetail(page);
    if (id >= 0) {
        auto value = [&](const char* column) { return m_window.store().value(table, id, column).toString(); };
        IdentifierEdits[page]->setText(value("Identificador"));
        switch (page) {
        case 0: m_parts.picture->setParameter(value("Parametro")); break;
        case 1: DBMemoConstantes->setPlainText(value("Descripcion")); break;
        case 2:
            ShowStoredText(REVariableDescripcion, value("Descripcion"));
            (value("IsRTF").trimmed() == QLatin1String("1") ? SBVariableRTF : SBVariableSimple)
                ->setChecked(true);
            ShowStoredText(REVariableReporte, value("Reporte"));
            break;
        case 3:
            ShowStoredText(RECondCondicion, value("Condicion"));
            DBREDescripcion->setPlainText(RtfPlainText(value("Descripcion")));
            break;
        default: break;
        }
    }
    // Snapshots the texts as the edits now give them. Saving compares against these and writes
    // only texts that differ, so viewing a row and changing its name does not rewrite its rich
    // texts.
    if (page == 2) {
        m_shown.VariableDescripcion = StoredRichText(REVariableDescripcion);
        m_shown.VariableReporte = StoredRichText(REVariableReporte);
    } else if (page == 3) {
        m_shown.Condicion = StoredRichText(RECondCondicion);
        m_shown.CondicionDescripcion = DBREDescripcion->toPlainText();
    }
    m_state.loading = loading;
    // The picture choices are set after loading has its former value again.
    // TableImagenesAfterScroll sets the flag for itself, and needs the parameter that was just
    // filled in.
    if (page == 0 && id >= 0)
        m_parts.picture->TableImagenesAfterScroll();
}

// Asks only when an edit is open, and answer 1 means that the changes may go. It drops nothing
// itself: the caller must end the edit.
bool ModTxtTables::mayGiveUpEdit()
{
    if (!m_editing)
        return true;
    return ReportMessage(QStringLiteral("\r") +
                             ContactsTextOr(95, QStringLiteral("¿Descartar los cambios escritos?")),
                         0) == 1;
}

bool ModTxtTables::mayCloseProgram()
{
    const int page = activePage();
    const QListWidgetItem* item = Lists[page]->currentItem();
    if (!m_editing || !item)
        return true;
    const QString text =
        QStringLiteral("El parametro \"%1\" del grupo %2 tiene cambios sin guardar.\r¿Guardarlos ahora?")
            .arg(item->text(), kBdtItemTables[page].toUpper());
    // Declining to save is not yet consent to lose the changes, so a second question decides
    // whether the program may close.
    if (ReportMessage(text, 0) != 1)
        return mayGiveUpEdit();
    try {
        ActionDataSaveExecute();
    } catch (const KestruneError& e) {
        // A save that fails keeps the program open with the edit as it was.
        ReportMessage(e.text(), 2);
        return false;
    }
    return !m_editing;
}

void ModTxtTables::filterChanged(int page, const QString& text)
{
    QLineEdit* edit = FilterEdits[page];
    // While code fills the filter the text is only remembered. It becomes the one to return to if
    // the user later refuses to give up an edit.
    if (m_state.loading) {
        m_filterTexts[page] = text;
        return;
    }
    if (!mayGiveUpEdit()) {
        // The filter goes back to what it was, the caret where the user typed.
        const QString& kept = m_filterTexts[page];
        // The caret moves back by as much as the text grew. With "ab" kept and "abc" typed, the
        // growth is 1 and the caret goes from 3 to 2. With "abc" kept and the "b" deleted, the
        // growth is -1 and it goes from 1 to 2. The clamp covers larger replacements.
        const int typed = static_cast<int>(text.size() - kept.size());
        const int caret = std::clamp(edit->cursorPosition() - typed, 0, static_cast<int>(kept.size()));
        const FlagScope quiet(m_state.loading);
        edit->setText(kept);
        edit->setCursorPosition(caret);
        return;
    }
    m_filterTexts[page] = text;
    m_editing = false;
    // The refilled list has no chosen row, so the cancel command at the end empties the detail
    // page.
    FillFilteredList(page, true);
    UpdateItemState(page, false);
    ActionDataEscExecute();
}

// Runs when the user moves in the list, and is called directly by the commands that change the
// list quietly. A chosen row is shown from the store, and the state returns to browsing.
void ModTxtTables::listClicked(int page)
{
    if (m_state.loading)
        return;
    showRow(page);
    UpdateItemState(page, false);
    // Focus is taken only for the visible page of the active window, so that a refresh in the
    // background doesn't pull it away from elsewhere.
    if (page == activePage() && m_window.isActiveWindow())
        Lists[page]->setFocus();
}

void ModTxtTables::pageChanged(int page)
{
    // Leaving a page drops what was typed on it, once the user gives it up
    // (asked with the page still shown); else the page stays.
    if (m_editing && m_page != page) {
        const int old = m_page;
        {
            // The tab widget has already switched when this handler runs. Its signals are blocked
            // while it is set back, or this handler would run again inside itself.
            const QSignalBlocker quiet(PCTables);
            PCTables->setCurrentIndex(old);
        }
        if (!mayGiveUpEdit())
            return;
        // The page being left is shown again from the store and unlocked before the switch, so the
        // dropped text isn't waiting there when the user returns.
        m_editing = false;
        showRow(old);
        UpdateItemState(old, false);
        const QSignalBlocker quiet(PCTables);
        PCTables->setCurrentIndex(page);
    }
    // m_page follows the tab only when the change is accepted. It must name the old page until
    // then, since the tab widget no longer knows it.
    m_page = page;
    NBData->setCurrentIndex(page);
    for (QListWidget* l : Lists)
        l->setEnabled(true);
    m_window.showConditionPad(page == 3);
    ActionDataEscExecute();
    Lists[page]->setFocus();
}

// ---------------------------------------------------------------------------
// Opening and closing files

void ModTxtTables::clearTables()
{
    m_editing = false;
    for (QListWidget* l : Lists)
        l->clear();
    for (int page = 0; page < 4; ++page)
        clearDetail(page);
}

void ModTxtTables::clearCounts()
{
    for (QLabel* l : CountLabels)
        l->setText(QStringLiteral("0:0"));
}

void ModTxtTables::fillTables()
{
    for (int page = 0; page < 4; ++page)
        FillFilteredList(page, false);
    m_window.ActionDataAdd->setEnabled(true);
}

// Expects the lists to be filled already. The first row by name is chosen on each page that has
// rows.
void ModTxtTables::showFirstRows()
{
    for (int page = 0; page < 4; ++page) {
        if (Lists[page]->count() > 0) {
            Lists[page]->setCurrentRow(0);
            // Called directly because the change of row shows nothing while the loading flag is
            // set.
            showRow(page);
        }
        CountLabels[page]->setText(ListCountText(Lists[page]));
    }
    UpdateItemState(activePage(), false);
    for (QListWidget* l : Lists)
        l->setEnabled(true);
}

// Refills a list after its rows may have changed, and finds the chosen row again by its id, so a
// renamed row stays chosen and rows with equal names aren't confused.
void ModTxtTables::refillKeepingChoice(int page)
{
    QListWidget* list = Lists[page];
    const qint64 chosen = selectedRowId(page);
    FillFilteredList(page, false);
    {
        // The row is chosen again quietly, so its detail fields are not reloaded.
        const FlagScope quiet(m_state.loading);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(kBdtRowIdRole).toLongLong() == chosen)
                list->setCurrentRow(i);
    }
    // The row is no longer listed, either because it is gone or because the filter doesn't match
    // its name. The detail page is then emptied so it doesn't show a row that isn't chosen.
    if (chosen >= 0 && list->currentItem() == nullptr)
        showRow(page);
    CountLabels[page]->setText(ListCountText(list));
}

// Puts the panel in the state of no open file. Loading stays set while lists and fields are
// emptied, so that no handler looks for rows or starts an edit, and the actions are switched off
// directly afterwards.
void ModTxtTables::closeTables()
{
    m_editing = false;
    const bool loading = std::exchange(m_state.loading, true);
    for (QListWidget* l : Lists)
        l->clear();
    for (int page = 0; page < 4; ++page) {
        clearDetail(page);
        CountLabels[page]->setText(QStringLiteral("0:0"));
    }
    LBItemsLocal->clear();
    m_state.loading = loading;
    for (QAction* a :
         {m_window.ActionDataSave, m_window.ActionDataDel, m_window.ActionDataEsc, m_window.ActionDataAdd})
        a->setEnabled(false);
    EnableEditors(false);
}

// ---------------------------------------------------------------------------
// Item commands

void ModTxtTables::textsChanged()
{
    // There may be no report window, and then nobody needs telling. The window gets the bare file
    // name without its folder.
    if (IReportWindowLink* link = m_window.reportWindow())
        link->reportTextsChanged(QFileInfo(m_window.store().currentFile()).fileName());
}

void ModTxtTables::ActionDataAddExecute()
{
    ReportTextStore& store = m_window.store();
    if (!store.isOpen() || m_editing)
        return;
    const int page = activePage();
    const QString table = kBdtItemTables[page];
    // At most the 100 characters the identifier's edit shows and saves back.
    const QString id =
        AskReportText(&m_window, QStringLiteral("Nuevo ") + table, QStringLiteral("Identificador:"))
            .left(kIdentifierLength);
    if (id.isEmpty())
        return;
    // A new picture starts with the "not available" reference and a new variable as simple text,
    // so each has a definite value before it is edited.
    BdtValues values{{"Identificador", id}};
    if (page == 0)
        values.push_back({"Parametro", ChartPictureRef::NotAvailable()});
    if (page == 2)
        values.push_back({"IsRTF", 0});
    // The row is stored before it is listed because the item needs the id that the store returns.
    // If storing throws, the list is unchanged.
    const qint64 row = store.insertRow(table, values);
    // The new entry joins the list as it stands, whatever its filter holds.
    QListWidget* list = Lists[page];
    {
        // Loading is set while the item is added and chosen, so the handler doesn't act on it
        // before it has its id. listClicked then shows the new row once.
        const FlagScope quiet(m_state.loading);
        auto* item = new QListWidgetItem(id, list);
        item->setData(kBdtRowIdRole, row);
        list->sortItems();
        list->setCurrentItem(item);
    }
    listClicked(page);
    textsChanged();
    // The list of items offered to conditions is filled from the same store, so it is refreshed
    // after each command that adds, renames or deletes a row.
    RGTipBDTLocalClick();
}

// Writes the fields of the open edit to the chosen row and returns to browsing. Without an open
// edit or a chosen row it does nothing.
void ModTxtTables::ActionDataSaveExecute()
{
    const int page = activePage();
    const qint64 id = selectedRowId(page);
    if (!m_editing || id < 0)
        return;
    // A condition that does not compile is saved all the same (unfinished
    // work is not lost); the parser's message warns of it, and a report
    // marks the condition as an error until it is mended.
    if (page == 3) {
        try {
            ConditionParser().parser().AddExpression(TranslateCondition(RECondCondicion->toPlainText()));
        } catch (const KestruneError& e) {
            ReportMessage(e.text(), 3);
        }
    }
    // Collects the columns to write. The identifier is always among them, while unchanged rich
    // texts are left out.
    BdtValues values{{"Identificador", IdentifierEdits[page]->text()}};
    switch (page) {
    case 0: values.push_back({"Parametro", m_parts.picture->parameter()}); break;
    case 1: values.push_back({"Descripcion", DBMemoConstantes->toPlainText()}); break;
    case 2: {
        // The rich texts as typed; those only shown stay as stored.
        const QString descripcion = StoredRichText(REVariableDescripcion);
        const QString reporte = StoredRichText(REVariableReporte);
        if (descripcion != m_shown.VariableDescripcion)
            values.push_back({"Descripcion", descripcion});
        if (reporte != m_shown.VariableReporte)
            values.push_back({"Reporte", reporte});
        values.push_back({"IsRTF", SBVariableRTF->isChecked() ? 1 : 0});
        break;
    }
    case 3: {
        const QString condicion = StoredRichText(RECondCondicion);
        if (condicion != m_shown.Condicion)
            values.push_back({"Condicion", condicion});
        // The stored text may be RTF, though only its plain form is shown. Writing it just when it
        // was changed keeps the stored formatting of a text nobody touched.
        if (DBREDescripcion->toPlainText() != m_shown.CondicionDescripcion)
            values.push_back({"Descripcion", DBREDescripcion->toPlainText()});
        break;
    }
    default: break;
    }
    ReportTextStore& store = m_window.store();
    store.updateRow(kBdtItemTables[page], id, values);
    // Reached only when the store took the row. If updateRow throws, the edit stays open and the
    // typed text is kept.
    m_editing = false;
    // The entry takes the saved name and stays chosen, the list sorted
    // again as it stands, whatever its filter holds.
    QListWidget* list = Lists[page];
    {
        // Renaming and sorting can move the item to another row. The flag keeps that move from
        // being handled as a new choice; the item pointer stays valid through the sort.
        const FlagScope quiet(m_state.loading);
        QListWidgetItem* item = list->currentItem();
        item->setText(store.value(kBdtItemTables[page], id, QStringLiteral("Identificador")).toString());
        list->sortItems();
        list->setCurrentItem(item);
    }
    listClicked(page);
    textsChanged();
    RGTipBDTLocalClick();
}

// Refused during an edit, so the edit must be saved or cancelled first.
void ModTxtTables::ActionDataDelExecute()
{
    const int page = activePage();
    QListWidget* list = Lists[page];
    const QListWidgetItem* item = list->currentItem();
    if (!item || m_editing)
        return;
    const QString text = QStringLiteral("Confirme que desea eliminar el parametro\r\"%1\"\rdel grupo %2.")
                             .arg(item->text(), kBdtItemTables[page].toUpper());
    if (ReportMessage(text, 0) != 1)
        return;
    const int row = list->currentRow();
    // The store's row goes first. If that throws, the entry is still in the list.
    m_window.store().deleteRow(kBdtItemTables[page], item->data(kBdtRowIdRole).toLongLong());
    // The entry leaves the list as it stands; the one before it is chosen
    // (the first when the first went, none when none is left).
    {
        const FlagScope quiet(m_state.loading);
        // takeItem gives the item to the caller, so it is deleted here. Deleting row 3 then
        // chooses row 2, and deleting row 0 chooses the new row 0. An emptied list gets -1.
        delete list->takeItem(row);
        list->setCurrentRow(list->count() > 0 ? std::max(0, row - 1) : -1);
    }
    listClicked(page);
    textsChanged();
    RGTipBDTLocalClick();
}

// Ends an edit without saving by reading the row from the store again. filterChanged and
// pageChanged also use it to refresh the page when no edit is open.
void ModTxtTables::ActionDataEscExecute()
{
    const int page = activePage();
    m_editing = false;
    if (m_state.fileOpen)
        showRow(page);
    UpdateItemState(page, false);
}

// Opens an edit before anything is typed, with the caret in the name.
void ModTxtTables::ActionDataEditExecute()
{
    if (!m_state.fileOpen || Lists[activePage()]->currentItem() == nullptr)
        return;
    UpdateItemState(activePage(), true);
    IdentifierEdits[activePage()]->setFocus();
}

void ModTxtTables::ActionGoListExecute() { Lists[activePage()]->setFocus(); }

void ModTxtTables::ActionFilterExecute()
{
    // Refusing to give up the edit leaves both it and the focus alone. After consent the row is
    // restored, which also unlocks the list that the filter works on.
    if (!mayGiveUpEdit())
        return;
    ActionDataEscExecute();
    FilterEdits[activePage()]->setFocus();
}

// Inserts one tag into the report for each entry listed on the current page, so an active filter
// limits what goes in. With the box checked each tag is followed by a carriage return.
void ModTxtTables::SBRVFClick()
{
    IReportWindowLink* link = m_window.reportWindow();
    if (!link)
        return;
    const int page = activePage();
    for (int i = 0; i < Lists[page]->count(); ++i) {
        QString text = QStringLiteral("[[%1:%2]]").arg(kBdtKindLetters[page], Lists[page]->item(i)->text());
        if (CBParToRVFSL->isChecked())
            text += QLatin1Char('\r');
        link->insertIntoReport(text);
    }
}

void ModTxtTables::RGTipBDTLocalClick()
{
    // The entry chosen stays chosen while it is listed.
    const QListWidgetItem* item = LBItemsLocal->currentItem();
    // Refilling may delete the item, so its text is copied first and looked up by exact name
    // afterwards. If the kind or filter no longer lists it, the choice isn't restored.
    const bool wasChosen = item != nullptr;
    const QString chosen = item ? item->text() : QString();
    FillBdtItemList(nullptr, EditFilterLocal, LBItemsLocal, RGTipBDTLocal->currentIndex(), m_window.store());
    if (wasChosen)
        if (const QList<QListWidgetItem*> found = LBItemsLocal->findItems(chosen, Qt::MatchExactly);
            !found.isEmpty())
            LBItemsLocal->setCurrentItem(found.front());
}

// Appends a tag for the activated item to the text of the condition: with "v" chosen and an item
// named "Edad" it adds "[[v:Edad]]". It needs an open file and a chosen condition.
void ModTxtTables::LBItemsLocalDblClick()
{
    const QListWidgetItem* item = LBItemsLocal->currentItem();
    if (!item || !m_state.fileOpen || LBCondiciones->currentItem() == nullptr)
        return;
    startEditing();
    // A cursor of its own is moved to the end, so the tag goes there wherever the user's caret
    // stands.
    QTextCursor c(DBREDescripcion->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("[[%1:%2]]").arg(RGTipBDTLocal->currentText(), item->text()));
}
