#pragma once

#include "model/forms/KSTR_ListHelpers.h"
#include "tools/TransitSeries.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractTableModel;
class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QDateEdit;
class QGraphicsLineItem;
class QLabel;
class QListWidget;
class QMenu;
class QScatterSeries;
class QTabWidget;
class QTableView;
class QToolButton;
class QValueAxis;
class QDateTimeAxis;
class RadioGroupBox;
class TransitGridModel;
class TransitAspectBars;

// The transit graphs ("Efemerides"): day by day over a span of dates, the
// ecliptic longitude of every shown chart point for the place and time of
// day of event slot 2, and over it thirteen bars that mark the days on which
// one chosen transiting point stands within 3° of an aspect (0°, 15° ..
// 180°) to one chosen point or cusp of chart R1; a second page lists the
// positions as a table that can be exported as ";"-separated text.
//
// A modeless window that stays on top; the main window creates it on
// demand (its toggle tests isOpen()) and it frees itself when closed,
// sending closed() so that the main window raises its button. The main
// views refresh calls FillPositionsGrid and DrawContactSeries after every
// recomputation. It reads the chart data unit: event slot 2, chart R1, the
// chart setup's shown points and colours, the aspect definitions, the sign
// and point names; it writes the ephemeris series EfemeridesList.
class TFormTransitGraphics : public QWidget {
    Q_OBJECT

public:
    // FormCreate: the dates around today, the series of the shown points,
    // the positions grid and a first calculation.
    explicit TFormTransitGraphics(QWidget* parent = nullptr);
    ~TFormTransitGraphics() override;

    // True while a window exists.
    static bool isOpen();

    // The grid's header rows from chart R1.
    void FillPositionsGrid();
    // The point names of the lists, series and grid in the language loaded.
    void ApplyLanguageTexts();
    // The thirteen aspect series of the chosen pair (firstDay as the
    // window's first day).
    void DrawContactSeries(int64_t firstDay);
    // The day range, the ephemeris series, the point series, the table, the
    // aspect series and the info label.
    void CalculateTransitSeries();

    // Handlers.
    void RGTipFechaClick();
    void SBHoyClick();
    void SBMoveDatePrevClick(int tag);
    void N1diaClick(int tag);
    void CBViewInfoClick();
    void RGItemsTransitoClick();
    void RxLBViewItemsFMClickCheck();
    void SBItemsAllClick(int tag);
    void RxCheckListAspClickCheck();
    void SBAppAllClick(int tag);
    void SBViewPanelControlClick();
    void ChartEphemMouseMove(const QPoint& position);
    void SBExportClick();

    // The file dialog of the export (QFileDialog when empty); tests set
    // their own.
    std::function<QString(const FileDialogRequest&)> ChooseFile;

    // The day span shown and the natal longitude of the chosen pair.
    const TransitDays& days() const { return m_days; }
    double natalLongitude() const { return m_natal; }
    // The point indexes of the point series, in order.
    const std::vector<int>& pointIndexes() const { return m_pointIndexes; }
    // The days of aspect series k as drawn.
    const std::vector<TransitAspectPoint>& aspectSeries(int k) const;
    // The table of the "Datos" page (the two header rows first).
    const std::vector<QStringList>& positionsTable() const;

    QDateEdit* DateEdit = nullptr;
    QDateEdit* DateEditIni = nullptr;
    QDateEdit* DateEditEnd = nullptr;
    QMenu* PopupMenuPasoDate = nullptr;
    QToolButton* SBHoy = nullptr;
    QToolButton* SBMoveDatePrev = nullptr;
    QToolButton* SBMoveDateNext = nullptr;
    QToolButton* SBCalc = nullptr;
    QToolButton* SBViewPanelControl = nullptr;
    RadioGroupBox* RGTipFecha = nullptr;
    QLabel* LabelInfoEventoTransito = nullptr;
    QTabWidget* PC = nullptr;
    QLabel* LabelInfoChart = nullptr;
    QChartView* ChartEphem = nullptr;
    QTableView* SGListTransitos = nullptr;
    QToolButton* SBExport = nullptr;
    QWidget* PanelControl = nullptr;
    QLabel* LabelInfoContacto = nullptr;
    RadioGroupBox* RGItemsNatal = nullptr;
    RadioGroupBox* RGItemsTransito = nullptr;
    QListWidget* RxLBViewItemsFM = nullptr;
    QToolButton* SBItemsAll = nullptr;
    QToolButton* SBItemsNone = nullptr;
    QListWidget* RxCheckListAsp = nullptr;
    QToolButton* SBAppAll = nullptr;
    QToolButton* SBAppNone = nullptr;
    QCheckBox* CBViewInfo = nullptr;
    QCheckBox* CBViewToday = nullptr;
    RadioGroupBox* RGTipoTransito = nullptr;

signals:
    // The window is closing (FormClose).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void BuildTransitSeries();
    void ChartEphemAfterDraw();
    void hideCrosshair();
    qreal chartX(double day) const;

    bool m_updating = true;
    int m_dateStep = 30;
    int m_pointEntries = 0;
    double m_natal = 0;
    TransitDays m_days;
    std::vector<int> m_pointIndexes;              // point index of each point series
    std::array<bool, kPointCount> m_shown{};      // the points of the series
    std::vector<QScatterSeries*> m_pointSeries;   // owned by the chart
    std::vector<TransitAspectBars*> m_aspectBars; // owned by the chart's scene
    std::vector<QAction*> m_stepItems;            // the step menu's items
    QChart* m_chart = nullptr;                    // owned by ChartEphem
    QDateTimeAxis* m_axisX = nullptr;             // owned by the chart
    QValueAxis* m_axisY = nullptr;                // owned by the chart
    QGraphicsLineItem* m_todayLine = nullptr;     // owned by the chart's scene
    QGraphicsLineItem* m_crossH = nullptr;        // owned by the chart's scene
    QGraphicsLineItem* m_crossV = nullptr;        // owned by the chart's scene
    TransitGridModel* m_grid = nullptr;           // owned by the window
    QWidget* m_panelScroll = nullptr;             // holds PanelControl
};
