// The views of the main window: the refresh after every change, the wheel's
// off-screen image, the view mode, the application colour and the layout of
// the data panels.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_Info.h"
#include "drawing/KSTR_AstroDraw.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// What a tool window shows: a main panel sits inside a scroll area.
QWidget* panelContent(const QDockWidget* dock)
{
    QWidget* widget = dock->widget();
    // A scroll area's own size hint describes the scroll area, not the panel inside it, so the
    // measurements in this file go through the inner widget. The cast gives null for a window that
    // holds its panel directly, and for an empty window the result itself is null.
    if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll && scroll->widget())
        return scroll->widget();
    return widget;
}

// The height a tool window needs to show all of its panel at width (its
// own width when 0): the panel's height, the window's title bar, and a
// scroll bar under a panel wider than the window.
int neededHeight(const QDockWidget* dock, int width = 0)
{
    const QWidget* content = panelContent(dock);
    const int title = dock->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dock) + 4;
    if (!content)
        return title;
    // A hidden window has no useful width of its own, so the panel's preferred width stands in for
    // it.
    if (width <= 0)
        width = dock->isVisible() ? dock->width() : content->sizeHint().width();
    // The minimum width decides, not the preferred one, because a panel can shrink down to its
    // minimum before it has to scroll. With a minimum of 300 and a width of 250 the bar's height
    // is added; at a width of 320 it is not.
    const int bar = content->minimumSizeHint().width() > width
                        ? dock->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dock)
                        : 0;
    return content->sizeHint().height() + title + bar;
}

// The screen's area left to windows (the primary screen's without a screen).
QRect availableArea(const QWidget* window)
{
    if (const QScreen* screen = window->screen())
        return screen->availableGeometry();
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// rect moved and, when it has to be, cut to lie inside area.
QRect keptInside(QRect rect, const QRect& area)
{
    // The size is cut before the position is set: otherwise the upper bound of the clamps below
    // could fall under the lower one, which std::clamp does not allow.
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    // QRect::right() is left + width - 1, hence the + 1. In an area from 0 to 1919, a window 400
    // wide at 1700 has an upper bound of 1520 and moves there.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

// Keeps a scroll area at least as tall as its panel (up to the room the
// screen has), as the panel's contents change.
class PanelHeightKeeper : public QObject {
public:
    // The scroll area is also the parent, so it deletes the keeper and m_scroll cannot outlive
    // what it points to.
    explicit PanelHeightKeeper(QScrollArea* scroll) : QObject(scroll), m_scroll(scroll) {}
    void setRoom(int room)
    {
        m_room = room;
        update();
    }

protected:
    // Qt sends LayoutRequest to a widget when its layout has to be done again, which is the moment
    // the panel's size hint may have changed. Returning false lets the event go on to the panel.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched == m_scroll->widget())
            update();
        return false;
    }

private:
    void update()
    {
        // With a hint of 620 and a room of 500 the minimum becomes 500, and the rest of the panel
        // is reached by scrolling.
        if (QWidget* panel = m_scroll->widget())
            m_scroll->setMinimumHeight(std::min(panel->sizeHint().height(), m_room));
    }
    QScrollArea* m_scroll;
    // Until setRoom() is called the limit is 0, so the keeper asks for no height.
    int m_room = 0;
};

// The palette is copied, changed and set again. Without the auto fill a child widget would not
// paint the colour itself.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace

void TFormMain::ApplyAppColor()
{
    const QColor colour = WinColorToQColor(DM().ColorsApp[0]);
    setBackground(this, colour);
    for (const QString& name :
         {QStringLiteral("TWData"), QStringLiteral("TWManual"), QStringLiteral("TWPtoDig"),
          QStringLiteral("TWSetUpAstrologia"), QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo"),
          QStringLiteral("TWAspectario"), QStringLiteral("TWRevolution"), QStringLiteral("TWGraph"),
          QStringLiteral("TWManageTemplates"), QStringLiteral("TWOrbes"),
          QStringLiteral("TWTipCalculateRadix"), QStringLiteral("TWDispositores"),
          QStringLiteral("TWTamselContactos"), QStringLiteral("TWFixedPoint"),
          QStringLiteral("TWProgSimb")}) {
        // A name without a tool window is passed over, so the list may hold windows that do not
        // exist.
        if (QDockWidget* dock = toolWindow(name))
            setBackground(dock, colour);
    }
    setBackground(m_toolBar, colour);
    setBackground(m_data->ui.SGListReg, colour);
    setBackground(m_wheel->ui.PanelListados, colour);
}

// ViewMode 0 shows the wheel alone, 1 the wheel and the lists, 2 the lists alone. The mode must be
// stored in the options before the call.
void TFormMain::ApplyViewMode()
{
    const int mode = DMRdx().AppOpcionesCurrent.ViewMode;
    Ui::WheelArea& w = m_wheel->ui;
    w.PaintBoxRueda->setVisible(mode != 2);
    w.PanelListados->setVisible(mode != 0);
    if (mode == 1) {
        // The floor of 400 keeps the first share positive while the splitter is still small. A
        // height of 900 is split 600 to 300; a height of 250 counts as 400 and gives 100 to 300.
        const int total = std::max(w.SplitterListados->height(), 400);
        w.SplitterListados->setSizes({total - 300, 300});
    }
}

void TFormMain::ApplyMoveDateShortcuts()
{
    const bool keypad = DMRdx().AppOpcionesCurrent.TipHotKeyPlus;
    auto* next = findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"));
    auto* prev = findChild<QAction*>(QStringLiteral("ActionControlMoveDatePrev"));
    // Both actions are needed: if one is missing, neither shortcut changes.
    if (!next || !prev)
        return;
    if (keypad) {
        // The keypad modifier ties the shortcut to the numeric pad's keys, apart from plus and
        // minus on the main keyboard.
        next->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
        prev->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    } else {
        next->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_W));
        prev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Q));
    }
}

