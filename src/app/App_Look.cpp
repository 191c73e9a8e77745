/*
 * Gives the main window its look in two independent steps, both called at the end of the
 * constructor, once the panels and the toolbar exist. One hands the list and combo colours to the
 * area controllers, which do the drawing themselves. The other matches button object names with
 * picture numbers and then sizes the toolbar's icons to fit the pictures. Neither step keeps state
 * of its own, so the glyph step can be repeated when new windows bring new buttons.
 */
#include "app/App_Main.h"
#include "app/Controllers.h"
#include "app/MainAreas.h"
#include "contacts/RLV_ImageList.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/Paths.h"

#include <QTabWidget>
#include <QToolBar>

// The owner-drawn lists, combos and page tabs of the main window: the place
// and country combos in navy, the wheel rows' natal-slot combos in blue and
// progressed-slot combos in magenta, the template and chart-setup lists in
// navy, the item, cusp and column check lists grey with the checked entries
// bold in blue.
void TFormMain::InstallOwnerDrawing()
{
    // The numbers are in Windows order, blue in the high byte and red in the low one, the reverse
    // of the usual RRGGBB. So 0x800000 is blue 128 with no red or green, which is navy, and
    // 0xFF0000 below is pure blue; read as RRGGBB they would come out maroon and red. Magenta and
    // the grey 0x808080 read the same both ways.
    const QColor navy = WinColorToQColor(0x800000);
    const QColor blue = WinColorToQColor(0xFF0000);
    const QColor magenta = WinColorToQColor(0xFF00FF);
    // The country and place combos belong to the event controller, so the colour is passed to it
    // instead of being set on the widgets from here.
    m_areas.events->DrawPlaceCombos(navy);
    // The four colours go by position: grey, blue, blue, magenta. Blue is passed twice because the
    // checked entries and the natal-slot combos take their colours separately; to change one of
    // them alone, change just its own argument.
    m_areas.filters->InstallOwnerDrawing(WinColorToQColor(0x808080), blue, blue, magenta);
    m_areas.templates->InstallOwnerDrawing(navy);
    // No colour is passed here, unlike the calls above: the page tabs get theirs inside the chart
    // tools.
    m_areas.charts->DrawDignityTabs();
}

