#include "RLV_Summaries.h"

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
// clock times only when the hour is known. zoneAsGmt shows the zone with
// " GMT" after it.
void addTimeLines(TInfoSummary& s, const TEvento& event, const TLugarGeo& place, int placeLabel,
                  bool zoneAsGmt, void (TInfoSummary::*separator)())
{
    const bool hourKnown = !event.HourUnknown;
    if (place.IdLugarGeo >= 0) {
        (s.*separator)();
        s.Add(InfoLabel(placeLabel), placeAndCountry(place), kInfoGreen);
        s.Add(InfoLabel(40), FormatEventDateTime(event, 17, zoneAsGmt), kInfoGreen);
        s.Add(InfoLabel(41), FormatEventDateTime(event, 0, false), kInfoGreen);
        if (hourKnown)
            s.Add(InfoLabel(42), FormatEventDateTime(event, 5, false), kInfoGreen);
    }
    (s.*separator)();
    s.Add(InfoLabel(43), FormatEventDateTime(event, 0, true), kInfoRed);
    if (hourKnown)
        s.Add(InfoLabel(44), FormatEventDateTime(event, 5, true), kInfoRed);
}

// The event summary; withPerson adds the line of the event's person.
void addEventLines(TInfoSummary& s, const TEvento& event, bool withPerson)
{
    s.Add(InfoLabel(46), event.Nombre, kInfoBlue);
    if (withPerson)
        s.Add(InfoLabel(47), GetPersonFullName(event.Id_Persona, event.IdEvento, true), kInfoBlue);
    s.AddEmpty();

    const TLugarGeo place = placeOf(event);
    const bool hasPlace = place.IdLugarGeo >= 0;
    if (!hasPlace)
        s.Add(InfoLabel(49), QStringLiteral("< >"), kInfoBlue);
    addTimeLines(s, event, place, 49, true, &TInfoSummary::AddEmpty);

    if (hasPlace) {
        s.AddEmpty();
        s.Add(InfoLabel(52), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
        s.Add(InfoLabel(51), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    }
}

// A heading and its block, as the comparisons show them.
void addHeading(TInfoSummary& s, int headingText)
{
    s.Add(QString(), QStringLiteral(" [ %1 ]").arg(text(headingText)), kInfoNavy);
    s.AddEmpty();
}

// A label alone, then a text that may hold several lines.
void addNotes(TInfoSummary& s, int labelText, const QString& notes, int color)
{
    s.AddBlank();
    s.Add(InfoLabel(labelText), QString(), color);
    s.Add(QString(), notes, color);
}

void addPlaceBlock(TInfoSummary& s, const TLugarGeo& place)
{
    s.Add(InfoLabel(49), place.Nombre, kInfoBlue);
    s.Add(InfoLabel(50), place.NombrePais, kInfoBlue);
    s.AddEmpty();
    s.Add(InfoLabel(87), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.Add(InfoLabel(86), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    s.Add(InfoLabel(40), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false), kInfoGreen);
    // The description as the user wrote it, its line breaks restored.
    s.Add(InfoLabel(92), DecodeMemoText(place.DescLugarGeo), kInfoGreen);
}

} // namespace

// ---------------------------------------------------------------------------
// Lines

void TInfoSummary::Add(const QString& label, const QString& value, int color)
{
    Lines.push_back(TInfoLine{label, value, color});
}

void TInfoSummary::AddEmpty() { Add(QString(), QString(), kInfoWindowText); }

void TInfoSummary::AddBlank() { Add(QStringLiteral(" "), QStringLiteral(" "), kInfoWindowText); }

QString InfoLabel(int n) { return text(n) + QLatin1Char(':'); }

QString InfoZoneText(double tz, bool leadingBlank)
{
    // The zone's hours as a time of day, to the millisecond, as the zone of
    // the date formats shows them.
    const CalendarDateTime zone = DecodeLinear(std::fabs(tz) / 24.0);
    return (leadingBlank ? QStringLiteral(" ") : QString()) + QString::number(zone.hour) +
           QStringLiteral(" h : ") + PadTwoDigits(zone.minute) + QStringLiteral(" m");
}

QString InfoZoneSign(double tz) { return tz >= 0 ? QStringLiteral("+") : QStringLiteral("-"); }

// ---------------------------------------------------------------------------
// Summaries of one record

TInfoSummary ComposeEventSummary(const TEvento& event)
{
    TInfoSummary s;
    addEventLines(s, event, true);
    return s;
}

TInfoSummary ComposeEventRowSummary(int id)
{
    const TEvento event = LoadEvento(id);
    TInfoSummary s = ComposeEventSummary(event);
    if (!event.DescEvento.isEmpty())
        addNotes(s, 45, DecodeMemoText(event.DescEvento), kInfoBlue);
    const QString groups = GetGroupNamesOfItem(event.IdEvento, TRecordKind::EventGroups);
    if (!groups.isEmpty())
        addNotes(s, 106, groups, kInfoBlue);
    return s;
}

TInfoSummary ComposePersonSummary(int id)
{
    const TPersonaRow person = LoadPersona(id);
    TInfoSummary s;
    s.Add(InfoLabel(11), person.Nombre + QLatin1Char(' ') + person.Apellido, kInfoBlue);

    if (DM().DataSetUp.ContactDetails) {
        s.AddEmpty();
        ComposeAddressBlock(s, person.Id_LugarHW_Home, 109);
        s.AddEmpty();
        ComposeAddressBlock(s, person.Id_LugarHW_Work, 111);
    } else {
        const QString sex = person.Sexo == 0 ? text(34) : person.Sexo == 1 ? text(36) : QString();
        s.Add(InfoLabel(37), sex, kInfoBlue);
        const TEvento natal = LoadEvento(person.Id_EventoNatal);
        if (natal.IdEvento >= 0) {
            // A birth without its hour shows no clock time: noon is only the
            // stand-in the stored value carries.
            addTimeLines(s, natal, placeOf(natal), 39, false, &TInfoSummary::AddBlank);
        }
    }

    if (!person.Observacion.isEmpty())
        addNotes(s, 45, DecodeMemoText(person.Observacion), kInfoNavy);

    const QString groups = GetGroupNamesOfItem(person.IdPersona, TRecordKind::PersonGroups);
    if (!groups.isEmpty()) {
        const int events = CountReferences(person.IdPersona, QStringLiteral("Id_Persona"),
                                           QStringLiteral("IdEvento"), QStringLiteral("Eventos"));
        s.AddBlank();
        s.Add(QStringLiteral(" "), QString::number(events) + QLatin1Char(' ') + text(58), kInfoNavy);
        addNotes(s, 105, groups, kInfoNavy);
    }
    return s;
}

void ComposeAddressBlock(TInfoSummary& s, int idLugarHW, int titleText)
{
    const TLugarHW address = LoadLugarHW(idLugarHW);
    s.Add(QString(), text(titleText), kInfoRed);
    if (address.Id_LugarGeo >= 0)
        s.Add(InfoLabel(69), placeAndCountry(LoadLugarGeo(address.Id_LugarGeo)), kInfoNavy);
    const auto addGiven = [&s](int label, const QString& value) {
        if (!value.isEmpty())
            s.Add(InfoLabel(label), value, kInfoNavy);
    };
    addGiven(112, address.Cel);
    addGiven(113, address.Tel);
    addGiven(117, address.Dir);
    addGiven(116, address.Fax);
    addGiven(114, address.Mail);
    if (!address.Mail.isEmpty() && address.ValidMail >= 1 && address.ValidMail <= 3)
        s.Add(QString(), QStringLiteral(" ") + text(125 + address.ValidMail), kInfoNavy);
    addGiven(115, address.Web);
}

TInfoSummary ComposePlaceSummary(int id)
{
    const TLugarGeo place = LoadLugarGeo(id);
    TInfoSummary s;
    s.Add(InfoLabel(49), place.Nombre, kInfoBlue);
    s.Add(InfoLabel(50), place.NombrePais, kInfoBlue);
    s.AddEmpty();
    s.Add(InfoLabel(40), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, true), kInfoGreen);
    s.AddEmpty();
    s.Add(InfoLabel(52), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.Add(InfoLabel(51), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    if (!place.DescLugarGeo.isEmpty())
        addNotes(s, 45, DecodeMemoText(place.DescLugarGeo), kInfoBlue);

    s.AddEmpty();
    int n = CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdEvento"),
                            QStringLiteral("Eventos"));
    if (n > 0)
        s.Add(QString(), QStringLiteral("%1 : %2").arg(n).arg(text(53)), kInfoRed);
    s.AddEmpty();
    n += CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdLugarHW"),
                         QStringLiteral("LugaresHW"));
    if (n > 0)
        s.Add(QString(), QStringLiteral("%1 : %2").arg(n).arg(text(54)), kInfoRed);
    s.Count = n;
    return s;
}

TInfoSummary ComposeNameOnlySummary(TRecordKind kind, int id)
{
    int labelText = 0;
    int countText = 0;
    switch (kind) {
    case TRecordKind::Countries:
        labelText = 74;
        countText = 55;
        break;
    case TRecordKind::PersonGroups:
        labelText = 71;
        countText = 56;
        break;
    case TRecordKind::EventGroups:
        labelText = 72;
        countText = 57;
        break;
    default:
        throw KestruneError(
            QStringLiteral("Record kind %1 has no name-only summary.").arg(RecordKindNumber(kind)));
    }
    TInfoSummary s;
    s.Add(InfoLabel(labelText), GetItemData(id, kind).Nombre, kInfoBlue);
    s.AddBlank();
    s.Count = CountItemReferences(kind, id);
    if (s.Count > 0)
        s.Add(QString(), QStringLiteral(" %1 : %2").arg(s.Count).arg(InfoLabel(countText)), kInfoRed);
    return s;
}

TInfoSummary ComposeItemSummary(TRecordKind kind, int id)
{
    switch (kind) {
    case TRecordKind::Persons: return ComposePersonSummary(id);
    case TRecordKind::Events: return ComposeEventRowSummary(id);
    case TRecordKind::Places: return ComposePlaceSummary(id);
    case TRecordKind::Countries:
    case TRecordKind::PersonGroups:
    case TRecordKind::EventGroups: break;
    }
    return ComposeNameOnlySummary(kind, id);
}

TInfoSummary ComposeCurrentItemSummary()
{
    const TRecordKind kind = CurrentKind();
    const int id = GetCurrentItemId();
    BindItemTable(id);
    const int counter = ++summaryCounter();
    TInfoSummary s = ComposeItemSummary(kind, id);
    if (DMRdxExists() && DMRdx().AppOpcionesCurrent.AuthorMode)
        s.Add(QString(), QStringLiteral(" ") + QString::number(counter), kInfoRed);
    return s;
}

int InfoSummaryCounter() { return summaryCounter(); }

// ---------------------------------------------------------------------------
// Side by side

TInfoSummary ComposeEventComparison(const TEvento& first, const TEvento& second)
{
    TInfoSummary s;
    addHeading(s, 185);
    addEventLines(s, first, false);
    s.AddEmpty();
    s.AddEmpty();
    addHeading(s, 186);
    addEventLines(s, second, false);
    return s;
}

TInfoSummary ComposePlaceComparison(const TLugarGeo& first, const TLugarGeo& second)
{
    TInfoSummary s;
    addHeading(s, 187);
    addPlaceBlock(s, second);
    s.AddEmpty();
    s.AddEmpty();
    addHeading(s, 188);
    addPlaceBlock(s, first);
    return s;
}

TInfoSummary ComposePlaceInfo(int id, const TLugarGeo& given)
{
    TInfoSummary s;
    s.TabStop = kPlaceInfoTabStop;
    const TLugarGeo place = id < 0 ? given : LoadLugarGeo(id);
    if (id >= 0)
        s.Add(InfoLabel(91), QString(), kInfoRed);
    s.Add(QString(), place.Nombre, kInfoBlue);
    s.Add(InfoLabel(70), place.NombrePais, kInfoBlue);
    s.Add(InfoLabel(87), FormatAngle(place.Lat, kHemisphereLatitude), kInfoGreen);
    s.Add(InfoLabel(86), FormatAngle(place.Lon, kHemisphereLongitude), kInfoGreen);
    s.Add(InfoLabel(40), QString(), kInfoGreen);
    s.Add(QString(), InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false), kInfoGreen);
    return s;
}

// ---------------------------------------------------------------------------
// Titles

QString ItemInfoTitle(TRecordKind kind, bool confirm)
{
    static constexpr int kindTexts[kRecordKindCount] = {76, 75, 77, 80, 78, 79};
    const QString title = QStringLiteral("%1 %2").arg(text(kindTexts[RecordKindNumber(kind)]), text(10));
    return confirm ? text(81) + QLatin1Char(' ') + title : title;
}

QString EventInfoTitle() { return QStringLiteral("%1 %2").arg(text(75), text(10)); }

QString EventComparisonTitle(const TEvento& edited)
{
    return QStringLiteral("%1 %2 %3")
        .arg(text(82), GetPersonFullName(edited.Id_Persona, edited.IdEvento, true), text(10));
}
