#include "tools/forms/ClickListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

ClickListWidget::ClickListWidget(QWidget* parent) : QListWidget(parent) {}

void ClickListWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_rowAtPress = currentRow();
    QListWidget::mousePressEvent(event);
}

// The click is told once the button is up, when the list has done with the
// press: a handler may then refill the list.
void ClickListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressed = std::exchange(m_pressed, false);
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    QListWidget::mouseReleaseEvent(event);
    if (!pressed || currentRow() < 0)
        return;
    const bool moved = currentRow() != m_rowAtPress;
    const bool again = event->button() == Qt::LeftButton && under && under == currentItem();
    if (moved || again)
        emit rowClicked(currentRow());
}

void ClickListWidget::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() >= 0 && currentRow() != before)
        emit rowClicked(currentRow());
}
