// The chart set-up dialog's astro templates: the astro-template files of
// the template set and the templates of the chosen one, made from the main
// window's current settings.
#include "tools/forms/KSTR_AstroSetUp.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/KSTR_AstroTemplate.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SetUpHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>

namespace {

TDMRdx& unit() { return DMRdx(); }
TAppOpciones& options() { return DMRdx().AppOpcionesCurrent; }

} // namespace

QString TFormKSTRSetUp::asvFolder() const { return options().DataFolder + unit().PathAsv; }

// Lists the templates held in memory, here and in the main window, and reads no file. After a
// change to the file, reloadTemplates must therefore come first.
void TFormKSTRSetUp::fillTemplateLists()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    FillAstroTemplateNames(unit().ParametrosCfgRdx, LBTemplateAstro);
    m_host.refillAstroTemplates();
}

// Chooses by id because the row may differ once the list is refilled. Under m_filling the choice
// does not apply the template to the main window, whose settings it was just made from.
void TFormKSTRSetUp::selectTemplateId(int id)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    LBTemplateAstro->setCurrentRow(IndexOfAstroSetupId(id, LBTemplateAstro));
}

// Without a file only the add button stays enabled. With a file but no chosen template, a new
// template can be made and the file saved, copied or deleted, while the three buttons that work on
// a template stay off.
void TFormKSTRSetUp::UpdateTemplateButtons()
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
    // Line ends stored as CR LF become the single line feed of Qt's plain text; without a chosen
    // template the field is emptied.
    MDescAstroTemplate->setPlainText(
        chosen ? DecodeMemoText(chosen->Desc).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
               : QString());
    MDescAstroTemplate->moveCursor(QTextCursor::Start);
}

void TFormKSTRSetUp::selectTemplateFile(const QString& fileName)
{
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        SelectComboByName(fileName, CBTemplateAstro);
    }
    CBTemplateAstroChange();
}

// Opening a template file sets off a chain: its group values and templates are loaded, the
// chart-setup list is refilled and its first file opened, and at last the first template is
// applied to the main window. All filling happens under m_filling, and the two steps that must
// take effect come after it.
void TFormKSTRSetUp::CBTemplateAstroChange()
{
    if (m_filling)
        return;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        TParametrosCfgRdx& s = unit().ParametrosCfgRdx;
        if (CBTemplateAstro->currentIndex() >= 0) {
            const QString file = CBTemplateAstro->currentData(kDataObjectRole).value<TDataObject>().Text;
            const QString path = asvFolder() + file;
            try {
                LoadTemplateFile(true, path, options(), s);
                // Set only once the file has loaded. On an error it still names the former file,
                // which the handler below uses to choose that file's row again before giving up.
                options().AstroTemplate = path;
            } catch (const KestruneError& error) {
                ShowMessageBox(error.text(), kMessageWarning);
                SelectComboByName(QFileInfo(options().AstroTemplate).fileName(), CBTemplateAstro);
                return;
            }
            // A file whose aspect file is missing opens without aspects; the
            // user is told which file to choose again and save.
            if (const QString missing = MissingAspectFile(path); !missing.isEmpty())
                ShowMessageBox(MissingAspectFileText(file, missing), kMessageWarning);
            RefillRdxLists();
        } else {
            // No file is left: no templates either.
            s.Templates.clear();
        }
        SEEsquemaGrupo->setValue(options().TemplateGroup);
        CBTemplateIsVisible->setChecked(options().GroupVisible);
        // Only the value 1 chooses the second button; 0 or another value chooses the first.
        RGIsAspEclipAsc->setItemIndex(options().IsAspEclipAsc == 1 ? 1 : 0);
        fillTemplateLists();
        m_host.refillAstroTemplateFiles();
        // RefillRdxLists has chosen the open chart-setup file if it is listed. This replaces that
        // choice with the first file of the list, or none if it is empty.
        CBFilesRdx->setCurrentIndex(CBFilesRdx->count() > 0 ? 0 : -1);
        UpdateTemplateButtons();
    }
    // Must stay outside the block above: while m_filling is set it would return without opening
    // the file.
    CBFilesRdxChange();
    if (LBTemplateAstro->count() > 0) {
        {
            const QScopedValueRollback<bool> filling(m_filling, true);
            // Set silently, then the click handler is called by hand: Qt sends no change signal
            // for a row that is already current, and the template is to be applied in that case
            // too.
            LBTemplateAstro->setCurrentRow(0);
        }
        LBTemplateAstroClick();
    }
}

