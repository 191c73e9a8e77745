#pragma once

// The main window's area of the window's own commands and option toggles.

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

class CommandsController : public QObject {
public:
    CommandsController(TFormMain& main, const MainControllers& areas);
    ~CommandsController() override;

    void ActionViewHeaderExecute();
    void ActionViewTableExecute();
    void ActionViewPosItem30Execute();
    void ActionViewHorizonExecute();
    void ActionViewManExecute();
    // Highlighting off forgets the objects selected for it.
    void ActionResaltAspectExecute();
    // The position-text format (0-3) and its four buttons.
    void ActionViewPosTxtExecute();
    void SBMViewPosTxt00Click(int format);
    void ActionAuthorModeExecute();
    void ActionViewAuxBarExecute();
    void ActionViewTWManualExecute();
    void ActionRotateHorizonExecute();
    void ActionViewAboutExecute();
    void ActionViewSplashFormExecute();
    // The listed persons' birth data into a text file (only while the list shows persons).
    void ActionExportPersonsTextExecute();
    void ActionViewGraphMoveTipoModeloExecute();
    void ActionViewGraphMoveTipoGraphExecute();
    // The user closed a chart tool window: its button is released.
    void ChartToolWindowClose(const QString& dock);
    void connectCommandControls();
    void toggleOption(bool TAppOpciones::*option, const char* buttonName);
    void updatePrintAction(bool graphsHidden);

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
};
