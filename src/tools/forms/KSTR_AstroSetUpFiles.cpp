// The chart set-up dialog's chart-setup files and tables: choosing a file,
// its header, saving, reloading, copying and deleting it, the tables T1..Tn
// and the export and import of one table.
#include "tools/forms/KSTR_AstroSetUp.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/SetUpHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

TParametrosCfgRdx& setup() { return DMRdx().ParametrosCfgRdx; }
TAppOpciones& options() { return DMRdx().AppOpcionesCurrent; }

// Table indexes count from 0 while their names count from 1, so index 0 gives "T1" and index 3
// gives "T4".
QString tableName(int k) { return QStringLiteral("T%1").arg(k + 1); }

} // namespace

QString TFormKSTRSetUp::rdxFolder() const { return options().DataFolder + DMRdx().PathRdx; }

// The file commands ask for their paths through here, so a function set in ChooseFile replaces the
// real dialog for them all. An empty result means that nothing was chosen.
QString TFormKSTRSetUp::chooseFile(const FileDialogRequest& request)
{
    return ChooseFile ? ChooseFile(request) : ExecFileDialog(this, request);
}

// An empty result covers both a cancelled dialog and the name of an existing file, which is
// reported here first. Callers therefore just return on an empty path, and a path they do get
// named no file when it was chosen.
QString TFormKSTRSetUp::chooseNewFile(const QString& title, const QString& folder, const QString& filter,
                                      const QString& suffix)
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = title;
    request.Folder = folder;
    request.Filter = filter;
    request.DefaultSuffix = suffix;
    const QString path = chooseFile(request);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // An existing file is never replaced.
        inform(QStringLiteral("[") + QFileInfo(path).fileName() + QStringLiteral("]\n\n") + GetLangText(68));
        return QString();
    }
    return path;
}

// Reads the current file again into the setup in memory; a file that cannot
// be read is reported and the setup stays as it was.
void TFormKSTRSetUp::reloadCurrentRdx()
{
    try {
        OpenCfgRdxFile(options().RdxFile);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
}

void FillTableCombo(QComboBox* combo, int tables)
{
    combo->clear();
    for (int k = 0; k < tables; ++k)
        combo->addItem(tableName(k));
}

// Both combos list the same tables and start on the first. With NoTable 3 they hold T1 to T3 at
// index 0; with NoTable 0 they are empty and the index is -1. m_filling keeps CBTableCTChange from
// reacting to the refill.
void TFormKSTRSetUp::fillTableCombos()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (QComboBox* combo : {CBTableCT, CBTableCTAssign}) {
        FillTableCombo(combo, setup().NoTable);
        combo->setCurrentIndex(setup().NoTable > 0 ? 0 : -1);
    }
}

// Copies the header in memory into the controls and goes back to table T1, in SetupTable as in
// both combos. A caller that wants another table must choose it afterwards, as afterTableChange
// does. The parameter controls are not touched here, so callers go on to LoadParamsIntoControls.
void TFormKSTRSetUp::ShowRdxHeader()
{
    // Without this, filling the first field could run ENamePlantillaChange, which reads all the
    // header controls at once: the group and texts of the previous file, still on show, would
    // overwrite the header just read and mark it as modified.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const TParametrosCfgRdx& s = setup();
    ENameFile->setText(QFileInfo(options().RdxFile).fileName());
    ENamePlantilla->setText(s.NamePlantilla);
    EFileVersion->setText(s.FileVersion);
    MFileDesc->setPlainText(s.FileDesc);
    SEGrupo->setValue(s.Grupo);
    EFileAutor->setText(s.FileAutor);
    EFileweb->setText(s.FileWeb);
    EFileMail->setText(s.FileMail);
    LabelCBT->setText(QStringLiteral("%1 : T").arg(s.NoTable));
    LabelDateMake->setText(GetLangText(42) + SetupDateText(s.FileDateMake));
    LabelDateEdit->setText(GetLangText(43) + SetupDateText(s.FileDateEdit));
    fillTableCombos();
    options().SetupTable = 0;
    UpdateTemplateButtons();
}

// Derives the buttons from the setup in memory and the two combos, so it has to run after each
// change to Modified, Protect, the file list or the chosen table.
void TFormKSTRSetUp::UpdateRdxButtons()
{
    const TParametrosCfgRdx& s = setup();
    const bool editable = !s.Protect;
    // The last remaining file cannot be deleted; SBFileRdxDelClick checks the same count.
    SBFileRdxDel->setEnabled(CBFilesRdx->count() > 1);
    SBFileRdxSave->setEnabled(s.Modified);
    SBFileRdxUndo->setEnabled(s.Modified);
    SBTemplateCopy->setEnabled(editable);
    SBCTImport->setEnabled(editable);
    SBTemplateAssign->setEnabled(editable);
    // Only the last table can go, so the others keep their numbers: with NoTable 4 the button
    // needs index 3, which is T4. A single table stays.
    SBTemplateDel->setEnabled(editable && s.NoTable > 1 && CBTableCT->currentIndex() == s.NoTable - 1);
    TSInfoRdx->setEnabled(editable);
}

