#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

// The in-memory records of the chart side: the event, place and address rows
// of the contacts database as the calculation reads them, the event slot, the
// computed chart with its points, cusps, display entries and aspects, the
// progression columns, the aspect definitions, the user points, the wheel
// settings and the entries of the program-wide lists.
//
// Conventions of every record here:
// - angles are degrees (double unless said "single", a float);
// - ids are int, -1 = no record;
// - stored date-times are day counts since 1899-12-30 with the time of day as
//   fraction (platform/DayCount.h: never do arithmetic on them directly);
// - geographic longitude is WEST-positive, latitude north-positive, zone
//   offsets are hours east-positive;
// - lists hold their entries by value (or by unique_ptr): clearing a list or
//   destroying its owner frees every entry.

// ---------------------------------------------------------------------------
// Sizes and the point order

inline constexpr int kPointCount = 33;            // points of a chart
inline constexpr int kCuspCount = 12;             // cusps (houses I-XII) of a chart
inline constexpr int kSignCount = 12;             // zodiac signs, 0 = Aries
inline constexpr int kEventSlotCount = 9;         // event slots 1-9
inline constexpr int kRadixCount = 4;             // charts R1-R4 (wheels)
inline constexpr int kProgColumnCount = 12;       // columns of the progression table
inline constexpr int kAspectDefinitionCount = 30; // aspect definitions of an aspect file
inline constexpr int kFixedOrbCount = 8;          // fixed orbs of an aspect file
inline constexpr int kFreeSlotOrder = 10;         // Order of an event slot that holds no event

// Motion of a display entry.
inline constexpr int kMotionDirect = 3;
inline constexpr int kMotionRetrograde = 0;

// The id of the point at each index of the point order. Ids 0-20 are the
// ephemeris library's body numbers (0 Sun .. 9 Pluto, 10 mean node, 12 mean
// apogee, 15 Chiron .. 20 Vesta); 21 south node, 22 the point opposite the
// Sun, 23 Part of Fortune, 24-35 the twelve user points. Bodies 11 (true
// node) and 13 (osculating apogee) have no place of their own: when asked
// for, their positions go into the points of ids 10 and 12.
inline constexpr std::array<int, kPointCount> kPointIds = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
};

// Index in the point order of a point id: ids 0-10 -> 0-10, 12 -> 11,
// 15-20 -> 12-17, 21-35 -> 18-32; -1 for any other id (11, 13, 14, negative,
// above 35).
int PointIndexFromId(int id);

// Calculation types of a wheel's points (TRadixView::I).
inline constexpr std::array<QStringView, 6> ItemCalcNames = {
    u"Eclíptico", u"Ascensional", u"Dir.Prim.", u"Dir.Sec.", u"Arc.Sol.", u"P.Simb.",
};

// House sources of a wheel (TRadixView::C): 0-1 the program's own ecliptic
// and equatorial divisions, 2-14 the library's house systems, 15-18 cusps
// directed or progressed like the points.
inline constexpr std::array<QStringView, 19> HouseSystemNames = {
    u"Eclíptico", u"Ascensional", u"Placidus", u"Koch",      u"Porphyrius",  u"Regiomontanus", u"Campana",
    u"Igual",     u"Vehlow",      u"Axial",    u"Azimuthal", u"Polich_Page", u"Alcabitus",     u"Gauquelin",
    u"Morinus",   u"Dir.Prim.",   u"Dir.Sec.", u"Arc.Sol.",  u"P.Simb.",
};

// ---------------------------------------------------------------------------
// Rows of the contacts database

// One row of the table Eventos. The default value is a new event without its
// date (see NewEvento).
struct TEvento {
    int IdEvento = -1;    // id of the event row, -1 none
    int Id_LugarGeo = -1; // id of its place, -1 none
    int Id_Persona = -1;  // id of the person it belongs to, -1 none
    double TZ = 0;        // zone offset of the place, hours, east-positive (copied from the place)
    double DST =
        0; // daylight-saving correction, fraction of a day; already added to DateEvento by the editor, never read by the calculation
    double DateEvento = 0; // stored day count: the zone's local time, or universal time when Is_GMT
    double JD_UT = 0;      // Julian day, universal time; written by the point calculation into a chart's copy
    bool Modified = false; // the slot's event differs from the stored row
    bool Is_Natal = false; // a person's birth event
    bool Is_GMT = false;   // DateEvento is universal time: no zone offset applied
    bool Is_UT = true;     // delta T is added to obtain ephemeris time
    bool Is_AC = true;     // stored and shown, not used by the calculation
    bool Is_MS = false;    // seconds were entered; otherwise a new event's time is cut to whole seconds
    bool Is_DST = false;   // the DST correction is in force
    QString Nombre;        // name of the event
    QString DescEvento;    // description
    bool HourUnknown =
        false; // no hour known: the time is taken as 12:00:00 (column Is_Hora holds the opposite)
};

