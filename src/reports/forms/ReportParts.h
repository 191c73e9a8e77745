#pragma once

// What the parts of the report window share: the parts themselves, which
// the window makes and hands to each, and the helpers they build their
// controls with. The window (TFormReporte) composes four parts, each owning
// its controls, their connections and its state:
//   ReportFiles     the file lists, the item list, loading and saving
//   ReportRuns      the runs: one record, every record, the special reports
//   ReportPrinting  the page set-up, printing and the preview
//   ReportEditMenu  the pop-up edit menu, find, paragraph styles
// A part calls another's public methods, never its private state.

#include <QString>

#include <optional>

class QAction;
class QToolButton;
class QWidget;
class ReportEditMenu;
class ReportFiles;
class ReportPrinting;
class ReportRuns;

struct ReportParts {
    ReportFiles* files = nullptr;
    ReportRuns* runs = nullptr;
    ReportPrinting* printing = nullptr;
    ReportEditMenu* edit = nullptr;
};

namespace ReportWindow {

inline const QString kNoFile = QStringLiteral("< >");
inline const QString kRvfFolder = QStringLiteral("Narrivo RVF/");
inline const QString kRtfFolder = QStringLiteral("Narrivo RTF/");
inline const QString kStandardFolder = QStringLiteral("Narrivo RVF Estandar/");

// A folder of the data folder.
QString Folder(const QString& name);

// A tool button with its object name.
QToolButton* Button(const QString& text, const char* name, QWidget* parent, bool checkable = false);

template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A widget put into a toolbar is shown and hidden through the toolbar's
// action for it (the toolbar shows the widget again otherwise).
void ShowInToolBar(QWidget* widget, bool visible);
bool ShownInToolBar(QWidget* widget);

// A listed file's path inside folder; the reason shown when the name would
// lead outside it.
std::optional<QString> ListedFilePath(const QString& folder, const QString& name);

} // namespace ReportWindow
