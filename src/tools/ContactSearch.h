#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <functional>
#include <vector>

// The contacts search: every period in which one transiting point forms one
// of the chosen aspects with a target longitude within an orb, over a span
// of days, with the moments it enters the orb, is exact and leaves it.
//
// The search is a plain calculation over a snapshot of its inputs: it reads
// no program-wide state, so the contacts window runs it in a worker thread
// while the user goes on working. Each evaluation is one request to the
// ephemeris library for the one body followed (with its speed), not a chart.
//
// Times: the moments of the input and of the contacts are stored day counts
// in the local time of the frame event (event slot 2's: its zone unless the
// time is universal, delta T when asked); the scan works on linear day values.
//
// How a contact is found and measured:
// - The scan steps through time and tests each position against the aspects
//   in their order (FindContactAspect). Its step is the body's coarse step,
//   or longer while the body is so far from every orb that even its fastest
//   motion cannot bring it there sooner (ContactWindowDistance).
// - A hit names the aspected longitude E: target + aspect or target - aspect,
//   the one nearest the position.
// - The entry is found by walking back from the hit until the body lies
//   outside E +/- orb and solving for the crossing of that edge; the motion
//   sign of the contact is +1 when it entered below E (moving forward), -1
//   when above.
// - The exact moment is the first crossing of E after the entry, solved on
//   the sign change of the difference between the longitude and E (bracketed,
//   then Newton steps on the ephemeris speed, kept inside the bracket by
//   bisection, to under one second). When the body turns (a station, a
//   change of sign of its speed) before reaching E, the station is the exact
//   moment.
// - The exit is the first time after the exact moment that the body leaves
//   E +/- orb: on the far edge, or back across the entry edge after a
//   station.
// - The scan resumes after the exit (never before the hit) plus one day for
//   the Sun to Saturn, ten days for the slower points.
// Every walk is bounded (kContactPhaseSteps): a contact whose moments cannot
// be found within it keeps 0 for the missing ones, as one stopped by the
// user does, and the scan goes on after its hit.

// Point indexes the search follows: 0 Sun .. 9 Pluto, 10 lunar node, 11
// Lilith (the mean lunar apogee), 12 Chiron.
inline constexpr int kContactPointCount = 13;
// Lilith, which cannot be followed as the osculating apogee.
inline constexpr int kContactLilith = 11;
// The most steps one walk of a contact (back to the entry, on to the exact
// moment, on to the exit) may take.
inline constexpr int kContactPhaseSteps = 2000;

// Shown instead of a search of Lilith when the osculating apogee is chosen.
inline const QString kContactLilithText =
    QStringLiteral("Tránsitos para Lilith como Apogeo Lunar Verdadero no aplican");

// Everything the search reads, taken when it starts.
struct ContactSearchInput {
    int Point = 0;               // index of the transiting point, 0-12
    double Target = 0;           // target longitude, degrees
    std::vector<double> Aspects; // angles of the aspects sought, in the order they are tried, degrees
    double Orb = 0.5;            // orb, degrees (above 0)
    double Start = 0;            // stored day count: its date is the first day scanned
    double End = 0;              // stored day count: the scan ends at midnight at the start of its date
    TEvento Frame;           // time frame: TZ, Is_GMT, Is_UT, and DateEvento's time of day starts the scan
    PointOptions Options;    // TrueNode and OscuApog choose the bodies of the node and Lilith
    QString Description;     // written into each contact's Desc
    QString EphemerisFolder; // given to the library first (its state is per thread); empty: the default
};

// How another thread follows and stops a running search.
struct ContactSearchControl {
    std::function<bool()> Stop; // asked after every evaluation; true ends the search
    // Called after every step of the scan with the scan time (stored day
    // count) and the number of contacts so far.
    std::function<void(double dateTime, int count)> Progress;
};

struct ContactSearchResult {
    std::vector<TContactoObject> Contacts; // in the order found; Index = position
    bool Stopped = false;                  // the stop flag ended the search
    QString Error;                         // why the search ended early (the library's text), else empty
    long Evaluations = 0;                  // ephemeris requests made
    long MeasureEvaluations = 0;           // of them, those spent measuring the contacts found
};

// Runs the search. A contact being measured when the search is stopped is
// kept with the moments found so far and 0 for the others.
ContactSearchResult CalculateContacts(const ContactSearchInput& input,
                                      const ContactSearchControl& control = {});

// Closes the ephemeris library's files of the calling thread: the library
// keeps its state per thread, so a worker thread that ran a search calls it
// before it ends.
void CloseThreadEphemeris();

// Index in aspects of the first angle a with |a - d| <= orb, d the
// separation of lon and target folded to 0-180 (measured across 0°); -1 when
// none.
int FindContactAspect(double lon, double target, double orb, const std::vector<double>& aspects);

// The coarse step of a point of the contacts search, days: about a third of
// a degree of its motion (0 Sun 6 h 4 min, 1 Moon 30 min, ... 12 Chiron
// 6 d 23 h); 1 day for an index outside 0-12.
double ContactStepForPoint(int point);

// The step the scan takes: ContactStepForPoint, shortened where the body's
// fastest motion would carry it further than the orb (the true node, Chiron),
// so that no passage through the orb falls between two steps.
double ContactScanStep(int point, double orb, const PointOptions& options);

// The fastest geocentric motion of a point's body over the ephemeris' span
// (rounded up), degrees a day; 0 for an index outside 0-12.
double ContactMaxSpeed(int point, const PointOptions& options);

// How far lon lies outside the nearest orb of the aspects to target,
// degrees (0 inside one; 360 without aspects). The scan moves on by this
// distance over the body's fastest motion when it exceeds its step.
double ContactWindowDistance(double lon, double target, double orb, const std::vector<double>& aspects);

// The ephemeris body followed for a point index (the node and Lilith by the
// options), -1 for an index outside 0-12.
int ContactBody(int point, const PointOptions& options);

// degrees + minutes / 60 + seconds / 3600.
double DmsToDegreesInt(int degrees, int minutes, int seconds);

// An angle as text: a prefix (" ", or "+ " / "- " by the angle's sign when
// showSign), then the whole degrees of |angle| with at least two digits,
// symbol and a blank; unless degreesOnly, then the minutes with two digits,
// "' " and the seconds with two digits and secondDecimals decimals, and '"'.
// Seconds are rounded, carrying into the minutes and degrees (59.7" is
// 1' 00", never 60").
QString FormatAngleDms(bool showSign, bool degreesOnly, QChar symbol, double angle, int secondDecimals);