// The pictures of the main window's buttons, by their numbers in the contacts
// image list. Buttons of tool windows that are made later get theirs when
// the window is hosted (this runs again then); a name not built yet is
// skipped.
void TFormMain::ApplyButtonGlyphs()
{
    // The names must equal the object names given where the buttons are made, as in buildToolBar
    // for the main toolbar, because a misspelt one is passed over without a message. Several
    // buttons may share a picture: 30 serves the three print buttons, 5 the various add buttons
    // and 7 the delete and clear ones, so replacing a picture in the list changes all its users. A
    // toolbar button with no entry here, such as SBViewOrbes, keeps its text.
    SetButtonGlyphs(this, {
                              {"SBFileOpen", 0},
                              {"SBFileNew", 19},
                              {"SBFileSaveAs", 42},
                              {"SBFileCompact", 52},
                              {"SBAsc", 2},
                              {"SBDesc", 3},
                              {"SBViewPanelFilter", 4},
                              {"SBLGImportFM", 15},
                              {"SBLGAddFM", 5},
                              {"SBLGEditFM", 6},
                              {"SBEventFree", 53},
                              {"SBEventFreeAll", 61},
                              {"SBEventAddFM", 5},
                              {"SBEventSaveFM", 10},
                              {"SBEventUndoFM", 14},
                              {"SBReloadDataNumerar", 14},
                              {"SBItemAdd", 5},
                              {"SBItemEdit", 6},
                              {"SBItemDel", 7},
                              {"SBItemDelSelect", 20},
                              {"SBDateNowFM", 11},
                              {"SBDateNowCeroFM", 12},
                              {"SBDateCeroFM", 13},
                              {"SBRotateEvent", 60},
                              {"SBSelectTipData01", 46},
                              {"SBSelectTipData03", 47},
                              {"SBSelectTipData02", 48},
                              {"SBSelectTipData04", 49},
                              {"SBSelectTipData05", 50},
                              {"SBSelectTipData06", 51},
                              {"SBColorInfo0", 22},
                              {"SBColorInfo1", 23},
                              {"SBColorInfo2", 24},
                              {"SBColorInfo3", 25},
                              {"SBMViewRueda", 27},
                              {"SBViewListAllProg", 28},
                              {"SBViewBoth", 59},
                              {"SBViewAspectario", 67},
                              {"SBViewGraph", 80},
                              {"SBViewPtosDign", 69},
                              {"SBMViewTWSetUpAstrologia", 34},
                              {"SBMViewTWEvento", 38},
                              {"SBMViewTWLugarGeo", 15},
                              {"SBMViewTWData", 39},
                              {"SBTWAllShowHide", 40},
                              {"SBTWModeViewJoin", 43},
                              {"SBTWModeView", 44},
                              {"SBTWFloat", 45},
                              {"SBFullScreen", 26},
                              {"SBMSetUp", 33},
                              {"SBMPrint", 30},
                              {"SBPrintGraphs", 30},
                              {"SBPrintAspectario", 30},
                              {"SBMToRTF", 32},
                              {"SBMViewHeader", 54},
                              {"SBMViewTable", 58},
                              {"SBMToGIF", 65},
                              {"SBMAbout", 35},
                              {"SBMHelp", 36},
                              {"SBMClose", 37},
                              {"SBFixInfoTW00", 62},
                              {"SBFixInfoTW01", 62},
                              {"SBFixInfoTW02", 62},
                              {"SBFixInfoTW03", 62},
                              {"SBFixInfoTW04", 62},
                              {"SBViewInfoItem", 62},
                              {"SBPtoMatTemplateSave", 42},
                              {"SBPtoMatTemplateDel", 7},
                              {"SBPtoMatTemplateSaveAs", 66},
                              {"SBManageTemplateDel", 7},
                              {"SBManageTemplateAdd", 66},
                              {"SBResaltAsp", 68},
                              {"SBViewReport", 29},
                              {"SBViewIconAsp", 81},
                              {"SBViewAspectInfo", 75},
                              {"SBViewAllContacts", 77},
                              {"SBPaintRadix", 78},
                              {"SBRevolution", 79},
                              {"SBTipCalculate", 82},
                              {"SBTamsel", 83},
                              {"SBTamsel2", 84},
                              {"SBCalcClave", 72},
                              {"SBViewPtoFix", 85},
                              {"SBSetProgSimb", 87},
                              {"SBSliderTime", 91},
                              {"SBFilePointsOpen", 0},
                              {"SBFilePointsSave", 42},
                              {"SBFilePointsReload", 90},
                              {"SBExpandWindowFilePoint", 86},
                              {"SBExpandWindowProgSymb", 86},
                              {"SBContactosAdd", 5},
                              {"SBContactosClear", 7},
                              {"SBContactosSave", 10},
                              {"SBContactosOpen", 0},
                              {"SBContactosSwitch", 88},
                              {"SBContactosAppend", 89},
                              {"SBViewGraphCalendar", 80},
                              {"SBPuntoFijoRestoDel", 7},
                              {"SBPuntoFijoRestoAdd", 5},
                              {"SBCalcContactos", 72},
                              {"SBPtoMedio", 92},
                              {"SBViewNumerar", 93},
                          });
    // The icon size follows the picture list, so the glyphs are neither scaled nor cut if the
    // list's picture size changes. The test covers a call made before buildToolBar has created the
    // toolbar.
    if (m_toolBar)
        m_toolBar->setIconSize(QSize(PictureList::kSize, PictureList::kSize));
}