// Rebuilds the file list here and in the main window without opening a file. The open file is
// chosen again by name, since its row may have moved; if the new list lacks it, no row is chosen
// and a following CBFilesRdxChange does nothing.
void TFormKSTRSetUp::RefillRdxLists()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    FillRdxFileList(setup(), CBFilesRdx);
    SelectComboByName(QFileInfo(options().RdxFile).fileName(), CBFilesRdx);
    const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
    m_host.refillChartSetupFiles();
}

// The row is set silently and the handler then called by hand, so it runs once, and also when the
// row was already current. An unknown name leaves no row chosen, and the handler returns with the
// open file unchanged.
void TFormKSTRSetUp::selectRdxFile(const QString& fileName)
{
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        SelectComboByName(fileName, CBFilesRdx);
    }
    CBFilesRdxChange();
}

// Opens the chosen file: offers to save an edited header, reads the file into the setup, then
// brings header, parameter controls, buttons and main window into line. Since it returns at once
// while m_filling is set, methods that call it directly must first let their own rollback end.
void TFormKSTRSetUp::CBFilesRdxChange()
{
    if (m_filling || CBFilesRdx->currentIndex() < 0)
        return;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        // Asked before RdxFile moves on, while it still names the file to which the edits belong.
        if (setup().Modified && confirm(GetLangText(62))) {
            try {
                SaveCfgRdxHeader();
            } catch (const KestruneError& error) {
                ShowMessageBox(error.text(), kMessageError);
            }
        }
        // Kept for the way back: if the new file cannot be opened, the path returns to this one,
        // the file is read again and its row is chosen, so list and setup agree.
        const QString previous = options().RdxFile;
        const QString file = CBFilesRdx->currentData(kDataObjectRole).value<TDataObject>().Text;
        options().RdxFile = rdxFolder() + file;
        options().IdRdx = CBFilesRdx->currentIndex();
        try {
            OpenCfgRdxFile(options().RdxFile);
        } catch (const KestruneError& error) {
            ShowMessageBox(error.text(), kMessageError);
            options().RdxFile = previous;
            reloadCurrentRdx();
            SelectComboByName(QFileInfo(previous).fileName(), CBFilesRdx);
        }
        ShowRdxHeader();
    }
    // The header now shown comes from the file, so it counts as unedited. UpdateRdxButtons reads
    // the flag and must come after this.
    setup().Modified = false;
    LoadParamsIntoControls();
    UpdateRdxButtons();
    // A caller that has switched the views off, such as SBFileRdxSaveAsClick, refreshes the main
    // window itself once its steps are done.
    if (DM().ViewsEnabled) {
        m_host.refreshMainTableCombos();
        m_host.refreshMainViews();
    }
}

// Takes over all the header fields, whichever of them changed, into the setup in memory only. The
// file is written later by SBFileRdxSaveClick, or by the question CBFilesRdxChange asks before
// leaving the file.
void TFormKSTRSetUp::ENamePlantillaChange()
{
    if (m_filling)
        return;
    TParametrosCfgRdx& s = setup();
    s.Modified = true;
    s.NamePlantilla = ENamePlantilla->text();
    s.Grupo = SEGrupo->value();
    s.FileDesc = MFileDesc->toPlainText();
    s.FileAutor = EFileAutor->text();
    s.FileVersion = EFileVersion->text();
    s.FileWeb = EFileweb->text();
    s.FileMail = EFileMail->text();
    UpdateRdxButtons();
}

// After writing the header, refills the lists and opens the file again through CBFilesRdxChange,
// so that what is shown is what the file holds.
void TFormKSTRSetUp::SBFileRdxSaveClick()
{
    try {
        SaveCfgRdxHeader();
    } catch (const KestruneError& error) {
        // Nothing was written: the header stays as edited and modified.
        ShowMessageBox(error.text(), kMessageError);
        UpdateRdxButtons();
        return;
    }
    RefillRdxLists();
    CBFilesRdxChange();
    // Cleared here too because CBFilesRdxChange can return early, when m_filling is set or no row
    // is chosen, without reaching its own reset.
    setup().Modified = false;
    UpdateRdxButtons();
}

// Drops the header edits by reading the file again. The order matters: ShowRdxHeader needs the
// setup just read and goes back to T1, and only then can LoadParamsIntoControls show the right
// table.
void TFormKSTRSetUp::SBFileRdxUndoClick()
{
    reloadCurrentRdx();
    ShowRdxHeader();
    setup().Modified = false;
    LoadParamsIntoControls();
    UpdateRdxButtons();
    m_host.refreshMainViews();
}

