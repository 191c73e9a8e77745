/*
 * Shows the progress of a loop that runs on the interface thread: start, then step for each item,
 * then finish. The window stays responsive because start and step process pending events
 * themselves, and m_running blocks closing in between.
 */
#include "contacts/forms/RLV_CountItem.h"

#include "contacts/forms/RLV_DialogHelpers.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

TFormCountItems::TFormCountItems(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);
    LabelCount->hide();
    setWindowModality(Qt::ApplicationModal);
}

void TFormCountItems::start(int maximum, const QString& caption)
{
    setWindowTitle(caption);
    ProgressBar->setMaximum(std::max(maximum, 0));
    ProgressBar->setValue(0);
    LabelCount->clear();
    LabelCount->hide();
    // Set before events are processed, so an early Escape or close request is already refused.
    m_running = true;
    show();
    raise();
    QCoreApplication::processEvents();
}

void TFormCountItems::step(const QString& text)
{
    // Extra steps stop at the end: with a maximum of 3, a fourth step leaves 3.
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
    if (!text.isEmpty()) {
        LabelCount->setText(text);
        LabelCount->show();
    }
    QCoreApplication::processEvents();
}

void TFormCountItems::finish()
{
    m_running = false;
    hide();
}

void TFormCountItems::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFormCountItems::closeEvent(QCloseEvent* event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
