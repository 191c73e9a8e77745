// The actions of the main window: one table of name, shortcuts and handler.
// An action whose window is not part of the program yet is disabled.

#include "app/App_Main.h"

#include "app/MainAreas.h"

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
    const std::vector<std::pair<const char*, Handler>> handlers = {
        {"ActionControlDataSelectEventNext", &TFormMain::ActionControlDataSelectEventNextExecute},
        {"ActionControlDataSelectEventPrev", &TFormMain::ActionControlDataSelectEventPrevExecute},
        {"ActionRotateEvent", &TFormMain::ActionRotateEventExecute},
        {"ActionControlSelectTipFastMove", &TFormMain::ActionControlSelectTipFastMoveExecute},
        {"ActionControlDataSelectPersona", &TFormMain::ActionControlDataSelectPersonaExecute},
        {"ActionSelectPersonInCurrentEvent", &TFormMain::ActionSelectPersonInCurrentEventExecute},
        {"ActionControlMoveDateNext", &TFormMain::ActionControlMoveDateNextExecute},
        {"ActionControlMoveDatePrev", &TFormMain::ActionControlMoveDatePrevExecute},
        {"ActionEventUndo", &TFormMain::ActionEventUndoExecute},
        {"ActionSelectCBDataToEvent", &TFormMain::ActionSelectCBDataToEventExecute},
        {"ActionSliderTiempoCero", &TFormMain::ActionSliderTiempoCeroExecute},
        {"ActionViewSliderTime", &TFormMain::ActionViewSliderTimeExecute},
        {"ActionTimeNow", &TFormMain::ActionTimeNowExecute},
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
        Handler execute = nullptr;
        for (const auto& [name, handler] : handlers) {
            if (qstrcmp(name, row.Name) == 0)
                execute = handler;
        }
        if (execute)
            connect(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        else
            action->setEnabled(false);
        addAction(action);
    }
}
