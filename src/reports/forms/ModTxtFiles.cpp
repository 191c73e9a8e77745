/*
 * Keeps four things in step whenever the report-text database changes: the store, the item tables,
 * the shared state flags and the name shown here and in the report window. New, open, save as and
 * a choice in the list first ask the tables whether a running edit may be given up, then end in
 * OpenBDT(), which closes what was shown and fills the tables again. The open flag is lowered
 * before the store is touched and raised only once the tables are full. When opening fails, the
 * editor falls back to having no file, shown as "< >".
 */
#include "reports/forms/ModTxtFiles.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/KSTR_Aviso.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtTables.h"
#include "reports/forms/ReportDialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands for "no file" in the label and is also sent to the report window in place of a file name.
const QString kNoFile = QStringLiteral("< >");

// The parts are joined as plain text, so the data folder has to end in a slash. fillFileList()
// names the same subfolder by itself; the two must change together, or the list would show files
// that the commands look for elsewhere.
QString BdtFolder() { return GetDataFolder() + QStringLiteral("Narrivo BDT/"); }

QString BdtFilter() { return DialogNameFilter(QStringLiteral("Archivos Reporte Astrologia(*.bdt)|*.bdt")); }

// The file dialog of the report-text files, in their folder.
FileDialogRequest BdtRequest(const QString& title, bool save)
{
    FileDialogRequest r;
    r.Save = save;
    r.Title = title;
    r.Folder = BdtFolder();
    r.Filter = BdtFilter();
    r.DefaultSuffix = QStringLiteral("bdt");
    return r;
}

} // namespace

// The controls are built before they are connected, as connecting dereferences them. The parts and
// the state are held by reference and must outlive this object; the tables are looked up only when
// a command runs.
ModTxtFiles::ModTxtFiles(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state)
    : m_window(window), m_parts(parts), m_state(state)
{
    buildPanel();
    connectControls();
}

ModTxtFiles::~ModTxtFiles() = default;

void ModTxtFiles::buildPanel()
{
    auto* panel = ModTxtNamed(new QWidget(&m_window), "PanelFiles");
    m_panel = panel;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    SBFileNew = ModTxtButton(QStringLiteral("Nuevo"), "SBFileNew", panel);
    SBFileOpen = ModTxtButton(QStringLiteral("Abrir"), "SBFileOpen", panel);
    SBFileSaveAs = ModTxtButton(QStringLiteral("Copia"), "SBFileSaveAs", panel);
    SBFileDelete = ModTxtButton(QStringLiteral("Borrar"), "SBFileDelete", panel);
    SBExpandForm = ModTxtButton(QStringLiteral(">>"), "SBExpandForm", panel, true);
    SetButtonGlyph(SBFileOpen, 0);
    SetButtonGlyph(SBFileNew, 19);
    SetButtonGlyph(SBFileSaveAs, 42);
    SetButtonGlyph(SBFileDelete, 7);
    v->addLayout(ModTxtButtonRow({SBFileNew, SBFileOpen, SBFileSaveAs, SBFileDelete, SBExpandForm}));
    EditFilterNameBDT = ModTxtNamed(new QLineEdit(panel), "EditFilterNameBDT");
    EditFilterNameBDT->setPlaceholderText(QStringLiteral("Filtro"));
    v->addWidget(EditFilterNameBDT);
    LBFilesBDT = ModTxtNamed(new QListWidget(panel), "LBFilesBDT");
    DrawListBoxItems(LBFilesBDT, QColor(0, 0, 128));
    v->addWidget(LBFilesBDT, 1);
    LabelFileNameBDT = ModTxtNamed(new QLabel(kNoFile, panel), "LabelFileNameBDT");
    LabelFileNameBDT->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    v->addWidget(LabelFileNameBDT);
    SBFileDelete->setEnabled(false);
    panel->setMinimumWidth(240);
}

