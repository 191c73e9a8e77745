#pragma once

// The condition variables bound to a computed chart of the model.

#include "reports/Report_Routines.h"

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Records.h"

// A computed chart as the condition variables read it: its display entries
// and cusps, the shown flags of a chart setup's point items, and a dignity
// matrix. The three are borrowed and must outlive the object.
class RadixConditionChart : public IConditionChart {
public:
    RadixConditionChart(const TDataRadix& chart, const TParametrosCfgRdx& setup,
                        const DignityMatrix& dignities)
        : m_chart(chart), m_setup(setup), m_dignities(dignities)
    {}

    int displayIndex(int i) const override;
    int displaySign(int i) const override;
    int displayHouse(int i) const override;
    bool pointShown(int i) const override;
    int cuspIndex(int c) const override;
    int cuspSign(int c) const override;
    int dignityCode(int j, int sign) const override;

private:
    const TDataRadix& m_chart;
    const TParametrosCfgRdx& m_setup;
    const DignityMatrix& m_dignities;
};

// Reads DMRdx(): fills the program-wide condition variables from chart with
// the main chart setup (ParametrosCfgRdx) and the dignity matrix.
void BindChartToConditions(const TDataRadix& chart);
