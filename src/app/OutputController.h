#pragma once

// The main window's area of printing and exports.

#include "app/MainControllers.h"

#include <QObject>

#include <memory>

class JobPrinter;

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

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    std::unique_ptr<JobPrinter> m_printer;
};
