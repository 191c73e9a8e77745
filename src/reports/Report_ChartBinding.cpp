/*
 * Lets the condition variables read a computed chart: the readers check their index first and fall
 * back to the index itself, -1, false or 0 when there is no such entry. BindChartToConditions
 * wraps the chart in such a reader and hands it to the overload that fills the program-wide
 * variables.
 */
#include "reports/Report_ChartBinding.h"

#include "model/KSTR_DataRdx.h"

namespace {

template <class List>
bool inRange(const List& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

} // namespace

int RadixConditionChart::displayIndex(int i) const
{
    return inRange(m_chart.Display, i) ? m_chart.Display[i].Index : i;
}

int RadixConditionChart::displaySign(int i) const
{
    return inRange(m_chart.Display, i) ? m_chart.Display[i].Sign : -1;
}

int RadixConditionChart::displayHouse(int i) const
{
    return inRange(m_chart.Display, i) ? m_chart.Display[i].House : -1;
}

bool RadixConditionChart::pointShown(int i) const
{
    if (!inRange(m_setup.Items, i) || !m_setup.Items[i].Shown)
        return false;
    // A point the ephemeris could not compute has no sign or house to test.
    const int index = displayIndex(i);
    // The setup's items go by display entry i, the chart's points by the index that entry shows;
    // an index beyond the points counts as computed.
    return !inRange(m_chart.Points, index) || m_chart.Points[index].Computed;
}

int RadixConditionChart::cuspIndex(int c) const
{
    return inRange(m_chart.Cusps, c) ? m_chart.Cusps[c].Index : c;
}

int RadixConditionChart::cuspSign(int c) const
{
    return inRange(m_chart.Cusps, c) ? m_chart.Cusps[c].Sign : -1;
}

int RadixConditionChart::dignityCode(int j, int sign) const
{
    if (j < 0 || j >= kPointCount || sign < 0 || sign >= kSignCount)
        return 0;
    return m_dignities[j][sign];
}

void BindChartToConditions(const TDataRadix& chart)
{
    const TDMRdx& unit = DMRdx();
    // A temporary reader is enough, since the values are copied into the parser's variables before
    // the call returns.
    BindChartToConditions(RadixConditionChart(chart, unit.ParametrosCfgRdx, unit.Dignity.MatDig));
}
