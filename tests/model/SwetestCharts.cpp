/*
 * Reads two tab-separated fixtures, one of events and one of the values swetest gave for them, and
 * hands them to tests as shared constant tables. Each table is parsed at its first use and then
 * kept, and the two are matched by the event id in the first field. A missing file, a bad number
 * or an unknown row kind throws, so a broken fixture cannot pass for a row of zeros. Charts to
 * compare with these values are computed afresh by the program's own code at each call.
 */
#include "tests/model/SwetestCharts.h"

#include "model/KSTR_AstroHouses.h"
#include "platform/DayCount.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace {

// Blank lines and lines starting with # are dropped. The others are returned untrimmed, because an
// empty field at either end still counts in the tab positions used by the loaders.
QStringList dataLines(const QString& name)
{
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

double num(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error("bad number in fixture: " + text.toStdString());
    return v;
}

void parseDate(const QString& text, int& y, int& m, int& d)
{
    const QStringList p = text.split(u'-');
    y = p.at(0).toInt();
    m = p.at(1).toInt();
    d = p.at(2).toInt();
}

void parseTime(const QString& text, int& h, int& m, int& s)
{
    const QStringList p = text.split(u':');
    h = p.at(0).toInt();
    m = p.at(1).toInt();
    s = p.at(2).toInt();
}

std::vector<ReferenceEvent> loadEvents()
{
    std::vector<ReferenceEvent> events;
    for (const QString& line : dataLines(QStringLiteral("chart_events.tsv"))) {
        const QStringList f = line.split(u'\t');
        ReferenceEvent r;
        r.Id = f.at(0);
        CalendarDateTime local;
        parseDate(f.at(1), local.year, local.month, local.day);
        parseTime(f.at(2), local.hour, local.minute, local.second);
        r.Event.DateEvento = EncodeDayCount(local);
        r.Event.TZ = num(f.at(3));
        r.Event.Is_GMT = f.at(4) == u"1";
        r.Event.Is_UT = f.at(5) == u"1";
        parseDate(f.at(6), r.UtYear, r.UtMonth, r.UtDay);
        parseTime(f.at(7), r.UtHour, r.UtMinute, r.UtSecond);
        r.Place.Lat = num(f.at(8));
        // The sign is turned because Place.Lon counts west as positive: 3.5 in the file becomes
        // -3.5.
        r.Place.Lon = -num(f.at(9));
        r.Place.TZ = r.Event.TZ;
        r.Place.Nombre = f.at(10);
        events.push_back(r);
    }
    return events;
}

std::map<QString, SwetestChart> loadCharts()
{
    std::map<QString, SwetestChart> charts;
    for (const QString& line : dataLines(QStringLiteral("swetest_charts.tsv"))) {
        const QStringList f = line.split(u'\t');
        // The first row of an id creates its chart and later rows add to it, so the kinds of row
        // may come in any order.
        SwetestChart& c = charts[f.at(0)];
        const QString& kind = f.at(1);
        if (kind == u"body") {
            SwetestBody& b = c.Bodies[f.at(2).toInt()];
            b.Lon = num(f.at(3));
            b.Lat = num(f.at(4));
            b.Dist = num(f.at(5));
            b.LonSpeed = num(f.at(6));
            b.LatSpeed = num(f.at(7));
            b.DistSpeed = num(f.at(8));
        } else if (kind == u"equ") {
            SwetestBody& b = c.Bodies[f.at(2).toInt()];
            b.RA = num(f.at(3));
            b.Decl = num(f.at(4));
        } else if (kind == u"hpos") {
            c.Bodies[f.at(2).toInt()].PlacidusPos = num(f.at(3));
        } else if (kind == u"obliquity") {
            c.TrueObliquity = num(f.at(2));
            c.MeanObliquity = num(f.at(3));
        } else if (kind == u"nutation") {
            c.NutationLon = num(f.at(2));
            c.NutationObl = num(f.at(3));
        } else if (kind == u"deltat") {
            c.DeltaTSeconds = num(f.at(2));
        } else if (kind == u"ayanamsa") {
            c.TrueAyanamsa = num(f.at(2));
            c.AyanamsaNutation = num(f.at(3));
        } else if (kind == u"houses") {
            SwetestHouses& h = c.Houses[f.at(2).at(0).toLatin1()];
            h.ARMC = num(f.at(3));
            // Field 4 is the first cusp, Cusps[0], and field 15 the twelfth, Cusps[11].
            for (int i = 0; i < 12; ++i)
                h.Cusps[i] = num(f.at(4 + i));
        } else {
            throw std::runtime_error("unknown fixture row " + line.toStdString());
        }
    }
    return charts;
}

} // namespace

const std::vector<ReferenceEvent>& ReferenceEvents()
{
    // Loading inside the function lets parameterised tests ask for the events while they are being
    // registered, before main runs. The returned reference stays valid until the program ends.
    static const std::vector<ReferenceEvent> events = loadEvents();
    return events;
}

const std::map<QString, SwetestChart>& SwetestCharts()
{
    static const std::map<QString, SwetestChart> charts = loadCharts();
    return charts;
}

const SwetestChart& SwetestChartOf(const QString& id)
{
    const auto& charts = SwetestCharts();
    const auto it = charts.find(id);
    if (it == charts.end())
        throw std::runtime_error("no swetest values for " + id.toStdString());
    return it->second;
}

const ReferenceEvent& ReferenceEventById(const QString& id)
{
    for (const ReferenceEvent& r : ReferenceEvents()) {
        if (r.Id == id)
            return r;
    }
    throw std::runtime_error("no reference event " + id.toStdString());
}

TDataRadix ReferenceChart(const ReferenceEvent& event, const PointOptions& options)
{
    TDataRadix chart;
    chart.Event = event.Event;
    chart.Place = event.Place;
    // A failure is recorded in the running test, but the steps below still run and the chart is
    // still returned.
    EXPECT_TRUE(CalcPlanets(chart, options));
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    CalcSemiArcs(chart);
    return chart;
}

// fmod leaves a value between -360 and 360, so one turn is enough: 350 and 10 give 340, then -20.
// Exactly 180 or -180 stays as it is.
double AngleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

void PrintTo(const ReferenceEvent& event, std::ostream* os) { *os << event.Id.toStdString(); }
