/*
 * Manages the chart-setup files and the tables inside them: choosing, saving, copying, deleting
 * and undoing a file, editing its header, and copying, deleting, importing or exporting a table.
 * One setup is held in memory (SetUpParams()); most commands change the file, read it again and
 * then show the header, the table combos and the buttons from memory. The signal paramsToShow asks
 * for the parameter controls to be shown again, and the host refreshes the main window. Two flags
 * steer this flow: m_shared.Filling keeps the page's own handlers quiet while controls are set,
 * and DM().ViewsEnabled is lowered to hold back refreshes of the main window until a command is
 * done. Modified marks header edits not yet saved and must be cleared once memory and file agree.
 */
#include "tools/forms/SetUpRdxPage.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "drawing/Canvas.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"
#include "platform/SqliteDb.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/SetUpShared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBlue = 0xFF0000;

// Tables are counted from 0 in the code and from 1 on screen: index 0 is T1.
QString tableName(int k) { return QStringLiteral("T%1").arg(k + 1); }

// The header saved after the tables changed; a failure is told and the
// command goes on (the tables are changed already).
void saveHeaderTold()
{
    try {
        SaveCfgRdxHeader();
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
}

} // namespace

// The place of an entry is the table's index. Clearing and filling a combo changes its current
// index and sends a signal, so a caller whose combo is connected raises Filling first, as
// fillTableCombos() does.
void FillTableCombo(QComboBox* combo, int tables)
{
    combo->clear();
    for (int k = 0; k < tables; ++k)
        combo->addItem(tableName(k));
}

SetUpRdxPage::SetUpRdxPage(SetUpShared& shared, QWidget* editor, QWidget* parent)
    : QWidget(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("TSRdxCfg"));
    PanelFileGrupoCFR = new QWidget(this);
    PanelFileGrupoCFR->setObjectName(QStringLiteral("PanelFileGrupoCFR"));
    QWidget* files = PanelFileGrupoCFR;
    LabelTemplates = new QLabel(files);
    LabelTemplates->setObjectName(QStringLiteral("LabelTemplates"));
    CBFilesRdx = new QComboBox(files);
    CBFilesRdx->setObjectName(QStringLiteral("CBFilesRdx"));
    DrawComboItems(CBFilesRdx, ColorFromWin(kBlue));
    SBFileRdxAdd = MakeSetUpButton(files, QStringLiteral("SBFileRdxAdd"), QStyle::SP_FileIcon, QString());
    SBFileRdxAdd->setVisible(false);
    SBFileRdxSave =
        MakeSetUpButton(files, QStringLiteral("SBFileRdxSave"), QStyle::SP_DialogSaveButton, QString());
    SBFileRdxSaveAs = MakeSetUpButton(files, QStringLiteral("SBFileRdxSaveAs"), QStyle::SP_CustomBase,
                                      QStringLiteral("..."));
    SBFileRdxUndo =
        MakeSetUpButton(files, QStringLiteral("SBFileRdxUndo"), QStyle::SP_BrowserReload, QString());
    SBFileRdxDel = MakeSetUpButton(files, QStringLiteral("SBFileRdxDel"), QStyle::SP_TrashIcon, QString());
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->addWidget(LabelTemplates);
    auto* filesLayout = new QHBoxLayout;
    filesColumn->addLayout(filesLayout);
    filesLayout->addWidget(CBFilesRdx, 1);
    for (QToolButton* b : {SBFileRdxAdd, SBFileRdxSave, SBFileRdxSaveAs, SBFileRdxUndo, SBFileRdxDel})
        filesLayout->addWidget(b);

    PCSetUp = new QTabWidget(this);
    PCSetUp->setObjectName(QStringLiteral("PCSetUp"));
    // The header page has to be added first: applyLanguage() sets the tab texts by index, 0 for
    // the header and 1 for the tables.
    buildHeader();
    buildTables(editor);
    DrawPageTabs(PCSetUp->tabBar());
    PCSetUp->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelFileGrupoCFR);
    layout->addWidget(PCSetUp, 1);

    // Connected only after the controls are built, so that the ranges and texts set while building
    // reach no handler.
    connectCommand(CBFilesRdx, &QComboBox::currentIndexChanged, this, &SetUpRdxPage::CBFilesRdxChange);
    // One handler serves the header fields, since it takes all of them into the setup whichever
    // changed.
    for (QLineEdit* edit : {ENamePlantilla, EFileVersion, EFileAutor, EFileweb, EFileMail, ENameFile})
        connectCommand(edit, &QLineEdit::textChanged, this, &SetUpRdxPage::ENamePlantillaChange);
    connectCommand(MFileDesc, &QPlainTextEdit::textChanged, this, &SetUpRdxPage::ENamePlantillaChange);
    connectCommand(SEGrupo, &QSpinBox::valueChanged, this, &SetUpRdxPage::ENamePlantillaChange);
    connectCommand(SBFileRdxSave, &QToolButton::clicked, this, &SetUpRdxPage::SBFileRdxSaveClick);
    connectCommand(SBFileRdxUndo, &QToolButton::clicked, this, &SetUpRdxPage::SBFileRdxUndoClick);
    connectCommand(SBFileRdxSaveAs, &QToolButton::clicked, this, &SetUpRdxPage::SBFileRdxSaveAsClick);
    connectCommand(SBFileRdxDel, &QToolButton::clicked, this, &SetUpRdxPage::SBFileRdxDelClick);
    connectCommand(CBTableCT, &QComboBox::currentIndexChanged, this, &SetUpRdxPage::CBTableCTChange);
    connectCommand(CBTableCTAssign, &QComboBox::currentIndexChanged, this, &SetUpRdxPage::UpdateRdxButtons);
    connectCommand(SBTemplateCopy, &QToolButton::clicked, this, &SetUpRdxPage::SBTemplateCopyClick);
    connectCommand(SBTemplateAssign, &QToolButton::clicked, this, &SetUpRdxPage::SBTemplateAssignClick);
    connectCommand(SBTemplateDel, &QToolButton::clicked, this, &SetUpRdxPage::SBTemplateDelClick);
    connectCommand(SBCTExport, &QToolButton::clicked, this, &SetUpRdxPage::SBCTExportClick);
    connectCommand(SBCTImport, &QToolButton::clicked, this, &SetUpRdxPage::SBCTImportClick);
    connectCommand(SBItemsCTLock, &QToolButton::clicked, this, [this] { SBItemsCTLockClick(0); });
    connectCommand(SBItemsCTFree, &QToolButton::clicked, this, [this] { SBItemsCTLockClick(1); });
}