void ModTxtFiles::connectControls()
{
    connectCommand(SBFileNew, &QToolButton::clicked, this, &ModTxtFiles::SBFileNewClick);
    connectCommand(SBFileOpen, &QToolButton::clicked, this, &ModTxtFiles::SBFileOpenClick);
    connectCommand(SBFileSaveAs, &QToolButton::clicked, this, &ModTxtFiles::SBFileSaveAsClick);
    connectCommand(SBFileDelete, &QToolButton::clicked, this, &ModTxtFiles::SBFileDeleteClick);
    connectCommand(LBFilesBDT, &QListWidget::itemActivated, this, [this] { LBFilesBDTDblClick(); });
    // Delete follows the current row, so it can't be pressed while the list has none, for example
    // after a refill.
    connectCommand(LBFilesBDT, &QListWidget::currentRowChanged, this,
                   [this] { SBFileDelete->setEnabled(LBFilesBDT->currentItem() != nullptr); });
    connectCommand(EditFilterNameBDT, &QLineEdit::textChanged, this, [this] { fillFileList(); });
}

void ModTxtFiles::applyLanguageTexts()
{
    SBFileOpen->setToolTip(ContactsTextOr(4, QStringLiteral("Abrir")));
    SBFileNew->setToolTip(ContactsTextOr(5, QStringLiteral("Nuevo")));
    SBFileSaveAs->setToolTip(ContactsTextOr(243, QStringLiteral("Guardar como")));
    SBFileDelete->setToolTip(ContactsTextOr(244, QStringLiteral("Eliminar")));
    SBExpandForm->setToolTip(ContactsTextOr(249, QStringLiteral("Ampliar")));
}

