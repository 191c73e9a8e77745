/*
 * Collects the problems met while reading and renumbering a contact file and turns them into the
 * Spanish summary text. RloReport::add counts each problem but keeps its details only up to a
 * limit, so the counts can exceed the kept list. RloSummaryText uses both: for each kind of
 * problem that occurred it writes a title with the full count, then the first details and how many
 * more there are.
 */
#include "convert/RloReport.h"

#include <QStringList>

namespace convert {

void RloReport::add(int line, char kind, RloIssue issue, const QString& reason)
{
    // Counted before the limit is checked, so the totals stay exact once the list is full: problem
    // 10,001 still raises its count but adds no diagnostic.
    ++Counts[static_cast<int>(issue)];
    if (Diagnostics.size() < static_cast<size_t>(kMaxKept))
        Diagnostics.push_back({line, kind, issue, reason});
}

namespace {

QString IssueTitle(RloIssue issue)
{
    switch (issue) {
    case RloIssue::DroppedLine:
        return QStringLiteral("Líneas omitidas por errores (sus registros no se convierten)");
    case RloIssue::SkippedLine: return QStringLiteral("Líneas omitidas de tipo desconocido");
    case RloIssue::IgnoredText: return QStringLiteral("Textos ignorados fuera de los campos");
    case RloIssue::DuplicateId:
        return QStringLiteral("Ids repetidos (las referencias van al primer registro con ese Id)");
    case RloIssue::DanglingReference:
        return QStringLiteral("Referencias a registros inexistentes (quedan sin referencia, -1)");
    }
    return {};
}

QString DiagnosticLine(const RloDiagnostic& d)
{
    if (d.Kind == 0)
        return QStringLiteral("  Línea %1: %2").arg(d.Line).arg(d.Reason);
    // The reason is substituted last, so a % followed by a digit inside it is not taken for
    // another place marker.
    return QStringLiteral("  Línea %1 (%2): %3").arg(d.Line).arg(QChar::fromLatin1(d.Kind)).arg(d.Reason);
}

} // namespace

QString RloSummaryText(const RloReport& report, const RloLists& lists, int maxPerIssue)
{
    QStringList out;
    out << QStringLiteral("Registros leídos: %1 grupos de personas, %2 países, %3 lugares, %4 personas.")
               .arg(lists.PersonGroups.size())
               .arg(lists.Countries.size())
               .arg(lists.Places.size())
               .arg(lists.Persons.size());
    if (!lists.ERecords.empty() || !lists.NRecords.empty())
        out << QStringLiteral("Registros que no se convierten: %1 de tipo E, %2 de tipo N.")
                   .arg(lists.ERecords.size())
                   .arg(lists.NRecords.size());
    if (report.LooksLikeUtf8)
        out << QStringLiteral("El archivo parece estar en UTF-8 y no en Windows-1252: no es un "
                              "archivo RLO de la versión anterior y sus líneas no se leen bien.");

    bool any = false;
    // The cast relies on the enumerators running from 0 to kRloIssueCount - 1; a new one needs the
    // count raised and a title in IssueTitle.
    for (int i = 0; i < kRloIssueCount; ++i) {
        const auto issue = static_cast<RloIssue>(i);
        const int count = report.count(issue);
        if (count == 0)
            continue;
        any = true;
        QString title = QStringLiteral("%1: %2").arg(IssueTitle(issue)).arg(count);
        if (issue == RloIssue::DanglingReference) {
            const auto& k = report.DanglingByKind;
            title += QStringLiteral(" (países %1, lugares %2, grupos %3)")
                         .arg(k[int(RloKind::Countries)])
                         .arg(k[int(RloKind::Places)])
                         .arg(k[int(RloKind::PersonGroups)]);
        }
        out << title;
        int shown = 0;
        for (const RloDiagnostic& d : report.Diagnostics) {
            if (d.Issue != issue)
                continue;
            if (shown == maxPerIssue)
                break;
            out << DiagnosticLine(d);
            ++shown;
        }
        // Taken from the full count, not from the kept list: with 25 problems and a limit of 20 it
        // says 5 more, and problems that add() did not keep are included.
        if (count > shown)
            out << QStringLiteral("  ... y %1 más.").arg(count - shown);
    }
    if (!any && !report.LooksLikeUtf8)
        out << QStringLiteral("No se encontraron problemas.");
    return out.join(QLatin1Char('\n'));
}

} // namespace convert