void SetUpRdxPage::buildHeader()
{
    TSInfoRdx = new QWidget(PCSetUp);
    TSInfoRdx->setObjectName(QStringLiteral("TSInfoRdx"));
    auto line = [this](const char* name) {
        auto* edit = new QLineEdit(TSInfoRdx);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    ENameFile = line("ENameFile");
    ENameFile->setReadOnly(true);
    ENamePlantilla = line("ENamePlantilla");
    EFileVersion = line("EFileVersion");
    MFileDesc = new QPlainTextEdit(TSInfoRdx);
    MFileDesc->setObjectName(QStringLiteral("MFileDesc"));
    // The Tab key moves on to the next field instead of putting a tab into the description.
    MFileDesc->setTabChangesFocus(true);
    SEGrupo = new QSpinBox(TSInfoRdx);
    SEGrupo->setObjectName(QStringLiteral("SEGrupo"));
    SEGrupo->setRange(0, 9999);
    EFileAutor = line("EFileAutor");
    EFileweb = line("EFileweb");
    EFileMail = line("EFileMail");
    LabelDateMake = new QLabel(TSInfoRdx);
    LabelDateMake->setObjectName(QStringLiteral("LabelDateMake"));
    LabelDateEdit = new QLabel(TSInfoRdx);
    LabelDateEdit->setObjectName(QStringLiteral("LabelDateEdit"));
    auto* header = new QFormLayout(TSInfoRdx);
    // The label names are also the keys by which applyLanguage() finds the labels to caption, so
    // both lists must agree; a name missing there leaves its label empty.
    const std::pair<const char*, QWidget*> rows[] = {
        {"LabelNameFile", ENameFile},
        {"LabelNamePlantilla", ENamePlantilla},
        {"LabelFileVersion", EFileVersion},
        {"LabelFileDesc", MFileDesc},
        {"LabelGrupo", SEGrupo},
        {"LabelFileAutor", EFileAutor},
        {"LabelFileWeb", EFileweb},
        {"LabelFileMail", EFileMail},
    };
    for (const auto& [label, field] : rows) {
        auto* l = new QLabel(TSInfoRdx);
        l->setObjectName(QString::fromLatin1(label));
        l->setBuddy(field);
        header->addRow(l, field);
    }
    header->addRow(LabelDateMake);
    header->addRow(LabelDateEdit);
    PCSetUp->addTab(TSInfoRdx, QString());
}

void SetUpRdxPage::buildTables(QWidget* editor)
{
    auto* tablePage = new QWidget(PCSetUp);
    tablePage->setObjectName(QStringLiteral("TSTableRdx"));
    GBTemplates = new QGroupBox(tablePage);
    GBTemplates->setObjectName(QStringLiteral("GBTemplates"));
    LabelCBT = new QLabel(GBTemplates);
    LabelCBT->setObjectName(QStringLiteral("LabelCBT"));
    CBTableCT = new QComboBox(GBTemplates);
    CBTableCT->setObjectName(QStringLiteral("CBTableCT"));
    QFont bold = CBTableCT->font();
    bold.setBold(true);
    CBTableCT->setFont(bold);
    // Red in the Windows colour order; it sets the table being edited apart from the target table,
    // whose combo is blue.
    DrawComboItems(CBTableCT, ColorFromWin(0x0000FF));
    CBTableCTAssign = new QComboBox(GBTemplates);
    CBTableCTAssign->setObjectName(QStringLiteral("CBTableCTAssign"));
    DrawComboItems(CBTableCTAssign, ColorFromWin(kBlue));
    SBTemplateCopy = MakeSetUpButton(GBTemplates, QStringLiteral("SBTemplateCopy"),
                                     QStyle::SP_FileDialogNewFolder, QString());
    SBTemplateAssign =
        MakeSetUpButton(GBTemplates, QStringLiteral("SBTemplateAssign"), QStyle::SP_ArrowRight, QString());
    SBTemplateDel =
        MakeSetUpButton(GBTemplates, QStringLiteral("SBTemplateDel"), QStyle::SP_TrashIcon, QString());
    SBCTExport = MakeSetUpButton(GBTemplates, QStringLiteral("SBCTExport"), QStyle::SP_ArrowUp, QString());
    SBCTImport = MakeSetUpButton(GBTemplates, QStringLiteral("SBCTImport"), QStyle::SP_ArrowDown, QString());
    CBImportOnlyColors =
        MakeSetUpCheck(GBTemplates, QStringLiteral("CBImportOnlyColors"), QStringLiteral("C"));
    auto* tables = new QHBoxLayout(GBTemplates);
    tables->setContentsMargins(4, 2, 4, 2);
    tables->addWidget(LabelCBT);
    tables->addWidget(CBTableCT);
    tables->addWidget(SBTemplateCopy);
    tables->addWidget(SBTemplateAssign);
    tables->addWidget(CBTableCTAssign);
    tables->addWidget(SBTemplateDel);
    tables->addStretch(1);
    tables->addWidget(SBCTExport);
    tables->addWidget(SBCTImport);
    tables->addWidget(CBImportOnlyColors);

    SBItemsCTLock =
        MakeSetUpButton(tablePage, QStringLiteral("SBItemsCTLock"), QStyle::SP_CustomBase, QString());
    SBItemsCTFree =
        MakeSetUpButton(tablePage, QStringLiteral("SBItemsCTFree"), QStyle::SP_CustomBase, QString());
    SetSetUpTag(SBItemsCTLock, 0);
    SetSetUpTag(SBItemsCTFree, 1);
    auto* lockGroup = new QButtonGroup(tablePage);
    for (QToolButton* b : {SBItemsCTLock, SBItemsCTFree}) {
        b->setCheckable(true);
        lockGroup->addButton(b);
    }
    // The editor starts locked. setChecked() sends no clicked, so neither the option nor the lock
    // signal is touched here.
    SBItemsCTLock->setChecked(true);
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(GBTemplates, 1);
    lockRow->addWidget(SBItemsCTLock);
    lockRow->addWidget(SBItemsCTFree);

    // The caller makes the editor; as a child of this page it is destroyed together with it.
    editor->setParent(tablePage);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(2, 2, 2, 2);
    tableLayout->addLayout(lockRow);
    tableLayout->addWidget(editor, 1);
    PCSetUp->addTab(tablePage, QString());
}

void SetUpRdxPage::applyLanguage()
{
    auto contacts = [](int n) { return GetLangTextContacts(n); };
    LabelCBT->setToolTip(contacts(21));
    LabelTemplates->setText(GetLangText(45) + u':');
    SBFileRdxAdd->setToolTip(GetLangText(28));
    SBFileRdxDel->setToolTip(GetLangText(32));
    SBFileRdxSave->setToolTip(GetLangText(29));
    SBFileRdxSaveAs->setToolTip(GetLangText(30));
    SBFileRdxUndo->setToolTip(GetLangText(31));
    PCSetUp->setTabText(0, QStringLiteral("   ") + LiteralCaption(GetLangText(47)));
    PCSetUp->setTabText(1, QStringLiteral("   ") + LiteralCaption(GetLangText(46)));
    const std::pair<const char*, QString> labels[] = {
        {"LabelNameFile", contacts(173)},      {"LabelNamePlantilla", GetLangText(48)},
        {"LabelFileVersion", GetLangText(49)}, {"LabelFileDesc", GetLangText(50)},
        {"LabelGrupo", GetLangText(35)},       {"LabelFileAutor", GetLangText(51)},
        {"LabelFileWeb", GetLangText(52)},     {"LabelFileMail", GetLangText(53)},
    };
    // Each label names its field (the field's shortcut letter).
    for (const auto& [name, caption] : labels) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(LiteralCaption(caption));
    }
    SBTemplateCopy->setToolTip(GetLangText(63));
    SBCTExport->setToolTip(GetLangText(79));
    SBCTImport->setToolTip(GetLangText(80));
    SBTemplateDel->setToolTip(GetLangText(64));
    SBTemplateAssign->setToolTip(GetLangText(65));
    SBItemsCTLock->setText(QStringLiteral("🔒"));
    SBItemsCTFree->setText(QStringLiteral("✎"));
    SBItemsCTLock->setToolTip(GetLangText(31));
    // The date labels hold a translated prefix and the date in one text, so they are made anew in
    // the new language.
    showDates();
}

