/*
 * Routes notices and questions to one current notifier, by default one that prints to stderr and
 * answers every question with false. SetNotifier() stores a bare pointer, so a notifier must
 * outlive its use.
 */
#include "platform/Notifier.h"

#include <cstdio>

namespace {

class StderrNotifier : public INotifier {
public:
    void notify(NoticeKind, const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    bool confirm(const QString& text) override
    {
        std::fprintf(stderr, "%s [Cancel]\n", text.toLocal8Bit().constData());
        return false;
    }
};

StderrNotifier g_default;
INotifier* g_current = &g_default;

} // namespace

INotifier& Notifier() { return *g_current; }

INotifier* SetNotifier(INotifier* notifier)
{
    INotifier* previous = g_current;
    g_current = notifier ? notifier : &g_default;
    // Null stands for the default, so passing the result back to SetNotifier() restores the
    // earlier state.
    return previous == &g_default ? nullptr : previous;
}

void RecordingNotifier::notify(NoticeKind, const QString& text) { messages << text; }

bool RecordingNotifier::confirm(const QString& text)
{
    messages << text;
    return answer;
}
