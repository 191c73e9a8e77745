/*
 * Cuts each line of a label's text to the width available and offers the whole text as a tool tip
 * while something is cut. Painting and tool tip both rest on shownText(), so they agree on what is
 * cut. The tip is renewed on resizing and again on painting, which also catches a changed text.
 */
#include "app/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <algorithm>

// Plain text, because lines are split and cut as raw characters; markup would be cut in the
// middle.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const int few = fontMetrics().horizontalAdvance(QStringLiteral("Mm…")) + 2 * margin();
    // The smaller width wins, so a text shorter than the sample asks for no extra room.
    return QSize(std::min(whole.width(), few), whole.height());
}

QString ElidedLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width() - 2 * margin();
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, std::max(width, 0));
    return lines.join(QLatin1Char('\n'));
}

void ElidedLabel::showWholeTextAsToolTip()
{
    const QString tip = shownText() == text() ? QString() : text();
    // Painting comes through here too, so the tip is set just when it differs.
    if (toolTip() != tip)
        setToolTip(tip);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    showWholeTextAsToolTip();
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showWholeTextAsToolTip();
}
