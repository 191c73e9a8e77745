#include "tools/ContactSearch.h"

#include "platform/DayCount.h"

#include <swephexp.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kSecondDays = 1.0 / 86400.0;
// Roots are solved to this width of their bracket, days.
constexpr double kRootTolerance = kSecondDays;
// A Newton correction below this ends the solving, days.
constexpr double kNewtonTolerance = 0.05 * kSecondDays;
// Evaluations one root may take at the most.
constexpr int kRootIterations = 80;

constexpr double minutesDays(double h, double m, double s = 0) { return (h * 3600 + m * 60 + s) / 86400.0; }

// Coarse steps of the points 0-12, days.
constexpr std::array<double, kContactPointCount> kCoarseSteps = {
    minutesDays(6, 4),      // Sun
    minutesDays(0, 30),     // Moon
    minutesDays(3, 27, 16), // Mercury
    minutesDays(5, 42),     // Venus
    minutesDays(9, 28, 1),  // Mars
    1 + minutesDays(5, 55), // Jupiter
    2 + minutesDays(17, 0), // Saturn
    4 + minutesDays(11, 0), // Uranus
    6 + minutesDays(23, 0), // Neptune
    9 + minutesDays(17, 0), // Pluto
    4 + minutesDays(21, 0), // lunar node
    3 + minutesDays(23, 0), // Lilith
    6 + minutesDays(23, 0), // Chiron
};

// The fastest geocentric motion of each body over the ephemeris' span
// (measured 1600-2400 and rounded up by a margin), degrees a day: Sun 1.02,
// Moon 15.40, Mercury 2.20, Venus 1.26, Mars 0.79, Jupiter 0.24, Saturn
// 0.134, Uranus 0.066, Neptune 0.043, Pluto 0.041, mean node 0.053, true
// node 0.261, mean apogee 0.112, Chiron 0.148. Indexed by point index; the
// true node has its own value.
constexpr std::array<double, kContactPointCount> kMaxSpeeds = {
    1.05, 16.0, 2.3, 1.3, 0.85, 0.26, 0.15, 0.075, 0.05, 0.05, 0.06, 0.12, 0.2,
};
constexpr double kTrueNodeMaxSpeed = 0.3;

// Difference of two longitudes reduced to (-180, 180], degrees.
double wrap180(double x)
{
    x = std::fmod(x, 360.0);
    if (x > 180.0)
        x -= 360.0;
    else if (x <= -180.0)
        x += 360.0;
    return x;
}

double normalize360(double x)
{
    x = std::fmod(x, 360.0);
    return x < 0 ? x + 360.0 : x;
}

bool negative(double x) { return x < 0; }

// One position of the body: linear local time, longitude and speed.
struct Sample {
    double t = 0;     // linear day value, local time of the frame
    double lon = 0;   // ecliptic longitude, degrees
    double speed = 0; // degrees a day
};

// Why a walk or a solving ended without its moment.
enum class Outcome { Found, Stopped, Failed, Bound };

// The body at a moment: one library request each, counted.
class BodyEvaluator {
public:
    BodyEvaluator(const ContactSearchInput& input, const ContactSearchControl& control,
                  ContactSearchResult& result)
        : m_body(ContactBody(input.Point, input.Options)),
          m_utShift(input.Frame.Is_GMT ? 0.0 : input.Frame.TZ / 24.0), m_deltaT(input.Frame.Is_UT),
          m_control(control), m_result(result)
    {}

    // False when the library failed (the reason in the result's Error).
    bool evaluate(double t, Sample& s)
    {
        ++m_result.Evaluations;
        const double jdUT = LinearToJulianDay(t - m_utShift);
        const double jd = m_deltaT ? jdUT + swe_deltat(jdUT) : jdUT;
        double xx[6] = {};
        char serr[AS_MAXCH] = {};
        const int rc = swe_calc(jd, m_body, kBodyCalcFlags, xx, serr);
        if (!BodyResultTaken(rc)) {
            m_result.Error = QString::fromLatin1(serr).trimmed();
            if (m_result.Error.isEmpty())
                m_result.Error = QStringLiteral("swe_calc %1").arg(rc);
            return false;
        }
        s.t = t;
        s.lon = xx[0];
        s.speed = xx[3];
        return true;
    }