void TFormMain::LayoutDataToolWindows()
{
    // Actions that change many panels set this flag, so the layout is done once at their end and
    // not for every panel on the way.
    if (DM().IsUpdating)
        return;
    QDockWidget* data = toolWindow(QStringLiteral("TWData"));
    const Qt::DockWidgetArea area = dockWidgetArea(data);
    // h gathers the present height of the date and place panels docked on the record list's side.
    // It is what the list cannot have.
    int h = 0;
    for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
        QDockWidget* panel = toolWindow(name);
        if (!panel->isHidden() && !panel->isFloating() && dockWidgetArea(panel) == area)
            h += panel->height();
    }
    if (!data->isFloating() && !data->isHidden()) {
        // Only a left or right side stacks the panels above one another, so only there is the
        // height shared out. At the top or bottom the list gets a fixed part of the window.
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            // The panels above keep the height they need; the record list
            // takes the rest of the side.
            QList<QDockWidget*> docks;
            QList<int> heights;
            for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
                QDockWidget* panel = toolWindow(name);
                if (!panel->isHidden() && !panel->isFloating() && dockWidgetArea(panel) == area &&
                    tabifiedDockWidgets(panel).isEmpty()) {
                    docks << panel;
                    heights << neededHeight(panel);
                }
            }
            // A list sharing tabs with another panel takes the room the tabs have.
            if (tabifiedDockWidgets(data).isEmpty()) {
                docks << data;
                // In a window 900 high with panels of 300 and 250 above, the list asks for 350. It
                // never asks for less than 100.
                heights << std::max(this->height() - h, 100);
            }
            // The two lists are matched by position, so each window added to docks needs its
            // height added to heights in the same step.
            if (!docks.isEmpty())
                resizeDocks(docks, heights, Qt::Vertical);
        } else if (tabifiedDockWidgets(data).isEmpty()) {
            resizeDocks({data}, {static_cast<int>(0.6 * this->height())}, Qt::Vertical);
        }
    }
    if (!data->isHidden()) {
        const QModelIndex current = m_data->ui.SGListReg->currentIndex();
        // Selecting the current row again brings the grid back to it after the resize. The column
        // goes before the row.
        if (current.isValid())
            m_data->ui.SGListReg->ItemGridSelectRow(current.column(), current.row());
    } else {
        CloseInfoPopup();
    }
    // Button and panel names do not always correspond: SBMViewTWEvento belongs to TWControlDate.
    const std::pair<const char*, const char*> buttons[] = {
        {"SBMViewTWSetUpAstrologia", "TWSetUpAstrologia"},
        {"SBMViewTWEvento", "TWControlDate"},
        {"SBMViewTWLugarGeo", "TWLugarGeo"},
        {"SBMViewTWData", "TWData"},
    };
    for (const auto& [button, panel] : buttons) {
        // isHidden() tells whether the panel itself was hidden. isVisible() would also be false
        // while the main window is not shown yet, and would release the buttons.
        if (auto* b = m_toolBar->findChild<QToolButton*>(QLatin1String(button)))
            b->setChecked(!toolWindow(QLatin1String(panel))->isHidden());
    }
    QDockWidget* colours = toolWindow(QStringLiteral("TWColorDraw"));
    if (colours->isFloating()) {
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 800, 600);
        colours->move(screen.right() + 1 - colours->width(), static_cast<int>(0.85 * screen.height()));
    }
}

