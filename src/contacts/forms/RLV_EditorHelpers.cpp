#include "contacts/forms/RLV_EditorHelpers.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/KestruneError.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <utility>

void ApplyFormColour(QWidget* form) { FillBackground(form, ColorApp(0)); }

bool RefuseOk(int n, QWidget* focus)
{
    ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(n), kMessageWarning);
    if (focus)
        focus->setFocus();
    return false;
}

bool ConfirmDiscardChanges()
{
    return ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(95), kMessageAsk) == 1;
}

void ShowFailure(const KestruneError& error) { ShowMessageBox(error.text(), kMessageError); }

QString LimitMemoLength(QPlainTextEdit* memo, int length)
{
    QString text = memo->toPlainText();
    if (text.size() <= length)
        return text;
    const QSignalBlocker blocker(memo);
    QTextCursor cursor = memo->textCursor();
    const int position = std::min(cursor.position(), length);
    text.truncate(length);
    memo->setPlainText(text);
    cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
    return text;
}

QLineEdit* SpinEditField(QAbstractSpinBox* spin) { return spin->findChild<QLineEdit*>(); }

namespace {

// Watches the view's presses: a press that moves the current entry has run
// the handler already when its click arrives.
class EntryClickWatch : public QObject {
public:
    EntryClickWatch(QAbstractItemView* view, std::function<void()> handler)
        : QObject(view), m_handler(std::move(handler))
    {
        view->viewport()->installEventFilter(this);
    }
    void moved()
    {
        m_movedByPress = true;
        m_handler();
    }
    void clicked()
    {
        if (!m_movedByPress)
            m_handler();
        m_movedByPress = true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_movedByPress = false;
        return false;
    }

private:
    std::function<void()> m_handler;
    bool m_movedByPress = true;
};

} // namespace

void ConnectEntryClick(QAbstractItemView* view, QObject* context, std::function<void()> handler)
{
    auto* watch = new EntryClickWatch(view, std::move(handler));
    connectCommand(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                   [watch] { watch->moved(); });
    connectCommand(view, &QAbstractItemView::clicked, context, [watch] { watch->clicked(); });
}

WaitCursor::WaitCursor(bool on) : m_on(on)
{
    if (m_on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
}
