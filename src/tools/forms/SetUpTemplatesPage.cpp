/*
 * Builds the dialog page that picks an astro-template file, edits its group record and applies,
 * adds, rewrites or deletes the templates in it. Choosing a file runs through
 * CBTemplateAstroChange: openChosenFile settles unsaved group edits and loads the file into the
 * shared options and chart setup, then controls, lists and main window are refilled from there and
 * the first template is applied. The template commands write to the file named by the option
 * AstroTemplate, then reload and refill. Code that fills controls holds the shared Filling flag,
 * so handlers triggered by it do nothing, and then calls the wanted handler itself once the flag
 * is released.
 */
#include "tools/forms/SetUpTemplatesPage.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/Canvas.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"
#include "platform/SqliteDb.h"
#include "platform/Texts.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/KSTR_AstroTemplate.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/SetUpShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Windows colour order, 0xBBGGRR: the high byte is blue, so 0xFF0000 is pure blue here and not
// red.
constexpr int kBlue = 0xFF0000;

// The templates of the current file read again into the setup.
void reloadTemplates() { LoadAstroTemplates(SetUpParams()); }

} // namespace

// Each widget gets a parent inside the page, so Qt deletes them with it. The signals are connected
// last, so nothing done to the controls while building reaches a handler. Most labels and tooltips
// stay empty until applyLanguage, and the lists and the group record until fillFromOptions.
SetUpTemplatesPage::SetUpTemplatesPage(SetUpShared& shared, QWidget* parent)
    : QWidget(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("TSAstroTemplateAuto"));
    PanelContTemplateAstro = new QWidget(this);
    PanelContTemplateAstro->setObjectName(QStringLiteral("PanelContTemplateAstro"));
    QWidget* files = PanelContTemplateAstro;
    LabelConfigurations = new QLabel(files);
    CBTemplateAstro = new QComboBox(files);
    CBTemplateAstro->setObjectName(QStringLiteral("CBTemplateAstro"));
    DrawComboItems(CBTemplateAstro, ColorFromWin(kBlue));
    SBFileAsqAdd = MakeSetUpButton(files, QStringLiteral("SBFileAsqAdd"), QStyle::SP_FileIcon, QString());
    SBFileAsqSave =
        MakeSetUpButton(files, QStringLiteral("SBFileAsqSave"), QStyle::SP_DialogSaveButton, QString());
    SBFileAsqSaveAs = MakeSetUpButton(files, QStringLiteral("SBFileAsqSaveAs"), QStyle::SP_CustomBase,
                                      QStringLiteral("..."));
    SBFileAsqDel = MakeSetUpButton(files, QStringLiteral("SBFileAsqDel"), QStyle::SP_TrashIcon, QString());
    CBTemplateIsVisible = MakeSetUpCheck(files, QStringLiteral("CBTemplateIsVisible"), QString());
    RGIsAspEclipAsc = new RadioGroupBox(QStringLiteral("Asp. Eclip/Asc"), 2, files);
    RGIsAspEclipAsc->setObjectName(QStringLiteral("RGIsAspEclipAsc"));
    RGIsAspEclipAsc->addItem(QStringLiteral("No"));
    RGIsAspEclipAsc->addItem(QStringLiteral("Sí"));
    auto* filesLayout = new QGridLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(LabelConfigurations, 0, 0, 1, 6);
    filesLayout->addWidget(CBTemplateAstro, 1, 0);
    filesLayout->addWidget(SBFileAsqAdd, 1, 1);
    filesLayout->addWidget(SBFileAsqSave, 1, 2);
    filesLayout->addWidget(SBFileAsqSaveAs, 1, 3);
    filesLayout->addWidget(SBFileAsqDel, 1, 4);
    filesLayout->addWidget(CBTemplateIsVisible, 1, 5);
    filesLayout->addWidget(RGIsAspEclipAsc, 2, 0, 1, 6);
    filesLayout->setColumnStretch(0, 1);

    PanelTopTemplateAstro = new QWidget(this);
    PanelTopTemplateAstro->setObjectName(QStringLiteral("PanelTopTemplateAstro"));
    QWidget* top = PanelTopTemplateAstro;
    LabelEsquemas = new QLabel(top);
    SBTempAstroNew = MakeSetUpButton(top, QStringLiteral("SBTempAstroNew"), QStyle::SP_FileIcon, QString());
    SBTempAstroEdit =
        MakeSetUpButton(top, QStringLiteral("SBTempAstroEdit"), QStyle::SP_CustomBase, QStringLiteral("..."));
    SBTempAstroSave =
        MakeSetUpButton(top, QStringLiteral("SBTempAstroSave"), QStyle::SP_DialogSaveButton, QString());
    SBTempAstroDel = MakeSetUpButton(top, QStringLiteral("SBTempAstroDel"), QStyle::SP_TrashIcon, QString());
    LabelGrupoEs = new QLabel(top);
    LabelGrupoEs->setObjectName(QStringLiteral("LabelGrupoEs"));
    SEEsquemaGrupo = new QSpinBox(top);
    SEEsquemaGrupo->setObjectName(QStringLiteral("SEEsquemaGrupo"));
    // A QSpinBox stops at 99 by default. The range also clamps what showGroupRecord puts in, which
    // matters for how edits are detected there.
    SEEsquemaGrupo->setRange(0, 9999);
    LabelGrupoEs->setBuddy(SEEsquemaGrupo);
    auto* templates = new QHBoxLayout(top);
    templates->setContentsMargins(0, 0, 0, 0);
    templates->addWidget(LabelEsquemas, 1);
    for (QWidget* w : {static_cast<QWidget*>(SBTempAstroNew), static_cast<QWidget*>(SBTempAstroEdit),
                       static_cast<QWidget*>(SBTempAstroSave), static_cast<QWidget*>(SBTempAstroDel),
                       static_cast<QWidget*>(LabelGrupoEs), static_cast<QWidget*>(SEEsquemaGrupo)})
        templates->addWidget(w);

    LBTemplateAstro = new ClickListWidget(this);
    LBTemplateAstro->setObjectName(QStringLiteral("LBTemplateAstro"));
    DrawListBoxItems(LBTemplateAstro, ColorFromWin(0x800000));
    MDescAstroTemplate = new QPlainTextEdit(this);
    MDescAstroTemplate->setObjectName(QStringLiteral("MDescAstroTemplate"));
    // The description is only shown here; it is changed through the dialog of
    // SBTempAstroEditClick.
    MDescAstroTemplate->setReadOnly(true);
    MDescAstroTemplate->setMaximumHeight(110);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelContTemplateAstro);
    layout->addWidget(PanelTopTemplateAstro);
    layout->addWidget(LBTemplateAstro, 1);
    layout->addWidget(MDescAstroTemplate);

    connectCommand(CBTemplateAstro, &QComboBox::currentIndexChanged, this,
                   &SetUpTemplatesPage::CBTemplateAstroChange);
    // Every click on a template, the chosen one again included, and every
    // choice made with the keyboard applies it.
    connectCommand(LBTemplateAstro, &ClickListWidget::rowClicked, this,
                   &SetUpTemplatesPage::LBTemplateAstroClick);
    connectCommand(SBTempAstroNew, &QToolButton::clicked, this, [this] { SBTempAstroEditClick(1); });
    connectCommand(SBTempAstroEdit, &QToolButton::clicked, this, [this] { SBTempAstroEditClick(0); });
    connectCommand(SBTempAstroSave, &QToolButton::clicked, this, &SetUpTemplatesPage::SBTempAstroSaveClick);
    connectCommand(SBTempAstroDel, &QToolButton::clicked, this, &SetUpTemplatesPage::SBTempAstroDelClick);
    connectCommand(SBFileAsqAdd, &QToolButton::clicked, this, &SetUpTemplatesPage::SBFileAsqAddClick);
    connectCommand(SBFileAsqSave, &QToolButton::clicked, this, &SetUpTemplatesPage::SBFileAsqSaveClick);
    connectCommand(SBFileAsqSaveAs, &QToolButton::clicked, this, &SetUpTemplatesPage::SBFileAsqSaveAsClick);
    connectCommand(SBFileAsqDel, &QToolButton::clicked, this, &SetUpTemplatesPage::SBFileAsqDelClick);
    connectCommand(RGIsAspEclipAsc, &RadioGroupBox::clicked, this, &SetUpTemplatesPage::RGIsAspEclipAscClick);
    // valueChanged also fires when code calls setValue, as showGroupRecord does. The flag test
    // keeps such a refill from being announced as an edit by the user.
    connectCommand(SEEsquemaGrupo, &QSpinBox::valueChanged, this, [this] {
        if (!m_shared.Filling)
            emit groupEdited();
    });
}