// With drawWheel false the wheel keeps its last image while the lists and information windows are
// still brought up to date. While ViewsEnabled is off, only the steps after the large block run.
void TFormMain::RefreshMainViews(bool drawWheel)
{
    TDM& contacts = DM();
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    if (contacts.ViewsEnabled) {
        if (contacts.DataSetUp.InfoPopup) {
            // The grid expects positions relative to its viewport, so the global cursor position
            // is converted first; y is passed before x.
            const QPoint at = m_data->ui.SGListReg->viewport()->mapFromGlobal(QCursor::pos());
            m_data->ui.SGListReg->ItemGridMouseInfo(true, false, at.y(), at.x());
        }
        // Mode 2 hides the wheel, so drawing it would be work nobody sees.
        if ((options.ViewMode == 0 || options.ViewMode == 1) && drawWheel)
            PaintBoxRuedaPaint();
        if (options.ViewMode != 0)
            FillProgGrid();
        // The information windows follow the charts.
        const bool all = allContactsShown();
        toolWindow(QStringLiteral("TWInfo00"))->setVisible(all && options.InfoItem);
        if (all)
            ShowInfoToolWindow(0, false, QPoint(), 0);
        // Window 0 is the one for all contacts, so each ring's window number is one higher than
        // the ring: ring 0 uses window 1.
        for (int ring = 0; ring < kRadixCount; ++ring)
            ShowInfoToolWindow(ring + 1, false, QPoint(), ring);
        // The statistics are worked out only while one of the two windows is there to show them.
        if (!toolWindow(QStringLiteral("TWAspectario"))->isHidden() ||
            !toolWindow(QStringLiteral("TWGraph"))->isHidden())
            UpdateAspectStats();
        // An empty text leaves the title the group already has.
        if (const QString caption = GetLangTextContacts(201); !caption.isEmpty())
            m_setup->ui.RGTipFilterAsp->setTitle(caption);
        // Counter 3 grows in PaintBoxRuedaPaint and counter 4 in RGTipCalculateClick. The wheel is
        // painted before this point, so the label includes the current paint.
        const auto& c = contacts.UsageCounters;
        m_wheel->ui.LabelCount->setText(
            QStringLiteral("Item:%1, Lista:%2, PB:%3, Astro:%4, Prog:%5, DrawAll:%6, "
                           "DrawProg:%7 ")
                .arg(c[1])
                .arg(c[2])
                .arg(c[3])
                .arg(c[4])
                .arg(c[5])
                .arg(c[6])
                .arg(c[7]));
    }
    // The dispositors follow the first chart also while the views are held.
    PBDispositoresPaint();
    // This filter choice closes the window, and the button is released with it so that the toolbar
    // does not show it as open.
    if (m_setup->ui.RGTipFilterAspView->itemIndex() == 1) {
        toolWindow(QStringLiteral("TWTamselContactos"))->hide();
        if (auto* b = m_toolBar->findChild<QToolButton*>(QStringLiteral("SBTamsel2")))
            b->setChecked(false);
    }
    RefreshHostedWindows();
}