    // Evaluates and then tests the stop flag.
    Outcome at(double t, Sample& s)
    {
        if (!evaluate(t, s))
            return Outcome::Failed;
        return stopped() ? Outcome::Stopped : Outcome::Found;
    }

    bool stopped() const { return m_control.Stop && m_control.Stop(); }

private:
    int m_body;
    double m_utShift;
    bool m_deltaT;
    const ContactSearchControl& m_control;
    ContactSearchResult& m_result;
};

// The moment in [a, b] at which the longitude crosses ref (the signed
// differences at a and b differ in sign, or one is 0): Newton steps on the
// speed, each kept inside the shrinking bracket, bisection where a step
// would leave it or stalls. The result is a sample at the moment found.
Outcome solveCrossing(BodyEvaluator& body, double ref, Sample a, Sample b, Sample& root)
{
    auto f = [ref](const Sample& s) { return wrap180(s.lon - ref); };
    double fa = f(a), fb = f(b);
    if (fa == 0) {
        root = a;
        return Outcome::Found;
    }
    if (fb == 0) {
        root = b;
        return Outcome::Found;
    }
    // The end nearer the root in longitude starts the Newton steps.
    Sample best = std::fabs(fa) < std::fabs(fb) ? a : b;
    double fbest = f(best);
    for (int i = 0; i < kRootIterations; ++i) {
        double next = 0.5 * (a.t + b.t);
        bool newton = false;
        if (best.speed != 0) {
            const double candidate = best.t - fbest / best.speed;
            if (candidate > a.t && candidate < b.t) {
                next = candidate;
                newton = true;
            }
        }
        Sample s;
        const Outcome outcome = body.at(next, s);
        if (outcome != Outcome::Found)
            return outcome;
        const double fs = f(s);
        if (fs == 0) {
            root = s;
            return Outcome::Found;
        }
        if (negative(fs) == negative(fa)) {
            a = s;
            fa = fs;
        } else {
            b = s;
            fb = fs;
        }
        best = s;
        fbest = fs;
        const bool converged = newton && s.speed != 0 && std::fabs(fs / s.speed) < kNewtonTolerance;
        if (converged || b.t - a.t < kRootTolerance) {
            root = s;
            return Outcome::Found;
        }
    }
    root = best;
    return Outcome::Found;
}

// The station in [a, b], where the speed changes sign: the regula falsi
// (Illinois) on the speed, to under a second.
Outcome solveStation(BodyEvaluator& body, Sample a, Sample b, Sample& root)
{
    double fa = a.speed, fb = b.speed;
    int side = 0;
    Sample s = a;
    for (int i = 0; i < kRootIterations; ++i) {
        double next = fa == fb ? 0.5 * (a.t + b.t) : (a.t * fb - b.t * fa) / (fb - fa);
        if (!(next > a.t && next < b.t))
            next = 0.5 * (a.t + b.t);
        const Outcome outcome = body.at(next, s);
        if (outcome != Outcome::Found)
            return outcome;
        if (s.speed == 0)
            break;
        if (negative(s.speed) == negative(fa)) {
            a = s;
            fa = s.speed;
            if (side == -1)
                fb /= 2;
            side = -1;
        } else {
            b = s;
            fb = s.speed;
            if (side == 1)
                fa /= 2;
            side = 1;
        }
        if (b.t - a.t < kRootTolerance)
            break;
    }
    root = s;
    return Outcome::Found;
}