void ModTxtFiles::fillFileList()
{
    FillListWithFiles(LBFilesBDT, QStringLiteral("Narrivo BDT/"), EditFilterNameBDT->text(),
                      QStringLiteral("bdt"));
    // The refill replaces the rows, so Delete waits until a row becomes current again.
    SBFileDelete->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Opening and closing files

bool ModTxtFiles::OpenBDT(const QString& path)
{
    ModTxtTables& tables = *m_parts.tables;
    IReportWindowLink* link = m_window.reportWindow();
    // Set before the tables are cleared, so that whatever the clearing sets off already finds the
    // file marked as not open.
    m_state.loading = true;
    m_state.fileOpen = false;
    tables.clearTables();
    try {
        m_window.store().open(path);
    } catch (const KestruneError& e) {
        // No file is open now, in either window.
        closeFile();
        LabelFileNameBDT->setText(kNoFile);
        if (link)
            link->reportTextsChanged(kNoFile);
        ReportMessage(e.text(), 2);
        return false;
    }
    // The busy notice comes down however the filling ends; a filling that
    // fails leaves no file open, in either window.
    const QPointer<TFormAvisoAction> notice =
        new TFormAvisoAction(QStringLiteral("Un momento accesando los datos . . ."), &m_window);
    const auto closeNotice = qScopeGuard([notice] {
        if (notice)
            notice->close();
    });
    notice->showNow();
    try {
        tables.clearCounts();
        // Row changes caused by the filling are not the user's, so list events stay off until the
        // tables are complete. They are on again before showFirstRows(), which runs as an ordinary
        // choice of rows.
        m_state.listEventsOn = false;
        tables.RGTipBDTLocalClick();
        const QString name = QFileInfo(path).fileName();
        LabelFileNameBDT->setText(name);
        if (link)
            link->reportTextsChanged(name);
        tables.EnableEditors(true);
        tables.fillTables();
    } catch (...) {
        closeFile();
        LabelFileNameBDT->setText(kNoFile);
        m_state.loading = false;
        m_state.listEventsOn = true;
        if (link)
            runCommand([link] { link->reportTextsChanged(kNoFile); }, CommandReport::Log);
        throw;
    }
    m_state.fileOpen = true;
    m_state.loading = false;
    m_state.listEventsOn = true;
    tables.showFirstRows();
    // The report window loads its template again.
    if (link)
        link->reloadReport();
    return true;
}

// Closes the store and empties the tables, but leaves the label and the report window alone;
// callers set those themselves.
void ModTxtFiles::closeFile()
{
    m_window.store().close();
    m_state.fileOpen = false;
    m_parts.tables->closeTables();
}

// Reads the name from the store and not from the path that was asked for, so it holds after
// success and failure alike: if a new file could not be made and the old one is still open, the
// old name is sent.
void ModTxtFiles::afterFileChange()
{
    const ReportTextStore& store = m_window.store();
    fillFileList();
    if (IReportWindowLink* link = m_window.reportWindow())
        link->reportTextsChanged(store.isOpen() ? QFileInfo(store.currentFile()).fileName() : kNoFile);
    m_parts.tables->RGTipBDTLocalClick();
}

void ModTxtFiles::SBFileNewClick()
{
    const QString path = ChooseReportFile(&m_window, BdtRequest(QStringLiteral("Nuevo"), true));
    // The edit is questioned only after a file was chosen, so cancelling the dialog leaves it
    // untouched.
    if (path.isEmpty() || !m_parts.tables->mayGiveUpEdit())
        return;
    ReportTextStore& store = m_window.store();
    m_state.fileOpen = false;
    try {
        store.createFile(path);
    } catch (const KestruneError& e) {
        // The editor shows what is open now: the file open before, unless
        // the new one was to replace it (it was closed first).
        m_state.fileOpen = store.isOpen();
        if (!store.isOpen()) {
            closeFile();
            LabelFileNameBDT->setText(kNoFile);
        }
        ReportMessage(e.text(), 2);
        afterFileChange();
        return;
    }
    // Creating the file only prepares the store; opening it by the usual way is what fills the
    // tables and sets the label.
    OpenBDT(path);
    afterFileChange();
}

void ModTxtFiles::SBFileOpenClick()
{
    const QString path = ChooseReportFile(&m_window, BdtRequest(QStringLiteral("Abrir"), false));
    if (!path.isEmpty() && m_parts.tables->mayGiveUpEdit())
        OpenBDT(path);
}

void ModTxtFiles::SBFileSaveAsClick()
{
    ReportTextStore& store = m_window.store();
    if (!store.isOpen())
        return;
    FileDialogRequest r = BdtRequest(QStringLiteral("Guardar como"), true);
    r.FileName = QFileInfo(store.currentFile()).fileName();
    const QString path = ChooseReportFile(&m_window, r);
    if (path.isEmpty() || !m_parts.tables->mayGiveUpEdit())
        return;
    m_state.fileOpen = false;
    try {
        store.saveAs(path);
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
        // A failed copy changes nothing in the tables, so only the flag is put back, to whatever
        // the store says. After a successful one the editor goes on with the copy, no longer with
        // the file it came from.
        m_state.fileOpen = store.isOpen();
        return;
    }
    OpenBDT(path);
    afterFileChange();
}

void ModTxtFiles::LBFilesBDTDblClick()
{
    const QListWidgetItem* item = LBFilesBDT->currentItem();
    if (!item || !m_parts.tables->mayGiveUpEdit())
        return;
    // Rows are joined with the suffix to give the file name: a row "Demo" opens "Demo.bdt" in the
    // report-text folder.
    const QString path = RequireChildPath(BdtFolder(), item->text() + QStringLiteral(".bdt"));
    OpenBDT(path);
}

void ModTxtFiles::SBFileDeleteClick()
{
    const QListWidgetItem* item = LBFilesBDT->currentItem();
    if (!item)
        return;
    // Copied before the question is shown, because the item belongs to the list and the name is
    // needed again afterwards. Only the answer 1 goes on to delete.
    const QString entry = item->text();
    if (ReportMessage(QStringLiteral("Confirme que desea eliminar el archivo BDT\r\"%1\"").arg(entry), 0) !=
        1)
        return;
    ReportTextStore& store = m_window.store();
    try {
        // The result decides whether the editor lets go of its file: on true the tables are
        // emptied and the label reset, on false they stay as they are.
        if (store.deleteFile(RequireChildPath(BdtFolder(), entry + QStringLiteral(".bdt")))) {
            QCoreApplication::processEvents();
            closeFile();
            LabelFileNameBDT->setText(kNoFile);
        }
    } catch (const KestruneError& e) {
        // The editor shows what is open now: the file as it was when it
        // opened again, none when it did not.
        if (!store.isOpen()) {
            closeFile();
            LabelFileNameBDT->setText(kNoFile);
        }
        ReportMessage(e.text(), 2);
    }
    // Runs after success and failure, so the list is read again from the folder and the report
    // window learns what is open now.
    afterFileChange();
}