// The parts are joined without a separator, and callers append a bare file name, so PathRdx has to
// end with one.
QString SetUpRdxPage::rdxFolder() const { return SetUpOptions().DataFolder + DMRdx().PathRdx; }

// With no entry chosen (index -1) the result is 0, so it is never negative, but that does not
// prove that a table exists; code that indexes Tables checks the size as well.
int SetUpRdxPage::chosenTable() const { return std::max(CBTableCT->currentIndex(), 0); }

void SetUpRdxPage::setChoicesEnabled(bool enabled)
{
    // Disabling the containers leaves the state of the buttons inside alone, so what
    // UpdateRdxButtons() decided shows again once they are enabled.
    GBTemplates->setEnabled(enabled);
    PanelFileGrupoCFR->setEnabled(enabled);
}

// Opens path into the setup in memory; a file that is missing is made
// first, under the progress window and the wait cursor.
void SetUpRdxPage::openRdx(const QString& path)
{
    const WaitCursor wait(!QFileInfo::exists(path));
    TFormCountItems progress(window());
    // An error goes on to the caller: reloadCurrentRdx() only tells it, while CBFilesRdxChange()
    // also returns to the file open before.
    OpenCfgRdxFile(path, &progress);
}

// Reads the current file again into the setup in memory; a file that cannot
// be read is told and the setup stays as it was.
void SetUpRdxPage::reloadCurrentRdx()
{
    try {
        openRdx(SetUpOptions().RdxFile);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
}

// Reads the current file's tables again; the header's fields edited and not
// yet saved stay as edited, still to be saved.
void SetUpRdxPage::reloadTables()
{
    // Noted before the reload, which replaces the header in memory. The edit fields are not
    // refilled by it, so takeHeaderFields() can bring the edits back from them and mark them as
    // unsaved again.
    const bool edited = SetUpParams().Modified;
    reloadCurrentRdx();
    if (edited)
        takeHeaderFields();
}

void SetUpRdxPage::fillFromOptions()
{
    {
        const FlagScope filling(m_shared.Filling);
        FillRdxFileList(SetUpParams(), CBFilesRdx);
        SelectComboByName(QFileInfo(SetUpOptions().RdxFile).fileName(), CBFilesRdx);
    }
    ShowRdxHeader();
    // Comes last because the buttons depend on the number of files listed and on the table chosen
    // above.
    UpdateRdxButtons();
}

void SetUpRdxPage::fillTableCombos()
{
    const FlagScope filling(m_shared.Filling);
    for (QComboBox* combo : {CBTableCT, CBTableCTAssign}) {
        FillTableCombo(combo, SetUpParams().NoTable);
        // With no table the combos have no current entry; otherwise both go back to T1.
        combo->setCurrentIndex(SetUpParams().NoTable > 0 ? 0 : -1);
    }
}

void SetUpRdxPage::showDates()
{
    const TParametrosCfgRdx& s = SetUpParams();
    LabelDateMake->setText(GetLangText(42) + SetupDateText(s.FileDateMake));
    LabelDateEdit->setText(GetLangText(43) + SetupDateText(s.FileDateEdit));
}

// Goes back to the first table in both combos and in the options. Code that wants another table
// chosen has to set it after this call, as showTablesAfterChange() does.
void SetUpRdxPage::ShowRdxHeader()
{
    showHeaderFields();
    fillTableCombos();
    SetUpOptions().SetupTable = 0;
}

void SetUpRdxPage::showHeaderFields()
{
    // Without the flag the first setText() would run ENamePlantillaChange(), which takes all the
    // fields at once: the new setup would get the group, author and other texts still shown from
    // the former file, and would count as modified.
    const FlagScope filling(m_shared.Filling);
    const TParametrosCfgRdx& s = SetUpParams();
    ENameFile->setText(QFileInfo(SetUpOptions().RdxFile).fileName());
    ENamePlantilla->setText(s.NamePlantilla);
    EFileVersion->setText(s.FileVersion);
    MFileDesc->setPlainText(s.FileDesc);
    SEGrupo->setValue(s.Grupo);
    EFileAutor->setText(s.FileAutor);
    EFileweb->setText(s.FileWeb);
    EFileMail->setText(s.FileMail);
    LabelCBT->setText(QStringLiteral("%1 : T").arg(s.NoTable));
    showDates();
}

void SetUpRdxPage::UpdateRdxButtons()
{
    const TParametrosCfgRdx& s = SetUpParams();
    const bool editable = !s.Protect;
    // The last file listed cannot be deleted, as some file has to stay in use.
    SBFileRdxDel->setEnabled(CBFilesRdx->count() > 1);
    SBFileRdxSave->setEnabled(s.Modified);
    SBFileRdxUndo->setEnabled(s.Modified);
    SBTemplateCopy->setEnabled(editable);
    SBCTImport->setEnabled(editable);
    SBTemplateAssign->setEnabled(editable);
    // Only the last table can be deleted, and never the only one: with three tables the button
    // works for index 2 (T3) alone. The numbers of the remaining tables thus stay as they are.
    SBTemplateDel->setEnabled(editable && s.NoTable > 1 && CBTableCT->currentIndex() == s.NoTable - 1);
    // A protected file's header is closed to editing as a whole; exporting one of its tables stays
    // possible.
    TSInfoRdx->setEnabled(editable);
}

void SetUpRdxPage::RefillRdxLists()
{
    const FlagScope filling(m_shared.Filling);
    FillRdxFileList(SetUpParams(), CBFilesRdx);
    SelectComboByName(QFileInfo(SetUpOptions().RdxFile).fileName(), CBFilesRdx);
    // The views stay disabled while the main window refills its own list, so that its change of
    // selection starts no refresh.
    const FlagScope quiet(DM().ViewsEnabled, false);
    m_shared.Host.refillChartSetupFiles();
}

void SetUpRdxPage::selectRdxFile(const QString& fileName)
{
    {
        const FlagScope filling(m_shared.Filling);
        SelectComboByName(fileName, CBFilesRdx);
    }
    // Called by hand because the selection above was made quietly. It thus runs once, even if the
    // file was already selected and the combo would send no signal.
    CBFilesRdxChange();
}

void SetUpRdxPage::openFirstFile(bool refill)
{
    {
        const FlagScope filling(m_shared.Filling);
        if (refill)
            RefillRdxLists();
        // An empty list gives -1, which the test below uses to tell that there is nothing to open.
        CBFilesRdx->setCurrentIndex(CBFilesRdx->count() > 0 ? 0 : -1);
    }
    if (CBFilesRdx->currentIndex() >= 0) {
        CBFilesRdxChange();
        return;
    }
    // No chart-setup file of the group: the file open stays in use, and its
    // header keeps the group it has on the header page (its file's, or the
    // one typed there), not the group listed, so that no later write of the
    // header moves the file into another group.
    SetUpParams().Grupo = SEGrupo->value();
}

// Leaves no edits pending when the save succeeds or the user says no: they are written, or
// replaced by what the file holds.
void SetUpRdxPage::settleEditedHeader()
{
    if (!SetUpParams().Modified)
        return;
    if (m_shared.confirm(GetLangText(62))) {
        saveHeaderTold();
        return;
    }
    // No: the header as its file holds it.
    reloadCurrentRdx();
    // Only the fields are shown again; ShowRdxHeader() would also jump back to the first table.
    showHeaderFields();
    SetUpParams().Modified = false;
    UpdateRdxButtons();
}

// Unlike settleEditedHeader(), a "no" here leaves the edits in memory, still marked as modified.
void SetUpRdxPage::askToSaveHeader()
{
    if (SetUpParams().Modified && m_shared.confirm(GetLangText(62)))
        SBFileRdxSaveClick();
}

void SetUpRdxPage::CBFilesRdxChange()
{
    // An index of -1 means that the list is empty or nothing is selected, so there is no file to
    // open.
    if (m_shared.Filling || CBFilesRdx->currentIndex() < 0)
        return;
    TAppOpciones& o = SetUpOptions();
    {
        const FlagScope filling(m_shared.Filling);
        // A failed save is told; the other file is opened all the same.
        if (SetUpParams().Modified && m_shared.confirm(GetLangText(62)))
            saveHeaderTold();
        // Kept for the way back if the chosen file cannot be opened. The question about unsaved
        // edits comes earlier still, while the setup and the options are those of the former file.
        const QString previous = o.RdxFile;
        const int previousIndex = o.IdRdx;
        const QString file = CBFilesRdx->currentData(kDataObjectRole).value<TDataObject>().Text;
        o.RdxFile = rdxFolder() + file;
        o.IdRdx = CBFilesRdx->currentIndex();
        try {
            openRdx(o.RdxFile);
        } catch (const KestruneError& error) {
            // The file open before stays open and chosen, and the options
            // name it by its place in the list, which the next start opens.
            ShowMessageBox(error.text(), kMessageError);
            o.RdxFile = previous;
            reloadCurrentRdx();
            // The former file may be missing from the list now shown; its old index is then kept,
            // so that the option never becomes -1 through this search.
            const int index = SelectComboByName(QFileInfo(previous).fileName(), CBFilesRdx);
            o.IdRdx = index >= 0 ? index : previousIndex;
        }
        // Runs for either outcome, since both leave a setup in memory whose header and tables must
        // replace what is shown.
        ShowRdxHeader();
    }
    SetUpParams().Modified = false;
    emit paramsToShow();
    UpdateRdxButtons();
    // A caller that has lowered ViewsEnabled, such as SBFileRdxSaveAsClick(), refreshes the main
    // window itself when it is done.
    if (DM().ViewsEnabled) {
        m_shared.Host.refreshMainTableCombos();
        m_shared.Host.refreshMainViews();
    }
}

void SetUpRdxPage::ENamePlantillaChange()
{
    // A protected file's header is not edited (saved, it would be written
    // unprotected).
    if (m_shared.Filling || SetUpParams().Protect)
        return;
    takeHeaderFields();
    UpdateRdxButtons();
}

// Copies all the header fields from the page into the setup and marks it modified, which is what
// enables the save and undo buttons. Nothing is written to the file here.
void SetUpRdxPage::takeHeaderFields()
{
    TParametrosCfgRdx& s = SetUpParams();
    s.Modified = true;
    s.NamePlantilla = ENamePlantilla->text();
    s.Grupo = SEGrupo->value();
    s.FileDesc = MFileDesc->toPlainText();
    s.FileAutor = EFileAutor->text();
    s.FileVersion = EFileVersion->text();
    s.FileWeb = EFileweb->text();
    s.FileMail = EFileMail->text();
}

void SetUpRdxPage::SBFileRdxSaveClick()
{
    try {
        SaveCfgRdxHeader();
    } catch (const KestruneError& error) {
        // Nothing was written: the header stays as edited and modified.
        ShowMessageBox(error.text(), kMessageError);
        UpdateRdxButtons();
        return;
    }
    // The name or group just saved may change what the lists contain, so they are refilled and the
    // file then selected is opened again.
    RefillRdxLists();
    CBFilesRdxChange();
    SetUpParams().Modified = false;
    UpdateRdxButtons();
}

// Gives up the header edits without a question by reading the file again; the choice of table goes
// back to T1 as well.
void SetUpRdxPage::SBFileRdxUndoClick()
{
    reloadCurrentRdx();
    ShowRdxHeader();
    SetUpParams().Modified = false;
    emit paramsToShow();
    UpdateRdxButtons();
    m_shared.Host.refreshMainViews();
}

void SetUpRdxPage::SBFileRdxSaveAsClick()
{
    const QString path =
        m_shared.chooseNewFile(GetLangText(46) + QStringLiteral(": ") + GetLangTextContacts(6), rdxFolder(),
                               GetLangText(34), QStringLiteral("rdx"));
    if (path.isEmpty())
        return;
    {
        // CBFilesRdxChange() runs twice in this block, once from within SBFileRdxSaveClick(). With
        // the views disabled neither run refreshes the main window, and the single refresh below
        // the block does.
        const FlagScope quiet(DM().ViewsEnabled, false);
        TParametrosCfgRdx& s = SetUpParams();
        // Copies the file as it is on disk. Header edits not yet saved are only in memory and are
        // not part of this copy.
        SqliteDb::copyFile(SetUpOptions().RdxFile, path);
        s.Modified = false;
        s.Protect = false;
        // Has to name the copy before the lists are refilled, because RefillRdxLists() selects the
        // entry with this file name.
        SetUpOptions().RdxFile = path;
        if (!SetUpOptions().AuthorMode)
            MarkChartSetupCopy(s, NowDayCount());
        // The copy's header, written unprotected outside the author mode.
        SBFileRdxSaveClick();
        RefillRdxLists();
        {
            const FlagScope filling(m_shared.Filling);
            SelectComboByName(QFileInfo(path).fileName(), CBFilesRdx);
        }
        CBFilesRdxChange();
        UpdateRdxButtons();
        // Takes the user to the name field, since the copy starts with the header of the file it
        // came from.
        PCSetUp->setCurrentWidget(TSInfoRdx);
        ENamePlantilla->setFocus();
    }
    m_shared.Host.refreshMainViews();
}

void SetUpRdxPage::SBFileRdxDelClick()
{
    // Repeats the rule of the delete button, so it also holds if the command is reached in another
    // way.
    if (CBFilesRdx->count() <= 1)
        return;
    const QString name = CBFilesRdx->currentText();
    if (!m_shared.confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !m_shared.confirm(
            QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)))
        return;
    TAppOpciones& o = SetUpOptions();
    // The file that takes the deleted one's place: the first other file
    // listed that can be read. With none the file is not deleted, since the
    // setup in use would be that of a file gone.
    const QString deleted = QFileInfo(o.RdxFile).fileName();
    QString next;
    QStringList passedOver;
    // Stops at the first readable file. With A deleted, B unreadable and C readable, C becomes the
    // next file and B's error is kept to be told at the end; files after C are not tried.
    for (int i = 0; i < CBFilesRdx->count() && next.isEmpty(); ++i) {
        const QString file = CBFilesRdx->itemData(i, kDataObjectRole).value<TDataObject>().Text;
        if (file == deleted)
            continue;
        try {
            // A separate object takes the trial read, so the setup in use is untouched while the
            // user can still end up keeping the file.
            TParametrosCfgRdx probe;
            LoadCfgRdxFile(probe, rdxFolder() + file);
            next = file;
        } catch (const KestruneError& error) {
            passedOver << error.text();
        }
    }
    if (next.isEmpty()) {
        ShowMessageBox(
            QStringLiteral("No se borró %1: ningún otro archivo de configuración de la lista se puede "
                           "abrir.\n\n%2")
                .arg(deleted, passedOver.join(QLatin1Char('\n'))),
            kMessageError);
        return;
    }
    {
        const FlagScope filling(m_shared.Filling);
        // Windows does not normally let an open database file be removed, so the connection is
        // closed first.
        DMRdx().DBCfgRdx.close();
        if (!QFile::remove(o.RdxFile))
            throw KestruneError(QStringLiteral("No se pudo borrar %1.").arg(deleted));
        FillRdxFileList(SetUpParams(), CBFilesRdx);
        const int index = SelectComboByName(next, CBFilesRdx);
        o.RdxFile = rdxFolder() + next;
        o.IdRdx = std::max(index, 0);
        // Opens the file named just above, so both options have to be set before it; the header
        // shown next is then that of the new file.
        reloadCurrentRdx();
        {
            const FlagScope quiet(DM().ViewsEnabled, false);
            m_shared.Host.refillChartSetupFiles();
        }
        ShowRdxHeader();
        SetUpParams().Modified = false;
    }
    emit paramsToShow();
    UpdateRdxButtons();
    // ViewsEnabled was lowered only for the refill of the main window's list, so the main window's
    // tables and views are brought up to date here.
    m_shared.Host.refreshMainTableCombos();
    m_shared.Host.refreshMainViews();
    if (!passedOver.isEmpty())
        ShowMessageBox(passedOver.join(QLatin1Char('\n')), kMessageWarning);
}