// Plain concatenation, and openChosenFile appends the file name directly, so the joined text has
// to end with a separator.
QString SetUpTemplatesPage::asvFolder() const { return SetUpOptions().DataFolder + DMRdx().PathAsv; }

// For showing what is already loaded: it reads the options and the setup but opens no file and
// applies no template. The buttons come last because their state depends on the rows chosen in
// both lists.
void SetUpTemplatesPage::fillFromOptions()
{
    const FlagScope filling(m_shared.Filling);
    FillAstroTemplateFileCombo(CBTemplateAstro);
    fillTemplateLists();
    showGroupRecord();
    UpdateTemplateButtons();
}

void SetUpTemplatesPage::showGroupRecord()
{
    const FlagScope filling(m_shared.Filling);
    const TAppOpciones& o = SetUpOptions();
    SEEsquemaGrupo->setValue(o.TemplateGroup);
    CBTemplateIsVisible->setChecked(o.GroupVisible);
    // Only the value 1 selects the second item, "Sí"; any other number shows "No", so the box
    // always has a choice.
    RGIsAspEclipAsc->setItemIndex(o.IsAspEclipAsc == 1 ? 1 : 0);
    // The baseline is read back from the controls and not from the options, so a value the
    // controls had to adjust does not count as an edit. With a TemplateGroup of 12000 the spin box
    // shows 9999, 9999 is remembered, and groupRecordEdited returns false until the user changes
    // something.
    rememberGroupRecord();
}

