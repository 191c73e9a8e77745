#pragma once

#include "model/KSTR_AppOptions.h"

#include <QDialog>

class JobPrinter;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QToolButton;
class RadioGroupBox;

// What the print dialog starts: the main window's chart page and positions
// list jobs. TFormMain implements it.
class IPrintJobs {
public:
    virtual ~IPrintJobs() = default;
    virtual void PrintRadix() = 0;
    virtual void PrintChartList() = 0;
};

// The print dialog "Imprimir" (modal): the orientation of the chart page
// (SBVer portrait, SBHor landscape, written into the options at once), its
// size in per cent (SESizePrint, 0-100 in steps of 5, 100 when made; its
// creator sets the size printed last; copied into the options on OK), what
// to print (RGToPrint: "Radix" the chart page, "Tabla Posiciones" the
// positions list), the printer's set-up (SBSetUpPrint).
// Opening it sets the orientation back to portrait. OK copies the size,
// runs the chosen job and closes; a job that fails shows why.
class TFormSetUpPrint : public QDialog {
    Q_OBJECT

public:
    // options: the options written (PrintOrientation, PrintSize); printer:
    // the printer the set-up button configures.
    TFormSetUpPrint(TAppOpciones& options, JobPrinter& printer, IPrintJobs& jobs, QWidget* parent = nullptr);

    void FormCreate();
    void SBHorClick(int tag);
    void SBSetUpPrintClick();
    void OkBtnClick();

    QToolButton* SBHor = nullptr;
    QToolButton* SBVer = nullptr;
    QGroupBox* GBSize = nullptr;
    QSpinBox* SESizePrint = nullptr;
    RadioGroupBox* RGToPrint = nullptr;
    QToolButton* SBSetUpPrint = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TAppOpciones& m_options;
    JobPrinter& m_printer;
    IPrintJobs& m_jobs;
};