void SetUpRdxPage::CBTableCTChange()
{
    if (m_shared.Filling)
        return;
    // The table chosen is kept in the options, which has to happen before paramsToShow is sent so
    // that listeners find the new choice.
    SetUpOptions().SetupTable = chosenTable();
    UpdateRdxButtons();
    emit paramsToShow();
}

// After the tables changed: the file read again, its header shown, tables
// first and second chosen (-1 for the last), the controls and the main
// window follow.
void SetUpRdxPage::afterTableChange(int first, int second)
{
    showTablesAfterChange(first, second);
    m_shared.Host.refreshMainViews();
}

// Does all of the work after a table change except the redraw of the main views.
// SBTemplateDelClick() needs it apart, because it runs this part with the views disabled and
// redraws afterwards.
void SetUpRdxPage::showTablesAfterChange(int first, int second)
{
    {
        const FlagScope filling(m_shared.Filling);
        reloadCurrentRdx();
        // Resets both combos to T1, so the wanted tables are chosen below it.
        ShowRdxHeader();
        SetUpParams().Modified = false;
        const int last = SetUpParams().NoTable - 1;
        // With four tables last is 3: -1 gives 3 (T4), 1 stays 1, and 5 is cut to 3, so a number
        // too high after a deletion still names a table.
        CBTableCT->setCurrentIndex(first < 0 ? last : std::min(first, last));
        CBTableCTAssign->setCurrentIndex(second < 0 ? last : std::min(second, last));
        SetUpOptions().SetupTable = chosenTable();
    }
    UpdateRdxButtons();
    emit paramsToShow();
    m_shared.Host.refreshMainTableCombos();
}

