#pragma once

#include "drawing/DrawContext.h"
#include "drawing/KSTR_InfoPanels.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// Hand-made inputs of the drawing tests: a chart-setup table, charts whose
// positions are set directly, aspect definitions, and the glyph fonts of
// the program folder.

// Adds the program folder's glyph fonts once; true when both faces exist.
bool EnsureGlyphFonts();

// A white RGB32 image at 96 dots per inch.
QImage NewImage(int width, int height, QColor fill = Qt::white);

// A chart setup of one table in which every parameter is "0", then the
// values given (number, text).
TParametrosCfgRdx SetupWith(const std::vector<std::pair<int, QString>>& values);

// Four charts with the display positions given for chart 0 (the rest 0) and
// equal cusps from the ascendant given.
std::vector<std::unique_ptr<TDataRadix>> ChartsWith(const std::vector<double>& positions,
                                                    double ascendant = 0);

// A definition of angle with colour, style, width and glyph; shown and active.
TInfoAspecto Definition(float angle, int colour, int style, int width, QChar icon);

// An aspect of group between two elements of ring 0 ("0p010p04"...).
TAspecto AspectBetween(int group, int first, int second, int definition, float exactness = 100, int ringA = 0,
                       int ringB = 0);

// Number of pixels of image inside rect whose colour is within tolerance of
// colour (per channel).
int CountPixels(const QImage& image, const QRect& rect, QColor colour, int tolerance = 40);

// Compares image with fixtures/reference/<name>.png: passes when at most
// maxShare of the pixels differ by more than 48 in a channel. With the
// environment variable KESTRUNE_UPDATE_REFERENCES set, writes the reference
// instead. Also writes the image to the temporary folder for a look.
void ExpectMatchesReference(const QImage& image, const QString& name, double maxShare = 0.004);

// The factory chart setup (data/factory/rdx/CT<n>.tsv), every table.
TParametrosCfgRdx FactorySetup();

// Aspect definitions as a usual aspect file gives them: the eleven usual
// aspects with their colours, styles, widths and glyphs, then empty ones.
std::vector<TInfoAspecto> UsualAspects();

// Four charts of a sample moment: chart 0 as set by hand (points 0-20 with
// three retrograde, unequal cusps), charts 1-3 shifted copies; the drawn
// aspects of each computed with defs. Points 0-12 and 20 shown in setup.
std::vector<std::unique_ptr<TDataRadix>> SampleCharts(const std::vector<TInfoAspecto>& defs,
                                                      TParametrosCfgRdx& setup);

// The lists of a page: every point and cusp marked in the views.
struct PageLists {
    std::vector<TInfoAspecto> definitions = UsualAspects();
    std::vector<TDataRoot> items;
    std::vector<TDataRoot> cusps;
    std::vector<TInfoPlanetaFijo> fixedPoints;
    DrawContext context;
    PageLists();
};

// The sample charts drawn with the factory chart setup, with their lists
// and options: the common start of the page, table and panel scenes.
struct SampleScene {
    TParametrosCfgRdx setup = FactorySetup();
    PageLists lists;
    std::vector<std::unique_ptr<TDataRadix>> charts = SampleCharts(lists.definitions, setup);
    TAppOpciones options;
    std::array<TRadixView, kRadixCount> views = InitialRadixViews();

    // The inputs of an information panel over this scene: its charts, chart
    // setup (also for the panel's own font), options, views and lists.
    InfoPanelInputs panelInputs()
    {
        InfoPanelInputs in;
        in.Charts = &charts;
        in.Setup = &setup;
        in.Options = &options;
        in.Views = &views;
        in.Context = &lists.context;
        in.Setup2 = &setup;
        return in;
    }
};