void TFormMain::PaintBoxRuedaPaint()
{
    TDM& contacts = DM();
    // Callers need not check the state first: before the main window is activated, or while the
    // views are held, the old image simply stays.
    if (!contacts.FormMainActivated || !contacts.ViewsEnabled)
        return;
    PaintBox* box = m_wheel->ui.PaintBoxRueda;
    QImage& bitmap = WheelBitmap();
    // QPainter cannot paint on an empty image, so a box of size 0 x 0 still gets an image of 1 x
    // 1.
    const QSize size = box->size().expandedTo(QSize(1, 1));
    // The image is kept between paints and replaced only when the box has changed its size.
    if (bitmap.size() != size)
        bitmap = QImage(size, QImage::Format_RGB32);
    ++contacts.UsageCounters[3];
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const bool marks = options.AuthorMode && m_wheel->ui.SBViewAllBmp->isChecked();
    {
        // The inner block ends the painter before the image is handed to the box below.
        QPainter painter(&bitmap);
        // The drawing may stop halfway, and the image is reused, so the handler fills all of it
        // before writing the text. Other kinds of exception are passed on to the caller.
        try {
            DrawChartWheel(painter, 0, 0, bitmap.width(), bitmap.height(), 100, marks, marks,
                           PageTarget::Screen);
        } catch (const KestruneError& e) {
            // A chart setup that cannot be read: the page says so instead of
            // a message at every repaint.
            painter.fillRect(bitmap.rect(), Qt::white);
            painter.setPen(Qt::red);
            painter.drawText(bitmap.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                             e.text());
        }
    }
    box->setPicture(bitmap);
}

// ---------------------------------------------------------------------------
// View and colour modes

namespace {

// Searches all levels below owner and gives null when no QToolButton has that name.
QToolButton* toolButton(const QObject* owner, const QString& name)
{
    return owner->findChild<QToolButton*>(name);
}

} // namespace

void TFormMain::SBMViewRuedaClick(int mode)
{
    // The mode is also the index of its button in the array below. It is stored first because
    // ApplyViewMode and FillProgGrid work after it, the former reading it from the options.
    DMRdx().AppOpcionesCurrent.ViewMode = mode;
    const char* buttons[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int k = 0; k < 3; ++k) {
        if (QToolButton* b = toolButton(m_toolBar, QLatin1String(buttons[k])))
            b->setChecked(k == mode);
    }
    ApplyViewMode();
    // The positions list is the progressions table's (hosted in PanelSGInfo).
    if (mode == 1 || mode == 2)
        FillProgGrid();
}

void TFormMain::ActionControlTipInfoAstroExecute()
{
    // Steps through the modes in a circle: 0, 1, 2 and back to 0.
    SBMViewRuedaClick((DMRdx().AppOpcionesCurrent.ViewMode + 1) % 3);
}

void TFormMain::SBColorInfo0Click(int mode)
{
    // Stored before the refresh, so that everything redrawn by it already finds the new mode.
    DMRdx().AppOpcionesCurrent.ColorMode = mode;
    for (int k = 0; k < 4; ++k) {
        if (QToolButton* b = toolButton(m_toolBar, QStringLiteral("SBColorInfo%1").arg(k)))
            b->setChecked(k == mode);
    }
    RefreshMainViews(true);
}

void TFormMain::ActionControlTipColorExecute()
{
    // After mode 3 comes mode 0 again.
    SBColorInfo0Click((DMRdx().AppOpcionesCurrent.ColorMode + 1) % 4);
}

// ---------------------------------------------------------------------------
// The data panels

void TFormMain::ActionViewTBExecute(const QString& panel)
{
    QDockWidget* dock = toolWindow(panel);
    // isHidden() is true exactly when the panel was hidden itself, so this line switches it over.
    // The layout call that follows also brings the toolbar button into line.
    dock->setVisible(dock->isHidden());
    LayoutDataToolWindows();
}

void TFormMain::ActionViewAllShowHideExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.ViewAll = !options.ViewAll;
    for (const QString& name : mainPanels())
        toolWindow(name)->setVisible(options.ViewAll);
    if (QToolButton* b = toolButton(m_toolBar, QStringLiteral("SBTWAllShowHide")))
        b->setChecked(options.ViewAll);
    // The flag has to be restored before the layout call, because LayoutDataToolWindows returns at
    // once while IsUpdating is set.
    updating.restore();
    LayoutDataToolWindows();
}

