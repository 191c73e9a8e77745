// The actions of the main window: one table of name, shortcuts and handler.
// An action whose window is not part of the program yet is disabled.

#include "app/App_Main.h"

#include "app/MainAreas.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

using Handler = void (TFormMain::*)();

constexpr QKeyCombination key(Qt::Key k) { return QKeyCombination(k); }
constexpr QKeyCombination ctrl(Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); }
constexpr QKeyCombination shift(Qt::Key k) { return QKeyCombination(Qt::ShiftModifier, k); }
constexpr QKeyCombination alt(Qt::Key k) { return QKeyCombination(Qt::AltModifier, k); }
constexpr QKeyCombination ctrlShift(Qt::Key k)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k);
}

} // namespace

const std::vector<TMainAction>& MainActionTable()
{
    // clang-format off
    static const std::vector<TMainAction> table = {
        {"ActionResetFilterData", {ctrl(Qt::Key_F)}, 1},
        {"ActionControlViewFilter", {key(Qt::Key_F3)}, 1},
        {"ActionItemAdd", {ctrl(Qt::Key_Insert)}, 1},
        {"ActionItemEdit", {key(Qt::Key_F2)}, 1},
        {"ActionItemDel", {ctrl(Qt::Key_Delete)}, 1},
        {"ActionControlViewShowInfoChange", {ctrlShift(Qt::Key_I)}, 1},
        {"ActionControlViewShowInfo", {ctrl(Qt::Key_I)}, 1},
        {"ActionControlListSelect", {key(Qt::Key_F5)}, 1},
        {"ActionControlDataSelectEventNext", {key(Qt::Key_F8)}, 1},
        {"ActionControlDataSelectEventPrev", {shift(Qt::Key_F8)}, 1},
        {"ActionRotateEvent", {ctrl(Qt::Key_F8)}, 1},
        {"ActionControlSelectTipFastMove", {key(Qt::Key_F9)}, 1},
        {"ActionControlDataSelectPersona", {key(Qt::Key_F7)}, 1},
        {"ActionSelectPersonInCurrentEvent", {ctrl(Qt::Key_F7)}, 1},
        {"ActionControlDataSelectNext", {key(Qt::Key_F6)}, 1},
        {"ActionControlDataSelectPrev", {shift(Qt::Key_F6)}, 1},
        // The two step keys depend on the option "TipHotKeyPlus" (ApplyMoveDateShortcuts).
        {"ActionControlMoveDateNext", {shift(Qt::Key_W)}, 1},
        {"ActionControlMoveDatePrev", {shift(Qt::Key_Q)}, -1},
        {"ActionItemDelList", {}, 1},
        {"ActionViewTB01", {ctrl(Qt::Key_1)}, 1},
        {"ActionViewTB02", {ctrl(Qt::Key_2)}, 1},
        {"ActionViewTB03", {ctrl(Qt::Key_3)}, 1},
        {"ActionViewTB04", {ctrl(Qt::Key_4)}, 1},
        {"ActionViewAllShowHide", {ctrl(Qt::Key_5)}, 1},
        {"ActionTWModeViewJoin", {ctrl(Qt::Key_6)}, 1},
        {"ActionTWModeView", {ctrl(Qt::Key_7)}, 1},
        {"ActionControlMoveDate", {}, 1},
        {"ActionEventUndo", {ctrl(Qt::Key_Z)}, 1},
        {"ActionViewFloat", {ctrl(Qt::Key_8)}, 1},
        {"ActionFullScreen", {ctrl(Qt::Key_9)}, 1},
        {"ActionViewTWMain", {ctrl(Qt::Key_M)}, 1},
        {"ActionControlTipColor", {ctrl(Qt::Key_Q)}, 1},
        {"ActionControlPrint", {ctrl(Qt::Key_P)}, 1},
        {"ActionToGIF", {}, 1},
        {"ActionToRTF", {ctrl(Qt::Key_R)}, 1},
        {"ActionViewPosTxt", {ctrl(Qt::Key_U)}, 1},
        {"ActionViewHeader", {ctrl(Qt::Key_H)}, 1},
        {"ActionViewPtosDig", {ctrl(Qt::Key_J)}, 1},
        {"ActionViewAspectTable", {ctrl(Qt::Key_K)}, 1},
        {"ActionViewGraph", {ctrl(Qt::Key_G)}, 1},
        {"ActionViewTable", {ctrl(Qt::Key_T)}, 1},
        {"ActionControlTipInfoAstro", {ctrl(Qt::Key_L)}, 1},
        {"ActionControlSetUpKSTR", {ctrl(Qt::Key_S)}, 1},
        {"ActionSelectCBDataToEvent", {key(Qt::Key_F10)}, 1},
        {"ActionViewAbout", {ctrl(Qt::Key_A)}, 1},
        {"ActionChangeViewSize", {ctrlShift(Qt::Key_F9)}, 1},
        {"ActionViewAuxBar", {ctrlShift(Qt::Key_F8)}, 1},
        {"ActionViewTWManual", {ctrl(Qt::Key_Y)}, 1},
        {"ActionRotateHorizon", {ctrl(Qt::Key_W)}, 1},
        {"ActionAuthorMode", {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Q)}, -1},
        {"ActionViewSetupAspects", {ctrlShift(Qt::Key_T)}, 1},
        // The key left of "1" ("\" on a US keyboard, "º" on a Spanish one).
        {"ActionViewPosItem30", {ctrl(Qt::Key_Backslash), ctrl(Qt::Key_masculine)}, 1},
        {"ActionConvertRLOtoRLV", {alt(Qt::Key_Q)}, 1},
        {"ActionDesinst", {ctrlShift(Qt::Key_X)}, 1},
        {"ActionViewHorizon", {ctrlShift(Qt::Key_H)}, 1},
        {"ActionViewMan", {ctrlShift(Qt::Key_G)}, 1},
        {"ActionResaltAspect", {ctrl(Qt::Key_N)}, 1},
        {"ActionViewModReportes", {ctrl(Qt::Key_F3)}, 1},
        {"ActionDraw", {ctrl(Qt::Key_Space)}, 1},
        {"ActionViewSplashForm", {ctrlShift(Qt::Key_A)}, 1},
        {"ActionViewManageTemplates", {ctrlShift(Qt::Key_P)}, 1},
        {"ActionExportPersonsText", {ctrlShift(Qt::Key_L)}, 1},
        {"ActionViewGraphsTransitos", {ctrlShift(Qt::Key_E)}, 1},
        {"ActionViewContactos", {ctrl(Qt::Key_E)}, 1},
        {"ActionViewProgSimb", {ctrl(Qt::Key_F5)}, 1},
        {"ActionViewPtoFijo", {ctrl(Qt::Key_F1)}, 1},
        {"ActionSetProgSimb", {key(Qt::Key_F1)}, 1},
        {"ActionSliderTiempoCero", {ctrl(Qt::Key_0)}, 1},
        {"ActionViewSliderTime", {ctrl(Qt::Key_B)}, 1},
        // Shift+0 gives ")" on a US keyboard and "=" on a Spanish one.
        {"ActionTimeNow", {shift(Qt::Key_0), shift(Qt::Key_ParenRight), shift(Qt::Key_Equal)}, 1},
        {"ActionViewGraphMoveTipoModelo", {ctrlShift(Qt::Key_F6)}, 1},
        {"ActionViewGraphMoveTipoGraph", {ctrlShift(Qt::Key_F7)}, 1},
    };
    // clang-format on
    return table;
}