void SetUpRdxPage::SBTemplateCopyClick()
{
    const int from = chosenTable();
    if (!m_shared.confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangText(63), tableName(from))))
        return;
    {
        const FlagScope quiet(DM().ViewsEnabled, false);
        const FlagScope filling(m_shared.Filling);
        {
            const WaitCursor wait;
            TFormCountItems progress(window());
            // The target -1 asks for a new table at the end instead of overwriting one, as
            // SBTemplateAssignClick() does with a real index.
            CopyCfgRdxTable(from, -1, &progress);
        }
        // The header in memory counts the new table, as the file does now,
        // and is written with it: the edit date of the copy (and any edits).
        TParametrosCfgRdx& s = SetUpParams();
        // The check covers a setup with fewer tables in memory than the combo lists. Adding a
        // vector's own element to it is allowed, even when the vector has to move its storage.
        if (from < static_cast<int>(s.Tables.size()))
            s.Tables.push_back(s.Tables[from]);
        ++s.NoTable;
        saveHeaderTold();
    }
    // Chooses the new table for editing (-1 is the last) and T1 as the target: after copying in a
    // file of three tables, T4 is shown.
    afterTableChange(-1, 0);
}

// Overwrites the table of the second combo with that of the first. An existing table is lost by
// this, hence two questions where SBTemplateCopyClick() asks one; without a target (index -1)
// nothing is done.
void SetUpRdxPage::SBTemplateAssignClick()
{
    const int a = chosenTable();
    const int b = CBTableCTAssign->currentIndex();
    const QString tables = QStringLiteral("CT%1 -> CT%2").arg(a + 1).arg(b + 1);
    if (b < 0 || !m_shared.confirm(QStringLiteral("%1 %2").arg(GetLangText(63), tables)) ||
        !m_shared.confirm(QStringLiteral("%1: %2 %3").arg(GetLangTextContacts(81), GetLangText(63), tables)))
        return;
    {
        const FlagScope filling(m_shared.Filling);
        {
            const WaitCursor wait;
            TFormCountItems progress(window());
            CopyCfgRdxTable(a, b, &progress);
        }
        // The file's header takes the edit date of the copy (and any edits).
        saveHeaderTold();
    }
    afterTableChange(a, b);
}