void SetUpTemplatesPage::rememberGroupRecord()
{
    m_storedGroup = SEEsquemaGrupo->value();
    m_storedVisible = CBTemplateIsVisible->isChecked();
    m_storedCross = RGIsAspEclipAsc->itemIndex();
}

// Compares the controls with the remembered values, not with the file. A value changed and then
// set back, say group 5 to 6 to 5, is therefore no edit and raises no question.
bool SetUpTemplatesPage::groupRecordEdited() const
{
    return SEEsquemaGrupo->value() != m_storedGroup || CBTemplateIsVisible->isChecked() != m_storedVisible ||
           RGIsAspEclipAsc->itemIndex() != m_storedCross;
}

// Must run while AstroTemplate still names the file being left, because saveGroupRecord writes to
// that path. Once it returns, the controls count as unedited whether the record was saved, refused
// or failed to save, so a second call straight after asks nothing.
void SetUpTemplatesPage::settleEditedGroup()
{
    // A file deleted meanwhile has no record left to save.
    const QString path = SetUpOptions().AstroTemplate;
    if (!groupRecordEdited() || !QFileInfo::exists(path))
        return;
    const QString question =
        QStringLiteral("El grupo del archivo de plantillas \"%1\" (Grupo, visible, Asp. Eclip/Asc) tiene "
                       "cambios sin guardar.\r¿Guardarlos ahora?")
            .arg(QFileInfo(path).completeBaseName());
    if (m_shared.confirm(question)) {
        try {
            saveGroupRecord();
            return;
        } catch (const KestruneError& error) {
            // A failed save does not keep the user on the file: after the message the code goes on
            // to the line that gives the edits up.
            ShowMessageBox(error.text(), kMessageError);
        }
    }
    // Given up: not asked again for what the controls show.
    rememberGroupRecord();
}

