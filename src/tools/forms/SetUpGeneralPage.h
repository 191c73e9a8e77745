#pragma once

#include <QWidget>

#include <vector>

class QCheckBox;
class QToolButton;
class RadioGroupBox;
class SetUpShared;

// The general page of the chart set-up dialog (TSSetupGeneral): the
// calculation options, the Part of Fortune, the date-step keys, the
// program's cursors and the hints.
class SetUpGeneralPage : public QWidget {
    Q_OBJECT

public:
    SetUpGeneralPage(SetUpShared& shared, QWidget* parent = nullptr);

    // The controls from the options and the settings.
    void fillFromOptions();
    void applyLanguage();

signals:
    // The hints switched on or off (the dialog shows or hides its own).
    void hintsChanged(bool shown);

private:
    void CBNutacionClick();
    void RGParteFortunaClick();
    void SBHotKeyPlusClick(int tag);
    void SBCursor03Click(int tag);
    void SBCursorItem01Click(int tag);
    void CBViewHintClick();
    void SBScreenSettingsClick();

    void buildCursors();

    SetUpShared& m_shared;
    QCheckBox* CBNutacion = nullptr;
    QCheckBox* CBCalculateTrueNode = nullptr;
    QCheckBox* CBCalculateOscuApog = nullptr;
    RadioGroupBox* RGParteFortuna = nullptr;
    RadioGroupBox* RGCalcTopocentrismo = nullptr;
    QToolButton* SBHotKeyPlus = nullptr;
    QToolButton* SBHotKeyQ = nullptr;
    QWidget* m_cursors = nullptr;
    QWidget* m_itemCursors = nullptr;
    std::vector<QToolButton*> SBCursor;     // "Cursor Radix:", Tags 0, 3-17
    std::vector<QToolButton*> SBCursorItem; // "Cursor Items:", Tags 0, -21, 1
    QCheckBox* CBViewHint = nullptr;
    QToolButton* SBScreenSettings = nullptr;
};
