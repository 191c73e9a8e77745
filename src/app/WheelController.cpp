// The wheel under the mouse: picking a glyph opens the information windows
// of its ring, the cursor follows what lies under the mouse, the freehand
// pen draws over the wheel, and the information panels are painted.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"
#include "contacts/RLV_Routines.h"
#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/KSTR_HitRegions.h"
#include "drawing/KSTR_InfoPanels.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_ScreenCursors.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/RadioGroupBox.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// The pen colours of the freehand window, Windows colour values.
constexpr int kPenColours[] = {0x000000, 0x808080, 0x0000FF, 0x000080, 0x00FFFF, 0x008080,
                               0x00FF00, 0x008000, 0xFFFF00, 0x808000, 0xFF0000, 0x800000,
                               0xFF00FF, 0x800080, 0xC0C0C0, 0xFFFFFF};

} // namespace

// The areas are kept by reference and their members are read only when a handler runs, so the
// MainControllers object must outlive this controller.
WheelController::WheelController(TFormMain& main, const MainControllers& areas) : m_main(main), m_areas(areas)
{
    m_wheel = new WheelArea(&main);
    // The loop variable is a reference to the array's pointer, so each new window lands in m_info
    // itself and not in a copy.
    for (InfoToolWindow*& window : m_info)
        window = new InfoToolWindow;
    m_colorDraw = new ColorDrawPanel;
}

WheelController::~WheelController() = default;

// The pen button is looked up by name on each call, so the toolbar holds the one state of the pen;
// a toolbar without the button counts as pen off.
bool WheelController::freehandOn() const
{
    auto* pen = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBPaintRadix"));
    return pen && pen->isChecked();
}

// A press runs in a fixed order: the Ctrl toggle, the hit test, the information windows, the
// refresh of the views, then the pen stroke and the point editor. The last three steps are not
// limited to the left button.
void WheelController::PaintBoxRuedaMouseDown(QMouseEvent* event)
{
    TDMRdx& chart = DMRdx();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Ctrl flips InfoItem before the windows are handled below, because ShowInfoToolWindow
        // reads it to decide whether its window becomes visible.
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            options.InfoItem = !options.InfoItem;
            if (auto* b = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewInfoItem")))
                b->setChecked(options.InfoItem);
        }
        // This must come before the loop, which goes by the selection: a ring whose
        // SelectedHitIndex is negative has no glyph picked and its window is left alone.
        HitTestWheel(pos, true);
        for (int ring = 0; ring < kRadixCount; ++ring) {
            if (chart.SelectedHitIndex[ring] < 0)
                continue;
            // Window numbers are one above ring numbers, since 0 is the window over all rings:
            // ring 2 opens window 3, TWInfo03.
            ShowInfoToolWindow(ring + 1, true, pos, ring);
            // The window over all rings follows ring 0 only. It is hidden when the contacts are
            // not to be shown; otherwise it is filled from ring 0's glyph, and the point passed
            // has no effect because window 0 is never placed.
            if (ring == 0) {
                const bool all = allContactsShown();
                m_main.toolWindow(QStringLiteral("TWInfo00"))->setVisible(all);
                if (all)
                    ShowInfoToolWindow(0, true, QPoint(pos.x(), 0), 0);
            }
        }
    }
    auto* pointEditor = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewPtoFix"));
    // The value is false in one case only: the pen is on, the button is not the right one and the
    // point editor is off. A left press with the pen on and the editor checked still passes true.
    const bool drawWheel =
        !freehandOn() || event->button() == Qt::RightButton || (pointEditor && pointEditor->isChecked());
    m_areas.views->RefreshMainViews(drawWheel);
    if (freehandOn()) {
        // The flag lets PaintBoxRuedaMouseMove extend the stroke begun here; the release clears
        // it.
        m_freehandDrawing = true;
        m_wheel->ui.PaintBoxRueda->beginStroke(pos, m_penColour, 3);
    }
    if (pointEditor && pointEditor->isChecked())
        pickFixedPoint(pos);
}

