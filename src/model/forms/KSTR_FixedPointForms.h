#pragma once

#include "model/KSTR_FixedPoints.h"
#include "model/forms/KSTR_ListHelpers.h"

#include <QString>
#include <QStyledItemDelegate>
#include <QValidator>

#include <functional>

// Pieces of the user points' editor (tools/forms/FixedPointPanel) that do
// not depend on its window: the points file's dialog, a point's value
// text, the validator of its name and expression, and the painting of the
// two point lists. FixedPointValueText reads the sign names of the chart
// data unit (astrology texts 91-102).

// "Archivos de Texto (*.txt)" and the dialogs' title.
inline const QString kPointsFileFilter = QStringLiteral("Archivos de Texto (*.txt)");
inline const QString kPointsFileTitle = QStringLiteral("Archivos de Texto");

// The save (or open) dialog of points files: the data folder's "Puntos/",
// "*.txt", with title.
FileDialogRequest FixedPointsFileRequest(bool save, const QString& title);

// The value text of a longitude: degrees and seconds within the sign, then
// the sign's name ("15° 30' 0\" Leo").
QString FixedPointValueText(double lon);

// Refuses, as they are typed, ":" and line breaks in a point's name or glyph
// and, with pointCount, expressions ExpressionProblem refuses.
class FixedPointTextValidator : public QValidator {
public:
    explicit FixedPointTextValidator(std::function<int()> pointCount = {}, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    std::function<int()> m_pointCount;
};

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
