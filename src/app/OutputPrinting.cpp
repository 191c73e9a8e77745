// The main window's printing: the print dialog and the jobs it starts (the
// chart page and the positions list), and the print buttons of the aspect
// table and statistics graphs windows.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/App_Output.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/KSTR_AspectTable.h"
#include "tools/forms/KSTR_PrintDirect.h"
#include "tools/forms/KSTR_PrintSetUp.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <QPrinter>

#include <algorithm>
#include <functional>

namespace {

// The jobs of the print dialog, run by the main window.
class MainPrintJobs : public IPrintJobs {
public:
    explicit MainPrintJobs(TFormMain& main) : m_main(main) {}
    void PrintRadix() override { m_main.areas().output->PrintRadix(); }
    void PrintChartList() override { m_main.areas().output->PrintChartList(); }

private:
    TFormMain& m_main;
};

// Runs a job started from a button: a printer that does not start is
// reported, not passed on into the event loop.
void RunReported(const std::function<void()>& job)
{
    try {
        job();
    } catch (const KestruneError& error) {
        MainMessageBox(error.text(), kMessageError);
    }
}

} // namespace

OutputController::OutputController(TFormMain& main, const MainControllers& areas)
    : m_main(main), m_areas(areas), m_printer(std::make_unique<JobPrinter>())
{}

OutputController::~OutputController() = default;

QPrinter& OutputController::printer() { return m_printer->printer(); }

void OutputController::ActionControlPrintExecute()
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    // A page in inverse colours is printed only when the user says so twice.
    if (options.ColorMode == 1) {
        if (MainMessageBox(GetLangText(9), kMessageAsk) != 1)
            return;
        if (MainMessageBox(GetLangTextContacts(81) + QStringLiteral(": ") + GetLangText(9), kMessageAsk) != 1)
            return;
    }
    MainPrintJobs jobs(m_main);
    TFormSetUpPrint dialog(options, *m_printer, jobs, &m_main);
    // The dialog opens at the size printed last.
    dialog.SESizePrint->setValue(options.PrintSize);
    dialog.exec();
}

void OutputController::PrintRadix()
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    m_printer->Run(&m_main, [&](QPrinter& printer) {
        ::PrintRadix(printer, options.PrintOrientation, options.PrintSize, MainPageDraw());
    });
}

void OutputController::PrintChartList()
{
    // The positions list as the window shows it, refilled first: its search
    // and the cells marked by hand, in the first wheel's table.
    TDMRdx& unit = DMRdx();
    if (!unit.DataProg)
        return;
    m_printer->Run(&m_main, [&](QPrinter& printer) {
        m_areas.charts->FillProgGrid();
        const ProgTableGrid& list = *m_areas.charts->progGrid();
        const bool coloured = m_areas.wheel->colouredLists();
        ::PrintChartList(printer,
                         ProgPrintedGrid(list.model(), unit.ParametrosCfgRdx, unit.RadixViews[0].CT,
                                         *unit.DataProg, list.model().rows(), unit.AppOpcionesCurrent,
                                         list.marks(), coloured),
                         unit.LastProgressionText);
    });
}

void OutputController::SBPrintAspectarioClick()
{
    // The table as it is painted on screen, under the last progression
    // summary.
    RunReported([this] {
        // In colour as the check box "colour" says, else black on white.
        TableInputs in = m_areas.charts->aspectTable()->cellInputs();
        TAppOpciones options = in.Options ? *in.Options : DMRdx().AppOpcionesCurrent;
        if (!m_areas.wheel->colouredLists())
            options.ColorMode = kColorModeBlackWhite;
        in.Options = &options;
        m_printer->Run(&m_main, [&](QPrinter& printer) {
            ::PrintAspectTable(printer,
                               AspectPrintedGrid(m_areas.charts->aspectTable()->model(), in,
                                                 m_areas.charts->aspectTable()->chart()),
                               DMRdx().LastProgressionText);
        });
    });
}

void OutputController::SBPrintGraphsClick()
{
    const TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty())
        return;
    StatCharts graphs{};
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 5; ++k)
            graphs[size_t(m * 5 + k)] = m_areas.charts->statGraphs()[size_t(m)]->chart(k);
    // "Modelo:" both, A or B, as the page takes them.
    const int models = std::max(0, m_areas.charts->graphModels());
    const int elements = m_areas.charts->graphElements();
    RunReported([&] {
        m_printer->Run(&m_main, [&](QPrinter& printer) {
            ::PrintStatGraphs(printer, unit.RadixSlots[0]->Name, models, elements,
                              unit.AppOpcionesCurrent.IsAspEclipAsc == 1, graphs);
        });
    });
}