// The tool window TWFixedPoint must exist, as it is used unchecked; a widget of another type
// inside it makes the cast null and the pick ends without effect.
void WheelController::pickFixedPoint(QPoint pos)
{
    // The user point chosen among the first twelve in the editor takes the
    // longitude under the mouse on the first chart.
    auto* editor =
        qobject_cast<FixedPointPanel*>(m_main.toolWindow(QStringLiteral("TWFixedPoint"))->widget());
    TDMRdx& chart = DMRdx();
    if (!editor || !editor->CBSelectFixedPointFree->isChecked() || !editor->firstTwelvePage() ||
        chart.RadixSlots.empty())
        return;
    // The mouse point is turned into a longitude by way of the first chart, which is why an empty
    // RadixSlots returned above.
    const double longitude = PointToLongitude(chart.AppOpcionesCurrent, *chart.RadixSlots[0], pos);
    m_wheel->ui.LabelCordenadas->setText(FloatToFixed(longitude, 2));
    editor->SetFixedPointLongitude(true, editor->RGSelectTipoFijoFirst12->itemIndex(), longitude);
    // The edit flag is down while the three spin boxes are filled, because setValue signals a
    // changed value at once, when only some of the fields are new. The rollback restores the
    // flag's former value on return.
    const QScopedValueRollback<bool> filling(DM().FixedPointEditEnabled, false);
    const DegreesSplit split = SplitDegrees(false, true, false, longitude);
    editor->RSPtoFijoDeg->setValue(split.Degrees);
    editor->RSPtoFijoMin->setValue(split.Minutes);
    editor->RSPtoFijoSec->setValue(split.Seconds);
}

// Only the cursor and a running stroke change here. The pen outranks a glyph: with the pen on, its
// own cursor is shown even over a glyph, and none at all while a stroke is being drawn.
void WheelController::PaintBoxRuedaMouseMove(QMouseEvent* event)
{
    const TDMRdx& chart = DMRdx();
    const QPoint pos = event->position().toPoint();
    PaintBox* box = m_wheel->ui.PaintBoxRueda;
    // Over a glyph: without touching the selection the click made.
    std::array<int, kRadixCount> index{};
    std::array<QString, kRadixCount> id;
    // This form of the hit test writes to the local arrays, of which only the returned yes or no
    // is used.
    const bool overGlyph = HitTestWheel(chart.RectDrawList, pos, false, index, id);
    if (overGlyph && !freehandOn())
        box->setCursor(ScreenCursor(chart.AppOpcionesCurrent.IdCursorItem));
    else if (freehandOn())
        box->setCursor(m_freehandDrawing ? QCursor(Qt::BlankCursor) : ScreenCursor(kFreehandCursor));
    else
        box->setCursor(ScreenCursor(chart.AppOpcionesCurrent.IdCursorRx));
    if (freehandOn() && m_freehandDrawing)
        box->extendStroke(pos);
}

// The move handler blanks the cursor during a stroke, so the pen cursor has to be put back here
// instead of waiting for the next move.
void WheelController::PaintBoxRuedaMouseUp(QMouseEvent*)
{
    // Cleared whether or not the pen is still on, so that a pen switched off during a stroke
    // leaves no stroke running.
    m_freehandDrawing = false;
    if (freehandOn())
        m_wheel->ui.PaintBoxRueda->setCursor(ScreenCursor(kFreehandCursor));
}

// Both conditions are needed: the button must be checked and Wheels must be above 0. A missing
// button counts as unchecked.
bool WheelController::allContactsShown() const
{
    auto* b = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBViewAllContacts"));
    return b && b->isChecked() && DMRdx().AppOpcionesCurrent.Wheels > 0;
}

// The caption starts with the wheel's number counted from 1, so ring 1 gives "(2)", or with
// "Contactos" for the window over all rings. House cusps and other glyphs then take separate
// forms.
QString WheelController::InfoWindowCaption(const TInfoRectDraw& entry, bool allRings) const
{
    const TDMRdx& chart = DMRdx();
    // Clamping keeps an entry with a ring outside 0 to kRadixCount - 1 from indexing past the
    // views; the caption then names the nearest wheel.
    const int wheel = std::clamp(entry.Ring, 0, kRadixCount - 1);
    const TRadixView& view = chart.RadixViews[wheel];
    const QString prefix = allRings ? QStringLiteral("Contactos") : QString::number(wheel + 1);
    if (entry.Kind == kHitCusp) {
        // NoTable is tested first, so the table is asked for its flag only when the count is above
        // 0.
        const bool roman = chart.ParametrosCfgRdx.NoTable > 0 && chart.ParametrosCfgRdx.getBool(view.CT, 13);
        // A house system number outside the list of names gives an empty name instead of an access
        // past its end.
        const QString source = view.C >= 0 && view.C < static_cast<int>(HouseSystemNames.size())
                                   ? HouseSystemNames[view.C].toString()
                                   : QString();
        // Houses are stored from 0 and shown from 1, so Element 0 is house 1. The four texts are
        // filled in by one arg call, so a percent sign inside a name is not taken for a place
        // marker.
        return QStringLiteral("(%1) Casa %2 %3, %4")
                   .arg(prefix, HouseNumberText(unsigned(entry.Element + 1), roman), source, QString()) +
               (view.ICPD == 1 ? QStringLiteral(" conversa") : QString());
    }
    QString name;
    // Elements from 21 up are the user's fixed points: 21 is PuntosFijos[0], 25 is PuntosFijos[4].
    // Their names are cut to three letters, and a point no longer in the list leaves the name
    // empty. Elements up to 20 take language text 103 + Element.
    if (entry.Element > 20) {
        const int point = entry.Element - 21;
        if (point < static_cast<int>(chart.PuntosFijos.size()))
            name = chart.PuntosFijos[point].Name.left(3);
    } else {
        name = GetLangText(103 + entry.Element);
    }
    const QString calc = view.I >= 0 && view.I < static_cast<int>(ItemCalcNames.size())
                             ? ItemCalcNames[view.I].toString()
                             : QString();
    return QStringLiteral("(%1) %2-%3 %4").arg(prefix, name, calc, QString()) +
           (view.IPPD == 1 ? QStringLiteral("Conversa") : QString());
}

