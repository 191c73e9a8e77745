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
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this, [this, i] {
            setItemIndex(i);
            emit itemClicked(i);
        });
        b->installEventFilter(this);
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

void RadioGroup::relayout()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QRadioButton* b : m_buttons)
        grid->removeWidget(b);
    const int n = count();
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i)
        grid->addWidget(m_buttons[i], rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto at = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (at == m_buttons.end() || count() == 0 || key->modifiers() != Qt::NoModifier)
        return QGroupBox::eventFilter(watched, event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    if (step == 0)
        return QGroupBox::eventFilter(watched, event);
    // The arrow keys choose the next or the previous entry, as a click on it.
    const int next = (static_cast<int>(at - m_buttons.begin()) + step + count()) % count();
    m_buttons[next]->setFocus(Qt::TabFocusReason);
    setItemIndex(next);
    emit itemClicked(next);
    return true;
}
