/*
 * Supplies the dialog request, value text, input check and list painting for user points. The
 * validator runs on each edit of a field, while the delegate runs for each visible row and derives
 * the text colour from the row's own text and the list's Tag. Colours are held as Windows values
 * and converted just before use.
 */
#include "model/forms/KSTR_FixedPointForms.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_DignityForms.h"
#include "platform/Paths.h"

#include <QPainter>

namespace {

// Windows colour values keep blue in the highest of their three bytes, so this is blue and not
// red.
constexpr int kBlue = 0xFF0000;
constexpr int kGrey = 8421504;

// The sign names have consecutive text numbers from 91, so a sign index of 4 reads text 95.
QString signName(double lon) { return GetLangText(91 + SignOfLongitude(lon)); }

} // namespace

FileDialogRequest FixedPointsFileRequest(bool save, const QString& title)
{
    FileDialogRequest request;
    request.Save = save;
    request.Title = title;
    request.Folder = GetDataFolder() + QStringLiteral("Puntos/");
    request.FileName = QStringLiteral("*.txt");
    request.Filter = kPointsFileFilter;
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

QString FixedPointValueText(double lon)
{
    return FormatDegrees(true, true, false, lon) + QLatin1Char(' ') + signName(lon);
}

FixedPointTextValidator::FixedPointTextValidator(std::function<int()> pointCount, QObject* parent)
    : QValidator(parent), m_pointCount(std::move(pointCount))
{}

QValidator::State FixedPointTextValidator::validate(QString& input, int&) const
{
    if (!IsValidFixedPointText(input))
        return Invalid;
    // The count is fetched anew at each check, so points added or removed meanwhile are respected.
    // An empty function skips the expression test, as suits a name field.
    if (m_pointCount && !ExpressionProblem(input, m_pointCount()).isEmpty())
        return Invalid;
    // Intermediate is never returned, so a half-typed text must itself pass the checks or the
    // keystroke is refused.
    return Acceptable;
}

QColor FixedPointItemTextColor(const QString& line, int listTag)
{
    bool ok = false;
    // "7. Name" gives 7 and is blue, "13. Name" is grey. A line without a leading number fails the
    // conversion and depends on the list's Tag alone.
    const int number = line.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    const bool twelve = ok && number < 13;
    return WinColorToQColor(twelve || listTag == 1 ? kBlue : kGrey);
}

FixedPointItemDelegate::FixedPointItemDelegate(int highlight, QObject* parent)
    : QStyledItemDelegate(parent), m_highlight(highlight)
{}

void FixedPointItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The view uses the same painter for other rows, so font and pen are restored at the end.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, selected ? WinColorToQColor(m_highlight) : QColor(Qt::white));
    painter->setFont(option.font);
    // The widget in the option is the list being painted; if it is null the Tag reads -1 and only
    // the line's number counts.
    painter->setPen(FixedPointItemTextColor(text, ControlTag(option.widget)));
    painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                      text);
    painter->restore();
}