// Finds the picked glyph in the current drawing list, stores its index for the panel, titles and
// paints the window, places it if it may move, and finally shows or hides it. Callers must have
// set SelectedHitId for the ring.
void WheelController::ShowInfoToolWindow(int window, bool atMouse, QPoint at, int ring)
{
    TDMRdx& chart = DMRdx();
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWInfo%1").arg(window, 2, 10, QLatin1Char('0')));
    const int tag = window - 1; // -1 for the window over all rings
    // The index is kept in the shared chart data because PaintBoxInfoPaint reads it from there; it
    // must be set before the panel is painted.
    int& infoIndex = chart.InfoItemIndex[ring];
    infoIndex = -1;
    const QString id = chart.SelectedHitId[ring];
    // The glyph is sought by its id and not by the index of the click, so it is found wherever it
    // now stands in the list. The first match wins, and an empty id matches nothing.
    for (int i = 0; !id.isEmpty() && i < static_cast<int>(chart.RectDrawList.size()); ++i) {
        if (chart.RectDrawList[i].HitId == id) {
            infoIndex = i;
            break;
        }
    }
    // A glyph that is not in the list hides the window and leaves ResaltAspectos as it was.
    if (infoIndex < 0) {
        dock->hide();
        return;
    }
    // This refers into RectDrawList and is read down to the last statement, so nothing called in
    // between may rebuild that list.
    const TInfoRectDraw& entry = chart.RectDrawList[infoIndex];
    dock->setWindowTitle(InfoWindowCaption(entry, tag < 0));

    InfoToolWindow* info = m_info[window];
    // The panel first: its picture sets the size the window is placed with.
    PaintBoxInfoPaint(window);
    // A window the user has fixed keeps its place, and so does the window over all rings (tag -1).
    const bool fixed = info->ui.SBFixInfoTW->isChecked();
    if (!fixed && tag >= 0) {
        PaintBox* box = m_wheel->ui.PaintBoxRueda;
        // At the mouse with a margin, else at the glyph's lower right corner;
        // the title bar takes its few pixels more.
        const QPoint anchor = box->mapToGlobal(atMouse ? at : entry.Rect.bottomRight() + QPoint(1, 1));
        // The margin is 15 pixels at the mouse and 5 at the glyph.
        const int margin = (atMouse ? 10 : 0) + 5;
        const QRect screenArea =
            m_main.screen() ? m_main.screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
        // The anchor is in screen coordinates, which move takes only for a top-level window, so
        // the dock has to float before it is sized and moved.
        dock->setFloating(true);
        dock->resize(dock->minimumSizeHint());
        const QSize frame = dock->frameGeometry().size().expandedTo(dock->size());
        dock->move(InfoWindowPlace(anchor, margin, frame, screenArea));
    }
    // The window has been filled and placed even if it stays hidden here. The one over all rings
    // also needs Wheels above 0.
    const bool visible =
        chart.AppOpcionesCurrent.InfoItem && (tag >= 0 || chart.AppOpcionesCurrent.Wheels > 0);
    dock->setVisible(visible);
    // The slot is chosen by the entry's own ring, clamped to the array, while the stored value
    // keeps the ring as it was.
    chart.ResaltAspectos[std::clamp(entry.Ring, 0, kRadixCount - 1)] = {entry.Ring, entry.Element,
                                                                        entry.Kind};
}

