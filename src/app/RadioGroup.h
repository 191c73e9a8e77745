#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QRadioButton;

// A titled group of radio buttons chosen by position, as the main window's
// radio groups (the RG... controls) work: at most one entry is checked, and
// itemIndex() is its position (-1 for none). Code sets the index without a
// signal; a user's choice emits itemClicked: a click (on the checked entry
// too) and an arrow key, which moves the choice as in a dialog's group of
// radio buttons: Down and Right to the next entry that can be chosen, Up
// and Left to the previous one, after the last the first.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const;
    // Replaces the entries (the index becomes -1).
    void setItems(const QStringList& items);
    int count() const { return static_cast<int>(m_buttons.size()); }
    void setItemText(int index, const QString& text);
    QString itemText(int index) const;

    int columns() const { return m_columns; }
    void setColumns(int columns);

    int itemIndex() const;
    // Checks entry index (none for an index outside the entries).
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

signals:
    // The user checked entry index.
    void itemClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    // The entry an arrow key moves to from entry from, -1 when no other
    // entry can be chosen.
    int neighbour(int from, int key) const;

    std::vector<QRadioButton*> m_buttons;
    int m_columns = 1;
};
