/*
 * Keeps radio buttons in a list whose order gives each entry its index, while a button group makes
 * them exclusive and a grid shows them. Adding or removing an entry changes the list first and
 * then lays the grid out again from it. The selection is not stored but read from the buttons.
 */
#include "tools/forms/RadioGroupBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <memory>

namespace {
constexpr const char* kDataProperty = "itemData";
}

RadioGroupBox::RadioGroupBox(const QString& title, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_columns(std::max(columns, 1)), m_group(new QButtonGroup(this)),
      m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setVerticalSpacing(0);
    // The group's own id is ignored because ids it assigns itself are negative, not positions; the
    // button is already checked here, so itemIndex finds it.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { emit clicked(itemIndex()); });
}

void RadioGroupBox::addItem(const QString& text, const QVariant& data)
{
    auto* button = new QRadioButton(text, this);
    button->setProperty(kDataProperty, data);
    m_group->addButton(button);
    m_buttons.append(button);
    relayout();
}

void RadioGroupBox::clear()
{
    while (!m_buttons.isEmpty())
        removeItem(static_cast<int>(m_buttons.size()) - 1);
}

// An index out of range is ignored. Removing the selected entry leaves none selected, so itemIndex
// then gives -1.
void RadioGroupBox::removeItem(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    // Taken from its parent: the button goes with the scope.
    const std::unique_ptr<QRadioButton> button(m_buttons.takeAt(index));
    m_group->removeButton(button.get());
    relayout();
}

int RadioGroupBox::count() const { return static_cast<int>(m_buttons.size()); }

QString RadioGroupBox::itemText(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->text() : QString();
}

void RadioGroupBox::setItemText(int index, const QString& text)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setText(text);
}

QVariant RadioGroupBox::itemData(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->property(kDataProperty) : QVariant();
}

int RadioGroupBox::itemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void RadioGroupBox::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setChecked(true);
}

QRadioButton* RadioGroupBox::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void RadioGroupBox::relayout()
{
    // Rounded up: 5 entries in 2 columns give 3 rows, so entry 3 starts the second column at row
    // 0.
    const int rows = (static_cast<int>(m_buttons.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_grid->removeWidget(m_buttons[i]);
        m_grid->addWidget(m_buttons[i], i % std::max(rows, 1), i / std::max(rows, 1));
    }
}
