/*
 * Draws report wheels on white square images, from a stored reference or from the main window's
 * own charts. A stored picture goes through ResolveChartRef, the chart-setup file, the template's
 * settings and UpdateInfoAstro before m_draw paints it. Each step builds on what the earlier ones
 * left in the report fields of the shared TDMRdx, so the order matters. The main picture and the
 * glyph colours read the main window's fields instead.
 */
#include "reports/ReportPictures.h"

#include "drawing/KSTR_AstroDraw.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace {

// A QImage made from a size starts with undefined pixels, so the fill is what gives a white
// picture when nothing is drawn. A size of 0 or less gives a null image.
QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

WheelPainter ChartWheelPainter()
{
    return [](QPainter& painter, const QRect& page, std::vector<std::unique_ptr<TDataRadix>>& charts,
              const TAppOpciones& options, const std::array<TRadixView, kRadixCount>& views,
              const TParametrosCfgRdx& setup, bool withExtras) {
        // The right and bottom edges are left + width and top + height, not QRect::right() and
        // bottom(), which are one less: a 250-pixel image passes 0 and 250, not 249.
        DrawChartWheel(charts, options, views, setup, CurrentDrawContext(), painter, page.left(), page.top(),
                       page.left() + page.width(), page.top() + page.height(), 100, withExtras, withExtras);
    };
}

std::optional<ResolvedChartRef> ResolveChartRef(TDMRdx& unit, const QString& parametro)
{
    TId_CT ref;
    try {
        // The added ':' makes the last field end in the separator like the others.
        ref = ParseTemplateRef(parametro + QLatin1Char(':'));
    } catch (const KestruneError&) {
        return std::nullopt;
    }
    if (!ref.Valid || !QFileInfo::exists(ref.TemplateFile))
        return std::nullopt;
    // Each load starts from the main window's current options, not from what the previous picture
    // left in the report options.
    unit.AppOpcionesReport = unit.AppOpcionesCurrent;
    try {
        if (!LoadTemplateFile(false, ref.TemplateFile, unit.AppOpcionesReport, unit.ParametrosCfgRdxReport))
            return std::nullopt;
    } catch (const KestruneError&) {
        return std::nullopt;
    }
    // Grupo is read only after the load above, which fills the report setup. R counts from 0: with
    // three files, 0 to 2 are accepted.
    const auto files = ListCfgRdxFilesOfGroup(unit.ParametrosCfgRdxReport.Grupo);
    if (ref.R < 0 || static_cast<size_t>(ref.R) >= files.size())
        return std::nullopt;
    bool found = false;
    for (const TAstroSetup& t : unit.ParametrosCfgRdxReport.Templates)
        found = found || t.Id == ref.P;
    if (!found)
        return std::nullopt;
    ResolvedChartRef r;
    r.TemplateFile = ref.TemplateFile;
    // The parts are joined as they stand, so any separator between them must already be in the
    // parts.
    r.RdxFile = unit.AppOpcionesCurrent.DataFolder + unit.PathRdx + files[static_cast<size_t>(ref.R)].first;
    r.TemplateId = ref.P;
    r.Size = ref.S;
    r.AspectPreset = ref.A;
    return r;
}

// Neither unit nor host is owned, so both must outlive this object.
ReportChartPictures::ReportChartPictures(TDMRdx& unit, IReportChartHost* host, WheelPainter draw)
    : m_unit(unit), m_host(host), m_draw(std::move(draw))
{}

ReportChartPictures::~ReportChartPictures() = default;

QImage ReportChartPictures::storedChartPicture(const QString& parametro)
{
    const auto ref = ResolveChartRef(m_unit, parametro);
    if (!ref)
        return {};
    TDMRdx& u = m_unit;
    try {
        LoadCfgRdxFile(u.ParametrosCfgRdxReport, ref->RdxFile);
    } catch (const KestruneError&) {
        return {};
    }
    // The template is searched for again because the setup holding the list has just been loaded
    // from another file.
    const auto& templates = u.ParametrosCfgRdxReport.Templates;
    const auto it = std::find_if(templates.begin(), templates.end(),
                                 [&](const TAstroSetup& t) { return t.Id == ref->TemplateId; });
    if (it == templates.end())
        return {};
    // A copy, so the later calls that work on the report setup cannot change the template in use.
    const TAstroSetup setup = *it;
    if (m_charts.empty())
        for (int k = 0; k < kRadixCount; ++k)
            m_charts.push_back(std::make_unique<TDataRadix>());
    // This takes the template's position in the list, not its Id: the third template passes 2,
    // whatever its Id.
    ApplyTemplateToOptions(setup, u.RadixViewsReport, u.AppOpcionesReport,
                           static_cast<int>(it - templates.begin()), m_host && m_host->fixedHorizon());
    CopyTemplateAspectSettings(m_charts, setup);
    // The wheel shows the main window's points and the report setup's own
    // cusps; the aspects are sought among the points and cusps the main
    // window shows (a house report shows one cusp there, its wheel all of
    // them).
    u.ParametrosCfgRdxReport.Items = u.ParametrosCfgRdx.Items;
    // Comes before the recompute, so that the aspects sought there can follow the preset. A value
    // outside 1-4 leaves the aspects alone.
    if (m_host && ref->AspectPreset >= 1 && ref->AspectPreset <= 4)
        m_host->applyAspectPreset(ref->AspectPreset);
    UpdateInfoAstro(m_charts, u.EventSlots, u.RadixViewsReport, m_host ? m_host->orbMode() : 0,
                    m_host ? m_host->fixedOrb() : 0,
                    RecomputeSettingsOf(u, u.AppOpcionesReport, u.ParametrosCfgRdx, true));
    QImage image = Blank(ref->Size);
    if (m_draw) {
        QPainter painter(&image);
        m_draw(painter, image.rect(), m_charts, u.AppOpcionesReport, u.RadixViewsReport,
               u.ParametrosCfgRdxReport, false);
    }
    return image;
}

QImage ReportChartPictures::mainChartPicture(int size)
{
    QImage image = Blank(size);
    if (m_draw) {
        // Extras need author mode, a host and its full view together; stored pictures are drawn
        // without them.
        const bool extras = m_unit.AppOpcionesCurrent.AuthorMode && m_host && m_host->viewAllBitmaps();
        QPainter painter(&image);
        m_draw(painter, image.rect(), m_unit.RadixSlots, m_unit.AppOpcionesCurrent, m_unit.RadixViews,
               m_unit.ParametrosCfgRdx, extras);
    }
    return image;
}

void ReportChartPictures::beginGraphs()
{
    if (m_host)
        m_host->beginGraphs();
}

QImage ReportChartPictures::statisticsGraph(const QString& chart, int graphType, int labelStyle)
{
    return m_host ? m_host->statisticsGraph(chart, graphType, labelStyle) : QImage();
}

void ReportChartPictures::endGraphs(bool restoreVisibility)
{
    if (m_host)
        m_host->endGraphs(restoreVisibility);
}

GlyphLook ReportChartPictures::pointGlyph(int index)
{
    // The colours follow the main window's first view, not the report views that stored pictures
    // change.
    const int table = m_unit.RadixViews[0].CT;
    return {PointGlyphText(index), WinColorToQColor(GetObjectColor(m_unit.ParametrosCfgRdx, table, index))};
}

QColor ReportChartPictures::signGlyphColor(int sign)
{
    return WinColorToQColor(GetSignGlyphColor(m_unit.ParametrosCfgRdx, m_unit.RadixViews[0].CT, sign));
}
