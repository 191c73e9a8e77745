/*
 * Composes the information texts of the contacts side as lists of labelled, coloured lines, and
 * the titles that go with them. ComposeCurrentItemSummary takes the listed kind and its current
 * id, and ComposeItemSummary passes them to the composer for that kind, which loads the row and
 * appends lines in display order. Event, person and comparison texts share the helpers for times,
 * places and notes, so a change in a helper shows in several of them. Labels are text numbers
 * resolved through DM(), so the data unit must exist, and a language must be loaded for them to
 * have words.
 */
#include "contacts/RLV_Summaries.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"

#include <cmath>

namespace {

// ComposeCurrentItemSummary raises this count and InfoSummaryCounter reads it; it runs for the
// life of the program and is not reset when another contacts file is opened.
int& summaryCounter()
{
    static int counter = 0;
    return counter;
}

QString text(int n) { return GetLangTextContacts(n); }

QString placeAndCountry(const TLugarGeo& place)
{
    return place.Nombre + QStringLiteral(", ") + place.NombrePais;
}

// The place of an event; the empty place (IdLugarGeo -1) when it has none
// or its row is gone.
TLugarGeo placeOf(const TEvento& event)
{
    return event.Id_LugarGeo < 0 ? TLugarGeo() : LoadLugarGeo(event.Id_LugarGeo);
}

// The place with the zone and the local date and time (only with a place),
// then the universal date and time, each part after a separator line; the
// clock times only when the hour is known, or always with clockAlways.
// zoneAsGmt shows the zone with " GMT" after it.
void addTimeLines(InfoSummary& s, const TEvento& event, const TLugarGeo& place, int placeLabel,
                  bool zoneAsGmt, void (InfoSummary::*separator)(), bool clockAlways = false)
{
    // The unknown hour hides the clock lines alone; the date lines are shown either way.
    const bool hourKnown = clockAlways || !event.HourUnknown;
    // A negative id marks the empty place. Without a place there is no zone to show, so the local
    // lines go and the universal ones remain.
    if (place.IdLugarGeo >= 0) {
        (s.*separator)();
        s.add(InfoLabel(placeLabel), placeAndCountry(place), kInfoGreen);
        s.add(InfoLabel(40), FormatEventDateTime(event, 17, zoneAsGmt), kInfoGreen);
        // The same format numbers, 0 for the date and 5 for the clock time, serve the local and
        // the universal lines; the last argument switches between them.
        s.add(InfoLabel(41), FormatEventDateTime(event, 0, false), kInfoGreen);
        if (hourKnown)
            s.add(InfoLabel(42), FormatEventDateTime(event, 5, false), kInfoGreen);
    }
    (s.*separator)();
    s.add(InfoLabel(43), FormatEventDateTime(event, 0, true), kInfoRed);
    if (hourKnown)
        s.add(InfoLabel(44), FormatEventDateTime(event, 5, true), kInfoRed);
}

// The event summary; withPerson adds the line of the event's person.
void addEventLines(InfoSummary& s, const TEvento& event, bool withPerson)
{
    s.add(InfoLabel(46), event.Nombre, kInfoBlue);
    if (withPerson)
        s.add(InfoLabel(47), GetPersonFullName(event.Id_Persona, event.IdEvento, true), kInfoBlue);
    // addTimeLines begins with a separator of its own, so an event with a place gets two empty
    // lines here, while one without gets an empty line, "< >" and another empty line.
    s.addEmpty();

    const TLugarGeo place = placeOf(event);
    const bool hasPlace = place.IdLugarGeo >= 0;
    if (!hasPlace)
        s.add(InfoLabel(49), QStringLiteral("< >"), kInfoBlue);
    addTimeLines(s, event, place, 49, true, &InfoSummary::addEmpty);

    // The empty place would otherwise show its default coordinates as if they were real ones.
    if (hasPlace) {
        s.addEmpty();
        s.add(InfoLabel(52), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
        s.add(InfoLabel(51), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    }
}

// A heading and its block, as the comparisons show them.
void addHeading(InfoSummary& s, int headingText)
{
    s.add(QString(), QStringLiteral(" [ %1 ]").arg(text(headingText)), kInfoNavy);
    s.addEmpty();
}

// A label alone, then a text that may hold several lines.
void addNotes(InfoSummary& s, int labelText, const QString& notes, int color)
{
    s.addBlank();
    // The label stands on its own line, so that every line of the notes starts in the same column.
    s.add(InfoLabel(labelText), QString(), color);
    s.add(QString(), notes, color);
}

// Used by the place comparison. Unlike ComposePlaceSummary it adds the description line even when
// the description is empty, so both blocks have the same entries.
void addPlaceBlock(InfoSummary& s, const TLugarGeo& place)
{
    s.add(InfoLabel(49), place.Nombre, kInfoBlue);
    s.add(InfoLabel(50), place.NombrePais, kInfoBlue);
    s.addEmpty();
    s.add(InfoLabel(87), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.add(InfoLabel(86), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    s.add(InfoLabel(40), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false), kInfoGreen);
    // The description as the user wrote it, its line breaks restored.
    s.add(InfoLabel(92), DecodeMemoText(place.DescLugarGeo), kInfoGreen);
}

} // namespace

// ---------------------------------------------------------------------------
// Lines

void InfoSummary::add(const QString& label, const QString& value, int color)
{
    Lines.push_back(InfoLine{label, value, color});
}

// Differs from addBlank in its content: both strings are empty here, while addBlank puts one space
// in each. The helpers take one or the other as their separator, so the two are not
// interchangeable.
void InfoSummary::addEmpty() { add(QString(), QString(), kInfoWindowText); }

void InfoSummary::addBlank() { add(QStringLiteral(" "), QStringLiteral(" "), kInfoWindowText); }

// The colon is added even when the text is empty, so before a language is loaded a label is just
// ":".
QString InfoLabel(int n) { return text(n) + QLatin1Char(':'); }

// Drops the sign, which callers put in front with InfoZoneSign. A zone of -3.5 gives 3.5 / 24 of a
// day, decoded to 3 hours and 30 minutes, so the text is "3 h : 30 m", or " 3 h : 30 m" with
// leadingBlank.
QString InfoZoneText(double tz, bool leadingBlank)
{
    // The zone's hours as a time of day, to the millisecond, as the zone of
    // the date formats shows them.
    const CalendarDateTime zone = DecodeLinear(std::fabs(tz) / 24.0);
    return (leadingBlank ? QStringLiteral(" ") : QString()) + QString::number(zone.hour) +
           QStringLiteral(" h : ") + PadTwoDigits(zone.minute) + QStringLiteral(" m");
}

// Zero counts as positive, so a zone of 0 reads "+0 h : 00 m".
QString InfoZoneSign(double tz) { return tz >= 0 ? QStringLiteral("+") : QStringLiteral("-"); }

// ---------------------------------------------------------------------------
// Summaries of one record

InfoSummary ComposeEventSummary(const TEvento& event)
{
    InfoSummary s;
    addEventLines(s, event, true);
    return s;
}

// Extends the plain event summary with what is stored beside the event: its description and its
// groups, each left out when empty. ComposeEventSummary alone works on an event passed in by the
// caller and adds neither.
InfoSummary ComposeEventRowSummary(int id)
{
    const TEvento event = LoadEvento(id);
    InfoSummary s = ComposeEventSummary(event);
    if (!event.DescEvento.isEmpty())
        addNotes(s, 45, DecodeMemoText(event.DescEvento), kInfoBlue);
    const QString groups = GetGroupNamesOfItem(event.IdEvento, RecordKind::EventGroups);
    if (!groups.isEmpty())
        addNotes(s, 106, groups, kInfoBlue);
    return s;
}

InfoSummary ComposePersonSummary(int id)
{
    const PersonaRow person = LoadPersona(id);
    InfoSummary s;
    s.add(InfoLabel(11), person.Nombre + QLatin1Char(' ') + person.Apellido, kInfoBlue);

    // The setting chooses between two bodies: the home and work addresses, or the sex and the
    // birth data. Notes and groups follow in both cases.
    if (DM().DataSetUp.ContactDetails) {
        s.addEmpty();
        ComposeAddressBlock(s, person.Id_LugarHW_Home, 109);
        s.addEmpty();
        ComposeAddressBlock(s, person.Id_LugarHW_Work, 111);
    } else {
        // Any value other than 0 and 1 leaves the text empty, but the labelled line still appears.
        const QString sex = person.Sexo == 0 ? text(34) : person.Sexo == 1 ? text(36) : QString();
        s.add(InfoLabel(37), sex, kInfoBlue);
        const TEvento natal = LoadEvento(person.Id_EventoNatal);
        // A negative id means that no birth event was loaded, and the whole time block is left
        // out.
        if (natal.IdEvento >= 0) {
            // The clock lines always: a birth without its hour shows the noon
            // its record carries.
            addTimeLines(s, natal, placeOf(natal), 39, false, &InfoSummary::addBlank, true);
        }
    }

    if (!person.Observacion.isEmpty())
        addNotes(s, 45, DecodeMemoText(person.Observacion), kInfoNavy);

    const QString groups = GetGroupNamesOfItem(person.IdPersona, RecordKind::PersonGroups);
    if (!groups.isEmpty()) {
        // Counts the rows of Eventos that refer to this person. The query and its line belong to
        // the groups block, so a person without groups shows neither.
        const int events = CountReferences(person.IdPersona, QStringLiteral("Id_Persona"),
                                           QStringLiteral("IdEvento"), QStringLiteral("Eventos"));
        s.addBlank();
        s.add(QStringLiteral(" "), QString::number(events) + QLatin1Char(' ') + text(58), kInfoNavy);
        addNotes(s, 105, groups, kInfoNavy);
    }
    return s;
}

// Appends to a summary begun by the caller. The title is added even when the address holds
// nothing, so the home and work blocks both keep their headings.
void ComposeAddressBlock(InfoSummary& s, int idLugarHW, int titleText)
{
    const TLugarHW address = LoadLugarHW(idLugarHW);
    s.add(QString(), text(titleText), kInfoRed);
    if (address.Id_LugarGeo >= 0)
        s.add(InfoLabel(69), placeAndCountry(LoadLugarGeo(address.Id_LugarGeo)), kInfoNavy);
    // Leaves out empty fields, so an address shows just what was entered. The order of the calls
    // below is the display order; the label numbers do not follow it.
    const auto addGiven = [&s](int label, const QString& value) {
        if (!value.isEmpty())
            s.add(InfoLabel(label), value, kInfoNavy);
    };
    addGiven(112, address.Cel);
    addGiven(113, address.Tel);
    addGiven(117, address.Dir);
    addGiven(116, address.Fax);
    addGiven(114, address.Mail);
    // The states 1 to 3 select texts 126 to 128, so state 2 shows text 127. Other states, or a
    // missing mail address, add no line.
    if (!address.Mail.isEmpty() && address.ValidMail >= 1 && address.ValidMail <= 3)
        s.add(QString(), QStringLiteral(" ") + text(125 + address.ValidMail), kInfoNavy);
    addGiven(115, address.Web);
}

InfoSummary ComposePlaceSummary(int id)
{
    const TLugarGeo place = LoadLugarGeo(id);
    InfoSummary s;
    s.add(InfoLabel(49), place.Nombre, kInfoBlue);
    s.add(InfoLabel(50), place.NombrePais, kInfoBlue);
    s.addEmpty();
    s.add(InfoLabel(40), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, true), kInfoGreen);
    s.addEmpty();
    s.add(InfoLabel(52), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.add(InfoLabel(51), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    if (!place.DescLugarGeo.isEmpty())
        addNotes(s, 45, DecodeMemoText(place.DescLugarGeo), kInfoBlue);

    s.addEmpty();
    int n = CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdEvento"),
                            QStringLiteral("Eventos"));
    if (n > 0)
        s.add(QString(), QStringLiteral("%1 : %2").arg(n).arg(text(53)), kInfoRed);
    s.addEmpty();
    // The second count is added to the first: 3 events and 2 address rows give a line with 3 and
    // then a line with 5. The sum, here 5, is also what Count hands to the caller.
    n += CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdLugarHW"),
                         QStringLiteral("LugaresHW"));
    if (n > 0)
        s.add(QString(), QStringLiteral("%1 : %2").arg(n).arg(text(54)), kInfoRed);
    s.Count = n;
    return s;
}

// Covers the kinds for which the summary shows just a name and the number of references. Persons,
// events and places have composers of their own and throw here, before any row is read.
InfoSummary ComposeNameOnlySummary(RecordKind kind, int id)
{
    int labelText = 0;
    int countText = 0;
    switch (kind) {
    case RecordKind::Countries:
        labelText = 74;
        countText = 55;
        break;
    case RecordKind::PersonGroups:
        labelText = 71;
        countText = 56;
        break;
    case RecordKind::EventGroups:
        labelText = 72;
        countText = 57;
        break;
    default:
        throw KestruneError(
            QStringLiteral("Record kind %1 has no name-only summary.").arg(RecordKindNumber(kind)));
    }
    InfoSummary s;
    s.add(InfoLabel(labelText), GetItemData(id, kind).Nombre, kInfoBlue);
    s.addBlank();
    // Count is set even when it is 0; only the line that shows it is then left out.
    s.Count = CountItemReferences(kind, id);
    if (s.Count > 0)
        s.add(QString(), QStringLiteral(" %1 : %2").arg(s.Count).arg(InfoLabel(countText)), kInfoRed);
    return s;
}

InfoSummary ComposeItemSummary(RecordKind kind, int id)
{
    // The switch names every kind and has no default, so a value outside the enumeration goes on
    // to ComposeNameOnlySummary, which throws.
    switch (kind) {
    case RecordKind::Persons: return ComposePersonSummary(id);
    case RecordKind::Events: return ComposeEventRowSummary(id);
    case RecordKind::Places: return ComposePlaceSummary(id);
    case RecordKind::Countries:
    case RecordKind::PersonGroups:
    case RecordKind::EventGroups: break;
    }
    return ComposeNameOnlySummary(kind, id);
}

InfoSummary ComposeCurrentItemSummary()
{
    // Both values are read before the table is bound and the summary composed, so all the steps
    // work on the same record. CurrentKind throws on a bad kind number before anything else
    // happens.
    const RecordKind kind = CurrentKind();
    const int id = GetCurrentItemId();
    BindItemTable(id);
    // Raised before composing, so a summary that fails with an exception is counted too.
    const int counter = ++summaryCounter();
    InfoSummary s = ComposeItemSummary(kind, id);
    // The existence test must come first, because DMRdx() needs a chart data unit.
    if (DMRdxExists() && DMRdx().AppOpcionesCurrent.AuthorMode)
        s.add(QString(), QStringLiteral(" ") + QString::number(counter), kInfoRed);
    return s;
}

int InfoSummaryCounter() { return summaryCounter(); }

// ---------------------------------------------------------------------------
// Side by side

InfoSummary ComposeEventComparison(const TEvento& first, const TEvento& second)
{
    InfoSummary s;
    addHeading(s, 185);
    // The person line is left out of both blocks, so each starts with the event's name below its
    // heading.
    addEventLines(s, first, false);
    s.addEmpty();
    s.addEmpty();
    addHeading(s, 186);
    addEventLines(s, second, false);
    return s;
}

InfoSummary ComposePlaceComparison(const TLugarGeo& first, const TLugarGeo& second)
{
    InfoSummary s;
    addHeading(s, 187);
    // The blocks run opposite to the parameters: second stands on top under heading 187, first
    // below it under 188. ComposeEventComparison keeps the order of its parameters.
    addPlaceBlock(s, second);
    s.addEmpty();
    s.addEmpty();
    addHeading(s, 188);
    addPlaceBlock(s, first);
    return s;
}

// Describes a stored place when id is 0 or more and the caller's given place when it is negative;
// given is ignored in the first case. The line with text 91 appears for a stored place only.
InfoSummary ComposePlaceInfo(int id, const TLugarGeo& given)
{
    InfoSummary s;
    s.TabStop = kPlaceInfoTabStop;
    const TLugarGeo place = id < 0 ? given : LoadLugarGeo(id);
    if (id >= 0)
        s.add(InfoLabel(91), QString(), kInfoRed);
    s.add(QString(), place.Nombre, kInfoBlue);
    s.add(InfoLabel(70), place.NombrePais, kInfoBlue);
    s.add(InfoLabel(87), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.add(InfoLabel(86), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    // The zone takes two lines, the label alone and then the value without a label.
    s.add(InfoLabel(40), QString(), kInfoGreen);
    s.add(QString(), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false), kInfoGreen);
    return s;
}

// ---------------------------------------------------------------------------
// Titles

QString ItemInfoTitle(RecordKind kind, bool confirm)
{
    // Indexed by the kind number, so kind must be one of the six and the order must follow
    // RecordKind. The text numbers are not in sequence: Countries (3) takes 80, PersonGroups (4)
    // takes 78.
    static constexpr int kindTexts[kRecordKindCount] = {76, 75, 77, 80, 78, 79};
    const QString title = QStringLiteral("%1 %2").arg(text(kindTexts[RecordKindNumber(kind)]), text(10));
    return confirm ? text(81) + QLatin1Char(' ') + title : title;
}

// Gives the same title as ItemInfoTitle for Events without confirm, since both use texts 75 and
// 10.
QString EventInfoTitle() { return QStringLiteral("%1 %2").arg(text(75), text(10)); }

QString EventComparisonTitle(const TEvento& edited)
{
    // One arg call with three strings fills all the places in a single pass, so a "%1" or "%3"
    // inside a person's name stays as it is.
    return QStringLiteral("%1 %2 %3")
        .arg(text(82), GetPersonFullName(edited.Id_Persona, edited.IdEvento, true), text(10));
}
