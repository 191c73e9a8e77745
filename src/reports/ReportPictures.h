#pragma once

// The pictures of a report composed in the program: wheels drawn from a
// stored chart reference with the report module's own options, chart setup
// and wheel settings; the main window's charts as its wheel shows them; the
// statistics graphs of the main window; the glyphs of the aspect lists in
// the chart setup's colours.
//
// The main window's choices that a picture depends on (the aspect preset,
// the orb model, the fixed horizon, the graphs) come through
// IReportChartHost, which the main window implements. The wheel itself is
// drawn by the chart drawing, given as a WheelPainter.

#include "reports/ReportComposer.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDMRdx;
class TParametrosCfgRdx;
struct TAppOpciones;

// The main window's side of the report pictures.
class IReportChartHost {
public:
    virtual ~IReportChartHost() = default;
    // Sets the aspects shown: 1 all, 2 none, 3 the principal ones, 4 all but
    // the principal ones (the main window's aspect presets).
    virtual void applyAspectPreset(int preset) = 0;
    // The orb model (0 by the wheels' settings, 1 fixed) and fixed orb (0-7).
    virtual int orbMode() const = 0;
    virtual int fixedOrb() const = 0;
    // The main window keeps its horizon when templates are applied.
    virtual bool fixedHorizon() const = 0;
    // The wheel shows every picture of the page (author mode's full view).
    virtual bool viewAllBitmaps() const = 0;
    // The statistics graphs (see IReportPictures).
    virtual void beginGraphs() = 0;
    virtual QImage statisticsGraph(const QString& chart, int graphType, int labelStyle) = 0;
    virtual void endGraphs(bool restoreVisibility) = 0;
};

// Draws a page of charts onto painter within page: the charts, the options,
// the wheel settings and the chart setup to draw with; withExtras draws the
// page footer and watermark.
using WheelPainter =
    std::function<void(QPainter& painter, const QRect& page, std::vector<std::unique_ptr<TDataRadix>>& charts,
                       const TAppOpciones& options, const std::array<TRadixView, kRadixCount>& views,
                       const TParametrosCfgRdx& setup, bool withExtras)>;

// The program's chart page drawing (DrawChartWheel at zoom 100 with the
// chart data unit's definitions and lists).
WheelPainter ChartWheelPainter();

// A stored chart reference resolved against the template set: the
// astro-template file, the chart-setup file and the astro template.
struct ResolvedChartRef {
    QString TemplateFile; // full path of the astro-template file
    QString RdxFile;      // full path of the chart-setup file
    int TemplateId = 0;   // Id of the astro template
    int Size = 0;         // picture side, pixels
    int AspectPreset = 0; // 0 keep, 1-4 the main window's presets
};

// Reads unit's folders and loads the astro-template file into the report
// module's options and chart setup (AppOpcionesReport,
// ParametrosCfgRdxReport) to find its chart-setup files. Nothing for a
// reference that is "NA", not well formed, names a file that is not there,
// or keys out of range (the file is found by its name, the chart-setup file
// by its position in the list of its group, the template by its Id).
std::optional<ResolvedChartRef> ResolveChartRef(TDMRdx& unit, const QString& parametro);

class ReportChartPictures : public IReportPictures {
public:
    // unit: the chart data unit (its report options, setup and wheel
    // settings are changed by the stored pictures); host may be null (no
    // presets, orbs by the wheels, no graphs); draw may be empty (white
    // pictures).
    ReportChartPictures(TDMRdx& unit, IReportChartHost* host, WheelPainter draw);
    ~ReportChartPictures() override;

    QImage storedChartPicture(const QString& parametro) override;
    QImage mainChartPicture(int size) override;
    void beginGraphs() override;
    QImage statisticsGraph(const QString& chart, int graphType, int labelStyle) override;
    void endGraphs(bool restoreVisibility) override;
    GlyphLook pointGlyph(int index) override;
    QColor signGlyphColor(int sign) override;

private:
    TDMRdx& m_unit;
    IReportChartHost* m_host;
    WheelPainter m_draw;
    std::vector<std::unique_ptr<TDataRadix>> m_charts; // the stored pictures' charts, made on first use
};
