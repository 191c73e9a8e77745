/*
 * Gives a drawing read access to program-wide lists it does not own. A null list acts as an empty
 * one, and an index without an entry yields nullptr or false, so callers need no checks of their
 * own. CurrentDrawContext stores addresses of the chart data unit's lists but copies Highlight and
 * MidPointMode, so a context kept for later sees changed lists beside old flags.
 */
#include "drawing/DrawContext.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_FixedPoints.h"

namespace {
// Static because the accessors return references, which must stay valid after the call.
const std::vector<TInfoAspecto> kNoAspects;
const std::vector<TInfoPlanetaFijo> kNoFixedPoints;

bool InView(const std::vector<TDataRoot>* list, int index)
{
    // An id missing from the list counts as not shown. The scan below covers lists whose ids are
    // not their positions.
    if (!list)
        return false;
    // The lists hold the ids in order; look there first.
    if (index >= 0 && index < int(list->size()) && (*list)[size_t(index)].Id == index)
        return (*list)[size_t(index)].Shown;
    for (const TDataRoot& entry : *list) {
        if (entry.Id == index)
            return entry.Shown;
    }
    return false;
}
} // namespace

const std::vector<TInfoAspecto>& DrawContext::aspects() const { return Aspects ? *Aspects : kNoAspects; }

const std::vector<TInfoPlanetaFijo>& DrawContext::fixedPoints() const
{
    return FixedPoints ? *FixedPoints : kNoFixedPoints;
}

const TInfoAspecto* DrawContext::definition(int index) const
{
    const auto& list = aspects();
    return (index >= 0 && index < int(list.size())) ? &list[size_t(index)] : nullptr;
}

bool DrawContext::itemInView(int index) const { return InView(ItemsView, index); }

bool DrawContext::cuspInView(int index) const { return InView(CuspsView, index); }

const TInfoPlanetaFijo* DrawContext::userPoint(int index) const
{
    // With the first user point at 21, index 21 reads entry 0 and index 32 entry 11.
    const int k = index - kUserPointFirstIndex;
    const auto& list = fixedPoints();
    return (k >= 0 && k < kUserPointCount && k < int(list.size())) ? &list[size_t(k)] : nullptr;
}

const TDataEvent* DrawContext::eventSlot(int index) const
{
    if (!EventSlots || index < 0 || index >= int(EventSlots->size()))
        return nullptr;
    return (*EventSlots)[size_t(index)].get();
}

DrawContext CurrentDrawContext()
{
    TDMRdx& unit = DMRdx();
    DrawContext context;
    context.Aspects = &unit.InfoAspectos;
    context.FixedPoints = &unit.PuntosFijos;
    context.ItemsView = &unit.ItemsView;
    context.CuspsView = &unit.CuspsView;
    context.Highlight = unit.ResaltAspectos;
    context.EventSlots = &unit.EventSlots;
    context.MidPointMode = unit.MidPointMode;
    context.Dignities = &unit.Dignity.MatDig;
    // Without the contacts side the text stays empty.
    if (DMExists())
        context.WatermarkText = GetLangTextContacts(2);
    return context;
}

HitRegionSink ScreenHitRegionSink()
{
    TDMRdx& unit = DMRdx();
    return {&unit.RectDrawList, &unit.WheelArea};
}
