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

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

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
        if (QDockWidget* dock = toolWindow(name))
            setBackground(dock, colour);
    }
    setBackground(m_toolBar, colour);
    setBackground(m_data->ui.SGListReg, colour);
    setBackground(m_wheel->ui.PanelListados, colour);
}

void TFormMain::ApplyViewMode()
{
    const int mode = DMRdx().AppOpcionesCurrent.ViewMode;
    Ui::WheelArea& w = m_wheel->ui;
    w.PaintBoxRueda->setVisible(mode != 2);
    w.PanelListados->setVisible(mode != 0);
    if (mode == 1) {
        const int total = std::max(w.SplitterListados->height(), 400);
        w.SplitterListados->setSizes({total - 300, 300});
    }
}

void TFormMain::ApplyMoveDateShortcuts()
{
    const bool keypad = DMRdx().AppOpcionesCurrent.TipHotKeyPlus;
    auto* next = findChild<QAction*>(QStringLiteral("ActionControlMoveDateNext"));
    auto* prev = findChild<QAction*>(QStringLiteral("ActionControlMoveDatePrev"));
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

void TFormMain::LayoutDataToolWindows()
{
    if (DM().IsUpdating)
        return;
    QDockWidget* data = toolWindow(QStringLiteral("TWData"));
    const Qt::DockWidgetArea area = dockWidgetArea(data);
    int h = 0;
    for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
        QDockWidget* panel = toolWindow(name);
        if (!panel->isHidden() && !panel->isFloating() && dockWidgetArea(panel) == area)
            h += panel->height();
    }
    if (!data->isFloating() && !data->isHidden()) {
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            // The panels above keep the height they need; the record list
            // takes the rest of the side.
            QList<QDockWidget*> docks;
            QList<int> heights;
            for (const QString& name : {QStringLiteral("TWControlDate"), QStringLiteral("TWLugarGeo")}) {
                QDockWidget* panel = toolWindow(name);
                if (!panel->isHidden() && !panel->isFloating() && dockWidgetArea(panel) == area) {
                    docks << panel;
                    heights << panel->widget()->sizeHint().height();
                }
            }
            docks << data;
            heights << std::max(this->height() - h, 100);
            resizeDocks(docks, heights, Qt::Vertical);
        } else {
            resizeDocks({data}, {static_cast<int>(0.6 * this->height())}, Qt::Vertical);
        }
    }
    if (!data->isHidden()) {
        const QModelIndex current = m_data->ui.SGListReg->currentIndex();
        if (current.isValid())
            m_data->ui.SGListReg->ItemGridSelectRow(current.column(), current.row());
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
        if (auto* b = m_toolBar->findChild<QToolButton*>(QLatin1String(button)))
            b->setChecked(!toolWindow(QLatin1String(panel))->isHidden());
    }
    QDockWidget* colours = toolWindow(QStringLiteral("TWColorDraw"));
    if (colours->isFloating()) {
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 800, 600);
        colours->move(screen.right() + 1 - colours->width(), static_cast<int>(0.85 * screen.height()));
    }
}

