#pragma once

// The condition variables bound to a computed chart of the model.

#include "Report_Routines.h"

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Records.h"

// A computed chart as the condition variables read it: its display entries
// and cusps, the shown flags of a chart setup's point items, and a dignity
// matrix. The three are borrowed and must outlive the object.
class TRadixConditionChart : public IConditionChart {
public:
    TRadixConditionChart(const TDataRadix& chart, const TParametrosCfgRdx& setup, const TMatDig& dignities)
        : m_chart(chart), m_setup(setup), m_dignities(dignities)
    {}

    int DisplayIndex(int i) const override;
    int DisplaySign(int i) const override;
    int DisplayHouse(int i) const override;
    bool PointShown(int i) const override;
    int CuspIndex(int c) const override;
    int CuspSign(int c) const override;
    int DignityCode(int j, int sign) const override;

private:
    const TDataRadix& m_chart;
    const TParametrosCfgRdx& m_setup;
    const TMatDig& m_dignities;
};

// Reads DMRdx(): fills the program-wide condition variables from chart with
// the main chart setup (ParametrosCfgRdx) and the dignity matrix.
void BindChartToConditions(const TDataRadix& chart);