// Docks a window at the end of a side, so the order of the calls gives the order from top to
// bottom. position grows by each panel's height plus 5: panels of 200 and 300 take it from 0 to
// 205 and then 510.
void TFormMain::DockToolWindowAt(QDockWidget* window, Qt::DockWidgetArea dock, int& position)
{
    if (window->isHidden())
        return;
    window->setFloating(false);
    removeDockWidget(window);
    addDockWidget(dock, window, Qt::Vertical);
    // removeDockWidget() hides the window, so it has to be shown again after it is added.
    window->show();
    position += window->widget()->height() + 5;
}

void TFormMain::ActionTWModeViewJoinExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    // The target is the side opposite the set-up panel's present one, so running the action again
    // moves all shown panels across.
    const Qt::DockWidgetArea area =
        dockWidgetArea(toolWindow(QStringLiteral("TWSetUpAstrologia"))) == Qt::RightDockWidgetArea
            ? Qt::LeftDockWidgetArea
            : Qt::RightDockWidgetArea;
    int position = 0;
    for (const QString& name : mainPanels())
        DockToolWindowAt(toolWindow(name), area, position);
    updating.restore();
    LayoutDataToolWindows();
}

void TFormMain::ActionTWModeViewExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    QDockWidget* setup = toolWindow(QStringLiteral("TWSetUpAstrologia"));
    const Qt::DockWidgetArea side =
        dockWidgetArea(setup) == Qt::RightDockWidgetArea ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    const Qt::DockWidgetArea other =
        side == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    int position = 0;
    DockToolWindowAt(setup, side, position);
    position = 0;
    // mid(1) leaves out the first name. The set-up panel, docked above on its own, therefore has
    // to stay first in mainPanels(), or it would be moved to this side too.
    for (const QString& name : mainPanels().mid(1))
        DockToolWindowAt(toolWindow(name), other, position);
    updating.restore();
    LayoutDataToolWindows();
}

void TFormMain::ActionViewFloatExecute()
{
    for (const QString& name : mainPanels()) {
        QDockWidget* dock = toolWindow(name);
        if (!dock->isHidden())
            dock->setFloating(true);
    }
}

void TFormMain::ApplyFullScreen()
{
    TDM& contacts = DM();
    // CBSizeWindowChange ignores changes while ViewsEnabled is off. Without this, setting the size
    // box to entry 0 below could come back here through SetWindowSizePreset and switch the mode a
    // second time.
    FlagScope paused(contacts.ViewsEnabled, false);
    // The window flag itself is the record of the full-screen state. It is read once, before it
    // changes, and the button then gets the opposite value.
    const bool borderless = windowFlags().testFlag(Qt::FramelessWindowHint);
    if (borderless) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        showNormal();
    } else {
        setWindowFlag(Qt::FramelessWindowHint, true);
        // Changing a window flag hides the window in Qt, so each branch ends with a call that
        // shows it again.
        showMaximized();
    }
    if (QToolButton* b = toolButton(m_toolBar, QStringLiteral("SBFullScreen")))
        b->setChecked(!borderless);
    if (auto* sizes = m_toolBar->findChild<QComboBox*>(QStringLiteral("CBSizeWindow")))
        sizes->setCurrentIndex(0);
    paused.restore();
}

void TFormMain::ActionFullScreenExecute() { ApplyFullScreen(); }

void TFormMain::ActionViewTWMainExecute()
{
    m_toolBar->setVisible(m_toolBar->isHidden());
    LayoutDataToolWindows();
}

