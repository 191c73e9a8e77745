#pragma once

// What the parts of the report-text editor share: the parts, which the
// editor (TFormModTxt) makes and hands to each, and the flags of the open
// file. The editor composes three parts, each owning its controls, their
// connections and its state:
//   ModTxtFiles    the list of databases and the file commands
//   ModTxtTables   the four item tables with their detail pages
//   ModTxtPicture  the chart-picture page (the Imagenes detail page)
// A part calls another's public methods, never its private state.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QToolButton;
class QWidget;
class ModTxtFiles;
class ModTxtPicture;
class ModTxtTables;

struct ModTxtParts {
    ModTxtFiles* files = nullptr;
    ModTxtTables* tables = nullptr;
    ModTxtPicture* picture = nullptr;
};

// The flags of the open file the parts share.
struct ModTxtState {
    bool loading = true;       // code fills controls: change handlers return
    bool listEventsOn = false; // the picture choice lists react to clicks
    bool fileOpen = false;     // the detail fields follow the tables
};

// The helpers the parts build their controls with.
template <class W>
W* ModTxtNamed(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
// A tool button with its object name, the text beside its picture.
QToolButton* ModTxtButton(const QString& text, const char* name, QWidget* parent, bool checkable = false);
// A row of buttons, left-aligned.
QHBoxLayout* ModTxtButtonRow(std::initializer_list<QToolButton*> buttons);
