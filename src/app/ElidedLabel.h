#pragma once

#include <QLabel>

// A label of summary lines that a narrow window cuts short with "…" instead
// of cutting them off at its edge: each line is elided to the label's width,
// and while any is, the whole text is the label's tool tip. Its minimum
// width is a few letters; it asks for the width of its longest line.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The lines as they are shown at the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWholeTextAsToolTip();
};
