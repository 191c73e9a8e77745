#include "contacts/forms/CellClick.h"

#include "platform/CommandGuard.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>

#include <utility>

namespace {

// Follows one view's clicks and current cell for ConnectCellClick; owned
// by the view.
class CellClickRelay : public QObject {
public:
    CellClickRelay(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> click)
        : QObject(view), m_view(view), m_click(std::move(click))
    {
        connectCommand(view, &QAbstractItemView::clicked, context, [this](const QModelIndex& cell) {
            m_movedByPress = false;
            m_click(cell);
        });
        connectCommand(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                       [this](const QModelIndex& cell) {
                           // Code that holds the view's signals chooses nothing; a
                           // move made by a press is run by the click that ends it.
                           if (m_view->signalsBlocked())
                               return;
                           if (m_pressed)
                               m_movedByPress = true;
                           else
                               m_click(cell);
                       });
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_pressed = true;
            m_movedByPress = false;
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            // A press dragged off its cell ends without a click: once the
            // view has handled the release, the cell it ends on is the one
            // chosen.
            if (m_movedByPress)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!std::exchange(m_movedByPress, false))
                            return;
                        const QModelIndex cell = m_view->currentIndex();
                        if (cell.isValid())
                            runCommand([&] { m_click(cell); });
                    },
                    Qt::QueuedConnection);
            break;
        default: break;
        }
        return false;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_click;
    bool m_pressed = false;      // a mouse button is held on the view
    bool m_movedByPress = false; // the current cell moved while it was
};

} // namespace

void ConnectCellClick(QAbstractItemView* view, QObject* context,
                      std::function<void(const QModelIndex&)> click)
{
    new CellClickRelay(view, context, std::move(click));
}
