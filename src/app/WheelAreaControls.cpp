// What the wheel area offers the other areas: the author panel, the view
// modes, the wheel's picture and the positions list's search controls.

#include "app/Controllers.h"
#include "app/MainAreas.h"
#include "app/WheelController.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_Helpers.h"
#include "platform/CommandGuard.h"

#include <QImage>
#include <QLayout>
#include <QPalette>

// Gives one info window's controls names of their own. The number is padded to two digits, so
// window 3 yields PaintBoxInfo03. The argument also indexes m_info, so it must be a valid,
// non-negative index there.
void WheelController::NameInfoWindowControls(int window)
{
    Ui::InfoToolWindow& w = m_info[size_t(window)]->ui;
    const QString number = QStringLiteral("%1").arg(window, 2, 10, QLatin1Char('0'));
    w.PaintBoxInfo->setObjectName(QStringLiteral("PaintBoxInfo") + number);
    w.SBFixInfoTW->setObjectName(QStringLiteral("SBFixInfoTW") + number);
    w.SBAspTW01DetOrbe->setObjectName(QStringLiteral("SBAspTW01DetOrbe") + number);
    // Keeps the plain number on the button, so the window can be read back without parsing the
    // object name.
    w.SBAspTW01DetOrbe->setProperty("Tag", window);
}

// Sets the button, panel and memo to one state, whereas ToggleAuthorPanel flips the panel and
// leaves the button alone.
void WheelController::ShowAuthorControls(bool shown)
{
    m_wheel->ui.SBAuxListAsp->setVisible(shown);
    m_wheel->ui.PanelAuxCont->setVisible(shown);
    m_wheel->ui.MemoMemory->setVisible(shown);
}

void WheelController::ShowAuthorListButton(bool shown) { m_wheel->ui.SBAuxListAsp->setVisible(shown); }

void WheelController::ToggleAuthorPanel(bool authorMode)
{
    QWidget* panel = m_wheel->ui.PanelAuxCont;
    // Outside author mode this always ends hidden. isHidden() reports the panel's own flag, so the
    // toggle works even while a parent window is not shown; isVisible() would be false then.
    panel->setVisible(panel->isHidden() && authorMode);
    m_wheel->ui.MemoMemory->setVisible(!panel->isHidden());
}

bool WheelController::allPicturesMarked() const { return m_wheel->ui.SBViewAllBmp->isChecked(); }

// Mode 0 leaves only the wheel, mode 2 only the lists, and mode 1 shows both and resets the
// splitter.
void WheelController::ShowViewMode(int mode)
{
    Ui::WheelArea& w = m_wheel->ui;
    w.PaintBoxRueda->setVisible(mode != 2);
    w.PanelListados->setVisible(mode != 0);
    if (mode == 1) {
        // The lower part gets 300 pixels and the upper the rest: a height of 700 gives 400 and
        // 300. The floor of 400 keeps the upper part at 100 or more when the splitter is still
        // small.
        const int total = std::max(w.SplitterListados->height(), 400);
        w.SplitterListados->setSizes({total - 300, 300});
    }
}

QSize WheelController::wheelSize() const { return m_wheel->ui.PaintBoxRueda->size(); }

void WheelController::ShowWheelPicture(const QImage& picture)
{
    m_wheel->ui.PaintBoxRueda->setPicture(picture);
}

void WheelController::ShowUsageCounts(const QString& text) { m_wheel->ui.LabelCount->setText(text); }

void WheelController::SetListsBackground(const QColor& colour)
{
    FillBackground(m_wheel->ui.PanelListados, colour);
}

void WheelController::connectWheelResize(QObject* context, const std::function<void()>& handler)
{
    connectCommand(m_wheel->ui.PaintBoxRueda, &PaintBox::resized, context, handler, CommandReport::Log);
}

// Adding the grid to the layout makes PanelSGInfo its parent, so the panel then deletes it.
void WheelController::HoldProgGrid(QWidget* grid) { m_wheel->ui.PanelSGInfo->layout()->addWidget(grid); }

bool WheelController::colouredLists() const { return m_wheel->ui.CBViewInfoColor->isChecked(); }

bool WheelController::progSearchOn() const { return m_wheel->ui.SBSearchProg->isChecked(); }

// Returns a position in the list built by FillProgSearchOrbs, not degrees: 0 is 2 degrees, 2 is
// half a degree. It is -1 while the list is empty.
int WheelController::progSearchOrb() const { return m_wheel->ui.CBProgOrbe->currentIndex(); }

bool WheelController::progSearchConjunctionsOnly() const { return m_wheel->ui.CBOnly0180->isChecked(); }

// Clearing first lets this run again without duplicate entries. The order of the values is what
// progSearchOrb's index refers to, so reordering them changes its meaning.
void WheelController::FillProgSearchOrbs()
{
    QComboBox* orbs = m_wheel->ui.CBProgOrbe;
    orbs->clear();
    // Values are in degrees; those divided by 60 are arc minutes, so 10.0 / 60.0 is 10 minutes.
    for (double orb : {2.0, 1.0, 0.5, 10.0 / 60.0, 8.0 / 60.0, 1.0 / 60.0})
        orbs->addItem(FormatDegrees(false, false, false, orb));
    // Preselects 1 degree. Setting the index in code does not emit activated, so no search starts
    // from here.
    orbs->setCurrentIndex(1);
}

void WheelController::ShowProgSearchArc(const QString& text)
{
    m_wheel->ui.LabelInfoOrbeAspecto->setText(text);
}

void WheelController::ShowProgSearchCount(const QString& text) { m_wheel->ui.SBSearchProg->setText(text); }

// Clears the count on the button whether the search goes on or off, so ShowProgSearchCount has to
// come after this call.
void WheelController::ShowProgSearchState(bool on)
{
    m_wheel->ui.LabelInfoOrbeAspecto->setVisible(on);
    m_wheel->ui.SBSearchProg->setText(QString());
}

// The areas' charts and output pointers are read here, so both must be set before this call.
void WheelController::connectSharedControls()
{
    Ui::WheelArea& w = m_wheel->ui;
    ChartToolsController* charts = m_areas.charts;
    connectCommand(w.SBSearchProg, &QToolButton::clicked, charts, &ChartToolsController::SBSearchProgClick);
    connectCommand(w.CBProgOrbe, &QComboBox::activated, charts, [charts] { charts->SGInfoDblClick(); });
    connectCommand(w.CBOnly0180, &QCheckBox::clicked, charts, [charts] { charts->SGInfoDblClick(); });
    connectCommand(w.CBViewInfoColor, &QCheckBox::clicked, charts, [charts] { charts->FillProgGrid(); });
    // The views area is looked up at each click, not when connecting.
    connectCommand(w.SBViewAllBmp, &QToolButton::clicked, charts,
                   [this] { m_areas.views->RefreshMainViews(true); });
    connectCommand(w.SBGetMemory, &QToolButton::clicked, charts,
                   [this] { ShowMemoryStatus(m_wheel->ui.MemoMemory); });
    OutputController* output = m_areas.output;
    connectCommand(w.SBViewAspectos, &QToolButton::clicked, output, &OutputController::SBViewAspectosClick);
    connectCommand(w.SBViewPos, &QToolButton::clicked, output, &OutputController::SBViewPosClick);
    connectCommand(w.SBAuxListAsp, &QToolButton::clicked, output, &OutputController::SBAuxListAspClick);
}
