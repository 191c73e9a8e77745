/*
 * Gives the pages of the set-up dialog their common ground: access to the options and parameters
 * held by DMRdx(), message and file prompts, and builders for buttons, check boxes and grouped
 * grids. A parameter edit goes through writeParam, which addresses the chosen table and refreshes
 * the main views only after the write succeeded. A new file's name passes several checks in
 * chooseNewFile, where an empty result means that nothing is to be written.
 */
#include "tools/forms/SetUpShared.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/SetUpHost.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

TParametrosCfgRdx& SetUpParams() { return DMRdx().ParametrosCfgRdx; }
TAppOpciones& SetUpOptions() { return DMRdx().AppOpcionesCurrent; }

// A null control and a control without the property both give 0, so neither can be told apart from
// a control tagged 0.
int SetUpTag(const QObject* control) { return control ? control->property("Tag").toInt() : 0; }
void SetSetUpTag(QObject* control, int tag) { control->setProperty("Tag", tag); }

// A negative SetupTable is read as table 0, so -1 gives 0 while 3 stays 3.
int SetUpShared::chosenTable() const { return std::max(SetUpOptions().SetupTable, 0); }

bool SetUpShared::writeParam(int id, int type, const QVariant& value)
{
    try {
        if (WriteSetupParam(chosenTable(), id, type, value, SetUpOptions().SetupTableLock) ==
            SetupWrite::Protected) {
            inform(GetLangText(44));
            return false;
        }
    } catch (const KestruneError& error) {
        // Told here: the caller puts its control back from the table.
        ShowMessageBox(error.text(), kMessageError);
        return false;
    }
    // Reached only after a successful write; a protected table or an error has already returned
    // false.
    Host.refreshMainViews();
    return true;
}

void SetUpShared::showAuthorLabel(const QString& text)
{
    // Outside author mode the label is hidden and keeps its old text.
    AuthorLabel->setVisible(SetUpOptions().AuthorMode);
    if (SetUpOptions().AuthorMode)
        AuthorLabel->setText(text);
}

bool SetUpShared::confirm(const QString& question) { return ShowMessageBox(question, kMessageAsk) == 1; }

void SetUpShared::inform(const QString& message) { ShowMessageBox(message, kMessageInformation); }

QString SetUpShared::chooseFile(const FileDialogRequest& request)
{
    // A ChooseFile that is set takes the place of the dialog.
    return ChooseFile ? ChooseFile(request) : ExecFileDialog(Window, request);
}

QString SetUpShared::chooseNewFile(const QString& title, const QString& folder, const QString& filter,
                                   const QString& suffix)
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = title;
    request.Folder = folder;
    request.Filter = filter;
    request.DefaultSuffix = suffix;
    const QString chosen = chooseFile(request);
    if (chosen.isEmpty())
        return QString();
    // The new file is one of the folder's list, which shows the folder's
    // files of its ending: a name that leads out of the folder or hides the
    // file is refused, a name without the ending gets it.
    QString name = QDir(folder).relativeFilePath(chosen);
    if (const QString refusal = NewFileNameRefusal(folder, name); !refusal.isEmpty()) {
        ShowMessageBox(refusal, kMessageWarning);
        return QString();
    }
    // The suffix comes without its dot. With "rdx", "a" becomes "a.rdx" and "a.RDX" stays as it
    // is. This must precede the existence check, which has to see the final name.
    if (const QString ending = QLatin1Char('.') + suffix; !name.endsWith(ending, Qt::CaseInsensitive))
        name += ending;
    // The parts are joined directly, so folder must end with its separator.
    const QString path = folder + name;
    if (QFileInfo::exists(path)) {
        // An existing file is never replaced.
        inform(QStringLiteral("[") + name + QStringLiteral("]\n\n") + GetLangText(68));
        return QString();
    }
    return path;
}

QToolButton* MakeSetUpButton(QWidget* parent, const QString& name, int standardPixmap, const QString& text)
{
    // SP_CustomBase stands for "no icon" here and gives a button that shows its text.
    const auto icon = static_cast<QStyle::StandardPixmap>(standardPixmap);
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolButtonStyle(icon != QStyle::SP_CustomBase ? Qt::ToolButtonIconOnly
                                                             : Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

QCheckBox* MakeSetUpCheck(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The layout is installed on the box, which must not have one yet; columns is a divisor and must
// not be 0.
SetUpGroupedBox::SetUpGroupedBox(QGroupBox* box, int columns)
    : m_box(box), m_columns(columns), m_layout(new QGridLayout(box))
{}

void SetUpGroupedBox::add(const QString& group, QWidget* control)
{
    // The first control of a group creates its container, and later ones join it. Controls with an
    // empty group name share one container without a frame.
    auto it = m_groups.find(group);
    if (it == m_groups.end()) {
        QWidget* container =
            group.isEmpty() ? static_cast<QWidget*>(new QWidget(m_box)) : new QGroupBox(group, m_box);
        auto* grid = new QGridLayout(container);
        grid->setContentsMargins(4, group.isEmpty() ? 0 : 2, 4, 2);
        grid->setVerticalSpacing(0);
        // Taken before the group is stored, so it counts from 0: with 2 columns the third group
        // has index 2 and lands in row 1, column 0.
        const int index = static_cast<int>(m_groups.size());
        m_layout->addWidget(container, index / m_columns, index % m_columns, Qt::AlignTop);
        it = m_groups.emplace(group, std::pair{grid, 0}).first;
    }
    // Bound by reference, so the increment below reaches the stored count.
    auto& [grid, count] = it->second;
    control->setParent(grid->parentWidget());
    // Two controls to a row: the fifth, at count 4, starts row 2.
    grid->addWidget(control, count / 2, count % 2);
    ++count;
}

QString SetUpText(std::string_view s)
{
    // The size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
