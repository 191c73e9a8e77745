#pragma once

#include <QGroupBox>
#include <QVariant>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A titled group of radio buttons whose entries code adds and removes, laid
// out in a number of columns filled top to bottom; each entry carries a
// value. Exactly one entry is selected once any is (itemIndex -1 before).
// clicked is sent when the user picks an entry, never when code does.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroupBox(const QString& title, int columns = 1, QWidget* parent = nullptr);

    void addItem(const QString& text, const QVariant& data = QVariant());
    // Removes every entry.
    void clear();
    // Removes entry index (the following ones move up).
    void removeItem(int index);
    int count() const;

    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    QVariant itemData(int index) const;

    // The selected entry, -1 when none.
    int itemIndex() const;
    // Selects entry index (nothing for an index out of range).
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

signals:
    void clicked(int index);

private:
    void relayout();

    int m_columns;
    QButtonGroup* m_group;
    QGridLayout* m_grid;
    QList<QRadioButton*> m_buttons;
};
