// Reads any bytes as an older contact file (".rlo") and checks what must hold
// for every input:
//  - reading the bytes in blocks (of a size the first byte picks) gives the
//    same records and diagnostics as reading them whole;
//  - after renumbering, the ids of each kind run 1..n, every reference is -1
//    or names a record of its kind, and a person's events are newest first;
//  - the summary can be made.
// A failed check aborts, so that libFuzzer keeps the input.
#include "convert/Comun_Data.h"
#include "convert/RloReader.h"
#include "convert/RloRenumber.h"
#include "convert/RloReport.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace convert;

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

template <class T>
void RequireNumbered(const TList<T>& list, const char* what)
{
    for (size_t i = 0; i < list.size(); ++i)
        Require(list[i]->Id == int(i) + 1, what);
}

bool RefersTo(int ref, size_t count) { return ref == -1 || (ref >= 1 && size_t(ref) <= count); }

void RequireSameReading(const RloLists& a, const RloReport& ra, const RloLists& b, const RloReport& rb)
{
    Require(a.Countries.size() == b.Countries.size() && a.Places.size() == b.Places.size() &&
                a.PersonGroups.size() == b.PersonGroups.size() && a.Persons.size() == b.Persons.size() &&
                a.ERecords.size() == b.ERecords.size() && a.NRecords.size() == b.NRecords.size(),
            "the same records whole and in blocks");
    Require(ra.Lines == rb.Lines && ra.Counts == rb.Counts && ra.HasUtf8Bom == rb.HasUtf8Bom &&
                ra.LooksLikeUtf8 == rb.LooksLikeUtf8 && ra.Diagnostics.size() == rb.Diagnostics.size(),
            "the same report whole and in blocks");
    for (size_t i = 0; i < ra.Diagnostics.size(); ++i) {
        const RloDiagnostic& x = ra.Diagnostics[i];
        const RloDiagnostic& y = rb.Diagnostics[i];
        Require(x.Line == y.Line && x.Kind == y.Kind && x.Issue == y.Issue && x.Reason == y.Reason,
                "the same diagnostics whole and in blocks");
    }
    for (size_t i = 0; i < a.Persons.size(); ++i) {
        const TPersona& p = *a.Persons[i];
        const TPersona& q = *b.Persons[i];
        Require(p.Id == q.Id && p.Nombre == q.Nombre && p.Observacion == q.Observacion &&
                    p.Events.size() == q.Events.size() && p.Groups == q.Groups,
                "the same persons whole and in blocks");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    RloLists lists;
    RloReport report;
    ReadRLOBytes(bytes, lists, report);

    if (size > 0) {
        const qsizetype block = 1 + data[0] % 97;
        RloLists inBlocks;
        RloReport blockReport;
        RloReader reader(inBlocks, blockReport);
        for (qsizetype i = 0; i < bytes.size(); i += block)
            reader.feed(bytes.constData() + i, std::min(block, bytes.size() - i));
        reader.finish();
        RequireSameReading(lists, report, inBlocks, blockReport);
    }

    RenumberAllIds(lists, report);
    RequireNumbered(lists.Countries, "countries numbered 1..n");
    RequireNumbered(lists.Places, "places numbered 1..n");
    RequireNumbered(lists.PersonGroups, "groups numbered 1..n");
    RequireNumbered(lists.Persons, "persons numbered 1..n");
    for (const auto& place : lists.Places)
        Require(RefersTo(place->Id_Pais, lists.Countries.size()), "a place's country");
    for (const auto& person : lists.Persons) {
        const size_t places = lists.Places.size();
        Require(RefersTo(person->BirthPlace, places), "a birth place");
        Require(RefersTo(person->Home.Id_LugarGeo, places) && RefersTo(person->Work.Id_LugarGeo, places),
                "an address's place");
        for (const TEvento& e : person->Events)
            Require(RefersTo(e.Id_LugarGeo, places), "an event's place");
        for (const int group : person->Groups)
            Require(group >= 1 && size_t(group) <= lists.PersonGroups.size(), "a person's group");
        for (size_t i = 1; i < person->Events.size(); ++i)
            Require(CompareEventoFecha(person->Events[i - 1], person->Events[i]) <= 0, "events newest first");
    }
    const QString summary = RloSummaryText(report, lists);
    Require(!summary.isEmpty(), "a summary");
    return 0;
}