// Qt disables the children together with their panel, so this covers the file controls, the
// template buttons, the group field and the radio box. The template list and its description are
// children of the page itself and are not touched.
void SetUpTemplatesPage::setChoicesEnabled(bool enabled)
{
    PanelContTemplateAstro->setEnabled(enabled);
    PanelTopTemplateAstro->setEnabled(enabled);
}

void SetUpTemplatesPage::applyLanguage()
{
    // Some numbers serve in several places: 37 is also the title of the new-file dialog, and 71
    // also stands in the delete questions and the save-as title. Changing one of these texts shows
    // there too.
    CBTemplateIsVisible->setToolTip(GetLangTextContacts(227));
    LabelConfigurations->setText(GetLangText(36));
    LabelEsquemas->setText(GetLangText(71));
    // This label has a buddy, and a QLabel with a buddy reads an & in its text as a shortcut mark.
    LabelGrupoEs->setText(LiteralCaption(GetLangText(35)));
    SBFileAsqAdd->setToolTip(GetLangText(37));
    SBFileAsqDel->setToolTip(GetLangText(40));
    SBFileAsqSaveAs->setToolTip(GetLangText(39));
    SBFileAsqSave->setToolTip(GetLangText(38));
    SBTempAstroEdit->setToolTip(GetLangText(76));
    SBTempAstroSave->setToolTip(GetLangText(73));
    SBTempAstroDel->setToolTip(GetLangText(75));
    SBTempAstroNew->setToolTip(GetLangText(74));
}

// Lists what the setup holds in memory. After a change to the file, reloadTemplates has to run
// first, or the page and the main window would both show the old templates.
void SetUpTemplatesPage::fillTemplateLists()
{
    const FlagScope filling(m_shared.Filling);
    FillAstroTemplateNames(SetUpParams(), LBTemplateAstro);
    m_shared.Host.refillAstroTemplates();
}

// An id that is not listed gives a negative row, which clears the choice. The buttons and the
// description are not refreshed here; the callers do that afterwards with UpdateTemplateButtons.
void SetUpTemplatesPage::selectTemplateId(int id)
{
    const FlagScope filling(m_shared.Filling);
    LBTemplateAstro->setCurrentRow(IndexOfAstroSetupId(id, LBTemplateAstro));
}

void SetUpTemplatesPage::reselectTemplate(int id)
{
    const int row = IndexOfAstroSetupId(id, LBTemplateAstro);
    // Tested before selectTemplateId, which would drop the present choice for an unknown id.
    if (row < 0 || row == LBTemplateAstro->currentRow())
        return;
    selectTemplateId(id);
    UpdateTemplateButtons();
}

// Three levels: adding a file is possible even when none is listed, the other file buttons and the
// new template need a chosen file, and saving, editing or deleting a template needs a chosen
// template as well. A file without templates thus offers New but not Edit.
void SetUpTemplatesPage::UpdateTemplateButtons()
{
    const bool file = CBTemplateAstro->currentIndex() >= 0;
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    SBFileAsqAdd->setEnabled(true);
    SBFileAsqDel->setEnabled(file);
    SBFileAsqSave->setEnabled(file);
    SBFileAsqSaveAs->setEnabled(file);
    SBTempAstroNew->setEnabled(file);
    SBTempAstroSave->setEnabled(file && chosen.has_value());
    SBTempAstroEdit->setEnabled(file && chosen.has_value());
    SBTempAstroDel->setEnabled(file && chosen.has_value());
    MDescAstroTemplate->setPlainText(
        chosen ? DecodeMemoText(chosen->Desc).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
               : QString());
    MDescAstroTemplate->moveCursor(QTextCursor::Start);
}

