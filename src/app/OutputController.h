#pragma once

// The main window's area of printing and exports.

#include "app/MainControllers.h"
#include "contacts/forms/RLV_FilterData.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/CommandGuard.h"

#include <QImage>
#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AspectTable;
class AspectTableModel;
class AspectTablePanel;
class ProgTableGrid;
class ColorDrawPanel;
class ContactsPanel;
class FixedPointPanel;
class NumerologyPanel;
class SymbolicKeyPanel;
class TFormKSTRSetUp;
class TFormModTxt;
class TFormReporte;
class TFormSetupAspects;
class TFormTransitGraphics;
class DataPanel;
class DatePanel;
class DignityPanel;
class DispositorsPanel;
class InfoToolWindow;
class OrbsPanel;
class PlacePanel;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;
class ReturnsPanel;
class SetupPanel;
class SlotsPanel;
class StatGraphs;
class StatisticsPanel;
class RadioGroup;
class TemplateSetsPanel;
class WheelArea;
class ZodiacPanel;
class QAbstractButton;
class QAction;
class QCheckBox;
class QMenu;
class QMouseEvent;
class QPrinter;
enum class RecordKind : int;
struct PointMatrixPanels;

class OutputController : public QObject {
public:
    OutputController(TFormMain& main, const MainControllers& areas);
    ~OutputController() override;

    // The print dialog (ActionControlPrint, Ctrl+P) and the jobs it starts.
    void ActionControlPrintExecute();
    void PrintRadix();
    void PrintChartList();
    // The tool windows' own print buttons: the aspect table and the
    // statistics graphs, straight to the printer.
    void SBPrintAspectarioClick();
    void SBPrintGraphsClick();
    // The chart page as a GIF picture (ActionToGIF) or in an RTF document
    // (ActionToRTF, Ctrl+R), saved where the user chooses.
    void ActionToGIFExecute();
    void ExportWheelToRtf();
    // The author's dumps of the computed charts, written to the data folder.
    void SBViewAspectosClick();
    void SBViewPosClick();
    void SBAuxListAspClick();
    // The printer of the print jobs (its set-up is kept while the program runs).
    QPrinter& printer();
    int ScreenPixelsPerInch() const;
    void connectExportControls();

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    std::shared_ptr<QPrinter> m_printer; // shared: QPrinter is incomplete here
};