void TFormMain::buildActions()
{
    auto call = [this](Handler h) { return std::function<void()>([this, h] { (this->*h)(); }); };
    auto panel = [this](const char* name) {
        return std::function<void()>([this, name] { ActionViewTBExecute(QLatin1String(name)); });
    };
    const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
        {"ActionControlDataSelectEventNext", call(&TFormMain::ActionControlDataSelectEventNextExecute)},
        {"ActionControlDataSelectEventPrev", call(&TFormMain::ActionControlDataSelectEventPrevExecute)},
        {"ActionRotateEvent", call(&TFormMain::ActionRotateEventExecute)},
        {"ActionControlSelectTipFastMove", call(&TFormMain::ActionControlSelectTipFastMoveExecute)},
        {"ActionControlDataSelectPersona", call(&TFormMain::ActionControlDataSelectPersonaExecute)},
        {"ActionSelectPersonInCurrentEvent", call(&TFormMain::ActionSelectPersonInCurrentEventExecute)},
        {"ActionControlMoveDateNext", call(&TFormMain::ActionControlMoveDateNextExecute)},
        {"ActionControlMoveDatePrev", call(&TFormMain::ActionControlMoveDatePrevExecute)},
        {"ActionViewTB01", panel("TWSetUpAstrologia")},
        {"ActionViewTB02", panel("TWControlDate")},
        {"ActionViewTB03", panel("TWLugarGeo")},
        {"ActionViewTB04", panel("TWData")},
        {"ActionViewAllShowHide", call(&TFormMain::ActionViewAllShowHideExecute)},
        {"ActionTWModeViewJoin", call(&TFormMain::ActionTWModeViewJoinExecute)},
        {"ActionTWModeView", call(&TFormMain::ActionTWModeViewExecute)},
        {"ActionEventUndo", call(&TFormMain::ActionEventUndoExecute)},
        {"ActionViewFloat", call(&TFormMain::ActionViewFloatExecute)},
        {"ActionFullScreen", call(&TFormMain::ActionFullScreenExecute)},
        {"ActionViewTWMain", call(&TFormMain::ActionViewTWMainExecute)},
        {"ActionControlTipColor", call(&TFormMain::ActionControlTipColorExecute)},
        {"ActionControlTipInfoAstro", call(&TFormMain::ActionControlTipInfoAstroExecute)},
        {"ActionSelectCBDataToEvent", call(&TFormMain::ActionSelectCBDataToEventExecute)},
        {"ActionChangeViewSize", call(&TFormMain::ActionChangeViewSizeExecute)},

        // Printing and exports.
        {"ActionControlPrint", call(&TFormMain::ActionControlPrintExecute)},
        {"ActionToGIF", call(&TFormMain::ActionToGIFExecute)},
        {"ActionToRTF", call(&TFormMain::ExportWheelToRtf)},

        {"ActionSliderTiempoCero", call(&TFormMain::ActionSliderTiempoCeroExecute)},
        {"ActionViewSliderTime", call(&TFormMain::ActionViewSliderTimeExecute)},
        {"ActionTimeNow", call(&TFormMain::ActionTimeNowExecute)},
        {"ActionControlMoveDate", call(&TFormMain::ActionControlMoveDateTagExecute)},
        {"ActionViewHeader", call(&TFormMain::ActionViewHeaderExecute)},
        {"ActionViewTable", call(&TFormMain::ActionViewTableExecute)},
        {"ActionViewPosItem30", call(&TFormMain::ActionViewPosItem30Execute)},
        {"ActionViewHorizon", call(&TFormMain::ActionViewHorizonExecute)},
        {"ActionViewMan", call(&TFormMain::ActionViewManExecute)},
        {"ActionResaltAspect", call(&TFormMain::ActionResaltAspectExecute)},
        {"ActionViewPosTxt", call(&TFormMain::ActionViewPosTxtExecute)},
        {"ActionAuthorMode", call(&TFormMain::ActionAuthorModeExecute)},
        {"ActionViewAuxBar", call(&TFormMain::ActionViewAuxBarExecute)},
        {"ActionViewTWManual", call(&TFormMain::ActionViewTWManualExecute)},
        {"ActionRotateHorizon", call(&TFormMain::ActionRotateHorizonExecute)},
        {"ActionViewAbout", call(&TFormMain::ActionViewAboutExecute)},
        {"ActionViewSplashForm", call(&TFormMain::ActionViewSplashFormExecute)},
        {"ActionViewManageTemplates", call(&TFormMain::ActionViewManageTemplatesExecute)},
        {"ActionExportPersonsText", call(&TFormMain::ActionExportPersonsTextExecute)},
        {"ActionViewAspectTable", call(&TFormMain::ActionViewAspectTableExecute)},
        {"ActionViewGraph", call(&TFormMain::ActionViewGraphExecute)},
        {"ActionViewPtosDig", call(&TFormMain::ActionViewPtosDigExecute)},
        {"ActionViewGraphMoveTipoModelo", call(&TFormMain::ActionViewGraphMoveTipoModeloExecute)},
        {"ActionViewGraphMoveTipoGraph", call(&TFormMain::ActionViewGraphMoveTipoGraphExecute)},
        {"ActionItemAdd", call(&TFormMain::ActionItemAddExecute)},
        {"ActionControlViewFilter", call(&TFormMain::ActionControlViewFilterExecute)},
        {"ActionDraw", call(&TFormMain::ActionDrawExecute)},
        {"ActionResetFilterData", call(&TFormMain::ActionResetFilterDataExecute)},
        {"ActionItemEdit", call(&TFormMain::ActionItemEditExecute)},
        {"ActionItemDel", call(&TFormMain::ActionItemDelExecute)},
        {"ActionItemDelList", call(&TFormMain::ActionItemDelListExecute)},
        {"ActionControlViewShowInfoChange", call(&TFormMain::ActionControlViewShowInfoChangeExecute)},
        {"ActionControlViewShowInfo", call(&TFormMain::ActionControlViewShowInfoExecute)},
        {"ActionControlListSelect", call(&TFormMain::ActionControlListSelectExecute)},
        {"ActionControlDataSelectNext", call(&TFormMain::ActionControlDataSelectNextExecute)},
        {"ActionControlDataSelectPrev", call(&TFormMain::ActionControlDataSelectPrevExecute)},
        // The windows of the other folders and the outside programs (App_Hosts.cpp).
        {"ActionViewModReportes", call(&TFormMain::ActionViewModReportesExecute)},
        {"ActionControlSetUpKSTR", call(&TFormMain::ActionControlSetUpKSTRExecute)},
        {"ActionViewSetupAspects", call(&TFormMain::ActionViewSetupAspectsExecute)},
        {"ActionViewGraphsTransitos", call(&TFormMain::ActionViewGraphsTransitosExecute)},
        {"ActionViewContactos", call(&TFormMain::ActionViewContactosExecute)},
        {"ActionViewProgSimb", call(&TFormMain::ActionViewProgSimbExecute)},
        {"ActionViewPtoFijo", call(&TFormMain::ActionViewPtoFijoExecute)},
        {"ActionSetProgSimb", call(&TFormMain::ActionSetProgSimbExecute)},
        {"ActionConvertRLOtoRLV", call(&TFormMain::ActionConvertRLOtoRLVExecute)},
        {"ActionDesinst", call(&TFormMain::ActionDesinstExecute)},
    };
    for (const TMainAction& row : MainActionTable()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(row.Name));
        QList<QKeySequence> keys;
        for (QKeyCombination k : row.Keys)
            keys << QKeySequence(k);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty("Tag", row.Tag);
        auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [&](const auto& h) { return qstrcmp(h.first, row.Name) == 0; });
        action->setProperty("Handled", found != handlers.end());
        if (found != handlers.end())
            connectCommand(action, &QAction::triggered, this, found->second);
        else
            action->setEnabled(false);
        addAction(action);
    }

    // Buttons that run an action and follow its enabled state.
    const std::pair<const char*, const char*> bound[] = {
        {"SBItemAdd", "ActionItemAdd"},
        {"SBItemEdit", "ActionItemEdit"},
        {"SBItemDel", "ActionItemDel"},
        {"SBItemDelSelect", "ActionItemDelList"},
        {"SBViewPanelFilter", "ActionControlViewFilter"},
        {"SBMViewTWSetUpAstrologia", "ActionViewTB01"},
        {"SBMViewTWEvento", "ActionViewTB02"},
        {"SBMViewTWLugarGeo", "ActionViewTB03"},
        {"SBMViewTWData", "ActionViewTB04"},
        {"SBTamsel", "ActionViewGraphsTransitos"},
        {"SBTamsel2", "ActionViewContactos"},
        {"SBSliderTime", "ActionViewSliderTime"},
        {"SBMSetUp", "ActionControlSetUpKSTR"},
        {"SBMPrint", "ActionControlPrint"},
        {"SBMToRTF", "ActionToRTF"},
        {"SBViewAspectario", "ActionViewAspectTable"},
        {"SBViewGraph", "ActionViewGraph"},
        {"SBViewPtosDign", "ActionViewPtosDig"},
        {"SBMViewHeader", "ActionViewHeader"},
        {"SBMViewTable", "ActionViewTable"},
        {"SBMAbout", "ActionViewAbout"},
        {"SBMToGIF", "ActionToGIF"},
        {"SBViewPtoFix", "ActionViewPtoFijo"},
        {"SBSetProgSimb", "ActionViewProgSimb"},
        {"SBTWAllShowHide", "ActionViewAllShowHide"},
        {"SBTWModeViewJoin", "ActionTWModeViewJoin"},
        {"SBTWModeView", "ActionTWModeView"},
        {"SBTWFloat", "ActionViewFloat"},
        {"SBFullScreen", "ActionFullScreen"},
        {"SBResaltAsp", "ActionResaltAspect"},
        {"SBViewReport", "ActionViewModReportes"},
        {"SBPaintRadix", "ActionDraw"},
    };
    for (const auto& [buttonName, actionName] : bound) {
        auto* button = findChild<QAbstractButton*>(QLatin1String(buttonName));
        auto* action = findChild<QAction*>(QLatin1String(actionName));
        if (!button || !action)
            continue;
        button->setEnabled(action->isEnabled());
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
}