// The buttons and the description follow even while lists are being filled; the template reaches
// the main window only when m_filling is off.
void TFormKSTRSetUp::LBTemplateAstroClick()
{
    UpdateTemplateButtons();
    if (m_filling)
        return;
    if (const auto chosen = SelectedAstroSetup(LBTemplateAstro))
        m_host.applyAstroTemplate(chosen->Id);
}

namespace {

// The templates of the current file read again into the setup.
void reloadTemplates()
{
    try {
        LoadAstroTemplates(DMRdx().ParametrosCfgRdx);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
    }
}

} // namespace

// Tag 0 edits the chosen template, another value makes a new one. Both store the main window's
// present settings along with the name and description, so editing a name also renews the
// template's settings. A cancelled dialog changes nothing.
void TFormKSTRSetUp::SBTempAstroEditClick(int tag)
{
    const bool edit = tag == 0;
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (edit && !chosen)
        return;
    QString name = edit ? chosen->Name : QString();
    QString desc = edit ? chosen->Desc : QString();
    if (!ShowAstroTemplateDialog(this, edit, name, desc))
        return;
    TAstroSetup setup = CaptureAstroSetup(unit().RadixViews, options(), unit().RadixSlots);
    setup.Name = name;
    setup.Desc = desc;
    int id = 0;
    try {
        if (edit) {
            setup.Id = chosen->Id;
            // The last argument is true where name and description were set just above.
            // SBTempAstroSaveClick sets neither and passes false.
            UpdateAstroTemplate(options().AstroTemplate, setup, true);
            id = chosen->Id;
        } else {
            id = InsertAstroTemplate(options().AstroTemplate, setup);
        }
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    // The order counts: file into memory, memory into the lists, then the choice by id, and last
    // the buttons, which depend on that choice.
    reloadTemplates();
    fillTemplateLists();
    selectTemplateId(id);
    UpdateTemplateButtons();
}

// Stores the main window's present settings under the id of the chosen template, without asking
// for a name. On an error the lists and the choice stay as they are.
void TFormKSTRSetUp::SBTempAstroSaveClick()
{
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (!chosen)
        return;
    TAstroSetup setup = CaptureAstroSetup(unit().RadixViews, options(), unit().RadixSlots);
    setup.Id = chosen->Id;
    try {
        UpdateAstroTemplate(options().AstroTemplate, setup, false);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    reloadTemplates();
    fillTemplateLists();
    selectTemplateId(chosen->Id);
    UpdateTemplateButtons();
}

// Asks twice, then deletes by id. No other template is chosen or applied afterwards, so the main
// window keeps its settings.
void TFormKSTRSetUp::SBTempAstroDelClick()
{
    const auto chosen = SelectedAstroSetup(LBTemplateAstro);
    if (!chosen)
        return;
    const QString first =
        QStringLiteral("%1 %2 %3 [ %4 ]")
            .arg(GetLangText(71), QStringLiteral("\r"), GetLangTextContacts(22), chosen->Name);
    const QString second = QStringLiteral("%1 %2 %3: %4 [ %5 ]")
                               .arg(GetLangText(71), QStringLiteral("\r"), GetLangTextContacts(81),
                                    GetLangTextContacts(22), chosen->Name);
    if (!confirm(first) || !confirm(second))
        return;
    try {
        DeleteAstroTemplate(options().AstroTemplate, chosen->Id);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    reloadTemplates();
    fillTemplateLists();
    UpdateTemplateButtons();
}

// Creates the file on disk first, so that the refilled combo can list it.
void TFormKSTRSetUp::SBFileAsqAddClick()
{
    const QString path = chooseNewFile(GetLangText(37), asvFolder(), GetLangText(41), QStringLiteral("asv"));
    if (path.isEmpty())
        return;
    try {
        CreateTemplateFile(path);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    options().AstroTemplate = path;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        FillAstroTemplateFileCombo(CBTemplateAstro);
    }
    m_host.refillAstroTemplateFiles();
    // Called after the block has ended, as it returns at once while m_filling is set. It loads the
    // file the combo now shows.
    CBTemplateAstroChange();
}

// Group number and visibility come from the controls; the aspect file and the eclipse option come
// from the options, where RGIsAspEclipAscClick has already put the latter.
void TFormKSTRSetUp::SBFileAsqSaveClick()
{
    AstroTemplateGroup group;
    group.IdGrupo = SEEsquemaGrupo->value();
    group.AspFile = options().AspFile;
    group.IsAspEclipAsc = options().IsAspEclipAsc;
    group.IsVisible = CBTemplateIsVisible->isChecked();
    try {
        SaveAstroTemplateGroup(options().AstroTemplate, group);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    // Taken over only after the file was written, so a failed save leaves the options in step with
    // the file.
    options().TemplateGroup = group.IdGrupo;
    options().GroupVisible = group.IsVisible;
    m_host.refillAstroTemplateFiles();
}

// Only adds a copy to the lists: options().AstroTemplate does not change, so the original stays
// the open file, unlike SBFileRdxSaveAsClick, which goes on with its copy.
void TFormKSTRSetUp::SBFileAsqSaveAsClick()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    const QString path = chooseNewFile(GetLangText(71) + QStringLiteral(": ") + GetLangTextContacts(6),
                                       asvFolder(), GetLangText(41), QStringLiteral("asv"));
    if (path.isEmpty())
        return;
    try {
        CopyFileAtomically(options().AstroTemplate, path);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return;
    }
    FillAstroTemplateFileCombo(CBTemplateAstro);
    m_host.refillAstroTemplateFiles();
}

void TFormKSTRSetUp::SBFileAsqDelClick()
{
    const QString name = CBTemplateAstro->currentText();
    if (CBTemplateAstro->currentIndex() < 0 ||
        !confirm(QStringLiteral("%1 [ %2 ]").arg(GetLangTextContacts(22), name)) ||
        !confirm(QStringLiteral("%1: %2 [ %3 ]").arg(GetLangTextContacts(81), GetLangTextContacts(22), name)))
        return;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        // Closed before the removal, since an open database can keep its file from being deleted.
        unit().DBTemplateAstro.close();
        if (QFile::remove(options().AstroTemplate)) {
            FillAstroTemplateFileCombo(CBTemplateAstro);
            m_host.refillAstroTemplateFiles();
            UpdateTemplateButtons();
        } else {
            ShowMessageBox(
                QStringLiteral("No se pudo borrar %1.").arg(QFileInfo(options().AstroTemplate).fileName()),
                kMessageError);
        }
    }
    // Runs after success and failure alike. It opens the file the combo now shows, which after a
    // failed removal is the same one again, its database having been closed above; with no file
    // left it empties the template list.
    CBTemplateAstroChange();
}

// Changes the option in memory only; SBFileAsqSaveClick writes it to the file. The check keeps
// CBTemplateAstroChange, which sets the button from the option, from writing it back.
void TFormKSTRSetUp::RGIsAspEclipAscClick()
{
    if (!m_filling)
        options().IsAspEclipAsc = RGIsAspEclipAsc->itemIndex();
}
