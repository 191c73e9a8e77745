// The views of the main window: the refresh after every change, the wheel's
// off-screen image, the view mode, the application colour and the layout of
// the data panels.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "drawing/KSTR_AstroDraw.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/forms/KSTR_AstroAspectos.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// What a tool window shows: a main panel sits inside a scroll area.
QWidget* panelContent(const QDockWidget* dock)
{
    QWidget* widget = dock->widget();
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
    if (width <= 0)
        width = dock->isVisible() ? dock->width() : content->sizeHint().width();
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
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

// The margins of a window's frame around its client area; those of other
// when the window has no frame yet (a tool window just made to float).
QMargins frameMargins(const QWidget* window, const QWidget* other)
{
    const QRect f = window->frameGeometry();
    const QRect g = window->geometry();
    const QMargins margins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                           f.bottom() - g.bottom());
    return margins.isNull() && other ? frameMargins(other, nullptr) : margins;
}

// Puts a floating window at rect (its client area), moved and, where it has
// to be, cut so that its frame lies inside area.
void placeInside(QWidget* window, const QRect& rect, const QRect& area, const QWidget* mainWindow)
{
    const QMargins frame = frameMargins(window, mainWindow);
    window->setGeometry(keptInside(rect.marginsAdded(frame), area).marginsRemoved(frame));
}

// Keeps a scroll area at least as tall as its panel (wholePanel: the
// panel's preferred height; otherwise its minimum), up to its room, as the
// panel's contents change. The room is at most the limit the screen sets,
// less where the window's other docks need the height.
class PanelHeightKeeper : public QObject {
public:
    PanelHeightKeeper(QScrollArea* scroll, bool wholePanel)
        : QObject(scroll), m_scroll(scroll), m_wholePanel(wholePanel)
    {}
    void setLimit(int limit)
    {
        m_limit = std::max(limit, 0);
        setRoom(m_room < 0 ? m_limit : m_room);
    }
    void setRoom(int room)
    {
        m_room = std::clamp(room, 0, m_limit);
        update();
    }
    int room() const { return m_room; }
    int limit() const { return m_limit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched == m_scroll->widget())
            update();
        return false;
    }

private:
    void update()
    {
        if (QWidget* panel = m_scroll->widget()) {
            const int needed = m_wholePanel ? panel->sizeHint().height() : panel->minimumSizeHint().height();
            m_scroll->setMinimumHeight(std::min(needed, m_room));
        }
    }
    QScrollArea* m_scroll;
    bool m_wholePanel;
    int m_limit = 0;
    int m_room = -1; // not set yet
};

// The keeper of a main panel's tool window, made on first use.
PanelHeightKeeper* heightKeeper(QDockWidget* dock, bool wholePanel)
{
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    if (!scroll || !scroll->widget())
        return nullptr;
    auto* keeper = dynamic_cast<PanelHeightKeeper*>(
        scroll->findChild<QObject*>(QStringLiteral("PanelHeightKeeper"), Qt::FindDirectChildrenOnly));
    if (!keeper) {
        keeper = new PanelHeightKeeper(scroll, wholePanel);
        keeper->setObjectName(QStringLiteral("PanelHeightKeeper"));
        scroll->widget()->installEventFilter(keeper);
    }
    return keeper;
}

// The rows the record list keeps in sight however full the side is.
constexpr int kRecordListRows = 5;

} // namespace

ViewsController::ViewsController(TFormMain& main, const MainControllers& areas) : m_main(main), m_areas(areas)
{
    m_zodiac = new ZodiacPanel;
    // Whatever makes the docks need more room is checked (eventFilter).
    m_main.installEventFilter(this);
}

ViewsController::~ViewsController() = default;

void ViewsController::ApplyAppColor()
{
    const QColor colour = WinColorToQColor(DM().ColorsApp[0]);
    FillBackground(&m_main, colour);
    for (const QString& name :
         {QStringLiteral("TWData"), QStringLiteral("TWManual"), QStringLiteral("TWPtoDig"),
          QStringLiteral("TWSetUpAstrologia"), QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo"),
          QStringLiteral("TWAspectario"), QStringLiteral("TWRevolution"), QStringLiteral("TWGraph"),
          QStringLiteral("TWManageTemplates"), QStringLiteral("TWOrbes"),
          QStringLiteral("TWTipCalculateRadix"), QStringLiteral("TWDispositores"),
          QStringLiteral("TWTamselContactos"), QStringLiteral("TWFixedPoint"),
          QStringLiteral("TWProgSimb")}) {
        if (QDockWidget* dock = m_main.toolWindow(name))
            FillBackground(dock, colour);
    }
    FillBackground(m_main.mainToolBar(), colour);
    if (QWidget* aspects = m_areas.hosted->aspectSetupIfMade())
        FillBackground(aspects, colour);
    m_areas.records->SetListBackground(colour);
    m_areas.wheel->SetListsBackground(colour);
}

