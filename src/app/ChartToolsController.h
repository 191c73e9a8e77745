#pragma once

// The main window's area of the chart tool windows: aspect table, graphs, dignities, orbs, returns, dispositors, progressions grid.

#include "app/MainControllers.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_Dignity.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

struct ModelGraphChoice;

class ChartToolsController : public QObject {
public:
    ChartToolsController(TFormMain& main, const MainControllers& areas);
    ~ChartToolsController() override;

    // The chart the aspect table and the graphs show (0-3).
    int chosenChart() const;
    // The aspect table of the chosen chart, and its graphs when their window
    // is shown and they were computed once (a hidden window's graphs are
    // counted when it shows again).
    void UpdateAspectStats();
    // After a change of the charts, the weights or the checks: the table and
    // the graphs counted where they show, and when a window shows again.
    void RefreshAspectStats();
    QString aspectTableCaption() const;
    const AspectTableModel& aspectTableModel() const;
    void ActionViewAspectTableExecute();
    void RGSelectListAsp1Click();
    void RGSelectListAsp2Click();
    // The aspect strength threshold (per cent) of the wheel and the tables.
    void RxSliderAspFuerzaChange();
    // The aspects of charts 1-4 shown on the wheel (R1-R4, all, none) and the
    // rings' visibility from the options (VR).
    void CBViewAspR1Click();
    void SBViewRxAllClick(bool all);
    void SBViewRadixClick();
    void ActionViewGraphExecute();
    void RGTipGraphClick();
    // The next item of a radio group (wrapping), then the graphs redrawn.
    void cycleRadioGroup(RadioGroup* group);
    int graphComputations() const { return m_graphComputations; }
    void RGModOrbeAspClick();
    void SBOrbeFix0Click(int orb);
    void RGTipModOrbClick();
    void CBTRadixChange();
    void SBCalcRevolutionClick();
    void SBPtoMedioClick();
    // The dispositors window: shown while SBDispo is down and the two chart
    // models are on; its picture from the first chart's cross aspects.
    void SBDispoClick();
    void TWDispositoresClose();
    void PBDispositoresPaint();
    // The detail of the aspect in a cell of the aspect table (column, row
    // of the grid) into PaintBoxAspectDetails and LabelInfoAsp; the cell is
    // remembered for the repaints.
    void ShowAspectCellInfo(int column, int row);
    void PaintBoxAspectDetailsPaint();
    // Selects the chart and the cell of the aspect last picked in its
    // information panel, once for each aspect picked there.
    void LocateAspectInTable(int chart);
    // A row of the chart's information panel clicked: its aspect is located
    // again, the one located before included.
    void AspectPickedInPanel(int chart);
    QPoint aspectCell() const { return m_aspectCell; }
    // The balance boxes of the graphs window: tag 0 chart 1's ecliptic
    // model, 1 its mundane model, 2 the chosen chart's drawn aspects.
    void PaintBoxGrapEclPaint(int tag);
    // The current event slot moved to RXEdadAno years after event slot 1.
    void ApplyElapsedYears();
    void ActionViewPtosDigExecute();
    void SBRegModClick(int mode);
    void SGMatDigMouseDown(QMouseEvent* event);
    void ValMatDig01Click(int code);
    void RxP1Change(int tag, bool house);
    void SBAllPlanetaClick(bool all);
    void SBAllCasaClick(bool all);
    void SBPtoToAllClick(int tag);
    // The progressions grid SGInfo: filled by the refresh in the modes that
    // show it; a click marks a cell or, while searching, shows its arc to
    // the reference; a double click makes the cell the search's reference.
    void FillProgGrid();
    void SGInfoSelectCell(int row, int column);
    void SGInfoDblClick();
    // After the user drags a column of the grid: each column's position is
    // the number in its header.
    void SGInfoColumnMoved();
    void SBSearchProgClick();
    ProgTableGrid* progGrid() const { return m_progGrid; }
    AspectTablePanel* aspectTablePanel() const { return m_aspectTablePanel; }
    StatisticsPanel* statisticsPanel() const { return m_graphPanel; }
    OrbsPanel* orbsPanel() const { return m_orbs; }
    ReturnsPanel* returnsPanel() const { return m_returns; }
    QMenu* dignityMenu() const { return m_dignityMenu; }
    void buildChartToolWindows();
    void connectToolWindowControls();
    std::array<QCheckBox*, 4> ringAspectBoxes() const;
    std::optional<double> progCellLongitude(int type, int item) const;
    DignityPanel* dignityPanel() const { return m_dignity; }
    DispositorsPanel* dispositorsPanel() const { return m_dispositors; }
    AspectTable* aspectTable() const { return m_aspectTable; }
    const std::array<StatGraphs*, 2>& statGraphs() const { return m_statGraphs; }
    // The dignity panel's controls for the point-matrix routines.
    PointMatrixPanels pointMatrixPanels();