void SetUpTemplatesPage::selectTemplateFile(const QString& fileName)
{
    {
        const FlagScope filling(m_shared.Filling);
        SelectComboByName(fileName, CBTemplateAstro);
    }
    // Called by hand because the flag silenced the combo's own signal, and because Qt sends none
    // when the name was already the current one. Either way the file is opened once, unless the
    // caller itself holds the flag.
    CBTemplateAstroChange();
}

void SetUpTemplatesPage::refillTemplateFiles()
{
    {
        const FlagScope filling(m_shared.Filling);
        FillAstroTemplateFileCombo(CBTemplateAstro);
    }
    CBTemplateAstroChange();
}

// Expects the combo to have a current row. The path goes into the options only after the load has
// succeeded, so after a false return AstroTemplate still names the former file;
// CBTemplateAstroChange relies on this to find its way back.
bool SetUpTemplatesPage::openChosenFile()
{
    TAppOpciones& o = SetUpOptions();
    const QString file = CBTemplateAstro->currentData(kDataObjectRole).value<TDataObject>().Text;
    const QString path = asvFolder() + file;
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(
            CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe.")).arg(path),
            kMessageWarning);
        return false;
    }
    // What was changed of the file left is settled first: its group record,
    // and an edited chart-setup header, in the group of its own file (the
    // new file's group replaces the chart setup's).
    settleEditedGroup();
    emit groupChanging();
    try {
        LoadTemplateFile(true, path, o, SetUpParams());
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageWarning);
        return false;
    }
    o.AstroTemplate = path;
    // A file whose aspect file is missing opens without aspects; the user is
    // told which file to choose again and save.
    if (const QString missing = MissingAspectFile(path); !missing.isEmpty())
        ShowMessageBox(MissingAspectFileText(file, missing), kMessageWarning);
    return true;
}

// The flag covers only the inner block. It has to be released before groupChanged is sent and the
// first template applied, since handlers of the dialog return at once while it is set.
void SetUpTemplatesPage::CBTemplateAstroChange()
{
    if (m_shared.Filling)
        return;
    bool open = CBTemplateAstro->currentIndex() >= 0;
    {
        const FlagScope filling(m_shared.Filling);
        TAppOpciones& o = SetUpOptions();
        if (open && !openChosenFile()) {
            // A file that cannot be read, or that is gone since the list was
            // made, is not taken: the file open before stays chosen, and the
            // options never name a file the next start cannot open. When
            // that file is gone too (deleted here), the next file listed that
            // opens takes its place, else none.
            const bool inUseGone = !QFileInfo::exists(o.AstroTemplate);
            bool taken = false;
            // Only rows after the failed one are tried. With three files and row 0 failing, row 1
            // is tried, then row 2; then 2 + 1 < 3 is false and the loop ends. If none opened, the
            // choice is cleared and the page goes on as with no file.
            while (inUseGone && !taken && CBTemplateAstro->currentIndex() + 1 < CBTemplateAstro->count()) {
                CBTemplateAstro->setCurrentIndex(CBTemplateAstro->currentIndex() + 1);
                taken = openChosenFile();
            }
            if (!inUseGone) {
                SelectComboByName(QFileInfo(o.AstroTemplate).fileName(), CBTemplateAstro);
                // Leaves before the refills and before groupChanged: the former file is still the
                // one in the options, so its group and templates stay as shown.
                return;
            }
            if (!taken) {
                CBTemplateAstro->setCurrentIndex(-1);
                open = false;
            }
        }
        // No file is left: no templates either.
        if (!open)
            SetUpParams().Templates.clear();
        showGroupRecord();
        fillTemplateLists();
        m_shared.Host.refillAstroTemplateFiles();
        UpdateTemplateButtons();
    }
    emit groupChanged(open);
    if (LBTemplateAstro->count() > 0) {
        {
            const FlagScope filling(m_shared.Filling);
            LBTemplateAstro->setCurrentRow(0);
        }
        // The row is set under the flag and the handler then called directly, so opening a file
        // applies its first template to the main window.
        LBTemplateAstroClick();
    }
}

