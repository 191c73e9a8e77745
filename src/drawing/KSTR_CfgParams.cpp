/*
 * Holds the catalogue of chart-setup parameters: one row per number with its value type, names,
 * caption, box and group. BuildCatalogue joins the hand-written rows of kSingles with the numbered
 * series for axes, house fills and point colours, then sorts everything by number. Catalogue
 * builds this list on first use and keeps it unchanged, and the two public functions hand out
 * views into it: ChartSetupParams the whole list, FindChartSetupParam one row by binary search.
 * The search relies on the sorting, and a number should stand in one row only.
 */
#include "drawing/KSTR_CfgParams.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr CfgRdxValueType B = kCfgRdxBool;
constexpr CfgRdxValueType I = kCfgRdxInt;
// Texts are used for the font faces, rows 103-107; choices and colours are stored as numbers or
// flags. A caption with bars lists the choices of one parameter: row 41 has four and is an
// integer, rows 108 and 116 have two and are flags.
constexpr CfgRdxValueType T = kCfgRdxText;
// The box and the last text of a row belong together, because the same group text occurs in
// several boxes: "Texto:" stands in both Position and Size. The rows of a group need not have
// neighbouring numbers either; "Ejes:" in the Position box has 79 and 80 as well as 419 and 420.
constexpr ParamBox V = ParamBox::View;
constexpr ParamBox P = ParamBox::Position;
constexpr ParamBox S = ParamBox::Size;
constexpr ParamBox F = ParamBox::Font;
// The sign colours form two parallel blocks in this box, 108-115 for the fill and 116-123 for the
// glyph, each a flag followed by four element and three mode colours. Equal entries lie 8 apart:
// fire is 109 in the first and 117 in the second. The flags share their second name, and the
// colours leave it empty, so that name cannot identify a row.
constexpr ParamBox C = ParamBox::Colour;