// A new event: the defaults above, person idPersona, DateEvento the current
// local date and time cut to whole seconds.
TEvento NewEvento(int idPersona = -1);

// The current local date and time (the computer's clock in its own zone,
// platform/Clock.h) as a stored day count, to the millisecond or cut to whole
// seconds.
double NowDayCount(bool wholeSeconds = false);

// An instant as an event's date and daylight-saving amount.
struct EventInstantTime {
    double DateEvento = 0; // stored day count
    double DST = 0;        // fraction of a day added to the clock time (summer time one hour ahead: -1/24)
    bool Is_DST = false;
};

// The instant for an event of zone tz (hours east) whose time is universal
// (isGMT) or local: the universal time itself, without daylight saving; or
// the zone's standard time (universal time + tz / 24) with the daylight-
// saving amount cleared, unless the computer's own zone has the standard
// offset tz at that instant: then the amount is the computer's summer time
// then (one hour ahead gives DST -1/24), so that the clock time shown is the
// computer's. Either way the event's universal time is the instant.
EventInstantTime EventTimeOfInstant(const QDateTime& instant, double tz, bool isGMT,
                                    const QTimeZone& computerZone);

// The stored day count of 00:00 of the clock date an event shows (the
// stored time less its daylight-saving amount dst, a fraction of a day),
// with the same amount: the date at midnight by the clock.
double ClockMidnightDayCount(double dateEvento, double dst);

// One row of LugaresGeo with its country's name. The default value is the
// empty place (a place that is not found).
struct TLugarGeo {
    int IdLugarGeo = -1;  // id of the place row, -1 none
    int Reserved = 0;     // kept for the record's layout; nothing sets it
    int Id_Pais = -1;     // id of its country (Paises), -1 none
    QString Nombre;       // name of the place
    QString NombrePais;   // the country's name, from Paises
    QString DescLugarGeo; // description
    double TZ = 0;        // zone offset, hours, east-positive
    double Lat = 0;       // geographic latitude, degrees, north-positive
    double Lon = 0; // geographic longitude, degrees, WEST-positive (the sidereal-time step relies on it)
    // An event slot's place whose coordinates or zone the user typed over the
    // stored row's (its id kept); never stored, cleared by reading the row again.
    bool Typed = false;
};

// One row of LugaresHW: a person's home or work address. The default value
// is the address that is not found.
struct TLugarHW {
    int IdLugarHW = -1;   // id of the address row, -1 none
    int Id_Persona = -1;  // the person, -1 none
    int Id_LugarGeo = -1; // its place, -1 none
    int ValidMail = 0;    // 1 when Mail is a valid address
    QString Dir;          // street address
    QString Tel;          // telephone
    QString Cel;          // mobile telephone
    QString Fax;          // fax
    QString Web;          // web address
    QString Mail;         // e-mail address
};

// ---------------------------------------------------------------------------
// Event slot

// One event slot; also the event part of every chart. A new slot is free
// (Order 10), holds a new event (NewEvento) and the empty place.
class TDataEvent {
public:
    TDataEvent();
    virtual ~TDataEvent() = default;
    TDataEvent(const TDataEvent&) = default;
    TDataEvent& operator=(const TDataEvent&) = default;
    TDataEvent(TDataEvent&&) = default;
    TDataEvent& operator=(TDataEvent&&) = default;

    int Order = kFreeSlotOrder; // the slot's position while it holds an event, 10 when free
    QString Name;               // display name (for a chart, the person's full name)
    TEvento Event;              // the event
    TLugarGeo Place;            // its place
};