void SetUpTemplatesPage::LBTemplateAstroClick()
{
    // Done before the flag is tested, so buttons and description follow the row even when the
    // template must not be applied.
    UpdateTemplateButtons();
    if (m_shared.Filling)
        return;
    if (const auto chosen = SelectedAstroSetup(LBTemplateAstro))
        m_shared.Host.applyAstroTemplate(chosen->Id);
}

void SetUpTemplatesPage::SBTempAstroEditClick(int tag)
{
    const bool edit = tag == 0;
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (edit && !chosen)
        return;
    QString name = edit ? chosen->Name : QString();
    QString desc = edit ? chosen->Desc : QString();
    if (!ShowAstroTemplateDialog(window(), edit, name, desc))
        return;
    // Captured after the dialog is accepted, so Cancel costs nothing. The settings stored are
    // those the main window has now, not those the chosen template held.
    TAstroSetup setup =
        CaptureAstroSetup(DMRdx().RadixViews, SetUpOptions(), m_shared.Host.aspectWindowChoices());
    setup.Name = name;
    setup.Desc = desc;
    int id = 0;
    if (edit) {
        setup.Id = chosen->Id;
        // The last argument is true here, where Name and Desc have been filled in, and false in
        // SBTempAstroSaveClick, which leaves both unset in the setup it passes.
        UpdateAstroTemplate(SetUpOptions().AstroTemplate, setup, true);
        id = chosen->Id;
    } else {
        id = InsertAstroTemplate(SetUpOptions().AstroTemplate, setup);
    }
    // The order matters: the file is read into the setup, the lists are refilled from the setup,
    // and the row is then found again by id, since a row number may not survive the refill. The
    // template is shown as chosen but not applied again.
    reloadTemplates();
    fillTemplateLists();
    selectTemplateId(id);
    UpdateTemplateButtons();
}

void SetUpTemplatesPage::SBTempAstroSaveClick()
{
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (!chosen)
        return;
    TAstroSetup setup =
        CaptureAstroSetup(DMRdx().RadixViews, SetUpOptions(), m_shared.Host.aspectWindowChoices());
    setup.Id = chosen->Id;
    UpdateAstroTemplate(SetUpOptions().AstroTemplate, setup, false);
    reloadTemplates();
    fillTemplateLists();
    selectTemplateId(chosen->Id);
    UpdateTemplateButtons();
}

void SetUpTemplatesPage::SBTempAstroDelClick()
{
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (!chosen)
        return;
    // The arg call with several strings replaces all places in one pass, so a template whose name
    // contains "%1" appears as written. Chained arg calls would substitute inside the name.
    const QString first =
        QStringLiteral("%1 %2 %3 [ %4 ]")
            .arg(GetLangText(71), QStringLiteral("\r"), GetLangTextContacts(22), chosen->Name);
    const QString second = QStringLiteral("%1 %2 %3: %4 [ %5 ]")
                               .arg(GetLangText(71), QStringLiteral("\r"), GetLangTextContacts(81),
                                    GetLangTextContacts(22), chosen->Name);
    // The second question is asked only after a yes to the first, and a no to either leaves the
    // file untouched.
    if (!m_shared.confirm(first) || !m_shared.confirm(second))
        return;
    DeleteAstroTemplate(SetUpOptions().AstroTemplate, chosen->Id);
    reloadTemplates();
    fillTemplateLists();
    UpdateTemplateButtons();
}