// Single entries; the ranges (axes, house fills, point colours) are added by
// BuildCatalogue below.
constexpr ChartSetupParam kSingles[] = {
    {1, B, "CBViewRadix", "CBViewRadix", "Radix", V, ""},
    {5, B, "CBViewSignoGlifo", "CBViewSignoGlifo", "Glifos Signos", V, "Elementos:"},
    {6, B, "CBViewSignoLinea", "CBViewSignoLinea", "Linea Signos", V, "Elementos:"},
    {8, B, "CBViewItemPunto", "CBViewItemPunto", "Punto", V, "Item:"},
    {9, B, "CBViewItemGlifo", "CBViewItemGlifo", "Glifo", V, "Item:"},
    {10, B, "CBViewItemSigno", "CBViewItemSigno", "Signo", V, "Item:"},
    {12, B, "CBViewTxtIdCusp", "CBViewTxtIdCusp", "Id casa", V, "Elementos:"},
    {13, B, "CBViewTxtCasaNumRomano", "CBViewTxtCasaNumRomano", "Id romano", V, "Elementos:"},
    {14, B, "CBViewCasaSigno", "CBViewCasaSigno", "Signo cusp.", V, "Elementos:"},
    {15, B, "CBViewCasaLinea", "CBViewCasaLinea", "Casas", V, "Elementos:"},
    {16, B, "CBViewPosTxt", "CBViewPosTxt", "", V, "Texto"},
    {17, B, "CBViewItemPosTxt", "CBViewItemPosTxt", "Item", V, "Texto"},
    {18, B, "CBViewCasaPosTxt", "CBViewCasaPosTxt", "Cusp-", V, "Texto"},
    {19, B, "CBViewItemPosTxtSeg", "CBViewItemPosTxtSeg", "seg", V, "Texto"},
    {20, B, "CBViewCasaPosTxtSeg", "CBViewCasaPosTxtSeg", "seg", V, "Texto"},
    {21, B, "CBViewDirTxtItems", "CBViewDirTxtItems", "--->", V, "Texto"},
    {22, B, "CBViewItemVelocidad", "CBViewItemVelocidad", "Direcc.", V, "Item:"},
    {23, B, "CBViewTablePos", "CBViewTablePos", "Tabla", V, "Tabla"},
    {24, B, "CBViewTableSideLeft", "CBViewTableSideLeft", "Izq.", V, "Tabla"},
    {25, B, "CBViewTableLines", "CBViewTableLines", "Lineas", V, "Tabla"},
    {26, B, "CBViewColorSignoArea", "CBViewColorSignoArea", "Area signos", V, "Colores:"},
    {27, B, "CBViewColorCasaArea", "CBViewColorCasaArea", "Area casas", V, "Colores:"},
    {28, B, "CBViewColorItemPosTxt", "CBViewColorItemPosTxt", "Texto Item", V, "Colores:"},
    {29, B, "CBViewColorCasaPosTxt", "CBViewColorCasaPosTxt", "Texto cusp.", V, "Colores:"},
    {31, B, "CBViewColorItemGlifo", "CBViewColorItemGlifo", "Glifo item", V, "Colores:"},
    {32, B, "CBViewColorCircleCentral", "CBViewColorCircleCentral", "Centro", V, "Colores:"},
    {33, B, "CBViewLinesEach1", "CBViewLinesEach1", "1°", V, "Grados"},
    {34, B, "CBViewLinesEach5", "CBViewLinesEach5", "5°", V, "Grados"},
    {35, B, "CBViewLinesEach10", "CBViewLinesEach10", "10°", V, "Grados"},
    {36, B, "CBViewLinesEach30", "CBViewLinesEach30", "30°", V, "Grados"},
    {37, B, "CBViewCircleExternal", "CBViewCircleExternal", "Externo", V, "Circulos:"},
    {38, B, "CBViewCircleM1", "CBViewCircleM1", "M1", V, "Circulos:"},
    {39, B, "CBViewCircleInternal", "CBViewCircleInternal", "Interno", V, "Circulos:"},
    {40, B, "CBViewHeader", "CBViewHeader", "", V, "Encab.:"},
    {41, I, "CBHeaderPos", "CBHeaderPos", "sup. izq.|sup. der.|inf. izq.|inf. der.", V, "Encab.:"},
    {42, B, "CBViewHeaderNo", "CBViewHeaderNo", "No.", V, "Encab.:"},
    {43, B, "CBViewHeaderIdData", "CBViewHeaderIdData", "id", V, "Encab.:"},
    {44, B, "CBViewHeaderNombre", "CBViewHeaderNombre", "Nombre", V, "Encab.:"},
    {45, B, "CBViewHeaderLugarGeo", "CBViewHeaderLugarGeo", "Lugar Geo.", V, "Encab.:"},
    {46, B, "CBViewHeaderLugarGeoLon", "CBViewHeaderLugarGeoLon", "Lon.", V, "Encab.:"},
    {47, B, "CBViewHeaderLugarGeoLat", "CBViewHeaderLugarGeoLat", "Lat.", V, "Encab.:"},
    {48, B, "CBViewHeaderTime24h", "CBViewHeaderTime24h", "24 h", V, "Encab.:"},
    {49, B, "CBViewHeaderTimeSeg", "CBViewHeaderTimeSeg", "seg", V, "Encab.:"},
    {50, B, "CBViewHeaderDateGMT", "CBViewHeaderDateGMT", "Hora gtm", V, "Encab.:"},
    {51, B, "CBViewHeaderDateLocal", "CBViewHeaderDateLocal", "Hora local", V, "Encab.:"},
    {52, B, "CBViewHeaderEdadProg", "CBViewHeaderEdadProg", "Edad Prog.", V, "Encab.:"},
    {53, B, "CBViewHeaderItemsDom", "CBViewHeaderItemsDom", "Items/dom.", V, "Encab.:"},
    {54, B, "CBViewHeaderArcoProg", "CBViewHeaderArcoProg", "Arco prog.", V, "Encab.:"},
    {55, B, "CBViewHeaderDateProg", "CBViewHeaderDateProg", "Fecha prog.", V, "Encab.:"},
    {64, I, "RBPosTxtSignoGlifo", "RBPosTxtSignoGlifo", "Signos", P, "Texto:"},
    {65, I, "RBPosTxtCuspide", "RBPosTxtCuspide", "Cuspide", P, "Texto:"},
    {66, I, "RBPosTxtItem", "RBPosTxtItem", "Pos.", P, "Item:"},
    {67, I, "RBPosTxtCasa", "RBPosTxtCasa", "Casa", P, "Texto:"},
    {68, I, "RBPosLineGradeStar", "RBPosLineGradeStar", "Inicia", P, "Lineas:"},
    {69, I, "RBPosLineGrade1", "RBPosLineGrade1", "1°", P, "Lineas:"},
    {70, I, "RBPosLineGrade5", "RBPosLineGrade5", "5°", P, "Lineas:"},
    {71, I, "RBPosLineGrade10", "RBPosLineGrade10", "10°", P, "Lineas:"},
    {72, I, "RBPosLineGrade30", "RBPosLineGrade30", "30°", P, "Lineas:"},
    {73, I, "RBPosCircleExternal", "RBPosCircleExternal", "Externo", P, "Circulos:"},
    {74, I, "RBPosCircleM1", "RBPosCircleM1", "M1", P, "Circulos:"},
    {75, I, "RBPosCircleInternal", "RBPosCircleInternal", "Interno", P, "Circulos:"},
    {76, I, "RBPosItemStart", "RBPosItemStart", "Inicio", P, "Item:"},
    {77, I, "RBPosItemEnd", "RBPosItemEnd", "Fin", P, "Item:"},
    {78, I, "RBPosItemGlifo", "RBPosItemGlifo", "Glifo", P, "Item:"},
    {79, I, "RBPosInicioEjeX", "RBPosInicioEjeX", "Inicio X", P, "Ejes:"},
    {80, I, "RBPosFinEjeX", "RBPosFinEjeX", "Fin X", P, "Ejes:"},
    {81, I, "RBSizeEscalaRadix", "RBSizeEscalaRadix", "Escala Radix", S, ""},
    {82, I, "RBSizeLineSigno", "RBSizeLineSigno", "Linea Signos", S, ""},
    {83, I, "RBWidthItemPunto", "RBWidthItemPunto", "Items punto", S, ""},
    {84, I, "RBSizeFontItems", "RBSizeFontItems", "Glifo Item", S, ""},
    {85, I, "RBSizeFontGlifos", "RBSizeFontGlifos", "Signos", S, "Texto:"},
    {86, I, "RBSizeFontCasas", "RBSizeFontCasas", "Casa", S, "Texto:"},
    {87, I, "RBSizeFontTxtItems", "RBSizeFontTxtItems", "Pos. Item", S, "Texto:"},
    {88, I, "RBSizeFontTxtPosCusp", "RBSizeFontTxtPosCusp", "Cusp.", S, "Texto:"},
    {89, I, "RBSizeFontTxtHeader", "RBSizeFontTxtHeader", "Encab.", S, "Texto:"},
    {90, I, "RBSizeFontTxtTabla", "RBSizeFontTxtTabla", "Tabla", S, "Texto:"},
    {91, I, "RBSizeFontTxtItemVelocidad", "RBSizeFontTxtItemVelocidad", "Signo.Dir.Item", S, "Texto:"},
    {92, I, "RBSizeAngleSepTxtPosCasas", "RBSizeAngleSepTxtPosCasas", "Txt cusp.", S, "Angulos:"},
    {93, I, "RBSizeAngleItemGlifo", "RBSizeAngleItemGlifo", "Glifo Item", S, "Angulos:"},
    {94, I, "RBWidthCircExt", "RBWidthCircExt", "Externo", S, "Circulos;"},
    {95, I, "RBWidthCircleM1", "RBWidthCircleM1", "M1", S, "Circulos;"},
    {96, I, "RBWidthCircInt", "RBWidthCircInt", "Interno", S, "Circulos;"},
    {103, T, "RBTxtFontHeader", "RBTxtFontHeader", "Encab.", F, ""},
    {104, T, "RBTxtFontCuspide", "RBTxtFontCuspide", "Cusp.", F, ""},
    {105, T, "RBTxtFontItem", "RBTxtFontItem", "Item", F, ""},
    {106, T, "RBTxtFontCasa", "RBTxtFontCasa", "Casa", F, ""},
    {107, T, "RBTxtFontTable", "RBTxtFontTable", "Tabla", F, ""},
    {108, B, "SignFillByElement", "RBColorSignoByElem", "Cuad.|Tripl.", C, "Area"},
    {109, I, "SignFillFire", "", "Fuego", C, "Area"},
    {110, I, "SignFillEarth", "", "Tierra", C, "Area"},
    {111, I, "SignFillAir", "", "Aire", C, "Area"},
    {112, I, "SignFillWater", "", "Agua", C, "Area"},
    {113, I, "SignFillCardinal", "", "Cardinal", C, "Area"},
    {114, I, "SignFillFixed", "", "Fijo", C, "Area"},
    {115, I, "SignFillMutable", "", "Mutable", C, "Area"},
    {116, B, "SignGlyphByElement", "RBColorSignoByElem", "Cuad.|Tripl.", C, "Glifo"},
    {117, I, "SignGlyphFire", "", "Fuego", C, "Glifo"},
    {118, I, "SignGlyphEarth", "", "Tierra", C, "Glifo"},
    {119, I, "SignGlyphAir", "", "Aire", C, "Glifo"},
    {120, I, "SignGlyphWater", "", "Agua", C, "Glifo"},
    {121, I, "SignGlyphCardinal", "", "Cardinal", C, "Glifo"},
    {122, I, "SignGlyphFixed", "", "Fijo", C, "Glifo"},
    {123, I, "SignGlyphMutable", "", "Mutable", C, "Glifo"},
    {124, I, "RBColorBackground", "RBColorBackground", "Fondo", C, ""},
    {125, I, "RBColorCenterRadix", "RBColorCenterRadix", "Centro Radix", C, ""},
    {126, I, "RBColorCircleExternal", "RBColorCircleExternal", "Externo", C, "Circulos"},
    {127, I, "RBColorCircleM1", "RBColorCircleM1", "M1", C, "Circulos"},
    {128, I, "RBColorCircleInternal", "RBColorCircleInternal", "Interno", C, "Circulos"},
    {129, I, "RBColorLineTable", "RBColorLineTable", "Tabla", C, "Lineas"},
    {130, I, "ColorLineSigno", "ColorLineSigno", "Signos", C, "Lineas"},
    {131, I, "RBColorLineGrados", "RBColorLineGrados", "Grados", C, "Lineas"},
    {132, I, "RBColorLineCasas", "RBColorLineCasas", "Casas", C, "Lineas"},
    {133, I, "RBColorTxtCasa", "RBColorTxtCasa", "Casa", C, "Texto"},
    {134, I, "RBColorTxtHeader", "RBColorTxtHeader", "Encab.", C, "Texto"},
    {254, I, "RBPosAsp", "RBPosAsp", "Asp.", P, "Aspecto:"},
    {255, B, "CBViewAspFromReal", "CBViewAspFromReal", "Asp.pos. real", V, "Elementos:"},
    {407, I, "RBSizeLineasCasas", "RBSizeLineasCasas", "Linea Casas", S, ""},
    {408, B, "CBViewEjeX", "CBViewEjeX", "x", V, "Ejes:"},
    {409, B, "CBViewEjeY", "CBViewEjeY", "y", V, "Ejes:"},
    {410, B, "CBViewColorSigno", "CBViewColorSigno", "Signos", V, "Colores:"},
    {411, B, "CBViewColorCasa", "CBViewColorCasa", "Casas", V, "Colores:"},
    {412, B, "CBViewColorPtoItem", "CBViewColorPtoItem", "Punto item", V, "Colores:"},
    {413, B, "CBViewHeaderLugargeoProg", "CBViewHeaderLugargeoProg", "L.geo. prog.", V, "Encab.:"},
    {414, B, "CBViewEjeIconIni", "CBViewEjeIconIni", "Ini.", V, "Ejes:"},
    {415, B, "CBViewEjeIconFin", "CBViewEjeIconFin", "Fin", V, "Ejes:"},
    {416, I, "RBSizeEjeArrow", "RBSizeEjeArrow", "Icono", S, "Ejes:"},
    {417, B, "CBViewEjeColor", "CBViewEjeColor", "Ejes", V, "Colores:"},
    {418, B, "CBViewEjeFillExtremos", "CBViewEjeFillExtremos", "Fill", V, "Ejes:"},
    {419, I, "RBPosInicioEjeY", "RBPosInicioEjeY", "Inicio Y", P, "Ejes:"},
    {420, I, "RBPosFinEjeY", "RBPosFinEjeY", "Fin Y", P, "Ejes:"},
    {421, B, "CBViewCircleM2", "CBViewCircleM2", "M2", V, "Circulos:"},
    {422, I, "RBPosCircleM2", "RBPosCircleM2", "M2", P, "Circulos:"},
    {423, I, "RBWidthCircleM2", "RBWidthCircleM2", "M2", S, "Circulos;"},
    {424, I, "RBColorCircleM2", "RBColorCircleM2", "M2", C, "Circulos"},
    {425, B, "CBViewColorCircles", "CBViewColorCircles", "Circulos", V, "Colores:"},
    {426, B, "CBViewColorLineas", "CBViewColorLineas", "Lineas", V, "Colores:"},
    {427, I, "RBSizeMan", "RBSizeMan", "Humano", S, "Texto:"},
    {428, I, "RBColorMan", "RBColorMan", "Ser Humano", C, ""},
};