// Draws the panel for the index that ShowInfoToolWindow stored, into a work picture, and hands the
// box a copy. It runs again after a click on a row, a change of the orb detail button and a resize
// of the box.
void WheelController::PaintBoxInfoPaint(int window)
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    if (!contacts.FormMainActivated || !contacts.ViewsEnabled)
        return;
    // Window 0 has no ring of its own and shares the index of ring 0 with window 1.
    const int ring = window == 0 ? 0 : window - 1;
    const int index = chart.InfoItemIndex[ring];
    // The index is -1 after a close, and the list may have become shorter since it was stored; in
    // both cases the old picture stays.
    if (index < 0 || index >= static_cast<int>(chart.RectDrawList.size()))
        return;
    InfoToolWindow* info = m_info[window];
    PaintBox* box = info->ui.PaintBoxInfo;
    QImage& bitmap = InfoBitmap();
    // The work picture is at least 280 by 60, so a box still tiny before its first layout has room
    // to draw in. It is made anew only when the size differs.
    const QSize size = box->size().expandedTo(QSize(280, 60));
    if (bitmap.size() != size)
        bitmap = QImage(size, QImage::Format_RGB32);
    if (window > 0)
        ++contacts.UsageCounters[3];
    const DrawContext context = CurrentDrawContext();
    // The inputs hold pointers to the chart data and to the local context, so they are valid only
    // during this call.
    InfoPanelInputs in;
    in.Charts = &chart.RadixSlots;
    in.Setup = &chart.ParametrosCfgRdx;
    in.Options = &chart.AppOpcionesCurrent;
    in.Views = &chart.RadixViews;
    in.Context = &context;
    in.Setup2 = &chart.ParametrosCfgRdx;
    // The panel's font comes from the first wheel's table, and a wheel whose
    // aspects were sought against the first wheel finds its partners there.
    in.ViewIndex = 0;
    in.Ring = ring;
    // The size test comes first, so a ring without a chart gives false and is not dereferenced.
    in.Between = ring < static_cast<int>(chart.RadixSlots.size()) && chart.RadixSlots[ring]->AspBetween;
    in.Wide = info->ui.SBAspTW01DetOrbe->isChecked();
    in.Region = chart.RectDrawList[index];
    in.Area = QRect(QPoint(0, 0), size);
    QSize needed;
    {
        // The painter lives in its own block so that it has finished with the bitmap before the
        // copy below is taken.
        QPainter painter(&bitmap);
        Canvas canvas(painter);
        needed = window == 0 ? DrawInfoPanelAll(canvas, in) : DrawInfoPanel(canvas, in);
    }
    // A panel larger than the work picture is cut at first: needing 300 x 200 in a picture of 280
    // x 60, it shows 280 x 60. The minimum size set next makes the box grow, and its resized
    // signal repaints the panel whole.
    box->setPicture(bitmap.copy(QRect(QPoint(0, 0), needed.boundedTo(size))));
    box->setMinimumSize(needed);
    // The window takes the panel's size, smaller as well as larger (its
    // layout brought up to date first); one in a dock area keeps the area's.
    QDockWidget* dock = m_main.toolWindow(QStringLiteral("TWInfo%1").arg(window, 2, 10, QLatin1Char('0')));
    if (dock->isFloating()) {
        info->updateGeometry();
        dock->layout()->activate();
        if (dock->size() != dock->minimumSizeHint())
            dock->resize(dock->minimumSizeHint());
    }
    // The aspect picked in a ring's panel is shown in the aspect table.
    if (window > 0 && !m_main.toolWindow(QStringLiteral("TWAspectario"))->isHidden())
        m_areas.charts->LocateAspectInTable(ring);
}

// The window over all rings gives ring -1 and is ignored, as is a ring without a chart.
void WheelController::PaintBoxInfo01MouseDown(int window, QMouseEvent* event)
{
    TDMRdx& chart = DMRdx();
    const int ring = window - 1;
    if (ring < 0 || ring >= static_cast<int>(chart.RadixSlots.size()))
        return;
    TDataRadix& radix = *chart.RadixSlots[ring];
    // Row 0 stands unless the left button picks one, so a press of another button clears the
    // choice. The row is stored before the table is told and the panel repainted.
    radix.SelectedRow = 0;
    if (event->button() == Qt::LeftButton)
        radix.SelectedRow = InfoRowFromY(static_cast<int>(event->position().y()));
    m_areas.charts->AspectPickedInPanel(ring);
    PaintBoxInfoPaint(window);
}

