#include "app/RadioGroup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton* b : m_buttons)
        texts << b->text();
    return texts;
}

void RadioGroup::setItems(const QStringList& items)
{
    for (QRadioButton* b : m_buttons)
        delete b;
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        b->setAutoExclusive(false);
        b->installEventFilter(this);
        connect(b, &QRadioButton::clicked, this, [this, i] {
            setItemIndex(i);
            emit itemClicked(i);
        });
        m_buttons.push_back(b);
    }
    relayout();
}

void RadioGroup::setItemText(int index, const QString& text)
{
    if (QRadioButton* b = button(index))
        b->setText(text);
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* b = button(index);
    return b ? b->text() : QString();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    relayout();
}

int RadioGroup::itemIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    for (int i = 0; i < count(); ++i)
        m_buttons[i]->setChecked(i == index);
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (found == m_buttons.end())
        return QGroupBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: break;
    default: return QGroupBox::eventFilter(watched, event);
    }
    const int to = neighbour(int(found - m_buttons.begin()), key->key());
    if (to < 0) {
        // At an edge the key goes on to the parents, as from an exclusive
        // radio button.
        key->ignore();
        return true;
    }
    QRadioButton* target = m_buttons[size_t(to)];
    const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
    target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // The same road as a mouse click: checked, and itemClicked once.
    target->click();
    return true;
}

int RadioGroup::rowCount() const { return (count() + m_columns - 1) / m_columns; }

int RadioGroup::neighbour(int from, int key) const
{
    const int rows = rowCount();
    if (rows == 0)
        return -1;
    const auto usable = [this](int i) {
        return m_buttons[size_t(i)]->isEnabled() && !m_buttons[size_t(i)]->isHidden();
    };
    const int row = from % rows;
    const int column = from / rows;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        for (int i = from + step; i >= 0 && i < count() && i / rows == column; i += step) {
            if (usable(i))
                return i;
        }
        return -1;
    }
    // Right goes to the next column on screen, whatever the direction of
    // the layout; there the entry nearest to the row (the upper of two).
    const bool forward = (key == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
    const int columns = (count() + rows - 1) / rows;
    for (int c = column + (forward ? 1 : -1); c >= 0 && c < columns; c += forward ? 1 : -1) {
        int best = -1;
        for (int i = c * rows; i < std::min(count(), (c + 1) * rows); ++i) {
            if (usable(i) && (best < 0 || std::abs(i % rows - row) < std::abs(best % rows - row)))
                best = i;
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

void RadioGroup::relayout()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QRadioButton* b : m_buttons)
        grid->removeWidget(b);
    const int n = count();
    const int rows = rowCount();
    for (int i = 0; i < n; ++i)
        grid->addWidget(m_buttons[i], rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
}