// One entry of the person editor's event list: a copy of an event row.
struct TEventObject {
    int Reserved = 0; // kept for the record's layout; nothing sets it
    TEvento Event;    // the event row
};

// ---------------------------------------------------------------------------
// Computed chart

// One point of a chart as computed.
struct TPlaneta {
    int Index = 0;               // position in the point order, 0-32
    int Id = 0;                  // the point's id (kPointIds)
    int Quadrant = 0;            // 1-4, the quadrant the semi-arc calculation placed it in
    QString AscMode;             // "AO" oblique ascension or "DO" oblique descension
    double RA = 0;               // right ascension, degrees
    double Decl = 0;             // declination, degrees, north-positive
    double MeridianDistance = 0; // distance in right ascension from the meridian of its quadrant, degrees
    double AscDiff = 0;          // ascensional difference, degrees
    double QuadrantPos = 0;      // MeridianDistance / SemiArc x 90, degrees
    double SemiArc = 0;          // diurnal or nocturnal semi-arc, degrees
    double Pole = 0;             // the point's pole, degrees
    double PoleAscDiff = 0;      // ascensional difference under the pole, degrees
    double MundanePos = 0;       // oblique ascension or descension under the pole, 0-360
    double Lon = 0;              // ecliptic longitude, degrees (ephemeris value 0)
    double Lat = 0;              // ecliptic latitude, degrees (value 1)
    double Dist = 0;             // distance, AU (value 2)
    double LonSpeed = 0;         // daily motion in longitude, degrees/day (value 3)
    double LatSpeed = 0;         // daily motion in latitude, degrees/day (value 4)
    double DistSpeed = 0;        // daily motion in distance, AU/day (value 5)
    bool Computed =
        true; // false when the ephemeris could not compute it for this chart's moment: its values are zero and it is left out of drawing, aspects and conditions
};

// The display entry of one point: the position the wheel, the tables and
// the aspects use.
struct TInfoPlanetaAstrologia {
    int Index = 0;       // position in the point order
    int Sign = 0;        // 0-11, sign of Position (SignOfLongitude)
    int Motion = 0;      // kMotionDirect (3; always for the node, index 10) or kMotionRetrograde (0)
    int House = 0;       // 1-12, the house the point occupies
    QString Dispositors; // two-digit indexes of the points ruling the sign of Position, "," separated
    double Position =
        0; // displayed longitude, degrees (ecliptic, mundane, directed, progressed, midpoint or shifted)
    double DrawPos = 0; // copy of Position that the drawing moves apart when glyphs crowd, degrees
};

// One cusp or division.
struct TInfoCasaAstrologia {
    int Index = 0;    // 0-11, house I to XII
    double Value = 0; // the cusp's longitude, degrees (right ascension in the division list)
    int Sign = 0;     // 0-11, sign of Value
    int CoSign = 0;   // a second sign the cusp co-rules, -1 none (set by the rulership step)
    QString Rulers;   // two-digit indexes of the points ruling the cusp's sign, "," separated
};

// One aspect found.
struct TAspecto {
    QString Key;          // identity of the pair
    int WheelA = 0;       // wheel number written into the key, 0-3
    int WheelB = 0;       // wheel number written into the key, 0-3
    int Tipo = 0;         // class of the aspect definition, 0-2
    int Group = 0;        // 0 point-point, 1 point-cusp, 2 point of the other wheel - cusp, 3 cusp-cusp
    int Definition = 0;   // index of the aspect definition in InfoAspectos
    int First = 0;        // index of the first point or cusp
    int Second = 0;       // index of the second point or cusp
    float Separation = 0; // angular distance of the two positions, degrees, 0-190
    float Deviation = 0;  // distance from exactness, abs(angle - Separation), degrees
    float Orb = 0;        // the orb that admitted it, degrees
    float Exactness = 0;  // 100 - Deviation / Orb x 100 (100 exact, 0 at the limit; 0 when Orb is 0)
    bool Drawn = false;   // set by the wheel drawing: passed its filters and its line was drawn
};

// One computed chart. The event and place are copies of the slot it was
// computed from. A new chart holds the 33 points (ids and indexes of the
// point order), the 33 display entries and the four cusp lists of 12
// entries (indexes 0-11); every value is zero and every other list empty.
class TDataRadix : public TDataEvent {
public:
    TDataRadix();

