#pragma once

#include "model/forms/KSTR_ListHelpers.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <string_view>
#include <utility>

class ISetUpHost;
class QGridLayout;
class QGroupBox;
class QCheckBox;
class QLabel;
class QObject;
class QToolButton;
class QWidget;
struct TAppOpciones;
class TParametrosCfgRdx;

// What the pages of the chart set-up dialog share: the main window behind
// them, the one filling flag (SetupFilling: set while code fills controls
// or runs a file operation, every change handler of the dialog returns at
// once while it is set), the author label, the file dialogs and the writing
// of one parameter of the chosen table.
class SetUpShared {
public:
    SetUpShared(ISetUpHost& host, QWidget* window) : Host(host), Window(window) {}
    SetUpShared(const SetUpShared&) = delete;
    SetUpShared& operator=(const SetUpShared&) = delete;

    ISetUpHost& Host;
    QWidget* Window;               // the dialog, parent of the file dialogs
    bool Filling = false;          // SetupFilling
    QLabel* AuthorLabel = nullptr; // LabelAuxInfo
    // The file dialogs of the file commands (QFileDialog when empty).
    std::function<QString(const FileDialogRequest&)> ChooseFile;

    // The chart-setup table the editor shows (the option's set-up table).
    int chosenTable() const;

    // Writes a parameter of the chosen table and redraws the main views. A
    // protected file refuses with a message: false, nothing written, and the
    // caller shows its control again from the table.
    bool writeParam(int id, int type, const QVariant& value);
    // LabelAuxInfo: shown with text in the author mode only.
    void showAuthorLabel(const QString& text);

    bool confirm(const QString& question);
    void inform(const QString& message);
    QString chooseFile(const FileDialogRequest& request);
    // A save dialog for a new file of folder, listed there by its ending
    // suffix: a name that leads out of the folder or begins with "." is
    // refused with its reason, a name without the ending gets it, and an
    // existing file is refused with a message. The file's path; empty for
    // Cancel and after a refusal.
    QString chooseNewFile(const QString& title, const QString& folder, const QString& filter,
                          const QString& suffix);
};

// The chart data unit's chart setup and options, as the pages use them.
TParametrosCfgRdx& SetUpParams();
TAppOpciones& SetUpOptions();

// The Tag of a control: the parameter it edits, a cursor id, a button's
// choice.
int SetUpTag(const QObject* control);
void SetSetUpTag(QObject* control, int tag);

// A flat tool button of the dialog: a standard picture (none for
// QStyle::SP_CustomBase, then the text shows).
QToolButton* MakeSetUpButton(QWidget* parent, const QString& name, int standardPixmap, const QString& text);
QCheckBox* MakeSetUpCheck(QWidget* parent, const QString& name, const QString& caption);

struct ChartSetupParam;

// How one parameter of a chart-setup table is edited in the dialog.
struct SetUpParamBinding {
    const ChartSetupParam* Param = nullptr;
    QWidget* Control = nullptr; // the check box, combo or radio button whose Tag is the number;
                                // the house or point colour list for those entries
    int Entry = -1;             // the entry of the colour list, -1 for a control of its own
    int Page = 0;               // for the sign colours: 0 "Area", 1 "Glifo"
};

// Lays out the controls of a box of the editor, one titled group each (no
// title: the controls stand in the box itself), in a number of columns.
class SetUpGroupedBox {
public:
    SetUpGroupedBox(QGroupBox* box, int columns);
    void add(const QString& group, QWidget* control);

private:
    QGroupBox* m_box;
    int m_columns;
    QGridLayout* m_layout;
    std::map<QString, std::pair<QGridLayout*, int>> m_groups;
};

QString SetUpText(std::string_view s);