void ViewsController::ApplyViewMode() { m_areas.wheel->ShowViewMode(DMRdx().AppOpcionesCurrent.ViewMode); }

void ViewsController::ApplyMoveDateShortcuts()
{
    const bool keypad = DMRdx().AppOpcionesCurrent.TipHotKeyPlus;
    auto* next = m_main.findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"));
    auto* prev = m_main.findChild<QAction*>(QStringLiteral("ActionControlMoveDatePrev"));
    if (!next || !prev)
        return;
    if (keypad) {
        next->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
        prev->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    } else {
        next->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_W));
        prev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Q));
    }
}

void ViewsController::LayoutDataToolWindows()
{
    if (DM().IsUpdating)
        return;
    QDockWidget* data = m_main.toolWindow(QStringLiteral("TWData"));
    const Qt::DockWidgetArea area = m_main.dockWidgetArea(data);
    int h = 0;
    for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
        QDockWidget* panel = m_main.toolWindow(name);
        if (!panel->isHidden() && !panel->isFloating() && m_main.dockWidgetArea(panel) == area)
            h += panel->height();
    }
    if (!data->isFloating() && !data->isHidden()) {
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            // The panels above keep the height they need; the record list
            // takes the rest of the side.
            QList<QDockWidget*> docks;
            QList<int> heights;
            for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
                QDockWidget* panel = m_main.toolWindow(name);
                if (!panel->isHidden() && !panel->isFloating() && m_main.dockWidgetArea(panel) == area &&
                    m_main.tabifiedDockWidgets(panel).isEmpty()) {
                    docks << panel;
                    heights << neededHeight(panel);
                }
            }
            // A list sharing tabs with another panel takes the room the tabs have.
            if (m_main.tabifiedDockWidgets(data).isEmpty()) {
                docks << data;
                heights << std::max(m_main.height() - h, 100);
            }
            if (!docks.isEmpty())
                m_main.resizeDocks(docks, heights, Qt::Vertical);
        } else if (m_main.tabifiedDockWidgets(data).isEmpty()) {
            m_main.resizeDocks({data}, {static_cast<int>(0.6 * m_main.height())}, Qt::Vertical);
        }
    }
    if (!data->isHidden()) {
        m_areas.records->ReselectCurrentRow();
    } else {
        CloseInfoPopup();
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"SBMViewTWSetUpAstrologia", "TWSetUpAstrologia"},
        {"SBMViewTWEvento", "TWControlDate"},
        {"SBMViewTWLugarGeo", "TWLugarGeo"},
        {"SBMViewTWData", "TWData"},
    };
    for (const auto& [button, panel] : buttons) {
        if (auto* b = m_main.mainToolBar()->findChild<QToolButton*>(QLatin1String(button)))
            b->setChecked(!m_main.toolWindow(QLatin1String(panel))->isHidden());
    }
    QDockWidget* colours = m_main.toolWindow(QStringLiteral("TWColorDraw"));
    if (colours->isFloating()) {
        const QRect screen = m_main.screen() ? m_main.screen()->availableGeometry() : QRect(0, 0, 800, 600);
        colours->move(screen.right() + 1 - colours->width(), static_cast<int>(0.85 * screen.height()));
    }
}