    int ProgSlot = 0;        // index of the event slot used as the progressed (target) event
    bool AspBetween = false; // aspects are sought against the first wheel instead of within this one
    int OrbTypeWithin = 0;   // orb type within the wheel: 0 first orbs, 1 second orb, 2 fixed orb
    int OrbTypeBetween = 0;  // orb type against the first wheel, same codes
    int FixedOrbWithin = 0;  // fixed orb (0-7) used within the wheel when the orb type is 2
    int FixedOrbBetween = 0; // fixed orb (0-7) used against the first wheel when the orb type is 2
    double JD_ET = 0;        // Julian day, ephemeris time
    double Obliquity = 0;    // true obliquity of the ecliptic, degrees
    double ARMC = 0;         // right ascension of the meridian, degrees

    std::vector<TPlaneta> Points;              // 33, point order
    std::vector<TInfoCasaAstrologia> OwnCusps; // 12, the program's own ecliptic cusps
    std::vector<TInfoCasaAstrologia>
        Divisions; // 12, the equatorial 30° divisions from ARMC (values are right ascensions)
    std::vector<TInfoCasaAstrologia> BasisCusps; // 12, cusps by the first wheel's house system
    std::vector<TInfoPlanetaAstrologia> Display; // 33, display entries, same order as Points
    std::vector<TInfoCasaAstrologia> Cusps;      // 12, the cusps shown and used for houses
    std::vector<TAspecto> Aspects;               // aspects drawn and listed ("n" keys)
    std::vector<TAspecto> ModelAspects;          // aspects of the ecliptic ("e") and mundane ("a") models
    std::vector<TInfoPlanetaAstrologia> EclipticModel;  // copy of Display in ecliptic positions
    std::vector<TInfoPlanetaAstrologia> MundaneModel;   // copy of Display in mundane positions
    std::vector<TAspecto> CrossAspects;                 // aspects between the two models
    std::array<QStringList, kPointCount> RulesMain;     // per point, the houses it rules (main display)
    std::array<QStringList, kPointCount> RulesEcliptic; // the same for the ecliptic model
    std::array<QStringList, kPointCount> RulesMundane;  // the same for the mundane model

    // Kept by the information panels.
    QString SelectedRowKey;  // key of the aspect in the selected row
    QString SelectedElement; // "p%d" or "c%d" of the element shown
    int SelectedRow = 0;     // the row the user selected, 1-based, 0 none
};

// ---------------------------------------------------------------------------
// Progressions and series

// One entry of a progression column.
struct TItemProg {
    QString Code;        // at most 4 characters: "p" + point index or "c" + cusp index 0-11
    int Motion = 0;      // as in the display entry
    int Sign = 0;        // 0-11
    double Position = 0; // longitude, degrees
};

// The progression table of the current chart: 12 columns, each the 33
// points in point order followed, where the column has cusps, by the 12
// cusps. Columns: 0 natal ecliptic, 1 natal mundane, 2 event ecliptic,
// 3 event mundane, 4/5 primary directions direct/converse, 6/7 secondary
// progression, 8/9 solar arc, 10/11 symbolic directions.
class TDataProg : public TDataEvent {
public:
    std::array<std::vector<TItemProg>, kProgColumnCount> Columns; // empty when created
};

// One position of an ephemeris series.
struct TPlanetaSoloPos {
    double Position = 0; // longitude, degrees
    bool Computed =
        true; // false when the ephemeris could not compute the point that day: left out of the graphs
};

// ---------------------------------------------------------------------------
// Definitions, user points, view items

// One aspect definition (from the aspect file).
struct TInfoAspecto {
    int Id = 0;             // number of the definition
    int Color = 0;          // line colour, Windows value 0x00BBGGRR
    int Style = 0;          // line style
    int Ancho = 0;          // line width
    int Tipo = 0;           // class: 0 "+/-", 1 "+", 2 "-"
    int Ppal = 0;           // 1 principal aspect, 0 not
    int PtoAsp = 0;         // points of the aspect (0-50)
    bool IsActive = false;  // takes part in the search
    bool IsShown = false;   // the aspect type is shown
    QString Icon;           // glyph: one character of the glyph font "KSTRFont", addressed by its code point
    QString Name;           // name
    QString Desc;           // description
    float AspectoValue = 0; // the angle, degrees
    float Orbe1A = 0;       // orb between points, degrees
    float Orbe1B = 0;       // orb when a cusp takes part, degrees
    float Orbe2 = 0;        // second orb, degrees
};

