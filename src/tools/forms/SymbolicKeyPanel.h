#pragma once

#include <QWidget>

#include <array>

class IToolsHost;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

// The symbolic-key tool window's content (the main window hosts it in the
// dock "TWProgSimb", caption "Progresión/Dirección  Simbólica"): the key of
// symbolic progressions, directions and profections in years per circle,
// its rates, the yearly arc it stands for, the presets and the profection
// by house size. It writes the chart data unit's ProgClave (K / 12) and
// ProfectionByHouse and recomputes through the host.
class SymbolicKeyPanel : public QWidget {
    Q_OBJECT

public:
    explicit SymbolicKeyPanel(IToolsHost& host, QWidget* parent = nullptr);

    // RSProgClave OnChange, and the main window's date-step amount: with a
    // key above 0 and the main window not updating, ProgClave, the rate
    // text and the yearly arc follow, and with "autom." the charts are
    // recomputed.
    void RSProgClaveChange();
    // SBCalcClave, and double clicks on the key: the current event shown
    // again and the progressions table's headers refilled.
    void SBCalcClaveClick();
    // RxMCGra, RxMCMin, RxMCSeg OnChange: the key of the yearly arc (to 4
    // decimals); the three boxes keep what the user typed.
    void RxMCGraChange();
    void CBClaveAutomClick();
    // SBProgS01 .. SBProgS06: the presets by the sender's Tag.
    void SBProgS01Click(int tag);
    // SBClaveAtacir: the menu of keys at the mouse.
    void SBClaveAtacirClick();
    // The menu items: the key := the item's Tag.
    void N11Click(int tag);
    void CBProfeccTamanoCasaClick();
    // SBExpandWindowProgSymb: the rates and the yearly arc shown while down.
    void SBExpandWindowProgSymbClick();

    QLabel* LabelProg = nullptr;
    QToolButton* SBCalcClave = nullptr;
    QToolButton* SBExpandWindowProgSymb = nullptr;
    std::array<QToolButton*, 6> SBProgS{}; // SBProgS01 .. SBProgS06, Tags 1-6
    QToolButton* SBClaveAtacir = nullptr;
    QMenu* PMAtacires = nullptr;
    QDoubleSpinBox* RSProgClave = nullptr;
    QCheckBox* CBProfeccTamanoCasa = nullptr;
    QCheckBox* CBClaveAutom = nullptr;
    QSpinBox* RxMCGra = nullptr;
    QSpinBox* RxMCMin = nullptr;
    QSpinBox* RxMCSeg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IToolsHost& m_host;
    QWidget* m_details = nullptr;
    bool m_arcTyped = false; // the key being set from the yearly arc
};