// Copies the file on disk, makes the copy the open file and then saves the header in memory into
// it. Header edits not yet saved thus end up in the copy, while the original keeps the header it
// had.
void TFormKSTRSetUp::SBFileRdxSaveAsClick()
{
    const QString path = chooseNewFile(GetLangText(46) + QStringLiteral(": ") + GetLangTextContacts(6),
                                       rdxFolder(), GetLangText(34), QStringLiteral("rdx"));
    if (path.isEmpty())
        return;
    {
        // The steps below open the file more than once. With the views off, CBFilesRdxChange
        // leaves the main window alone, and one refresh after the block is enough.
        const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
        TParametrosCfgRdx& s = setup();
        try {
            CopyFileAtomically(options().RdxFile, path);
        } catch (const KestruneError& error) {
            ShowMessageBox(error.text(), kMessageError);
            return;
        }
        s.Modified = false;
        s.Protect = false;
        // Has to precede SBFileRdxSaveClick, so that the header goes to the copy and not to the
        // original.
        options().RdxFile = path;
        if (!options().AuthorMode)
            MarkChartSetupCopy(s, NowDayCount());
        // The copy's header, written unprotected outside the author mode.
        SBFileRdxSaveClick();
        RefillRdxLists();
        {
            const QScopedValueRollback<bool> filling(m_filling, true);
            SelectComboByName(QFileInfo(path).fileName(), CBFilesRdx);
        }
        CBFilesRdxChange();
        UpdateRdxButtons();
        PCSetUp->setCurrentWidget(TSInfoRdx);
        ENamePlantilla->setFocus();
    }
    m_host.refreshMainViews();
}

// Deletes the open file after two questions, the second asked only if the first is accepted, then
// opens the first file left in the list.
void TFormKSTRSetUp::SBFileRdxDelClick()
{
    if (CBFilesRdx->count() <= 1)
        return;
    const QString name = CBFilesRdx->currentText();
    if (!confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !confirm(QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)))
        return;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        // The database must let go of the file first: on Windows a file held open usually cannot
        // be removed.
        DMRdx().DBCfgRdx.close();
        if (!QFile::remove(options().RdxFile)) {
            ShowMessageBox(
                QStringLiteral("No se pudo borrar %1.").arg(QFileInfo(options().RdxFile).fileName()),
                kMessageError);
            return;
        }
        FillRdxFileList(setup(), CBFilesRdx);
        CBFilesRdx->setCurrentIndex(CBFilesRdx->count() > 0 ? 0 : -1);
        if (CBFilesRdx->count() > 0) {
            options().RdxFile =
                rdxFolder() + CBFilesRdx->currentData(kDataObjectRole).value<TDataObject>().Text;
            options().IdRdx = 0;
            // Reads the file that RdxFile now names. It must come before ShowRdxHeader, which
            // would otherwise show the header of the deleted file still in memory.
            reloadCurrentRdx();
        }
        {
            const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
            m_host.refillChartSetupFiles();
        }
        ShowRdxHeader();
        setup().Modified = false;
    }
    LoadParamsIntoControls();
    UpdateRdxButtons();
    m_host.refreshMainTableCombos();
    m_host.refreshMainViews();
}

void TFormKSTRSetUp::CBTableCTChange()
{
    if (m_filling)
        return;
    options().SetupTable = chosenTable();
    UpdateRdxButtons();
    LoadParamsIntoControls();
}

// After the tables changed: the file read again, its header shown, tables
// first and second chosen (-1 for the last), the controls and the main
// window follow.
void TFormKSTRSetUp::afterTableChange(int first, int second)
{
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        reloadCurrentRdx();
        ShowRdxHeader();
        setup().Modified = false;
        const int last = setup().NoTable - 1;
        CBTableCT->setCurrentIndex(first < 0 ? last : std::min(first, last));
        CBTableCTAssign->setCurrentIndex(second < 0 ? last : std::min(second, last));
        // ShowRdxHeader has set SetupTable to 0, so it is taken again from the combo once the
        // wanted row is chosen.
        options().SetupTable = chosenTable();
    }
    UpdateRdxButtons();
    LoadParamsIntoControls();
    m_host.refreshMainTableCombos();
    m_host.refreshMainViews();
}

namespace {

// The header, when edited, is saved before the tables change: the file
// then holds the table count the change starts from.
bool saveEditedHeader()
{
    // afterTableChange reads the header from the file again, so edits left unsaved here would be
    // lost. On false the callers stop before they touch a table.
    if (!setup().Modified)
        return true;
    try {
        SaveCfgRdxHeader();
        return true;
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return false;
    }
}

} // namespace

