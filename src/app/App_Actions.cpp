// The actions of the main window: one table of name, shortcuts and handler.
// An action whose window is not part of the program yet is disabled.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/MainAreas.h"
#include "platform/ObjectNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

// These helpers keep the table to one short call per key. This one takes the key with no modifier,
// so key(Qt::Key_F8) and shift(Qt::Key_F8) are two different shortcuts, and the table gives them
// to two different actions.
constexpr QKeyCombination key(Qt::Key k) { return QKeyCombination(k); }
constexpr QKeyCombination ctrl(Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); }
// Enough by itself for letters and function keys. For a key whose symbol changes with Shift, the
// symbol may be what arrives instead of the digit, so such a row lists the shifted symbols as
// further keys.
constexpr QKeyCombination shift(Qt::Key k) { return QKeyCombination(Qt::ShiftModifier, k); }
constexpr QKeyCombination alt(Qt::Key k) { return QKeyCombination(Qt::AltModifier, k); }
// For exactly these two modifiers; the one row that also needs Alt builds its QKeyCombination in
// place.
constexpr QKeyCombination ctrlShift(Qt::Key k)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k);
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Each row holds the action's name, its alternative keys (an empty list means no shortcut) and its
// tag. The name is the key for everything else: buildActions looks up the handler and the button's
// action by it. A key combination may appear in one row only, because Qt triggers neither of two
// enabled actions that share a shortcut in the same window.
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

