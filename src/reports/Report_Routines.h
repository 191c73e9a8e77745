#pragma once

// The condition language of the report-text databases: an author writes
// "Sol = Ari y oLun = 5"; TranslateCondition turns it into the parser's
// syntax ("ps0 = 0  and  pn1 = 5") and the one program-wide condition parser
// evaluates it on the variables bound to the first chart.

#include "reports/ParseExpr.h"

#include <QString>
#include <memory>

// What the condition variables read from a computed chart. The report
// composition implements it over the first chart of the main window.
class IConditionChart {
public:
    static constexpr int kPointCount = 33; // display entries of a chart
    static constexpr int kCuspCount = 12;  // cusps used for houses

    virtual ~IConditionChart() = default;

    // Display entry i (0-32, in display order): the chart point index it
    // shows (its Index: 0 Sun .. 9 Pluto, 10 node, 11 Lilith, 12-17
    // asteroid points, 18 south node, 19 anti-Sun, 20 Part of Fortune, 21-32
    // user points), its sign (0 Aries .. 11 Pisces) and its house (1-12).
    virtual int displayIndex(int i) const = 0;
    virtual int displaySign(int i) const = 0;
    virtual int displayHouse(int i) const = 0;
    // Whether entry i of the chart setup's point list is shown, and the
    // point was computed (a point the ephemeris could not compute counts as
    // hidden).
    virtual bool pointShown(int i) const = 0;
    // Cusp item c (0-11) of the cusps used for houses: its Index (0-11,
    // house 1-12) and the sign (0-11) it lies in.
    virtual int cuspIndex(int c) const = 0;
    virtual int cuspSign(int c) const = 0;
    // The dignity matrix's code of point j in sign s (1 = domicile).
    virtual int dignityCode(int j, int sign) const = 0;
};

// How one condition came out. A condition that cannot be evaluated (a syntax
// error, an unknown name compared, a floating-point error) counts as false.
struct ConditionOutcome {
    bool Holds = false;
    bool Failed = false;
    QString Error; // the parser's message when Failed
};

// A condition parser: a TCStyleParser in the word spellings, without the
// words that change stored values (":=", "++", "--"), whose variables are
// doubles of its own:
//   ps0..ps32   sign of point k (0-11), -1 when the point is not shown
//   pn0..pn32   house of point k (1-12), -1 when the point is not shown
//   p1r0..p1r32 first house (1-12) whose cusp lies in a sign where point k
//               has its domicile, -1 when none
//   p2r0..p2r32 the last further such house, -1 when none
//   C0..C11     sign (0-11) of the cusp of house 1..12
class ConditionEvaluator {
public:
    ConditionEvaluator();

    // Fills the variables from a chart (the first chart, at the start of
    // every report composition).
    void bindChart(const IConditionChart& chart);

    // Translates an author's condition (its plain text), compiles it (once
    // per translated text) and evaluates it. Never throws.
    ConditionOutcome evaluate(const QString& condition);

    TCStyleParser& parser() { return *m_parser; }

    // The variables, for reading.
    double sign(int k) const { return m_ps[k]; }
    double house(int k) const { return m_pn[k]; }
    double firstRuledHouse(int k) const { return m_p1r[k]; }
    double secondRuledHouse(int k) const { return m_p2r[k]; }
    double cuspSign(int house0) const { return m_cusp[house0]; }

private:
    std::unique_ptr<TCStyleParser> m_parser;
    double m_ps[IConditionChart::kPointCount] = {};
    double m_pn[IConditionChart::kPointCount] = {};
    double m_p1r[IConditionChart::kPointCount] = {};
    double m_p2r[IConditionChart::kPointCount] = {};
    double m_cusp[IConditionChart::kCuspCount] = {};
};

// The program-wide condition parser (`ConditionParser`), created on first
// use (start-up calls it before any window) and released at program end.
ConditionEvaluator& ConditionParser();

// Fills the program-wide parser's variables from chart.
void BindChartToConditions(const IConditionChart& chart);

// The author's syntax to the parser's, by an ordered list of replacements
// (each one of every occurrence, case-sensitive): longer names before the
// names they contain, cusp numbers only when a blank follows, and every "o",
// "O", "y", "Y", "!" left at the end a connective.
QString TranslateCondition(const QString& text);

// The text a report shows in place of a condition that cannot be evaluated.
QString ConditionErrorMark(const QString& identifier);
