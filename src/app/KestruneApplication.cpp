/*
 * Wraps Qt's event delivery so that an exception leaving a handler becomes a counted, logged and
 * later displayed message, while the event is reported as not handled.
 */
#include "app/KestruneApplication.h"

#include "platform/CommandGuard.h"
#include "platform/Notifier.h"

#include <cstdio>
#include <exception>

KestruneApplication::KestruneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KestruneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const KestruneError& e) {
        escaped(e.text());
    } catch (const std::exception& e) {
        escaped(UnexpectedFailureText(e.what()));
    } catch (...) {
        escaped(UnexpectedFailureText(nullptr));
    }
    return false;
}

// The lambda copies text because it runs from the event loop, after this call and the caught
// exception are gone.
void KestruneApplication::escaped(const QString& text)
{
    ++m_escaped;
    std::fprintf(stderr, "Kestrune: a command failed outside its guard: %s\n",
                 text.toLocal8Bit().constData());
    // Not from inside the event (it may be a paint): once the loop is back.
    QMetaObject::invokeMethod(
        this, [text] { Notifier().notify(NoticeKind::Error, text); }, Qt::QueuedConnection);
}