// Captions of the axes, each joining two opposite houses: index k stands for houses k + 1 and k +
// 7, so index 3 is "4-10". The three name lists below use the same index, and the loop in
// BuildCatalogue reads all four together, so their order has to stay in step.
constexpr std::array<std::string_view, 6> kAxisNames = {"1-7", "2-8", "3-9", "4-10", "5-11", "6-12"};
constexpr std::array<std::string_view, 6> kAxisViewNames = {"CBViewEje1", "CBViewEje2", "CBViewEje3",
                                                            "CBViewEje4", "CBViewEje5", "CBViewEje6"};
// Index k is paired with the number Prm::RBSizeEje1 + k; swapping two names here would attach them
// to each other's numbers.
constexpr std::array<std::string_view, 6> kAxisSizeNames = {"RBSizeEje1", "RBSizeEje2", "RBSizeEje3",
                                                            "RBSizeEje4", "RBSizeEje5", "RBSizeEje6"};
constexpr std::array<std::string_view, 6> kAxisColourNames = {"RBColorEje1", "RBColorEje2", "RBColorEje3",
                                                              "RBColorEje4", "RBColorEje5", "RBColorEje6"};
// Index h is house h + 1, so "IX" stands at index 8.
constexpr std::array<std::string_view, 12> kHouseCaptions = {"I",   "II",   "III", "IV", "V",  "VI",
                                                             "VII", "VIII", "IX",  "X",  "XI", "XII"};