void ViewsController::RefreshMainViews(bool drawWheel)
{
    TDM& contacts = DM();
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    if (contacts.ViewsEnabled) {
        if (contacts.DataSetUp.InfoPopup)
            m_areas.records->ShowInfoUnderMouse();
        if ((options.ViewMode == 0 || options.ViewMode == 1) && drawWheel)
            PaintBoxRuedaPaint();
        if (options.ViewMode != 0)
            m_areas.charts->FillProgGrid();
        // The information windows follow the charts.
        const bool all = m_areas.wheel->allContactsShown();
        m_main.toolWindow(QStringLiteral("TWInfo00"))->setVisible(all && options.InfoItem);
        if (all)
            m_areas.wheel->ShowInfoToolWindow(0, false, QPoint(), 0);
        for (int ring = 0; ring < kRadixCount; ++ring)
            m_areas.wheel->ShowInfoToolWindow(ring + 1, false, QPoint(), ring);
        m_areas.charts->RefreshAspectStats();
        if (const QString caption = GetLangTextContacts(201); !caption.isEmpty())
            m_areas.filters->ShowAspectFilterCaption(caption);
        const auto& c = contacts.UsageCounters;
        m_areas.wheel->ShowUsageCounts(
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
    m_areas.charts->PBDispositoresPaint();
    if (m_areas.filters->aspectFilterView() == 1) {
        m_main.toolWindow(QStringLiteral("TWTamselContactos"))->hide();
        if (auto* b = m_main.mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBTamsel2")))
            b->setChecked(false);
    }
    m_areas.hosted->RefreshHostedWindows();
}

void ViewsController::PaintBoxRuedaPaint()
{
    TDM& contacts = DM();
    if (!contacts.FormMainActivated || !contacts.ViewsEnabled)
        return;
    QImage& bitmap = WheelBitmap();
    const QSize size = m_areas.wheel->wheelSize().expandedTo(QSize(1, 1));
    if (bitmap.size() != size)
        bitmap = QImage(size, QImage::Format_RGB32);
    ++contacts.UsageCounters[3];
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const bool marks = options.AuthorMode && m_areas.wheel->allPicturesMarked();
    {
        QPainter painter(&bitmap);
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
    m_areas.wheel->ShowWheelPicture(bitmap);
}

// ---------------------------------------------------------------------------
// View and colour modes

namespace {

QToolButton* toolButton(const QObject* owner, const QString& name)
{
    return owner->findChild<QToolButton*>(name);
}

} // namespace

void ViewsController::SBMViewRuedaClick(int mode)
{
    DMRdx().AppOpcionesCurrent.ViewMode = mode;
    const char* buttons[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int k = 0; k < 3; ++k) {
        if (QToolButton* b = toolButton(m_main.mainToolBar(), QLatin1String(buttons[k])))
            b->setChecked(k == mode);
    }
    ApplyViewMode();
    // The positions list is the progressions table's (hosted in PanelSGInfo).
    if (mode == 1 || mode == 2)
        m_areas.charts->FillProgGrid();
}

void ViewsController::ActionControlTipInfoAstroExecute()
{
    SBMViewRuedaClick((DMRdx().AppOpcionesCurrent.ViewMode + 1) % 3);
}

void ViewsController::SBColorInfo0Click(int mode)
{
    DMRdx().AppOpcionesCurrent.ColorMode = mode;
    for (int k = 0; k < 4; ++k) {
        if (QToolButton* b = toolButton(m_main.mainToolBar(), QStringLiteral("SBColorInfo%1").arg(k)))
            b->setChecked(k == mode);
    }
    RefreshMainViews(true);
}

void ViewsController::ActionControlTipColorExecute()
{
    SBColorInfo0Click((DMRdx().AppOpcionesCurrent.ColorMode + 1) % 4);
}

// ---------------------------------------------------------------------------
// The data panels

void ViewsController::ActionViewTBExecute(const QString& panel)
{
    QDockWidget* dock = m_main.toolWindow(panel);
    dock->setVisible(dock->isHidden());
    LayoutDataToolWindows();
}

void ViewsController::ActionViewAllShowHideExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    options.ViewAll = !options.ViewAll;
    for (const QString& name : m_main.mainPanels())
        m_main.toolWindow(name)->setVisible(options.ViewAll);
    if (QToolButton* b = toolButton(m_main.mainToolBar(), QStringLiteral("SBTWAllShowHide")))
        b->setChecked(options.ViewAll);
    updating.restore();
    LayoutDataToolWindows();
}

void ViewsController::DockToolWindowAt(QDockWidget* window, Qt::DockWidgetArea dock, int& position)
{
    if (window->isHidden())
        return;
    window->setFloating(false);
    m_main.removeDockWidget(window);
    m_main.addDockWidget(dock, window, Qt::Vertical);
    window->show();
    position += window->widget()->height() + 5;
}

void ViewsController::ActionTWModeViewJoinExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    const Qt::DockWidgetArea area =
        m_main.dockWidgetArea(m_main.toolWindow(QStringLiteral("TWSetUpAstrologia"))) ==
                Qt::RightDockWidgetArea
            ? Qt::LeftDockWidgetArea
            : Qt::RightDockWidgetArea;
    int position = 0;
    for (const QString& name : m_main.mainPanels())
        DockToolWindowAt(m_main.toolWindow(name), area, position);
    updating.restore();
    LayoutDataToolWindows();
}

void ViewsController::ActionTWModeViewExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
    QDockWidget* setup = m_main.toolWindow(QStringLiteral("TWSetUpAstrologia"));
    const Qt::DockWidgetArea side = m_main.dockWidgetArea(setup) == Qt::RightDockWidgetArea
                                        ? Qt::LeftDockWidgetArea
                                        : Qt::RightDockWidgetArea;
    const Qt::DockWidgetArea other =
        side == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    int position = 0;
    DockToolWindowAt(setup, side, position);
    position = 0;
    for (const QString& name : m_main.mainPanels().mid(1))
        DockToolWindowAt(m_main.toolWindow(name), other, position);
    updating.restore();
    LayoutDataToolWindows();
}

void ViewsController::ActionViewFloatExecute()
{
    for (const QString& name : m_main.mainPanels()) {
        QDockWidget* dock = m_main.toolWindow(name);
        if (!dock->isHidden())
            dock->setFloating(true);
    }
}

void ViewsController::ApplyFullScreen()
{
    TDM& contacts = DM();
    FlagScope paused(contacts.ViewsEnabled, false);
    const bool borderless = m_main.windowFlags().testFlag(Qt::FramelessWindowHint);
    if (borderless) {
        m_main.setWindowFlag(Qt::FramelessWindowHint, false);
        m_main.showNormal();
    } else {
        m_main.setWindowFlag(Qt::FramelessWindowHint, true);
        m_main.showMaximized();
    }
    if (QToolButton* b = toolButton(m_main.mainToolBar(), QStringLiteral("SBFullScreen")))
        b->setChecked(!borderless);
    if (auto* sizes = m_main.mainToolBar()->findChild<QComboBox*>(QStringLiteral("CBSizeWindow")))
        sizes->setCurrentIndex(0);
    paused.restore();
}

void ViewsController::ActionFullScreenExecute() { ApplyFullScreen(); }

void ViewsController::ActionViewTWMainExecute()
{
    m_main.mainToolBar()->setVisible(m_main.mainToolBar()->isHidden());
    LayoutDataToolWindows();
}

void ViewsController::FitWindowToScreen(bool arrangePanels)
{
    const QRect area = availableArea(&m_main);
    if (arrangePanels) {
        QDockWidget* setup = m_main.toolWindow(QStringLiteral("TWSetUpAstrologia"));
        QDockWidget* date = m_main.toolWindow(QStringLiteral("TWControlDate"));
        QDockWidget* place = m_main.toolWindow(QStringLiteral("TWLugarGeo"));
        QDockWidget* data = m_main.toolWindow(QStringLiteral("TWData"));
        // The height the docks have beside the wheel, and what the record
        // list needs at least to be of use.
        const int room = area.height() - m_main.mainToolBar()->sizeHint().height() - 8;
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
        if (dateRoom + placeRoom + listRoom > room) {
            if (dateRoom + std::max(placeRoom, listRoom) <= room) {
                // Below the date panel, the place panel and the list share tabs.
                m_main.tabifyDockWidget(place, data);
                data->raise();
            } else {
                // The list beside the set-up panel, the place beside the date.
                m_main.tabifyDockWidget(setup, data);
                setup->raise();
                if (dateRoom + placeRoom > room) {
                    m_main.tabifyDockWidget(date, place);
                    date->raise();
                }
            }
        }
        m_main.resizeDocks({setup, date}, {left, right}, Qt::Horizontal);
        m_main.setGeometry(area);
    }
    // The date panel keeps its controls in sight wherever the screen has
    // the room: its window is never made shorter than the panel, whose
    // summary lines come and go.
    const int sideRoom = area.height() - m_main.mainToolBar()->sizeHint().height() - 60;
    if (PanelHeightKeeper* keeper = heightKeeper(m_main.toolWindow(QStringLiteral("TWControlDate")), true))
        keeper->setLimit(sideRoom);
    // The record list keeps its buttons and a few rows, however many tool
    // windows share its side.
    m_areas.records->KeepListRows(kRecordListRows);
    if (PanelHeightKeeper* keeper = heightKeeper(m_main.toolWindow(QStringLiteral("TWData")), false))
        keeper->setLimit(sideRoom);
    FloatWhatDoesNotFit(nullptr);
    // A window from another screen (or a larger one) comes back inside.
    const QRect frame = m_main.frameGeometry();
    const QRect margins(frame.left() - m_main.geometry().left(), frame.top() - m_main.geometry().top(),
                        frame.width() - m_main.geometry().width(),
                        frame.height() - m_main.geometry().height());
    const QRect inside = keptInside(frame, area);
    if (inside != frame)
        m_main.setGeometry(QRect(inside.left() - margins.left(), inside.top() - margins.top(),
                                 inside.width() - margins.width(), inside.height() - margins.height()));
    for (QDockWidget* dock : m_main.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dock->isFloating())
            placeInside(dock, dock->geometry(), area, &m_main);
    }
}