void TFormMain::RefreshMainViews(bool drawWheel)
{
    TDM& contacts = DM();
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    if (contacts.ViewsEnabled) {
        if (contacts.DataSetUp.InfoPopup) {
            const QPoint at = m_data->ui.SGListReg->viewport()->mapFromGlobal(QCursor::pos());
            m_data->ui.SGListReg->ItemGridMouseInfo(true, false, at.y(), at.x());
        }
        if ((options.ViewMode == 0 || options.ViewMode == 1) && drawWheel)
            PaintBoxRuedaPaint();
        if (options.ViewMode != 0)
            FillProgGrid();
        // The information windows follow the charts.
        const bool all = allContactsShown();
        toolWindow(QStringLiteral("TWInfo00"))->setVisible(all && options.InfoItem);
        if (all)
            ShowInfoToolWindow(0, false, QPoint(), 0);
        for (int ring = 0; ring < kRadixCount; ++ring)
            ShowInfoToolWindow(ring + 1, false, QPoint(), ring);
        if (!toolWindow(QStringLiteral("TWAspectario"))->isHidden() ||
            !toolWindow(QStringLiteral("TWGraph"))->isHidden())
            UpdateAspectStats();
        if (const QString caption = GetLangTextContacts(201); !caption.isEmpty())
            m_setup->ui.RGTipFilterAsp->setTitle(caption);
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
    if (!contacts.FormMainActivated || !contacts.ViewsEnabled)
        return;
    PaintBox* box = m_wheel->ui.PaintBoxRueda;
    QImage& bitmap = WheelBitmap();
    const QSize size = box->size().expandedTo(QSize(1, 1));
    if (bitmap.size() != size)
        bitmap = QImage(size, QImage::Format_RGB32);
    ++contacts.UsageCounters[3];
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const bool marks = options.AuthorMode && m_wheel->ui.SBViewAllBmp->isChecked();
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
    box->setPicture(bitmap);
}

// ---------------------------------------------------------------------------
// View and colour modes

namespace {

QToolButton* toolButton(const QObject* owner, const QString& name)
{
    return owner->findChild<QToolButton*>(name);
}

} // namespace

void TFormMain::SBMViewRuedaClick(int mode)
{
    DMRdx().AppOpcionesCurrent.ViewMode = mode;
    const char* buttons[] = {"SBMViewRueda", "SBViewBoth", "SBViewListAllProg"};
    for (int k = 0; k < 3; ++k) {
        if (QToolButton* b = toolButton(m_toolBar, QLatin1String(buttons[k])))
            b->setChecked(k == mode);
    }
    ApplyViewMode();
    // The positions list is the progressions table's (hosted in PanelSGInfo).
}

void TFormMain::ActionControlTipInfoAstroExecute()
{
    SBMViewRuedaClick((DMRdx().AppOpcionesCurrent.ViewMode + 1) % 3);
}

void TFormMain::SBColorInfo0Click(int mode)
{
    DMRdx().AppOpcionesCurrent.ColorMode = mode;
    for (int k = 0; k < 4; ++k) {
        if (QToolButton* b = toolButton(m_toolBar, QStringLiteral("SBColorInfo%1").arg(k)))
            b->setChecked(k == mode);
    }
    RefreshMainViews(true);
}

void TFormMain::ActionControlTipColorExecute()
{
    SBColorInfo0Click((DMRdx().AppOpcionesCurrent.ColorMode + 1) % 4);
}

// ---------------------------------------------------------------------------
// The data panels

void TFormMain::ActionViewTBExecute(const QString& panel)
{
    QDockWidget* dock = toolWindow(panel);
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
    updating.restore();
    LayoutDataToolWindows();
}

void TFormMain::DockToolWindowAt(QDockWidget* window, Qt::DockWidgetArea dock, int& position)
{
    if (window->isHidden())
        return;
    window->setFloating(false);
    removeDockWidget(window);
    addDockWidget(dock, window, Qt::Vertical);
    window->show();
    position += window->widget()->height() + 5;
}

void TFormMain::ActionTWModeViewJoinExecute()
{
    TDM& contacts = DM();
    FlagScope updating(contacts.IsUpdating);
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
    FlagScope paused(contacts.ViewsEnabled, false);
    const bool borderless = windowFlags().testFlag(Qt::FramelessWindowHint);
    if (borderless) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        showNormal();
    } else {
        setWindowFlag(Qt::FramelessWindowHint, true);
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

void TFormMain::SetWindowSizePreset(int index)
{
    static const QSize kSizes[] = {{1280, 1024}, {1024, 768}, {800, 600}, {640, 480}};
    if (index == 0) {
        ActionFullScreenExecute();
        return;
    }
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
    m_zodiac->ui.RGTipCalculate->setEnabled(chart >= 0);
}

void TFormMain::RGTipCalculateClick()
{
    TDMRdx& chart = DMRdx();
    const int index = m_zodiac->ui.RGRadixTipCalculate->itemIndex();
    if (index < 0 || index >= kRadixCount)
        return;
    chart.CalcRadixIndex = index;
    chart.CalcTypeRadix[index] = m_zodiac->ui.RGTipCalculate->itemIndex();
    ++DM().UsageCounters[4];
    UpdateInfoAstro(m_orbs->ui.RGTipModOrb->itemIndex(), m_orbs->ui.RGOrbesFijos->itemIndex(),
                    DM().FormMainActivated);
    RefreshMainViews(true);
}

void TFormMain::SBTipCalculateClick()
{
    const bool down = toolButton(m_toolBar, QStringLiteral("SBTipCalculate"))->isChecked();
    toolWindow(QStringLiteral("TWTipCalculateRadix"))->setVisible(down);
}