// With arrangePanels the docks are distributed and the window fills the screen area. Without it
// the panels stay where they are, and only the date panel's height limit and the position of the
// windows are seen to.
void TFormMain::FitWindowToScreen(bool arrangePanels)
{
    const QRect area = availableArea(this);
    if (arrangePanels) {
        QDockWidget* setup = toolWindow(QStringLiteral("TWSetUpAstrologia"));
        QDockWidget* date = toolWindow(QStringLiteral("TWControlDate"));
        QDockWidget* place = toolWindow(QStringLiteral("TWLugarGeo"));
        QDockWidget* data = toolWindow(QStringLiteral("TWData"));
        // The height the docks have beside the wheel, and what the record
        // list needs at least to be of use.
        const int room = area.height() - m_toolBar->sizeHint().height() - 8;
        // The date panel's side as wide as its panels; the set-up panel a
        // quarter of the screen at most; the wheel takes the rest.
        const int right =
            std::max(panelContent(date)->sizeHint().width(), panelContent(place)->sizeHint().width()) + 20;
        const int left = std::min(panelContent(setup)->sizeHint().width(), area.width() / 4);
        // What the record list needs at least: its buttons and a few rows.
        const int listRoom = neededHeight(data) - panelContent(data)->sizeHint().height() +
                             panelContent(data)->minimumSizeHint().height() + 150;
        const int dateRoom = neededHeight(date, right);
        const int placeRoom = neededHeight(place, right);
        // With a room of 900, a date panel of 400, a place panel of 300 and a list of 350 need
        // 1050, which is too much for one stack. Date plus the larger of the other two is 750, so
        // those two share tabs.
        if (dateRoom + placeRoom + listRoom > room) {
            if (dateRoom + std::max(placeRoom, listRoom) <= room) {
                // Below the date panel, the place panel and the list share tabs.
                tabifyDockWidget(place, data);
                data->raise();
            } else {
                // The list beside the set-up panel, the place beside the date.
                tabifyDockWidget(setup, data);
                setup->raise();
                // With a room of 900, a date panel of 600 and a list of 350 do not fit together,
                // so the list has left this side. A place panel of 300 then just fits below the
                // date panel; at 301 the two share tabs.
                if (dateRoom + placeRoom > room) {
                    tabifyDockWidget(date, place);
                    date->raise();
                }
            }
        }
        resizeDocks({setup, date}, {left, right}, Qt::Horizontal);
        setGeometry(area);
    }
    // The date panel keeps its controls in sight wherever the screen has
    // the room: its window is never made shorter than the panel, whose
    // summary lines come and go.
    if (auto* scroll = qobject_cast<QScrollArea*>(toolWindow(QStringLiteral("TWControlDate"))->widget())) {
        // The keeper is looked up by name so that repeated calls reuse it and do not install a
        // second filter. The class has no Q_OBJECT, so it is searched as a QObject and converted
        // with dynamic_cast.
        auto* keeper = dynamic_cast<PanelHeightKeeper*>(
            scroll->findChild<QObject*>(QStringLiteral("PanelHeightKeeper"), Qt::FindDirectChildrenOnly));
        if (!keeper) {
            keeper = new PanelHeightKeeper(scroll);
            keeper->setObjectName(QStringLiteral("PanelHeightKeeper"));
            scroll->widget()->installEventFilter(keeper);
        }
        // Set on each call, since the window may have moved to a screen of another height. This
        // also applies the new minimum at once.
        keeper->setRoom(area.height() - m_toolBar->sizeHint().height() - 60);
    }
    // A window from another screen (or a larger one) comes back inside.
    const QRect frame = frameGeometry();
    // keptInside works on the outer frame but setGeometry takes the inner area, so the differences
    // are kept. For a frame at (0, 0) and an inner area at (8, 31) they are -8 and -31, and
    // subtracting them from the frame's corner gives (8, 31) again.
    const QRect margins(frame.left() - geometry().left(), frame.top() - geometry().top(),
                        frame.width() - geometry().width(), frame.height() - geometry().height());
    const QRect inside = keptInside(frame, area);
    if (inside != frame)
        setGeometry(QRect(inside.left() - margins.left(), inside.top() - margins.top(),
                          inside.width() - margins.width(), inside.height() - margins.height()));
    for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dock->isFloating())
            dock->setGeometry(keptInside(dock->geometry(), area));
    }
}