// Works in three steps: it lists the handlers by action name, makes one QAction for each row of
// MainActionTable, then ties buttons to those actions. The last step finds both sides by object
// name, so the buttons must already exist when this runs and the actions must be made before the
// binding loop. Call it once: a second call would add another set of actions with the same names
// and shortcuts, and the shortcuts would become ambiguous.
void TFormMain::buildActions()
{
    // A handler of the table; the action that started it, for those that read its tag.
    using Handler = std::function<void(QAction*)>;
    // Turns a controller's method into a Handler. Area is deduced from the method pointer, so an
    // entry names only the method and areaOf picks the matching controller from m_areas. For an
    // inherited method the deduced class is the one that declares it, not the one written in the
    // entry. The controller is looked up when the action runs, not here.
    auto call = [this]<class Area>(void (Area::*h)()) {
        return Handler([this, h](QAction*) { (areaOf<Area>(m_areas)->*h)(); });
    };
    // Handler for the actions that differ only in the panel they pass on: ActionViewTB02 ends in
    // ActionViewTBExecute("TWControlDate"). Only the pointer is captured, so the name must be a
    // string literal or something else that lives as long as the action.
    auto panel = [this](const char* name) {
        return Handler([this, name](QAction*) { m_areas.views->ActionViewTBExecute(QLatin1String(name)); });
    };
    // The first member must equal a Name in MainActionTable letter for letter; the compiler does
    // not check it. An entry that matches no row is never connected, and of two entries with the
    // same name only the first is used. The method's name need not follow the action's:
    // ActionToRTF runs ExportWheelToRtf.
    const std::vector<std::pair<const char*, Handler>> handlers = {
        {"ActionControlDataSelectEventNext", call(&SlotsController::ActionControlDataSelectEventNextExecute)},
        {"ActionControlDataSelectEventPrev", call(&SlotsController::ActionControlDataSelectEventPrevExecute)},
        {"ActionRotateEvent", call(&EventController::ActionRotateEventExecute)},
        {"ActionControlSelectTipFastMove", call(&EventController::ActionControlSelectTipFastMoveExecute)},
        {"ActionControlDataSelectPersona", call(&SlotsController::ActionControlDataSelectPersonaExecute)},
        {"ActionSelectPersonInCurrentEvent", call(&SlotsController::ActionSelectPersonInCurrentEventExecute)},
        {"ActionControlMoveDateNext", call(&EventController::ActionControlMoveDateNextExecute)},
        {"ActionControlMoveDatePrev", call(&EventController::ActionControlMoveDatePrevExecute)},
        {"ActionViewTB01", panel("TWSetUpAstrologia")},
        {"ActionViewTB02", panel("TWControlDate")},
        {"ActionViewTB03", panel("TWLugarGeo")},
        {"ActionViewTB04", panel("TWData")},
        {"ActionViewAllShowHide", call(&ViewsController::ActionViewAllShowHideExecute)},
        {"ActionTWModeViewJoin", call(&ViewsController::ActionTWModeViewJoinExecute)},
        {"ActionTWModeView", call(&ViewsController::ActionTWModeViewExecute)},
        {"ActionEventUndo", call(&SlotsController::ActionEventUndoExecute)},
        {"ActionViewFloat", call(&ViewsController::ActionViewFloatExecute)},
        {"ActionFullScreen", call(&ViewsController::ActionFullScreenExecute)},
        {"ActionViewTWMain", call(&ViewsController::ActionViewTWMainExecute)},
        {"ActionControlTipColor", call(&ViewsController::ActionControlTipColorExecute)},
        {"ActionControlTipInfoAstro", call(&ViewsController::ActionControlTipInfoAstroExecute)},
        {"ActionSelectCBDataToEvent", call(&SlotsController::ActionSelectCBDataToEventExecute)},
        {"ActionChangeViewSize", call(&ViewsController::ActionChangeViewSizeExecute)},

        // Printing and exports.
        {"ActionControlPrint", call(&OutputController::ActionControlPrintExecute)},
        {"ActionToGIF", call(&OutputController::ActionToGIFExecute)},
        {"ActionToRTF", call(&OutputController::ExportWheelToRtf)},

        {"ActionSliderTiempoCero", call(&EventController::ActionSliderTiempoCeroExecute)},
        {"ActionViewSliderTime", call(&EventController::ActionViewSliderTimeExecute)},
        {"ActionTimeNow", call(&EventController::ActionTimeNowExecute)},
        // The date step in the direction of the action's tag.
        {"ActionControlMoveDate", Handler([this](QAction* action) {
             // The tag is read at each run, so a value set on the action after it was built takes
             // effect. The table starts it at 1. A missing or non-numeric property would give 0.
             m_areas.events->ActionControlMoveDateExecute(action->property("Tag").toInt());
         })},
        {"ActionViewHeader", call(&CommandsController::ActionViewHeaderExecute)},
        {"ActionViewTable", call(&CommandsController::ActionViewTableExecute)},
        {"ActionViewPosItem30", call(&CommandsController::ActionViewPosItem30Execute)},
        {"ActionViewHorizon", call(&CommandsController::ActionViewHorizonExecute)},
        {"ActionViewMan", call(&CommandsController::ActionViewManExecute)},
        {"ActionResaltAspect", call(&CommandsController::ActionResaltAspectExecute)},
        {"ActionViewPosTxt", call(&CommandsController::ActionViewPosTxtExecute)},
        {"ActionAuthorMode", call(&CommandsController::ActionAuthorModeExecute)},
        {"ActionViewAuxBar", call(&CommandsController::ActionViewAuxBarExecute)},
        {"ActionViewTWManual", call(&CommandsController::ActionViewTWManualExecute)},
        {"ActionRotateHorizon", call(&CommandsController::ActionRotateHorizonExecute)},
        {"ActionViewAbout", call(&CommandsController::ActionViewAboutExecute)},
        {"ActionViewSplashForm", call(&CommandsController::ActionViewSplashFormExecute)},
        {"ActionViewManageTemplates", call(&TemplateController::ActionViewManageTemplatesExecute)},
        {"ActionExportPersonsText", call(&CommandsController::ActionExportPersonsTextExecute)},
        {"ActionViewAspectTable", call(&ChartToolsController::ActionViewAspectTableExecute)},
        {"ActionViewGraph", call(&ChartToolsController::ActionViewGraphExecute)},
        {"ActionViewPtosDig", call(&ChartToolsController::ActionViewPtosDigExecute)},
        {"ActionViewGraphMoveTipoModelo", call(&CommandsController::ActionViewGraphMoveTipoModeloExecute)},
        {"ActionViewGraphMoveTipoGraph", call(&CommandsController::ActionViewGraphMoveTipoGraphExecute)},
        {"ActionItemAdd", call(&RecordListController::ActionItemAddExecute)},
        {"ActionControlViewFilter", call(&RecordListController::ActionControlViewFilterExecute)},
        {"ActionDraw", call(&WheelController::ActionDrawExecute)},
        {"ActionResetFilterData", call(&RecordListController::ActionResetFilterDataExecute)},
        {"ActionItemEdit", call(&RecordListController::ActionItemEditExecute)},
        {"ActionItemDel", call(&RecordListController::ActionItemDelExecute)},
        {"ActionItemDelList", call(&RecordListController::ActionItemDelListExecute)},
        {"ActionControlViewShowInfoChange",
         call(&RecordListController::ActionControlViewShowInfoChangeExecute)},
        {"ActionControlViewShowInfo", call(&RecordListController::ActionControlViewShowInfoExecute)},
        {"ActionControlListSelect", call(&RecordListController::ActionControlListSelectExecute)},
        {"ActionControlDataSelectNext", call(&RecordListController::ActionControlDataSelectNextExecute)},
        {"ActionControlDataSelectPrev", call(&RecordListController::ActionControlDataSelectPrevExecute)},
        // The windows of the other folders and the outside programs (App_Hosts.cpp).
        {"ActionViewModReportes", call(&HostedWindowsController::ActionViewModReportesExecute)},
        {"ActionControlSetUpKSTR", call(&HostedWindowsController::ActionControlSetUpKSTRExecute)},
        {"ActionViewSetupAspects", call(&HostedWindowsController::ActionViewSetupAspectsExecute)},
        {"ActionViewGraphsTransitos", call(&HostedWindowsController::ActionViewGraphsTransitosExecute)},
        {"ActionViewContactos", call(&HostedWindowsController::ActionViewContactosExecute)},
        {"ActionViewProgSimb", call(&HostedWindowsController::ActionViewProgSimbExecute)},
        {"ActionViewPtoFijo", call(&HostedWindowsController::ActionViewPtoFijoExecute)},
        {"ActionSetProgSimb", call(&HostedWindowsController::ActionSetProgSimbExecute)},
        {"ActionConvertRLOtoRLV", call(&HostedWindowsController::ActionConvertRLOtoRLVExecute)},
        {"ActionDesinst", call(&HostedWindowsController::ActionDesinstExecute)},
    };
    for (const TMainAction& row : MainActionTable()) {
        // The window is the parent and deletes the action with itself.
        auto* action = new QAction(this);
        // The binding loop below finds the action by this name, so it must be set before that loop
        // runs.
        action->setObjectName(QString::fromLatin1(row.Name));
        QList<QKeySequence> keys;
        // Each combination becomes a sequence of its own, so the keys are alternatives: any one of
        // the three of ActionTimeNow starts it. Put into a single QKeySequence they would have to
        // be pressed one after another.
        for (QKeyCombination k : row.Keys)
            keys << QKeySequence(k);
        action->setShortcuts(keys);
        // The keys work whichever control of the active main window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // A dynamic property, found by its exact name; the handler of ActionControlMoveDate reads
        // "Tag" with the same spelling.
        action->setProperty("Tag", row.Tag);
        // qstrcmp compares the text. Comparing with == would compare the addresses of two separate
        // literals, which need not be equal even for the same name.
        auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [&](const auto& h) { return qstrcmp(h.first, row.Name) == 0; });
        // Kept apart from the enabled state, which can change later for other reasons and so
        // cannot tell whether the action has a handler.
        action->setProperty("Handled", found != handlers.end());
        // The Handler is copied into the connection because the handlers vector ends with this
        // method. The action goes along as the argument so that a handler can read its tag.
        if (found != handlers.end())
            connectCommand(action, &QAction::triggered, this, [action, run = found->second] { run(action); });
        else
            action->setEnabled(false);
        // Being a child of the window is not enough for a shortcut: Qt needs the action added to a
        // widget before its keys work.
        addAction(action);
    }

    // Buttons that run an action and follow its enabled state and its hint.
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
    // Must come after the loop above, since the lookups below need the actions it has just named.
    const ObjectNames controls(this);
    for (const auto& [buttonName, actionName] : bound) {
        auto* button = controls.find<QAbstractButton*>(QLatin1String(buttonName));
        auto* action = controls.find<QAction*>(QLatin1String(actionName));
        // A pair with either half missing is passed over without a message, so a misspelled name
        // shows only as a button that does nothing.
        if (!button || !action)
            continue;
        // enabledChanged reports later changes only, so the present state has to be copied once,
        // including that of an action disabled above.
        button->setEnabled(action->isEnabled());
        // Going through trigger gives a click the same path as the shortcut, with the same tag,
        // and a disabled action ignores it.
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        // One way only: enabling or disabling the button directly leaves its action as it was.
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        // The button shows its action's hint, also after a change of language;
        // an action without a hint leaves the button's own.
        auto showHint = [button, action] {
            // Without a hint of its own, toolTip() falls back on the action's text, so this is
            // empty only while neither has been set.
            if (!action->toolTip().isEmpty())
                button->setToolTip(action->toolTip());
        };
        // Qt emits changed for other properties too, such as the enabled state or the shortcuts,
        // so showHint must stay cheap and harmless to repeat. With the button as context, the
        // connection ends when the button is destroyed.
        connect(action, &QAction::changed, button, showHint);
        // Takes over a hint that was set before the connection existed.
        showHint();
    }
}