// Appends a copy of the chosen table. The -1 given as target stands for a new table at the end,
// and afterTableChange(-1, -1) then chooses that table in both combos.
void TFormKSTRSetUp::SBTemplateCopyClick()
{
    const int from = chosenTable();
    if (!confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangText(63), tableName(from))) || !saveEditedHeader())
        return;
    {
        const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
        const QScopedValueRollback<bool> filling(m_filling, true);
        try {
            // The wait cursor and the progress window live only inside the try block, so both are
            // gone before an error message is shown.
            const WaitCursor wait;
            TFormCountItems progress(this);
            CopyCfgRdxTable(from, -1, &progress);
        } catch (const KestruneError& error) {
            ShowMessageBox(error.text(), kMessageError);
            return;
        }
    }
    afterTableChange(-1, -1);
}

// Overwrites table b with table a. The condition is tested from left to right: without a target
// nothing is asked, and the header is saved only once both questions are accepted. Indexes 0 and 2
// are shown as "CT1 -> CT3".
void TFormKSTRSetUp::SBTemplateAssignClick()
{
    const int a = chosenTable();
    const int b = CBTableCTAssign->currentIndex();
    const QString tables = QStringLiteral("CT%1 -> CT%2").arg(a + 1).arg(b + 1);
    if (b < 0 || !confirm(QStringLiteral("%1 %2").arg(GetLangText(63), tables)) ||
        !confirm(QStringLiteral("%1: %2 %3").arg(GetLangTextContacts(81), GetLangText(63), tables)) ||
        !saveEditedHeader())
        return;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        try {
            const WaitCursor wait;
            TFormCountItems progress(this);
            CopyCfgRdxTable(a, b, &progress);
        } catch (const KestruneError& error) {
            ShowMessageBox(error.text(), kMessageError);
            return;
        }
    }
    afterTableChange(a, b);
}

// Deletes whichever table is chosen, without checking its place: it relies on UpdateRdxButtons,
// which enables the button for the last table only.
void TFormKSTRSetUp::SBTemplateDelClick()
{
    const int k = chosenTable();
    const QString name = tableName(k);
    if (!confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !confirm(
            QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)) ||
        !saveEditedHeader())
        return;
    try {
        DeleteCfgRdxTable(k);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    const QScopedValueRollback<bool> quiet(DM().ViewsEnabled, false);
    afterTableChange(0, 0);
}

// Writes the table as it stands in memory, without reading the setup file. The path comes from
// chooseFile, not chooseNewFile, so the name of an existing file is accepted here.
void TFormKSTRSetUp::SBCTExportClick()
{
    const int table = chosenTable();
    FileDialogRequest request;
    request.Save = true;
    request.Title = GetLangText(79);
    request.Folder = options().DataFolder;
    request.Filter = GetLangText(81);
    request.DefaultSuffix = QStringLiteral("ctp");
    const QString path = chooseFile(request);
    if (path.isEmpty() || table >= static_cast<int>(setup().Tables.size()))
        return;
    const QString fileName = QFileInfo(path).fileName();
    try {
        TFormCountItems progress(this);
        // The callback builds the progress text: index 1 at 40 percent gives "T2->", the file name
        // and "(40%)" after the title.
        ExportChartTable(path, setup().Tables[table], progress, [&](int percent) {
            return QStringLiteral("%1  %2->%3 (%4%)")
                .arg(GetLangText(79), tableName(table), fileName)
                .arg(percent);
        });
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
}

void TFormKSTRSetUp::SBCTImportClick()
{
    if (setup().Protect)
        return;
    FileDialogRequest request;
    request.Title = GetLangText(80);
    request.Folder = options().DataFolder;
    request.Filter = GetLangText(81);
    request.DefaultSuffix = QStringLiteral("ctp");
    const QString path = chooseFile(request);
    if (path.isEmpty())
        return;
    // The whole file is read and checked before a value is stored, so one bad line leaves the
    // table as it was. BadLine is 0 when there is none; otherwise its number goes into the
    // message.
    const ChartTableLines read = ReadChartTable(path);
    if (read.Unreadable || read.BadLine > 0) {
        QString message = GetLangTextContacts(196);
        if (read.BadLine > 0)
            message += QStringLiteral("\n%1, línea %2").arg(QFileInfo(path).fileName()).arg(read.BadLine);
        ShowMessageBox(message, kMessageWarning);
        return;
    }
    try {
        ImportChartTable(chosenTable(), read.Values, CBImportOnlyColors->isChecked());
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
    // A failed import also gets here: reading the file again brings the setup in memory back to
    // what the file holds. The table stays chosen, as ShowRdxHeader, which would go back to T1, is
    // not called.
    const int table = chosenTable();
    reloadCurrentRdx();
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        CBTableCT->setCurrentIndex(table);
    }
    LoadParamsIntoControls();
    m_host.refreshMainViews();
}
