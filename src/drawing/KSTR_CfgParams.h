#pragma once

#include "model/KSTR_CfgRdx.h"

#include <span>
#include <string_view>

// The meaning of the chart-setup parameters that the drawing and the tables
// read (a chart-setup table holds 452 numbered values, model/KSTR_CfgRdx.h).
// The drawing reads every parameter through the named numbers of Prm, never
// through a bare number; the chart set-up dialog builds its controls from
// ChartSetupParams(), where each entry names its control, caption and the
// box and group of the dialog that hold it.
//
// Conventions of the values: "radius %" is a percentage of the ring radius;
// a size is a font size in points that the ring texts scale by
// Prm::RBSizeEscalaRadix / 100; colours are Windows values 0x00BBGGRR that
// pass once through the colour mode; a colour switch that is off means black.

namespace Prm {
enum Param : int {
    CBViewRadix = 1,               // bool: the ring is drawn (read when the options' ViewRadix is off)
    CBViewSignoGlifo = 5,          // bool: sign glyphs
    CBViewSignoLinea = 6,          // bool: sign boundary lines
    CBViewItemPunto = 8,           // bool: point dot at the true position and its tick to the glyph
    CBViewItemGlifo = 9,           // bool: point glyphs (and their hit regions)
    CBViewItemSigno = 10,          // bool: sign glyph entry of a point's position column
    CBViewTxtIdCusp = 12,          // bool: house numbers
    CBViewTxtCasaNumRomano = 13,   // bool: house numbers in Roman numerals
    CBViewCasaSigno = 14,          // bool: sign glyph entry of a cusp label
    CBViewCasaLinea = 15,          // bool: house lines; with CBViewColorCasaArea the house fills
    CBViewPosTxt = 16,             // bool: position texts of points and cusps (position format 1)
    CBViewItemPosTxt = 17,         // bool: point position texts (position format 1)
    CBViewCasaPosTxt = 18,         // bool: cusp position texts (position format 1)
    CBViewItemPosTxtSeg = 19,      // bool: seconds in point positions
    CBViewCasaPosTxtSeg = 20,      // bool: seconds in cusp positions
    CBViewDirTxtItems = 21,        // bool: a point's position column runs inward
    CBViewItemVelocidad = 22,      // bool: motion mark entry of a point's column
    CBViewTablePos = 23,           // bool: aspect grid beside the wheels
    CBViewTableSideLeft = 24,      // bool: aspect grid on the left (else right)
    CBViewTableLines = 25,         // bool: grid lines of the aspect grid
    CBViewColorSignoArea = 26,     // bool: sign sector fills
    CBViewColorCasaArea = 27,      // bool: house sector fills
    CBViewColorItemPosTxt = 28,    // bool: coloured point texts
    CBViewColorCasaPosTxt = 29,    // bool: coloured cusp texts
    CBViewColorItemGlifo = 31,     // bool: coloured point glyphs and sign entries
    CBViewColorCircleCentral = 32, // bool: centre fill
    CBViewLinesEach1 = 33,         // bool: a tick every degree
    CBViewLinesEach5 = 34,         // bool: a tick every 5 degrees
    CBViewLinesEach10 = 35,        // bool: a tick every 10 degrees
    CBViewLinesEach30 = 36,        // bool: a tick every 30 degrees
    CBViewCircleExternal = 37,     // bool: outer circle (with M1 also the sign fills)
    CBViewCircleM1 = 38,           // bool: middle circle M1
    CBViewCircleInternal = 39,     // bool: inner circle (with M2 also the house fills)
    CBViewHeader = 40,             // bool: chart data block
    CBHeaderPos = 41,        // int: data block corner 0 top left, 1 top right, 2 bottom left, 3 bottom right
    CBViewHeaderNo = 42,     // bool: "(" + wheel number + ") " in the first line
    CBViewHeaderIdData = 43, // bool: "A: " in the first line
    CBViewHeaderNombre = 44, // bool: chart name in the first line
    CBViewHeaderLugarGeo = 45,       // bool: place and country line
    CBViewHeaderLugarGeoLon = 46,    // bool: longitude
    CBViewHeaderLugarGeoLat = 47,    // bool: latitude
    CBViewHeaderTime24h = 48,        // bool: 24-hour times
    CBViewHeaderTimeSeg = 49,        // bool: seconds in times
    CBViewHeaderDateGMT = 50,        // bool: universal-time date line
    CBViewHeaderDateLocal = 51,      // bool: local date line
    CBViewHeaderEdadProg = 52,       // bool: age (date difference) line
    CBViewHeaderItemsDom = 53,       // bool: calculation type and house source line
    CBViewHeaderArcoProg = 54,       // bool: fixed-text line
    CBViewHeaderDateProg = 55,       // bool: progressed event's date lines
    CBViewEje1 = 58,                 // bool: axis 1-7 (axes k = 0..5 are CBViewEje1 + k)
    CBViewEje6 = 63,                 // bool: axis 6-12
    RBPosTxtSignoGlifo = 64,         // int: radius % of the sign glyphs
    RBPosTxtCuspide = 65,            // int: radius % of the cusp position texts
    RBPosTxtItem = 66,               // int: radius % where a point's position column starts
    RBPosTxtCasa = 67,               // int: radius % of the house numbers
    RBPosLineGradeStar = 68,         // int: inner radius % of all ticks
    RBPosLineGrade1 = 69,            // int: outer radius % of the 1° ticks
    RBPosLineGrade5 = 70,            // int: outer radius % of the 5° ticks
    RBPosLineGrade10 = 71,           // int: outer radius % of the 10° ticks
    RBPosLineGrade30 = 72,           // int: outer radius % of the 30° ticks
    RBPosCircleExternal = 73,        // int: radius % of the outer circle
    RBPosCircleM1 = 74,              // int: radius % of the middle circle M1
    RBPosCircleInternal = 75,        // int: radius % of the inner circle
    RBPosItemStart = 76,             // int: radius % of a point's true-position dot
    RBPosItemEnd = 77,               // int: radius % where the dot's tick meets the spread position
    RBPosItemGlifo = 78,             // int: radius % of the point glyphs
    RBPosInicioEjeX = 79,            // int: radius % of the start of the axes' first segment
    RBPosFinEjeX = 80,               // int: radius % of the end of the axes' first segment
    RBSizeEscalaRadix = 81,          // int: wheel scale, percent of the wheel area; scales every ring text
    RBSizeLineSigno = 82,            // int: sign line width, pixels
    RBWidthItemPunto = 83,           // int: point dot radius, hundredths of an inch
    RBSizeFontItems = 84,            // int: point glyph size; base of the aspect glyph size
    RBSizeFontGlifos = 85,           // int: sign glyph size
    RBSizeFontCasas = 86,            // int: house number size
    RBSizeFontTxtItems = 87,         // int: point position text size
    RBSizeFontTxtPosCusp = 88,       // int: cusp position text size
    RBSizeFontTxtHeader = 89,        // int: data block font size
    RBSizeFontTxtTabla = 90,         // int: font size of the aspect grid, tables and panels
    RBSizeFontTxtItemVelocidad = 91, // int: size of the sign-glyph and motion entries of a point's column
    RBSizeAngleSepTxtPosCasas = 92,  // int: angular spacing of the cusp position entries, degrees
    RBSizeAngleItemGlifo = 93,       // int: minimum separation of point glyphs, whole degrees
    RBWidthCircExt = 94,             // int: pen width of the outer circle, pixels
    RBWidthCircleM1 = 95,            // int: pen width of M1
    RBWidthCircInt = 96,             // int: pen width of the inner circle
    RBSizeEje1 = 97,                 // int: pen width of axis 1 (axes k = 0..5 are RBSizeEje1 + k)
    RBSizeEje6 = 102,                // int: pen width of axis 6
    RBTxtFontHeader = 103,           // text: data block font
    RBTxtFontCuspide = 104,          // text: cusp position text font
    RBTxtFontItem = 105,             // text: point position text font
    RBTxtFontCasa = 106,             // text: house number font
    RBTxtFontTable = 107,            // text: font of the aspect grid, tables and panels
    SignFillByElement = 108,         // bool: sign fills by element (on) or by modality (off)
    SignFillFire = 109,              // int: sign fill colours fire, earth, air, water (109-112)
    SignFillCardinal = 113,          // int: sign fill colours cardinal, fixed, mutable (113-115)
    SignGlyphByElement = 116,        // bool: sign glyph colours by element (on) or by modality
    SignGlyphFire = 117,             // int: sign glyph colours fire, earth, air, water (117-120)
    SignGlyphCardinal = 121,         // int: sign glyph colours cardinal, fixed, mutable (121-123)
    RBColorBackground = 124,         // int: page background
    RBColorCenterRadix = 125,        // int: centre fill
    RBColorCircleExternal = 126,     // int: outer circle colour
    RBColorCircleM1 = 127,           // int: M1 colour
    RBColorCircleInternal = 128,     // int: inner circle colour
    RBColorLineTable = 129,          // int: aspect grid line colour
    ColorLineSigno = 130,            // int: sign line colour
    RBColorLineGrados = 131,         // int: tick colour
    RBColorLineCasas = 132,          // int: house line colour
    RBColorTxtCasa = 133,            // int: house number colour
    RBColorTxtHeader = 134,          // int: data block text colour; grid column headers
    HouseFill1 = 135,                // int: fill colour of house 1 (houses 1-12 are 135-146)
    RBColorEje1 = 147,               // int: colour of axis 1 (axes k = 0..5 are 147 + k)
    PointColor0 = 153,               // int: colour of point index 0 (indexes 0-33 are 153-186)
    RBPosAsp = 254,                  // int: radius % of the aspect line ends
    CBViewAspFromReal = 255,         // bool: aspect ends at the true position (else at the glyph's)
    RBSizeLineasCasas = 407,         // int: house line width, pixels
    CBViewEjeX = 408,                // bool: first segment of the axes
    CBViewEjeY = 409,                // bool: second segment of the axes
    CBViewColorSigno = 410,          // bool: coloured sign glyphs
    CBViewColorCasa = 411,           // bool: coloured house lines and numbers
    CBViewColorPtoItem = 412,        // bool: coloured point dots
    CBViewHeaderLugargeoProg = 413,  // bool: progressed event's place lines
    CBViewEjeIconIni = 414,          // bool: arrow head on the first segment
    CBViewEjeIconFin = 415,          // bool: arrow head on the second segment
    RBSizeEjeArrow = 416,            // int: arrow head size, pixels
    CBViewEjeColor = 417,            // bool: coloured axes
    CBViewEjeFillExtremos = 418,     // bool: filled arrow heads
    RBPosInicioEjeY = 419,           // int: radius % of the start of the axes' second segment
    RBPosFinEjeY = 420,              // int: radius % of the end of the axes' second segment
    CBViewCircleM2 = 421,            // bool: second middle circle M2
    RBPosCircleM2 = 422,             // int: radius % of M2
    RBWidthCircleM2 = 423,           // int: pen width of M2
    RBColorCircleM2 = 424,           // int: M2 colour
    CBViewColorCircles = 425,        // bool: coloured circles
    CBViewColorLineas = 426,         // bool: coloured ticks and sign lines
    RBSizeMan = 427,                 // int: human figure size
    RBColorMan = 428,                // int: human figure colour
};
} // namespace Prm

// The box of the chart set-up dialog that edits a parameter.
enum class ParamBox {
    View,     // check boxes of "Ver:" (and the corner combo)
    Position, // radio buttons of "Posición:", value a percentage
    Size,     // radio buttons of "Tamaño:", value 1-500
    Font,     // radio buttons of "Fuentes:", value a font name
    Colour,   // the "Colores" page
};

// One parameter of the catalogue.
struct ChartSetupParam {
    int Number;            // parameter number 1-451
    CfgRdxValueType Type;  // how the drawing reads it
    std::string_view Name; // the name of its constant in Prm
    std::string_view
        Control; // the dialog control whose Tag it is (empty when a list entry or a shared button edits it)
    std::string_view Caption; // the control's caption in the dialog
    ParamBox Box;             // the dialog's box
    std::string_view Group;   // the group inside the box ("Elementos:", "Ejes:", ...), empty when none
};

// Every parameter the drawing and the tables read, by number. Ranges of
// equal parameters (house fills, point colours, axes) have one entry each.
std::span<const ChartSetupParam> ChartSetupParams();

// The catalogue entry of a number, nullptr when the drawing does not read it.
const ChartSetupParam* FindChartSetupParam(int number);
