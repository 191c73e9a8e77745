/*
 * Lays radio buttons out in columns and leaves the choice among them to setItemIndex, which sets
 * the state of each button. Mouse and keyboard meet in one place: the event filter turns an arrow
 * key into a click on the neighbouring button, and the click handler sets the index and emits
 * itemClicked. New entries or a new column count go through relayout.
 */
#include "app/RadioGroup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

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
        // The group's object name is read now, so it must be set before the entries: "RG" gives
        // "RG_0", "RG_1".
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        // In an auto-exclusive group Qt refuses to uncheck the checked button, and index -1 could
        // not be set.
        b->setAutoExclusive(false);
        b->installEventFilter(this);
        connect(b, &QRadioButton::clicked, this, [this, i] {
            // Without exclusivity a click on the checked entry unchecks it; this checks it again.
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
    // setChecked emits toggled but not clicked, so the click handler does not run.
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
    // The key is used up even with nowhere to go, so the button does not act on it.
    if (to < 0)
        return true;
    QRadioButton* target = m_buttons[size_t(to)];
    const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
    target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // The same road as a mouse click: checked, and itemClicked once.
    target->click();
    return true;
}

int RadioGroup::neighbour(int from, int key) const
{
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1;
    for (int i = 1; i < count(); ++i) {
        // The added count() keeps steps back from going negative: from 0 of 3 entries, -1 % 3 is
        // -1, and (-1 + 3) % 3 is 2, the last.
        const int at = ((from + step * i) % count() + count()) % count();
        const QRadioButton* b = m_buttons[size_t(at)];
        if (b->isEnabled() && !b->isHidden())
            return at;
    }
    return -1;
}

void RadioGroup::relayout()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QRadioButton* b : m_buttons)
        grid->removeWidget(b);
    const int n = count();
    // Rounded up, then filled column by column: 5 entries in 2 columns make 6 / 2 = 3 rows, with
    // entries 0 to 2 in the first column.
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i)
        grid->addWidget(m_buttons[i], rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
}