void SetUpRdxPage::SBTemplateDelClick()
{
    const int k = chosenTable();
    const QString name = tableName(k);
    if (!m_shared.confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !m_shared.confirm(
            QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)))
        return;
    // Edits of the header would be lost with the reload: the user decides.
    if (SetUpParams().Modified && m_shared.confirm(GetLangText(62)))
        SaveCfgRdxHeader();
    // The save above is not wrapped as in saveHeaderTold(): if it fails, the error leaves the
    // command here and the table is not deleted.
    DeleteCfgRdxTable(k);
    {
        const FlagScope quiet(DM().ViewsEnabled, false);
        showTablesAfterChange(0, 0);
    }
    // With the views enabled again: the wheel loses the table deleted.
    m_shared.Host.refreshMainViews();
}

void SetUpRdxPage::SBCTExportClick()
{
    const int table = chosenTable();
    FileDialogRequest request;
    request.Save = true;
    request.Title = GetLangText(79);
    request.Folder = SetUpOptions().DataFolder;
    request.Filter = GetLangText(81);
    request.DefaultSuffix = QStringLiteral("ctp");
    const QString path = m_shared.chooseFile(request);
    // chosenTable() gives 0 even for an empty list, so the index is checked against the tables in
    // memory before it is used.
    if (path.isEmpty() || table >= static_cast<int>(SetUpParams().Tables.size()))
        return;
    const QString fileName = QFileInfo(path).fileName();
    TFormCountItems progress(window());
    ExportChartTable(path, SetUpParams().Tables[table], progress, [&](int percent) {
        // The first arg() fills %1 to %3 together and the second fills %4; the sign after it is a
        // plain percent sign. Table index 1 at 50 reads "T2->" with the file name and "(50%)".
        return QStringLiteral("%1  %2->%3 (%4%)")
            .arg(GetLangText(79), tableName(table), fileName)
            .arg(percent);
    });
}

