#pragma once

#include "model/KSTR_FixedPoints.h"
#include "model/forms/KSTR_ListHelpers.h"

#include <QString>
#include <QStyledItemDelegate>
#include <QValidator>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QWidget;

// The user points' editor (tool window "Editor Puntos") and the main
// window's controls the user points write: the routines fill the controls
// from the program-wide list PuntosFijos and change the points the editor
// selects. They read the chart data unit: PuntosFijos, the first chart R1
// (the value of an expression point shown), the progression table, the
// option DrawGlifoPuntoFijo and the sign names (astrology texts 91-102).
//
// The routines write the controls with FixedPointEditEnabled cleared (the
// editor's change handlers act only while it is set) and restore it after.

struct FixedPointEditor {
    QWidget* TWFixedPoint = nullptr; // the editor window (lists are filled while it is visible)
    QButtonGroup* RGSelectTipoFijoFirst12 = nullptr; // the twelve points: radio buttons with ids 0-11
    QTabWidget* PCListPuntosFijos = nullptr;         // page 0 "12 primeros", page 1 "Otros"
    QListWidget* LBPtosFijos = nullptr;              // every stored point (entry object: Id = list index)
    QListWidget* LBPuntoFijoResto = nullptr;         // the points after the twelfth
    QAbstractButton* SBPuntoFijoRestoDel = nullptr;  // deletes the selected "Otros" point
    QLabel* LabelFilePoints = nullptr;               // the points file's name, "<>" for the defaults
    QLabel* LabelValorFixed = nullptr;               // the selected point's value
    QComboBox* CBListArabigas = nullptr;             // glyphs, entries " " + character
    QComboBox* CBFilterListPtosFijos = nullptr;      // sign filter: 0 all, 1-12 Aries-Pisces
    QLineEdit* EditFilterPuntoFijoName = nullptr;    // name filter
    QCheckBox* CBViewGlifoPuntos = nullptr;          // the user points' glyphs are drawn
    QStackedWidget* NBFixedPoint = nullptr;          // page 0 free longitude, page 1 expression
    QRadioButton* RBTipoFijoLibre = nullptr;         // "Fijo"
    QRadioButton* RBTipoFijoEcua = nullptr;          // "Ecuación"
    QLineEdit* NamePtoFijo = nullptr;                // the point's name
    QLineEdit* EditPtoEcua = nullptr;                // its expression
    QSpinBox* RSPtoFijoDeg = nullptr;                // its longitude: degrees 0-359,
    QSpinBox* RSPtoFijoMin = nullptr;                // minutes
    QSpinBox* RSPtoFijoSec = nullptr;                // and seconds
    QListWidget* RxLBViewItemsFM = nullptr;          // the main window's point check list (entries 21-32)

    bool FixedPointEditEnabled = false; // the editor's change handlers act only while set
    QString DataPuntosFijos;            // the current points file (the set-up record's)

    // Provided by the main window; an empty one does nothing.
    std::function<bool()> MainWindowActivated; // the main window has been activated once
    std::function<void()> RecomputeCharts;     // the charts and the progression table
    std::function<void()> UserPointsChanged; // after CalcUserPoints: the aspects of all wheels and the views
    std::function<QString(const FileDialogRequest&)> ChooseFile; // a file dialog; QFileDialog when empty
};

// "Archivos de Texto (*.txt)" and the dialogs' title.
inline const QString kPointsFileFilter = QStringLiteral("Archivos de Texto (*.txt)");
inline const QString kPointsFileTitle = QStringLiteral("Archivos de Texto");

// The save (or open) dialog of points files: the data folder's "Puntos/",
// "*.txt", with title.
FileDialogRequest FixedPointsFileRequest(bool save, const QString& title);

// The value text of a longitude: degrees and seconds within the sign, then
// the sign's name ("15° 30' 0\" Leo").
QString FixedPointValueText(double lon);

// Appends the twelve default points, shows "<>" as the file, writes the
// twelve radio items and the check-list entries 21-32 (first three letters
// of the names) and recomputes the charts.
void AddDefaultFixedPoints(FixedPointEditor& editor);

// Reads a points file into PuntosFijos. Good lines are kept when others
// cannot be read; a file that cannot be read keeps the list. A bad line or
// fewer than twelve points show the format warning once; with fewer than
// twelve points the defaults are appended (AddDefaultFixedPoints) and the
// file does not become the current one. Expression points referring to
// points, cusps or user points that do not exist are named in one warning
// (they count as 0). Then the lists, radio items, check-list entries, the
// selected point, the user points in the charts and FixedPointEditEnabled.
void LoadFixedPointsFile(FixedPointEditor& editor, const QString& path);

// Writes PuntosFijos to path (KestruneError when it cannot), lists the
// points in LBPtosFijos and the reserve in LBPuntoFijoResto, and makes path
// the current file.
void SaveFixedPointsFile(FixedPointEditor& editor, const QString& path);

// The save and open commands: a file dialog in the data folder's "Puntos/",
// then SaveFixedPointsFile or LoadFixedPointsFile. False when cancelled.
bool SaveFixedPointsFileAs(FixedPointEditor& editor);
bool OpenFixedPointsFile(FixedPointEditor& editor);

// Fills the lists from point start (0 refills LBPtosFijos by the filters:
// signFilter 0 all or 1-12, nameFilter contained in the name, any case),
// while the editor is visible or before the main window's first activation;
// then shows the selected point.
void FillFixedPointLists(FixedPointEditor& editor, int start, int signFilter, const QString& nameFilter);

// Shows point index in the editor's controls (with first12, also its radio item).
void ShowFixedPoint(FixedPointEditor& editor, bool first12, int index);

// Sets the longitude of point index to the expression's value on R1 (the
// expression text itself is stored by the caller). An expression that
// ExpressionProblem refuses changes nothing: the label shows why and the
// result is false. With first12 the user points and the views follow.
bool SetFixedPointExpression(FixedPointEditor& editor, bool first12, int index, const QString& expression);
// The same with a longitude.
void SetFixedPointLongitude(FixedPointEditor& editor, bool first12, int index, double longitude);

// Copies the point listed at entry listIndex of LBPtosFijos over point target.
void CopyFixedPoint(FixedPointEditor& editor, int listIndex, int target);

// Refuses, as they are typed, ":" and line breaks in a point's name or glyph
// and, with pointCount, expressions ExpressionProblem refuses.
class FixedPointTextValidator : public QValidator {
public:
    explicit FixedPointTextValidator(std::function<int()> pointCount = {}, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    std::function<int()> m_pointCount;
};

// Puts the validators on NamePtoFijo and EditPtoEcua (the expression's
// against the length of PuntosFijos).
void InstallFixedPointValidators(FixedPointEditor& editor);

// The colour of a line of the two point lists: blue for the twelve points
// (the number before the first "." below 13) or in a list whose Tag is 1,
// else grey (0x808080).
QColor FixedPointItemTextColor(const QString& line, int listTag);

// Draws the entries of LBPtosFijos and LBPuntoFijoResto: the background the
// highlight colour when selected, else white; the text in
// FixedPointItemTextColor (with the list's Tag), 4 pixels from the left,
// tabs expanded.
class FixedPointItemDelegate : public QStyledItemDelegate {
public:
    // highlight: a Windows colour value (the application's second colour).
    explicit FixedPointItemDelegate(int highlight, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int m_highlight;
};