// Measures the contact hit at hit with the aspected longitude exact: fills
// the moments and longitudes it finds. resume is set to the moment the scan
// goes on from (the exit, or the hit when the exit was not found).
Outcome measureContact(BodyEvaluator& body, const Sample& hit, double exact, double orb, double step,
                       TContactoObject& c, double& resume)
{
    resume = hit.t;
    auto diff = [exact](const Sample& s) { return wrap180(s.lon - exact); };
    auto outside = [&](const Sample& s) { return std::fabs(diff(s)) > orb; };

    // Back to the entry: the last moment before the hit outside the orb.
    Sample inner = hit, outer;
    int steps = 0;
    for (;; ++steps) {
        if (steps == kContactPhaseSteps)
            return Outcome::Bound;
        const Outcome o = body.at(inner.t - step, outer);
        if (o != Outcome::Found)
            return o;
        if (outside(outer))
            break;
        inner = outer;
    }
    const double entryEdge = normalize360(exact + (negative(diff(outer)) ? -orb : orb));
    Sample entry;
    if (const Outcome o = solveCrossing(body, entryEdge, outer, inner, entry); o != Outcome::Found)
        return o;
    c.DateEntry = LinearToDayCount(entry.t);
    c.LonEntry = entry.lon;

    // On to the exact moment: the crossing of the aspected longitude, or a
    // station before it. [prev, cur] brackets the exit once it is seen.
    Sample prev = entry, cur, exactSample;
    bool exactFound = false;
    for (steps = 0;; ++steps) {
        if (steps == kContactPhaseSteps)
            return Outcome::Bound;
        if (const Outcome o = body.at(prev.t + step, cur); o != Outcome::Found)
            return o;
        if (negative(diff(prev)) != negative(diff(cur)) && std::fabs(diff(cur)) <= 90) {
            if (const Outcome o = solveCrossing(body, exact, prev, cur, exactSample); o != Outcome::Found)
                return o;
            exactFound = true;
            break;
        }
        if (negative(prev.speed) != negative(cur.speed)) {
            if (const Outcome o = solveStation(body, prev, cur, exactSample); o != Outcome::Found)
                return o;
            exactFound = true;
            break;
        }
        // Out again with neither (a turn right at the edge, between two
        // steps): no exact moment, the exit lies in this step.
        if (outside(cur))
            break;
        prev = cur;
    }

    // On to the exit: the first step outside the orb.
    if (exactFound) {
        c.DateExact = LinearToDayCount(exactSample.t);
        c.LonExact = exactSample.lon;
        prev = exactSample;
        for (steps = 0;; ++steps) {
            if (steps == kContactPhaseSteps)
                return Outcome::Bound;
            if (const Outcome o = body.at(prev.t + step, cur); o != Outcome::Found)
                return o;
            if (outside(cur))
                break;
            prev = cur;
        }
    }
    const double exitEdge = normalize360(exact + (negative(diff(cur)) ? -orb : orb));
    Sample exit;
    if (const Outcome o = solveCrossing(body, exitEdge, prev, cur, exit); o != Outcome::Found)
        return o;
    c.DateExit = LinearToDayCount(exit.t);
    c.LonExit = exit.lon;
    resume = std::max(exit.t, hit.t);
    return Outcome::Found;
}

} // namespace

int ContactBody(int point, const PointOptions& options)
{
    if (point < 0 || point >= kContactPointCount)
        return -1;
    if (point == 10)
        return options.TrueNode ? SE_TRUE_NODE : SE_MEAN_NODE;
    if (point == kContactLilith)
        return options.OscuApog ? SE_OSCU_APOG : SE_MEAN_APOG;
    return kPointIds[std::size_t(point)];
}

double ContactStepForPoint(int point)
{
    if (point < 0 || point >= kContactPointCount)
        return 1.0;
    return kCoarseSteps[std::size_t(point)];
}

double ContactMaxSpeed(int point, const PointOptions& options)
{
    if (point < 0 || point >= kContactPointCount)
        return 0;
    return point == 10 && options.TrueNode ? kTrueNodeMaxSpeed : kMaxSpeeds[std::size_t(point)];
}

double ContactScanStep(int point, double orb, const PointOptions& options)
{
    const double step = ContactStepForPoint(point);
    if (point < 0 || point >= kContactPointCount || orb <= 0)
        return step;
    return std::min(step, orb / ContactMaxSpeed(point, options));
}

double ContactWindowDistance(double lon, double target, double orb, const std::vector<double>& aspects)
{
    double nearest = 360;
    for (const double a : aspects)
        nearest = std::min(nearest, std::fabs(std::fabs(wrap180(lon - target)) - a));
    return aspects.empty() ? nearest : std::max(0.0, nearest - orb);
}

void CloseThreadEphemeris() { swe_close(); }

int FindContactAspect(double lon, double target, double orb, const std::vector<double>& aspects)
{
    const double d = std::fabs(wrap180(lon - target));
    for (std::size_t k = 0; k < aspects.size(); ++k)
        if (std::fabs(aspects[k] - d) <= orb)
            return int(k);
    return -1;
}