bool ViewsController::FloatWhatDoesNotFit(QDockWidget* first)
{
    const QRect area = availableArea(&m_main);
    const QSize frame = m_main.frameGeometry().size() - m_main.geometry().size();
    const QSize room = area.size() - frame;
    const auto overflow = [this, &room] {
        m_main.layout()->activate();
        const QSize needed = m_main.layout()->minimumSize();
        return QSize(needed.width() - room.width(), needed.height() - room.height());
    };
    QSize over = overflow();
    QDockWidget* date = m_main.toolWindow(QStringLiteral("TWControlDate"));
    PanelHeightKeeper* dateKeeper = heightKeeper(date, true);
    if (over.width() <= 0 && over.height() <= 0) {
        // Height to spare: the date panel takes back what it gave up. Each
        // step sets its room once, so the layout's answer settles.
        if (dateKeeper && over.height() < 0 && dateKeeper->room() < dateKeeper->limit())
            dateKeeper->setRoom(dateKeeper->room() - over.height());
        return false;
    }
    const auto docked = [this](QDockWidget* dock) {
        return dock && !dock->isHidden() && !dock->isFloating() &&
               m_main.dockWidgetArea(dock) != Qt::NoDockWidgetArea;
    };
    // The window just shown or docked first, then the other tool windows,
    // the largest first in the way the window is too large.
    QList<QDockWidget*> order;
    if (docked(first) && !m_main.mainPanels().contains(first->objectName()))
        order << first;
    QList<QDockWidget*> others;
    for (QDockWidget* dock : m_main.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (docked(dock) && dock != first && !m_main.mainPanels().contains(dock->objectName()))
            others << dock;
    }
    const bool tall = over.height() > 0;
    std::stable_sort(others.begin(), others.end(), [tall](const QDockWidget* a, const QDockWidget* b) {
        const QSize sa = a->minimumSizeHint().expandedTo(a->minimumSize());
        const QSize sb = b->minimumSizeHint().expandedTo(b->minimumSize());
        return tall ? sa.height() > sb.height() : sa.width() > sb.width();
    });
    order << others;
    int floating = 0;
    for (QDockWidget* dock : m_main.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        floating += dock->isFloating() && !dock->isHidden();
    const auto floatDock = [&](QDockWidget* dock) {
        // Floating hides and shows it again: not a change of its visibility.
        {
            const QSignalBlocker quiet(dock);
            dock->setFloating(true);
        }
        // As large as it wants within the screen, a little below the last
        // window that floats.
        const QSize wanted = panelContent(dock) ? panelContent(dock)->sizeHint() : dock->sizeHint();
        const QPoint at = m_main.geometry().topLeft() + QPoint(40, 40) * (1 + floating % 8);
        placeInside(dock, QRect(at, wanted.expandedTo(dock->minimumSizeHint())), area, &m_main);
        ++floating;
        over = overflow();
    };
    for (QDockWidget* dock : order) {
        if (over.width() <= 0 && over.height() <= 0)
            break;
        floatDock(dock);
    }
    // The date panel scrolls rather than keeping all of its height.
    if (over.height() > 0 && dateKeeper && docked(date)) {
        dateKeeper->setRoom(std::min(dateKeeper->room(), date->widget()->minimumHeight() - over.height()));
        over = overflow();
    }
    // The last way: the main panels themselves, the list last.
    for (const QString& name : {QStringLiteral("TWLugarGeo"), QStringLiteral("TWControlDate"),
                                QStringLiteral("TWSetUpAstrologia"), QStringLiteral("TWData")}) {
        if (over.width() <= 0 && over.height() <= 0)
            break;
        if (docked(m_main.toolWindow(name)))
            floatDock(m_main.toolWindow(name));
    }
    if (m_main.height() > room.height() || m_main.width() > room.width())
        m_main.resize(m_main.size().boundedTo(room));
    return true;
}

void ViewsController::KeepToolWindowOnScreen(QDockWidget* dock)
{
    if (!m_main.isVisible() || (dock && dock->isFloating()))
        return;
    const bool changed = FloatWhatDoesNotFit(dock);
    if (changed || !availableArea(&m_main).contains(m_main.frameGeometry()))
        FitWindowToScreen(false);
}

bool ViewsController::eventFilter(QObject* watched, QEvent* event)
{
    // Once the layout has taken the change, the window is checked.
    if (watched == &m_main && event->type() == QEvent::LayoutRequest && !m_sizeCheckPending &&
        m_main.isVisible()) {
        m_sizeCheckPending = true;
        QTimer::singleShot(0, this, [this] {
            m_sizeCheckPending = false;
            runCommand([this] { KeepToolWindowOnScreen(nullptr); }, CommandReport::Log);
        });
    }
    return QObject::eventFilter(watched, event);
}

void ViewsController::SetWindowSizePreset(int index)
{
    static const QSize kSizes[] = {{1280, 1024}, {1024, 768}, {800, 600}, {640, 480}};
    if (index == 0) {
        ActionFullScreenExecute();
        return;
    }
    if (index < 1 || index > 4)
        return;
    m_main.setWindowFlag(Qt::FramelessWindowHint, false);
    m_main.showNormal();
    m_main.move(0, 0);
    m_main.resize(kSizes[index - 1]);
}

void ViewsController::CBSizeWindowChange(int index)
{
    if (DM().ViewsEnabled)
        SetWindowSizePreset(index);
}

void ViewsController::ActionChangeViewSizeExecute()
{
    auto* sizes = m_main.mainToolBar()->findChild<QComboBox*>(QStringLiteral("CBSizeWindow"));
    const int next = (sizes->currentIndex() + 1) % sizes->count();
    sizes->setCurrentIndex(next);
    SetWindowSizePreset(next);
}

// ---------------------------------------------------------------------------
// Zodiac of each chart

void ViewsController::RGRadixTipCalculateClick()
{
    const int chart = m_zodiac->ui.RGRadixTipCalculate->itemIndex();
    // The zodiac choice shows the chosen chart's without acting on it.
    const QSignalBlocker block(m_zodiac->ui.RGTipCalculate);
    if (chart >= 0 && chart < kRadixCount)
        m_zodiac->ui.RGTipCalculate->setItemIndex(DMRdx().CalcTypeRadix[chart]);
    m_zodiac->ui.RGTipCalculate->setEnabled(chart >= 0);
}

void ViewsController::RGTipCalculateClick()
{
    TDMRdx& chart = DMRdx();
    const int index = m_zodiac->ui.RGRadixTipCalculate->itemIndex();
    if (index < 0 || index >= kRadixCount)
        return;
    chart.CalcRadixIndex = index;
    chart.CalcTypeRadix[index] = m_zodiac->ui.RGTipCalculate->itemIndex();
    UpdateInfoAstro(m_areas.charts->orbModel(), m_areas.charts->fixedOrbChoice(), DM().FormMainActivated);
    RefreshMainViews(true);
}

void ViewsController::SBTipCalculateClick()
{
    const bool down = toolButton(m_main.mainToolBar(), QStringLiteral("SBTipCalculate"))->isChecked();
    m_main.toolWindow(QStringLiteral("TWTipCalculateRadix"))->setVisible(down);
}

// ---------------------------------------------------------------------------
// What the other areas ask of the zodiac panel

void ViewsController::ShowChartChoices(const QStringList& charts, int shown)
{
    RadioGroup* group = m_zodiac->ui.RGRadixTipCalculate;
    const int index = group->itemIndex();
    group->setItems(charts);
    group->setItemIndex(index >= 0 && index < shown ? index : 0);
}

void ViewsController::connectZodiacControls()
{
    connectCommand(m_zodiac->ui.RGRadixTipCalculate, &RadioGroup::itemClicked, this,
                   [this] { RGRadixTipCalculateClick(); });
    connectCommand(m_zodiac->ui.RGTipCalculate, &RadioGroup::itemClicked, this,
                   [this] { RGTipCalculateClick(); });
}