// One user point (user-defined point or Arabic part).
struct TInfoPlanetaFijo {
    int Id = 0;         // 24-35 for the defaults, the line number for points read from a file
    int Reserved = 0;   // kept for the record's layout; nothing sets it
    int Kind = 0;       // 0 free longitude, 1 expression
    QString Glyph;      // glyph text
    QString Name;       // name
    QString Expression; // expression (Kind 1)
    double Lon = 0;     // longitude, degrees
};

// An id with a shown flag: the chart setup's 33 point and 12 cusp items and
// the view lists ItemsView and CuspsView.
struct TDataRoot {
    int Id = 0;         // point index or cusp index
    bool Shown = false; // shown (or marked)
};

// The object attached to an entry of a combo or list box.
struct TDataObject {
    int Id = -1;  // record id, -1 none
    QString Text; // a text (a file name for the file lists)
};

// One hit region left by the drawing for a point glyph or a house number.
struct TInfoRectDraw {
    int Number = 0;  // its position in RectDrawList when added
    int Ring = 0;    // wheel 0-3
    int Element = 0; // point index 0-32 or cusp index 0-11
    QString HitId;   // "p%dr%d" (point) or "c%dr%d" (cusp) of Element and Ring
    int Kind = 0;    // 0 point, 1 cusp
    QRect Rect;      // the glyph's rectangle, canvas pixels
};

// One contact found by the contacts search or read from a contacts file.
struct TContactoObject {
    int Index = 0;        // position in the search result, or line number in the file, 0-based
    QString Desc;         // description of the search
    double DateEntry = 0; // stored day count: the contact enters the orb
    double DateExact = 0; // stored day count: exactness (or the station)
    double DateExit = 0;  // stored day count: the contact leaves the orb
    double LonTarget = 0; // target longitude, degrees
    double Aspecto = 0;   // aspect angle, degrees
    double LonHit = 0;    // transiting longitude at the scan point that found it, degrees
    double LonEntry = 0;  // transiting longitude at entry, degrees
    double LonExact = 0;  // transiting longitude at exactness, degrees
    double LonExit = 0;   // transiting longitude at exit, degrees
};

// The settings of one wheel.
struct TRadixView {
    int I = 0;    // calculation type of the points (ItemCalcNames)
    int C = 0;    // house source 0-18 (HouseSystemNames)
    int D = 0;    // natal event slot, index into EventSlots
    int P = 0;    // progressed event slot
    int CT = 0;   // chart-setup table of the wheel
    int IPPD = 0; // points: 0 direct, non-zero converse
    int ICPD = 0; // cusps: 0 direct, non-zero converse
    friend bool operator==(const TRadixView&, const TRadixView&) = default;
};

// The wheel settings at start for wheel k: natal and progressed slot k,
// everything else 0.
std::array<TRadixView, kRadixCount> InitialRadixViews();

// ---------------------------------------------------------------------------
// Sort comparers: -1, 0 or 1 for ascending order

int ComparePointsById(const TPlaneta& a, const TPlaneta& b);
int ComparePointsByDisplayLon(const TInfoPlanetaAstrologia& a, const TInfoPlanetaAstrologia& b); // by DrawPos
int CompareEventSlotsByOrder(const TDataEvent& a, const TDataEvent& b);
// By DateEntry as a moment (stored day counts before 1899-12-30 are not
// ordered like numbers).
int CompareContactsByEntryDate(const TContactoObject& a, const TContactoObject& b);

// Sorts a list with one of the comparers, keeping the order of equal
// entries (free event slots stay in their order). Works on lists of values
// and lists of unique_ptr.
template <class T, class Compare>
void SortList(std::vector<T>& list, Compare compare)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        if constexpr (requires { *a; })
            return compare(*a, *b) < 0;
        else
            return compare(a, b) < 0;
    });
}

Q_DECLARE_METATYPE(TDataObject)