// Appends 64 rows to the single ones: 18 for the axes, 12 for the houses and 34 for the points.
// Since the sort comes last, a new row may be written anywhere in kSingles, but its number must
// not fall into one of the series added here.
std::vector<ChartSetupParam> BuildCatalogue()
{
    // A constexpr array cannot grow, so the rows are copied into a vector first.
    std::vector<ChartSetupParam> all(std::begin(kSingles), std::end(kSingles));
    // Each series takes its base number from Prm and counts up, which works as long as the six
    // numbers after each base are consecutive and belong to nothing else. The limit 6 is also the
    // size of the name arrays, whose index operator does not check the range.
    for (int k = 0; k < 6; ++k) {
        all.push_back(
            {Prm::CBViewEje1 + k, B, kAxisViewNames[k], kAxisViewNames[k], kAxisNames[k], V, "Ejes:"});
        // The group text is spelled exactly as in single row 416, so the axis widths fall into the
        // same group of the Size box; the view flags above do the same with rows 408 and 409.
        all.push_back(
            {Prm::RBSizeEje1 + k, I, kAxisSizeNames[k], kAxisSizeNames[k], kAxisNames[k], S, "Ejes:"});
        // The colour box writes its group without the colon, so "Ejes" here and "Ejes:" above are
        // different texts.
        all.push_back(
            {Prm::RBColorEje1 + k, I, kAxisColourNames[k], kAxisColourNames[k], kAxisNames[k], C, "Ejes"});
    }
    // All twelve rows carry the same two names, so only the number and the caption tell the houses
    // apart. For h = 4 the row gets the number HouseFill1 + 4 and the caption "V". A search by
    // name would find twelve rows.
    for (int h = 0; h < 12; ++h)
        all.push_back({Prm::HouseFill1 + h, I, "HouseFill1", "ListBoxCasas", kHouseCaptions[h], C, "Casas"});
    // The bound is inclusive: n runs from 0 to 33. These rows have neither a name of their own nor
    // a caption, so the distance of the number from Prm::PointColor0 is what identifies them.
    for (int n = 0; n <= 33; ++n)
        all.push_back({Prm::PointColor0 + n, I, "PointColor0", "ListBoxItems", "", C, "Items"});
    // The series were pushed behind the singles whatever their numbers, and the binary search in
    // FindChartSetupParam needs ascending order. The comparison looks at the number alone and
    // std::sort does not keep the order of equal elements, so with a number entered twice it would
    // be open which row is found.
    std::sort(all.begin(), all.end(),
              [](const ChartSetupParam& a, const ChartSetupParam& b) { return a.Number < b.Number; });
    return all;
}

