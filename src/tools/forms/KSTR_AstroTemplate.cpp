/*
 * Builds a small dialog with a one-line name and a several-line description, and wraps it in one
 * call that hands the texts back. ShowAstroTemplateDialog decodes the stored description, setTexts
 * fills the fields and remembers what they then hold, and the two button overrides decide whether
 * the dialog may close. The caller's strings are written only after acceptance, so cancelling
 * leaves them as they were.
 */
#include "tools/forms/KSTR_AstroTemplate.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

constexpr int kNameLength = 100;
constexpr int kDescLength = 500;

} // namespace

TFormAstroTemplate::TFormAstroTemplate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAstroTemplate"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);

    LabelName = new QLabel(ContactsTextOr(11, QStringLiteral("Nombre")), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    ENameAstroTemplate = new QLineEdit(this);
    ENameAstroTemplate->setObjectName(QStringLiteral("ENameAstroTemplate"));
    ENameAstroTemplate->setMaxLength(kNameLength);
    LabelName->setBuddy(ENameAstroTemplate);
    const QString desc = GetLangText(50);
    LabelDesc = new QLabel(desc.isEmpty() ? QStringLiteral("Descripción") : desc, this);
    LabelDesc->setObjectName(QStringLiteral("LabelDesc"));
    MNameAstroTemplate = new QPlainTextEdit(this);
    MNameAstroTemplate->setObjectName(QStringLiteral("MNameAstroTemplate"));
    // Tab moves on to the next field instead of being typed into the description.
    MNameAstroTemplate->setTabChangesFocus(true);
    LabelDesc->setBuddy(MNameAstroTemplate);
    // At most 500 characters typed or pasted.
    LimitMemoLength(MNameAstroTemplate, kDescLength);

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(OkCaption(), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(CancelCaption(), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connectCommand(buttons, &QDialogButtonBox::accepted, this, &TFormAstroTemplate::accept);
    connectCommand(buttons, &QDialogButtonBox::rejected, this, &TFormAstroTemplate::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelName, 0, 0);
    layout->addWidget(ENameAstroTemplate, 0, 1);
    layout->addWidget(LabelDesc, 1, 0, Qt::AlignTop);
    layout->addWidget(MNameAstroTemplate, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    resize(420, 220);
}

QString TFormAstroTemplate::Name() const { return ENameAstroTemplate->text(); }

QString TFormAstroTemplate::Desc() const { return MNameAstroTemplate->toPlainText(); }

void TFormAstroTemplate::setTexts(const QString& name, const QString& desc)
{
    ENameAstroTemplate->setText(name);
    MNameAstroTemplate->setPlainText(desc);
    MNameAstroTemplate->moveCursor(QTextCursor::Start);
    // Reading the texts back from the fields, rather than keeping the arguments, makes the later
    // comparison fair: a 120-character name is cut to 100 by the field, and that cut does not
    // count as a change by the user.
    m_loadedName = Name();
    m_loadedDesc = Desc();
}

void TFormAstroTemplate::reject()
{
    // For a new template setTexts has not run, so both remembered texts are empty and any typed
    // character triggers the question.
    if ((Name() != m_loadedName || Desc() != m_loadedDesc) && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}

void TFormAstroTemplate::accept()
{
    // The trimming is for the test only: a name of blanks is refused, while " Sun " is accepted
    // and returned with its blanks.
    if (ENameAstroTemplate->text().trimmed().isEmpty()) {
        ENameAstroTemplate->setFocus();
        return;
    }
    QDialog::accept();
}

bool ShowAstroTemplateDialog(QWidget* parent, bool edit, QString& name, QString& desc)
{
    TFormAstroTemplate dialog(parent);
    dialog.setWindowTitle(GetLangText(edit ? 76 : 74));
    // Decoded line breaks are brought down to a single \n, the form toPlainText gives back, before
    // the text is shown.
    if (edit)
        dialog.setTexts(name, DecodeMemoText(desc).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.Name();
    desc = EncodeMemoText(dialog.Desc());
    return true;
}