void SetUpTemplatesPage::SBFileAsqAddClick()
{
    const QString path =
        m_shared.chooseNewFile(GetLangText(37), asvFolder(), GetLangText(41), QStringLiteral("asv"));
    if (path.isEmpty())
        return;
    // Has to come before AstroTemplate changes, or the old file's group edits would be written
    // into the new file. The call in openChosenFile then finds nothing edited and does not ask
    // again. If CreateTemplateFile throws, the options still name the old file.
    settleEditedGroup();
    CreateTemplateFile(path);
    SetUpOptions().AstroTemplate = path;
    {
        const FlagScope filling(m_shared.Filling);
        FillAstroTemplateFileCombo(CBTemplateAstro);
    }
    m_shared.Host.refillAstroTemplateFiles();
    CBTemplateAstroChange();
}

void SetUpTemplatesPage::SBFileAsqSaveClick() { saveGroupRecord(); }

// The group number and visibility come from the controls, the aspect file and the cross-aspect
// choice from the options, which RGIsAspEclipAscClick keeps current. The file is written first: if
// that throws, the options and the remembered values stay as they were and the record still counts
// as edited.
void SetUpTemplatesPage::saveGroupRecord()
{
    TAppOpciones& o = SetUpOptions();
    AstroTemplateGroup group;
    group.IdGrupo = SEEsquemaGrupo->value();
    group.AspFile = o.AspFile;
    group.IsAspEclipAsc = o.IsAspEclipAsc;
    group.IsVisible = CBTemplateIsVisible->isChecked();
    SaveAstroTemplateGroup(o.AstroTemplate, group);
    o.TemplateGroup = group.IdGrupo;
    o.GroupVisible = group.IsVisible;
    rememberGroupRecord();
    m_shared.Host.refillAstroTemplateFiles();
}

// Makes a copy without opening it: AstroTemplate is unchanged and CBTemplateAstroChange is not
// called, so work goes on in the original. The copy is taken from the file on disk, so group edits
// not yet saved are not in it.
void SetUpTemplatesPage::SBFileAsqSaveAsClick()
{
    const FlagScope filling(m_shared.Filling);
    const QString path =
        m_shared.chooseNewFile(GetLangText(71) + QStringLiteral(": ") + GetLangTextContacts(6), asvFolder(),
                               GetLangText(41), QStringLiteral("asv"));
    if (path.isEmpty())
        return;
    SqliteDb::copyFile(SetUpOptions().AstroTemplate, path);
    FillAstroTemplateFileCombo(CBTemplateAstro);
    m_shared.Host.refillAstroTemplateFiles();
}

void SetUpTemplatesPage::SBFileAsqDelClick()
{
    const QString name = CBTemplateAstro->currentText();
    if (CBTemplateAstro->currentIndex() < 0 ||
        !m_shared.confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !m_shared.confirm(
            QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)))
        return;
    {
        const FlagScope filling(m_shared.Filling);
        // Closed before the removal, because Windows normally refuses to delete a file that is
        // still open.
        DMRdx().DBTemplateAstro.close();
        if (QFile::remove(SetUpOptions().AstroTemplate)) {
            FillAstroTemplateFileCombo(CBTemplateAstro);
            m_shared.Host.refillAstroTemplateFiles();
            UpdateTemplateButtons();
        } else {
            // Told, and the file still listed is opened again below.
            ShowMessageBox(QStringLiteral("No se pudo borrar %1.")
                               .arg(QFileInfo(SetUpOptions().AstroTemplate).fileName()),
                           kMessageError);
        }
    }
    // Needed after both outcomes. After a removal it opens the file the combo now shows, or clears
    // the templates if there is none, and settleEditedGroup asks nothing because the old path is
    // gone. After a failed removal it loads the file again, its database having been closed above.
    CBTemplateAstroChange();
}

void SetUpTemplatesPage::RGIsAspEclipAscClick()
{
    if (m_shared.Filling)
        return;
    // Takes effect in the options and the main window at once, but reaches the file only through
    // saveGroupRecord. Until then groupRecordEdited sees the difference.
    SetUpOptions().IsAspEclipAsc = RGIsAspEclipAsc->itemIndex();
    m_shared.Host.crossAspectsOptionChanged();
}