void TFormMain::KeepToolWindowOnScreen(QDockWidget* dock)
{
    // The main panels are left alone here, as their arrangement belongs to the layout actions.
    if (!isVisible() || dock->isFloating() || mainPanels().contains(dock->objectName()))
        return;
    const QRect area = availableArea(this);
    const QSize frame = frameGeometry().size() - geometry().size();
    // The layout's minimum size does not include the window frame, so the frame is taken off the
    // screen area before comparing.
    const QSize room = area.size() - frame;
    // Activating the layout makes it count the newly docked window, so the minimum read next is up
    // to date.
    layout()->activate();
    const QSize needed = layout()->minimumSize();
    if (needed.height() <= room.height() && needed.width() <= room.width())
        return;
    // Docked, it would push the window past the screen: it floats, as
    // large as it wants within the screen.
    {
        // Floating hides and shows it again: not a change of its visibility.
        const QSignalBlocker quiet(dock);
        dock->setFloating(true);
    }
    const QSize wanted = panelContent(dock) ? panelContent(dock)->sizeHint() : dock->sizeHint();
    dock->setGeometry(keptInside(QRect(geometry().topLeft() + QPoint(40, 40), wanted), area));
    layout()->activate();
    // The docked window may already have stretched the main window, and floating it does not
    // shrink that back.
    if (height() > room.height() || width() > room.width())
        resize(size().boundedTo(room));
    // Docks are not rearranged here; the call only brings the main window and its floating windows
    // back inside the screen.
    FitWindowToScreen(false);
}

void TFormMain::SetWindowSizePreset(int index)
{
    static const QSize kSizes[] = {{1280, 1024}, {1024, 768}, {800, 600}, {640, 480}};
    if (index == 0) {
        ActionFullScreenExecute();
        return;
    }
    // Entries 1 to 4 map to kSizes[0] to kSizes[3], so entry 2 gives 1024 x 768. This also turns
    // away -1, a combo box's index for no selection.
    if (index < 1 || index > 4)
        return;
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
    move(0, 0);
    resize(kSizes[index - 1]);
}

void TFormMain::CBSizeWindowChange(int index)
{
    if (DM().ViewsEnabled)
        SetWindowSizePreset(index);
}

void TFormMain::ActionChangeViewSizeExecute()
{
    auto* sizes = m_toolBar->findChild<QComboBox*>(QStringLiteral("CBSizeWindow"));
    // The entry after the last one is the first again.
    const int next = (sizes->currentIndex() + 1) % sizes->count();
    sizes->setCurrentIndex(next);
    SetWindowSizePreset(next);
}

// ---------------------------------------------------------------------------
// Zodiac of each chart

void TFormMain::RGRadixTipCalculateClick()
{
    const int chart = m_zodiac->ui.RGRadixTipCalculate->itemIndex();
    // The zodiac choice shows the chosen chart's without acting on it.
    const QSignalBlocker block(m_zodiac->ui.RGTipCalculate);
    if (chart >= 0 && chart < kRadixCount)
        m_zodiac->ui.RGTipCalculate->setItemIndex(DMRdx().CalcTypeRadix[chart]);
    // With no chart chosen the index is -1, and there is nothing the zodiac choice could apply to.
    m_zodiac->ui.RGTipCalculate->setEnabled(chart >= 0);
}

void TFormMain::RGTipCalculateClick()
{
    TDMRdx& chart = DMRdx();
    const int index = m_zodiac->ui.RGRadixTipCalculate->itemIndex();
    if (index < 0 || index >= kRadixCount)
        return;
    chart.CalcRadixIndex = index;
    // The type is stored per chart before UpdateInfoAstro runs, and the views are refreshed only
    // after it, so that they show the new results.
    chart.CalcTypeRadix[index] = m_zodiac->ui.RGTipCalculate->itemIndex();
    ++DM().UsageCounters[4];
    UpdateInfoAstro(m_orbs->ui.RGTipModOrb->itemIndex(), m_orbs->ui.RGOrbesFijos->itemIndex(),
                    DM().FormMainActivated);
    RefreshMainViews(true);
}

void TFormMain::SBTipCalculateClick()
{
    // The window follows the button's state and is not switched over, so a repeated call changes
    // nothing.
    const bool down = toolButton(m_toolBar, QStringLiteral("SBTipCalculate"))->isChecked();
    toolWindow(QStringLiteral("TWTipCalculateRadix"))->setVisible(down);
}
