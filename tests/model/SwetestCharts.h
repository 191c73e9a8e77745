#pragma once

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

// The reference events of fixtures/chart_events.tsv and what Debian's
// swetest computed for them (fixtures/swetest_charts.tsv, made by
// fixtures/make_swetest_charts.py with the commands written in it).

// 0.1 arc-second in degrees: the agreement asked of everything the program
// and swetest compute in the same way.
inline constexpr double kTenthArcSecond = 0.1 / 3600.0;

struct ReferenceEvent {
    QString Id;
    TEvento Event;   // DateEvento from the local columns, TZ, Is_GMT, Is_UT
    TLugarGeo Place; // Lat north-positive, Lon WEST-positive
    int UtYear = 0, UtMonth = 0, UtDay = 0, UtHour = 0, UtMinute = 0, UtSecond = 0; // worked out by hand
};

struct SwetestBody {
    double Lon = 0, Lat = 0, Dist = 0, LonSpeed = 0, LatSpeed = 0, DistSpeed = 0;
    double RA = 0, Decl = 0;
    double PlacidusPos = NAN; // house position, degrees from the ascendant; NaN when swetest has none
};

struct SwetestHouses {
    double ARMC = 0;
    std::array<double, 12> Cusps{};
};

struct SwetestChart {
    std::map<int, SwetestBody> Bodies; // by swetest body number (0-13, 15-20)
    double TrueObliquity = 0, MeanObliquity = 0;
    double NutationLon = 0, NutationObl = 0; // Δψ, Δε, degrees
    double DeltaTSeconds = 0;
    double TrueAyanamsa = 0;              // Fagan/Bradley with nutation
    double AyanamsaNutation = 0;          // Δψ as printed with the ayanamsa (9 decimals)
    std::map<char, SwetestHouses> Houses; // by house method letter
};

const std::vector<ReferenceEvent>& ReferenceEvents();
const std::map<QString, SwetestChart>& SwetestCharts();
const SwetestChart& SwetestChartOf(const QString& id);
const ReferenceEvent& ReferenceEventById(const QString& id);

// A reference event's chart: its points by the options (the Sun must be
// computed), then the divisions, own cusps and semi-arcs.
TDataRadix ReferenceChart(const ReferenceEvent& event, const PointOptions& options = {});

// The smallest difference of two angles in degrees, -180..180.
double AngleDiff(double a, double b);

// The event's id in test messages.
void PrintTo(const ReferenceEvent& event, std::ostream* os);

// For readable parameterised test names.
struct ReferenceEventName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        return info.param.Id.toStdString();
    }
};
