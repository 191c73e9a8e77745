// The views of the main window: the refresh after every change, the wheel's
// off-screen image, the view mode, the application colour and the layout of
// the data panels.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_Info.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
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
    if (!data->isFloating()) {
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
}

void TFormMain::PaintBoxRuedaPaint()
{
    TDM& contacts = DM();
    if (!contacts.FormMainActivated || !contacts.ViewsEnabled)
        return;
    PaintBox* box = m_wheel->ui.PaintBoxRueda;
    const QSize size = box->size().expandedTo(QSize(1, 1));
    if (m_wheelBitmap.size() != size)
        m_wheelBitmap = QImage(size, QImage::Format_RGB32);
    ++contacts.UsageCounters[3];
    m_wheelBitmap.fill(Qt::white);
    box->setPicture(m_wheelBitmap);
}