// Single access point to the list. Building it inside a function rather than as a global also lets
// code that runs during static initialization of other files use it.
const std::vector<ChartSetupParam>& Catalogue()
{
    // Initialized once, at the first call, and thread-safe by the language's rules. As the vector
    // is const and never resized afterwards, pointers and spans into it stay valid until the
    // program ends.
    static const std::vector<ChartSetupParam> catalogue = BuildCatalogue();
    return catalogue;
}

} // namespace

// The span refers to the catalogue itself without copying, with the rows in ascending order of
// their numbers. The position in the span is not the parameter number, because the numbers have
// gaps.
std::span<const ChartSetupParam> ChartSetupParams() { return Catalogue(); }

// Returns null for a number without a row, so callers have to check the result. The pointer leads
// into the shared catalogue and must not be deleted.
const ChartSetupParam* FindChartSetupParam(int number)
{
    // Bound as a reference: with a copy of the vector, the returned pointer would dangle as soon
    // as the function ends.
    const auto& all = Catalogue();
    // Finds the first row whose number is not below the wanted one. The comparison takes a row and
    // a plain int, in the order std::lower_bound passes them, so no dummy row has to be built for
    // the search.
    auto it = std::lower_bound(all.begin(), all.end(), number,
                               [](const ChartSetupParam& p, int n) { return p.Number < n; });
    // The end is tested before the row is read, for a number above the last row. The equality test
    // catches gaps: with rows 6 and 8 but none at 7, a search for 7 stops at 8 and gives null.
    return it != all.end() && it->Number == number ? &*it : nullptr;
}