void WheelController::PaintBoxInfo01MouseMove(int window, QMouseEvent* event)
{
    PaintBox* box = m_info[window]->ui.PaintBoxInfo;
    box->setCursor(IsBelowInfoHeader(event->position().toPoint()) ? QCursor(Qt::PointingHandCursor)
                                                                  : QCursor(Qt::ArrowCursor));
}

// Takes a ring, not a window number: closing TWInfo01 passes 0. The three values go together,
// since a remaining id would let ShowInfoToolWindow find the glyph again.
void WheelController::TWInfo01Close(int ring)
{
    TDMRdx& chart = DMRdx();
    chart.InfoItemIndex[ring] = -1;
    chart.SelectedHitId[ring].clear();
    chart.SelectedHitIndex[ring] = -1;
}

// The colour window is toggled first and the pen button then follows it. The button must be set
// before the cursor is chosen, because freehandOn reads the button.
void WheelController::ActionDrawExecute()
{
    QDockWidget* colours = m_main.toolWindow(QStringLiteral("TWColorDraw"));
    colours->setVisible(colours->isHidden());
    if (auto* pen = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBPaintRadix")))
        pen->setChecked(!colours->isHidden());
    m_areas.views->RefreshMainViews(true);
    m_wheel->ui.PaintBoxRueda->setCursor(freehandOn() ? ScreenCursor(kFreehandCursor)
                                                      : ScreenCursor(DMRdx().AppOpcionesCurrent.IdCursorRx));
}

// The colour is handed over when a stroke begins, so a new one counts from the next stroke.
void WheelController::ColorGridClick(const QColor& colour) { m_penColour = colour; }

// Runs once, after the tool windows exist, since they are used unchecked here. A second run would
// add a second set of swatches.
void WheelController::connectWheelControls()
{
    PaintBox* box = m_wheel->ui.PaintBoxRueda;
    connectCommand(box, &PaintBox::mousePressed, this, &WheelController::PaintBoxRuedaMouseDown);
    connectCommand(box, &PaintBox::mouseMoved, this, &WheelController::PaintBoxRuedaMouseMove);
    connectCommand(box, &PaintBox::mouseReleased, this, &WheelController::PaintBoxRuedaMouseUp);
    for (int window = 0; window < kInfoWindowCount; ++window) {
        InfoToolWindow* info = m_info[window];
        // The window number is captured by value, so each handler keeps its own after the loop has
        // moved on.
        connectCommand(info->ui.PaintBoxInfo, &PaintBox::mousePressed, this,
                       [this, window](QMouseEvent* e) { PaintBoxInfo01MouseDown(window, e); });
        connectCommand(info->ui.PaintBoxInfo, &PaintBox::mouseMoved, this,
                       [this, window](QMouseEvent* e) { PaintBoxInfo01MouseMove(window, e); });
        connectCommand(info->ui.SBAspTW01DetOrbe, &QToolButton::clicked, this,
                       [this, window] { PaintBoxInfoPaint(window); });
        // The panel sets the box's minimum size while painting; this connection draws it again at
        // the size the box then gets.
        connectCommand(
            info->ui.PaintBoxInfo, &PaintBox::resized, this, [this, window] { PaintBoxInfoPaint(window); },
            CommandReport::Log);
        // The user's close of a ring's window forgets its selection.
        if (window > 0)
            m_main.toolWindow(QStringLiteral("TWInfo%1").arg(window, 2, 10, QLatin1Char('0')))
                ->installEventFilter(&m_main);
    }
    // The pen colours.
    auto* grid = new QGridLayout(m_colorDraw->ui.ColorGrid);
    grid->setSpacing(2);
    for (int i = 0; i < static_cast<int>(std::size(kPenColours)); ++i) {
        auto* swatch = new QToolButton(m_colorDraw->ui.ColorGrid);
        // Windows colour values hold red in the lowest byte, the reverse of Qt's order, hence the
        // conversion.
        const QColor colour = WinColorToQColor(kPenColours[i]);
        swatch->setObjectName(QStringLiteral("ColorGrid%1").arg(i));
        swatch->setFixedSize(22, 22);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #888;").arg(colour.name()));
        // Four swatches to a row: number 6 goes to row 1, column 2, both counted from 0.
        grid->addWidget(swatch, i / 4, i % 4);
        connectCommand(swatch, &QToolButton::clicked, this, [this, colour] { ColorGridClick(colour); });
    }
}