ContactSearchResult CalculateContacts(const ContactSearchInput& input, const ContactSearchControl& control)
{
    ContactSearchResult result;
    const int body = ContactBody(input.Point, input.Options);
    if (body < 0 || !(input.Orb > 0)) {
        result.Error = QStringLiteral("Invalid contacts search");
        return result;
    }
    if (input.Point == kContactLilith && input.Options.OscuApog) {
        result.Error = kContactLilithText;
        return result;
    }
    const QString folder = input.EphemerisFolder.isEmpty() ? DefaultEphemerisFolder() : input.EphemerisFolder;
    swe_set_ephe_path(QFile::encodeName(folder).constData());

    BodyEvaluator evaluator(input, control, result);
    const double step = ContactScanStep(input.Point, input.Orb, input.Options);
    const double maxSpeed = ContactMaxSpeed(input.Point, input.Options);
    const double skip = input.Point <= 6 ? 1.0 : 10.0;
    const double endDay = DayCountToLinear(DayCountDatePart(input.End));
    double t = DayCountToLinear(DayCountDatePart(input.Start)) + DayCountTimePart(input.Frame.DateEvento);

    for (;;) {
        Sample s;
        const Outcome o = evaluator.at(t, s);
        if (o == Outcome::Failed)
            break;
        if (o == Outcome::Stopped) {
            result.Stopped = true;
            break;
        }
        const int k = FindContactAspect(s.lon, input.Target, input.Orb, input.Aspects);
        if (k >= 0) {
            const double a = input.Aspects[std::size_t(k)];
            const double plus = normalize360(input.Target + a);
            const double minus = normalize360(input.Target - a);
            const double exact =
                std::fabs(wrap180(s.lon - plus)) <= std::fabs(wrap180(s.lon - minus)) ? plus : minus;
            TContactoObject c;
            c.Index = int(result.Contacts.size());
            c.Desc = input.Description;
            c.Aspecto = a;
            c.LonTarget = input.Target;
            c.LonHit = s.lon;
            double resume = t;
            const long before = result.Evaluations;
            const Outcome measured = measureContact(evaluator, s, exact, input.Orb, step, c, resume);
            result.MeasureEvaluations += result.Evaluations - before;
            result.Contacts.push_back(c);
            if (measured == Outcome::Failed)
                break;
            if (measured == Outcome::Stopped) {
                result.Stopped = true;
                break;
            }
            t = resume + skip;
        } else {
            // Far from every orb the body cannot reach one sooner than its
            // fastest motion allows: the scan takes that time at once.
            const double distance = ContactWindowDistance(s.lon, input.Target, input.Orb, input.Aspects);
            t += std::max(step, distance / maxSpeed);
        }
        if (control.Progress)
            control.Progress(LinearToDayCount(t), int(result.Contacts.size()));
        if (t > endDay)
            break;
    }
    return result;
}

double DmsToDegreesInt(int degrees, int minutes, int seconds)
{
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

QString FormatAngleDms(bool showSign, bool degreesOnly, QChar symbol, double angle, int secondDecimals)
{
    QString prefix = QStringLiteral(" ");
    if (showSign)
        prefix = angle < 0 ? QStringLiteral("- ") : QStringLiteral("+ ");
    const double a = std::isfinite(angle) ? std::fabs(angle) : 0.0;
    auto two = [](int64_t n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    if (degreesOnly)
        return prefix + two(int64_t(a)) + symbol + QLatin1Char(' ');

    const int decimals = std::clamp(secondDecimals, 0, 6);
    int64_t unitsPerSecond = 1;
    for (int i = 0; i < decimals; ++i)
        unitsPerSecond *= 10;
    const int64_t total = std::llround(a * 3600.0 * double(unitsPerSecond));
    const int64_t degrees = total / (3600 * unitsPerSecond);
    const int64_t minutes = total / (60 * unitsPerSecond) % 60;
    const int64_t units = total % (60 * unitsPerSecond);
    QString seconds = two(units / unitsPerSecond);
    if (decimals > 0)
        seconds += QLatin1Char('.') +
                   QString::number(units % unitsPerSecond).rightJustified(decimals, QLatin1Char('0'));
    return prefix + two(degrees) + symbol + QLatin1Char(' ') + two(minutes) + QStringLiteral("' ") + seconds +
           QLatin1Char('"');
}
