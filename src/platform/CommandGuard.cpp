/*
 * Counts each reported failure and then either shows it through the notifier or writes it to
 * standard error, so the count covers both kinds of report.
 */
#include "platform/CommandGuard.h"

#include "platform/Notifier.h"

#include <cstdio>

namespace {

int g_failures = 0;

} // namespace

void ReportCommandFailure(const QString& text, CommandReport report)
{
    ++g_failures;
    if (report == CommandReport::Show) {
        Notifier().notify(NoticeKind::Error, text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int CommandFailureCount() { return g_failures; }

// A null or empty what gives "Error: ?".
QString UnexpectedFailureText(const char* what)
{
    // The library's own words, when it gave any, after the program's.
    const QString detail = what && *what ? QString::fromLocal8Bit(what) : QStringLiteral("?");
    return QStringLiteral("Error: %1").arg(detail);
}
