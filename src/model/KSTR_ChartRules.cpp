/*
 * Gathers copies of the aspect definitions, orbs, options, shown flags and dignity matrix into one
 * value, so rules already built don't follow later changes to their sources.
 */
#include "model/KSTR_ChartRules.h"

#include "model/KSTR_DataRdx.h"

#include <algorithm>

// Index -1 reads orb 0 and index 12 reads orb 7.
float ChartRules::fixedOrb(int index) const { return OrbesFix[std::clamp(index, 0, kFixedOrbCount - 1)]; }

ChartRules ChartRulesFromDataUnit(const TDMRdx& unit, const TAppOpciones& options,
                                  const std::vector<TDataRoot>& items, const std::vector<TDataRoot>& cusps)
{
    ChartRules rules;
    rules.Definitions = unit.InfoAspectos;
    rules.OrbesFix = unit.OrbesFix;
    rules.Casa110isItems = options.Casa110isItems;
    rules.CorregenciaDesde3 = options.CorregenciaDesde3;
    rules.PlanetaOcupanteConj = options.PlanetaOcupanteConj;
    rules.IsAspEclipAsc = options.IsAspEclipAsc;
    rules.ItemsShown = ShownFlagsById<kPointCount>(items);
    rules.CuspsShown = ShownFlagsById<kCuspCount>(cusps);
    rules.MatDig = unit.Dignity.MatDig;
    return rules;
}
