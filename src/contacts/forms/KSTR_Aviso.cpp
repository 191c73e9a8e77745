/*
 * Builds the busy notice and paints it before the caller's long step blocks the event loop.
 */
#include "contacts/forms/KSTR_Aviso.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TFormAvisoAction::TFormAvisoAction(const QString& text, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("FormAvisoAction"));
    setWindowTitle(QStringLiteral("AVISO"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(476, 50);
    setStyleSheet(QStringLiteral("#FormAvisoAction { background: white; border: 1px solid black; }"));
    // A QWidget subclass does not paint the background and border of its style sheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    LabelAviso = new QLabel(text, this);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    LabelAviso->setAlignment(Qt::AlignCenter);
    LabelAviso->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-size: 16px;"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LabelAviso);
}

void TFormAvisoAction::showNow()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Clicks and keys stay queued, so the user cannot start another command from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
