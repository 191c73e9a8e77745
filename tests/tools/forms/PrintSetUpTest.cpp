// The print dialog: orientation back to portrait at every opening and
// written at once, the size copied on OK, the job chosen run, a failed job
// shown, the captions from the language texts.
#include "tools/forms/KSTR_PrintSetUp.h"

#include "platform/KestruneError.h"
#include "tests/tools/ToolsDataUnits.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/forms/KSTR_PrintDirect.h"
#include "tools/forms/RadioGroupBox.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Stands in for the real print jobs, so a test sees which job the dialog ran without printing
// anything.
struct FakeJobs : IPrintJobs {
    QStringList Ran;
    bool Fail = false;
    void PrintRadix() override
    {
        // The name is noted before the throw, so a job that fails still counts as run. Only this
        // job heeds Fail; the list job succeeds either way.
        Ran << QStringLiteral("Radix");
        if (Fail)
            throw KestruneError(QStringLiteral("No se pudo imprimir."));
    }
    void PrintChartList() override { Ran << QStringLiteral("Lista"); }
};

class PrintSetUpTest : public ToolsDataUnitsTest {
protected:
    // The dialog writes into this record directly, so the tests read its effects here, even after
    // a Cancel.
    TAppOpciones options;
    JobPrinter printer;
    FakeJobs jobs;
};

TEST_F(PrintSetUpTest, OrientationSizeAndJob)
{
    struct Case {
        const char* what;
        bool landscape; // SBHor pressed
        int size;       // typed into SESizePrint
        int toPrint;    // RGToPrint
        bool ok;        // OK, else Cancel
        int orientation, printSize;
        QStringList ran;
    };
    // In the cancelled case, pressing SBHor leaves the orientation at 1, while the 30 typed is
    // dropped and the size stays at the 100 set before opening.
    const Case cases[] = {
        {"chart page, landscape, 75 %", true, 75, 0, true, 1, 75, {"Radix"}},
        {"positions list, portrait", false, 40, 1, true, 0, 40, {"Lista"}},
        {"cancelled: the size stays, the orientation was written at once", true, 30, 0, false, 1, 100, {}},
        {"size 0", false, 0, 0, true, 0, 0, {"Radix"}},
    };
    for (const Case& c : cases) {
        // Starting from landscape makes the reset to 0 visible; a start at 0 would pass even if
        // the dialog never reset it.
        options.PrintOrientation = 1; // whatever was printed before
        options.PrintSize = 100;
        // The jobs object is shared by all cases, so names left from one would fail the next.
        jobs.Ran.clear();
        TFormSetUpPrint dialog(options, printer, jobs);
        // Checked before show(): building the dialog is enough to reset the orientation.
        EXPECT_EQ(options.PrintOrientation, 0) << c.what;
        EXPECT_TRUE(dialog.SBVer->isChecked());
        EXPECT_EQ(dialog.SESizePrint->value(), 100);
        dialog.show();
        if (c.landscape)
            QTest::mouseClick(dialog.SBHor, Qt::LeftButton);
        dialog.SESizePrint->setValue(c.size);
        // The button's id picks the job: 0 runs Radix, 1 runs Lista.
        dialog.RGToPrint->button(c.toPrint)->click();
        QTest::mouseClick(c.ok ? dialog.OkBtn : dialog.CancelBtn, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected) << c.what;
        EXPECT_EQ(options.PrintOrientation, c.orientation) << c.what;
        EXPECT_EQ(options.PrintSize, c.printSize) << c.what;
        EXPECT_EQ(jobs.Ran, c.ran) << c.what;
    }
    // The size goes in steps of 5 from 0 to 100.
    TFormSetUpPrint dialog(options, printer, jobs);
    EXPECT_EQ(dialog.SESizePrint->minimum(), 0);
    EXPECT_EQ(dialog.SESizePrint->maximum(), 100);
    EXPECT_EQ(dialog.SESizePrint->singleStep(), 5);
}

TEST_F(PrintSetUpTest, FailedJobIsShownAndTheDialogCloses)
{
    // Must exist before OK is clicked: the error box runs its own modal loop inside that click,
    // which returns only once the box is answered.
    MessageBoxAnswerer answerer;
    jobs.Fail = true;
    // No job is chosen here, so the error also shows that the chart page is the default: it is the
    // only fake job that throws.
    TFormSetUpPrint dialog(options, printer, jobs);
    dialog.show();
    QTest::mouseClick(dialog.OkBtn, Qt::LeftButton);
    EXPECT_EQ(answerer.Messages, QStringList({QStringLiteral("No se pudo imprimir.")}));
    // A failed job still closes the dialog as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintSetUpTest, CaptionsFromTheLanguageTexts)
{
    // Each list follows the order in which the captions are gathered below: title, OK, Cancel,
    // portrait, landscape, printer set-up, size.
    for (const auto& [language, texts] :
         {std::pair{0, QStringList{"Imprimir", "&Imprimir", "Cancelar", "Vertical", "Horizontal",
                                   "Configurar impresora", "Tamaño"}},
          std::pair{1, QStringList{"Print", "&Print", "Cancel", "Portrait", "Landscape", "Printer setup",
                                   "Size"}}}) {
        contacts->LoadLanguage(language);
        // Built anew after each language loads, so the captions checked are those set at creation.
        TFormSetUpPrint dialog(options, printer, jobs);
        if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
            dialog.grab().save(QStringLiteral("%1/print_dialog_%2.png").arg(shots).arg(language));
        EXPECT_EQ(QStringList({dialog.windowTitle(), dialog.OkBtn->text(), dialog.CancelBtn->text(),
                               dialog.SBVer->text(), dialog.SBHor->text(), dialog.SBSetUpPrint->text(),
                               dialog.GBSize->title()}),
                  texts);
    }
}

} // namespace