void SetUpRdxPage::SBCTImportClick()
{
    if (SetUpParams().Protect)
        return;
    FileDialogRequest request;
    request.Title = GetLangText(80);
    request.Folder = SetUpOptions().DataFolder;
    request.Filter = GetLangText(81);
    request.DefaultSuffix = QStringLiteral("ctp");
    const QString path = m_shared.chooseFile(request);
    if (path.isEmpty())
        return;
    // The file is read and checked as a whole before the table is touched, so a bad line stops the
    // import with nothing changed.
    const ChartTableLines read = ReadChartTable(path);
    if (read.Unreadable || read.BadLine > 0) {
        QString message = GetLangTextContacts(196);
        // The line number is added only when one is known; BadLine is 0 for a file that could not
        // be read at all.
        if (read.BadLine > 0)
            message += QStringLiteral("\n%1, línea %2").arg(QFileInfo(path).fileName()).arg(read.BadLine);
        ShowMessageBox(message, kMessageWarning);
        return;
    }
    const int table = chosenTable();
    const QString fileName = QFileInfo(path).fileName();
    try {
        TFormCountItems progress(window());
        ImportChartTable(table, read.Values, CBImportOnlyColors->isChecked(), &progress, [&](int percent) {
            return QStringLiteral("%1  %2->%3 (%4%)")
                .arg(GetLangText(80), fileName, tableName(table))
                .arg(percent);
        });
    } catch (const KestruneError& error) {
        // Told; the table is read back from the file below.
        ShowMessageBox(error.text(), kMessageError);
    }
    // Runs after a failure too, so that memory holds what the file really contains. reloadTables()
    // is used rather than a plain reload in order to keep header edits not yet saved.
    reloadTables();
    {
        const FlagScope filling(m_shared.Filling);
        CBTableCT->setCurrentIndex(table);
    }
    emit paramsToShow();
    m_shared.Host.refreshMainViews();
}

void SetUpRdxPage::SBItemsCTLockClick(int tag)
{
    const bool unlocked = tag == 1;
    // The option is true while the editor is unlocked, so it must not be read as "locked".
    SetUpOptions().SetupTableLock = unlocked;
    (unlocked ? SBItemsCTFree : SBItemsCTLock)->setChecked(true);
    if (unlocked) {
        // Editing starts from the tables as the file holds them, with pending header edits kept.
        // Locking again reads nothing back.
        reloadTables();
        emit paramsToShow();
        m_shared.Host.refreshMainViews();
    }
    // Sent after the reload, so that whoever enables the editor on this signal finds the fresh
    // values already shown.
    emit lockChanged(unlocked);
    UpdateRdxButtons();
}