    // -- What the other areas ask of the chart tool windows (ChartToolsPanels.cpp) -----------
    // The graphs' models (RGTwoModelos) and elements (RGTipViewGraphElementos):
    // the next choice, and the current one.
    void CycleGraphModels();
    void CycleGraphElements();
    int graphModels() const;
    int graphElements() const;
    // The graphs window's choices of counting (values, group points, ruler
    // once) into choice, and of drawing (solid colours, 3-D).
    void ReadGraphCounting(ModelGraphChoice& choice) const;
    bool graphsSolid() const;
    bool graphs3D() const;
    // The charts (R1 ..) the aspect table and the graphs offer; a choice
    // beyond shown goes back to the first.
    void ShowChartChoices(const QStringList& charts, int shown);
    // The orb model (RGTipModOrb) and the fixed orb chosen (RGOrbesFijos).
    int orbModel() const;
    int fixedOrbChoice() const;
    // Fixed orb i (0-based) on its button and among the choices.
    void ShowFixedOrbButton(int i, const QString& text);
    void ShowFixedOrbChoice(int i, const QString& text);
    // The point-matrix files (CBPtoMatFile): the one chosen, all those
    // listed, whether the one chosen may be deleted (another one is left),
    // the list refilled with chosen selected (when chosen is missing, the
    // first file with startAtFirst, else none).
    QString pointMatrixFile() const;
    QStringList pointMatrixFiles() const;
    bool pointMatrixFileDeletable() const;
    void ListPointMatrixFiles(const QString& chosen, bool startAtFirst);
    void DrawDignityTabs();
    bool isDignityGridViewport(const QObject* watched) const;
    // The point matrix of file path into the dignity panel (a file that
    // cannot be read throws); the totals and the points' controls shown.
    void LoadPointMatrix(const QString& path);
    // Whether the matrix in use differs from what its file held when it was
    // loaded or saved last: changed by the user in the dignity window (a
    // built-in table that the file already holds changes nothing).
    bool pointMatrixChanged() const;
    // The matrix in use has just been written to its file.
    void pointMatrixSaved();
    void ShowPointTotalsAndControls();
    // The aspect table's ring boxes: the first shown of them visible.
    void ShowRingAspectBoxes(int shown);
    // The positions grid: whether watched is it, its marks cleared (Shift+Esc).
    bool isProgGrid(const QObject* watched) const;
    void ClearProgMarks();
    // The controls of the chart tool windows that the other areas' handlers serve.
    void connectSharedControls();

private:
    // The aspect table's window sized to a table of rows shown items.
    void sizeAspectTableWindow(int rows);
    // No cell of the aspect table chosen: the detail picture blank, its text empty.
    void clearAspectCellInfo();
    // The progressions search from the cell reference (type, item index):
    // the hits marked and counted, the arc of the cell chosen last against
    // the reference shown.
    void searchProgAspects(std::pair<int, int> reference);

    TFormMain& m_main;
    const MainControllers& m_areas;
    OrbsPanel* m_orbs = nullptr;
    ReturnsPanel* m_returns = nullptr;
    DispositorsPanel* m_dispositors = nullptr;
    DignityPanel* m_dignity = nullptr;
    AspectTablePanel* m_aspectTablePanel = nullptr;
    AspectTable* m_aspectTable = nullptr;
    StatisticsPanel* m_graphPanel = nullptr;
    std::array<StatGraphs*, 2> m_statGraphs{}; // the ecliptic (A) and mundane (B) model
    int m_graphComputations = 0;               // times the graphs were computed on a first showing
    bool m_graphsStale = false;                // the graphs missed a change while hidden
    DrawContext m_aspectContext;               // what the aspect table paints with
    int m_aspectTableRows = -1;                // the shown items the table's window was sized for
    QPoint m_aspectCell{-1, -1};               // the aspect table's cell last shown in detail (column, row)
    std::array<QString, kRadixCount> m_locatedAspects; // per chart, the panel's aspect last located
    std::array<std::pair<int, int>, 3> m_balance{};    // (+) and (-) of the three balance boxes
    ProgTableGrid* m_progGrid = nullptr;
    std::pair<int, int> m_progSel{-1, -1}; // the selected cell: progression type, item index
    std::pair<int, int> m_progRef{-1, -1}; // the search's reference cell
    double m_progRefLon = 0;               // its longitude
    QMenu* m_dignityMenu = nullptr;        // PopupMenuDignidad
    QAction* m_dignitySign = nullptr;      // its caption item: point and sign
    QPoint m_dignityCell;                  // the matrix cell the menu is for (column, row)
    DignityTables m_pointMatrixStored;     // the matrix in use as its file held it, loaded or saved last
};
