// The main window's printing and exports, driven from its buttons and
// actions: what is asked, what is written, what is printed.

#include "app/MainAreas.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "platform/KestruneError.h"
#include "tools/forms/KSTR_PrintDirect.h"
#include "tools/forms/KSTR_PrintSetUp.h"
#include "tools/forms/KSTR_ProgTableGrid.h"
#include "tools/forms/RadioGroupBox.h"

#include "tests/app/AppFixture.h"
#include "tests/support/PdfProbe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <functional>

// Records the files the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl& url) { paths << url.toLocalFile(); }
    QStringList paths;
};

namespace {

// Pixels of the first page of pdf (at 30 dpi) inside its middle quarter
// that are not white; -1 when it cannot be rendered.
int MiddleInk(const QString& pdf)
{
    const QImage page = RenderPdfPage(pdf, pdf + QStringLiteral(".page"), 30);
    if (page.isNull())
        return -1;
    // With KESTRUNE_SHOTS set to a folder, the page is kept there.
    if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
        page.save(shots + QStringLiteral("/main_print_radix.png"));
    return Ink(page, QRect(page.width() * 3 / 8, page.height() * 3 / 8, page.width() / 4, page.height() / 4));
}

class OutputTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        previousChooser = SetContactsFileChooser([this](QWidget*, const FileDialogRequest& request) {
            requests << request;
            return chosen;
        });
        // A chart to draw: a person born in Madrid in the current slots.
        main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1975, 6, 21, 14, 30, 0}));
    }
    void TearDown() override
    {
        SetContactsFileChooser(previousChooser);
        ProgramTest::TearDown();
    }
    QToolButton* toolButton(const char* name)
    {
        return main().mainToolBar()->findChild<QToolButton*>(QLatin1String(name));
    }

    FileChooser previousChooser;
    QList<FileDialogRequest> requests;
    QString chosen; // what the file dialog answers
    TempFolder out;
    OpenedFiles opened;
};

TEST_F(OutputTest, ExportsWriteTheChartPageWhereTheUserChooses)
{
    struct Case {
        const char* button;
        const char* action;
        const char* file;
        QString title;
        const char* suffix;
        QByteArray start; // the file's first bytes
    };
    const Case cases[] = {
        {"SBMToGIF", "ActionToGIF", "wheel.gif", QStringLiteral("Exportar GIF"), "gif", "GIF8"},
        {"SBMToRTF", "ActionToRTF", "wheel.rtf", GetLangTextContacts(193), "rtf", "{\\rtf1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        requests.clear();
        notifier.messages.clear();
        chosen = out.path(QLatin1String(c.file));
        notifier.answer = false; // not the folder
        toolButton(c.button)->click();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].Save);
        EXPECT_EQ(requests[0].Title, c.title);
        EXPECT_EQ(requests[0].DefaultSuffix, QLatin1String(c.suffix));
        EXPECT_EQ(requests[0].Folder, GetPersonalFolder());
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(16).startsWith(c.start));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(notifier.messages[0], QStringLiteral("El archivo ") + chosen +
                                            QStringLiteral(" ha sido creado correctamente. Desea abrir la "
                                                           "carpeta contenedora ?"));
        EXPECT_TRUE(opened.paths.isEmpty());

        // Yes opens the folder; the action (the menu, the keys) does as the button.
        notifier.answer = true;
        QFile::remove(chosen);
        main().findChild<QAction*>(QLatin1String(c.action))->trigger();
        EXPECT_TRUE(QFile::exists(chosen));
        EXPECT_EQ(opened.paths, QStringList{out.path()});
        opened.paths.clear();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The GIF is the square picture of a screen of 96 pixels per inch.
    QImageReader gif(out.path(QStringLiteral("wheel.gif")));
    EXPECT_EQ(gif.size(), QSize(840, 840));
    if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
        gif.read().save(shots + QStringLiteral("/main_export.png"));
}

TEST_F(OutputTest, ACancelledOrFailedExportLeavesNothing)
{
    chosen.clear();
    toolButton("SBMToGIF")->click();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(notifier.messages.isEmpty());

    // A folder that does not exist: the reason is shown, no question asked,
    // no file left behind.
    chosen = out.path(QStringLiteral("missing/wheel.rtf"));
    toolButton("SBMToRTF")->click();
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_FALSE(notifier.messages[0].contains(QLatin1String("creado correctamente")));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OutputTest, AuthorDumpsAreWrittenToTheDataFolderAndOpened)
{
    Ui::WheelArea& w = controls(main().wheelArea());
    w.SBViewPos->click();
    const QString positions = dataFolder() + QStringLiteral("posiciones.txt");
    ASSERT_EQ(opened.paths, QStringList{positions});
    QFile file(positions);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The Sun first: its name, then two longitudes with ten decimals.
    ASSERT_GT(lines.size(), 2);
    const QStringList sun = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(sun.size(), 3);
    EXPECT_EQ(sun[0], GetLangText(103));
    EXPECT_EQ(sun[1].section(QLatin1Char('.'), 1).size(), 10);
    // 21 June 1975, 13:30 UT: the Sun at 89.5651831° (swetest).
    EXPECT_NEAR(sun[1].toDouble(), 89.5651831, 1.0 / 3600);

    opened.paths.clear();
    w.SBViewAspectos->click();
    const QString aspects = dataFolder() + QStringLiteral("aspectos.txt");
    ASSERT_EQ(opened.paths, QStringList{aspects});
    QFile list(aspects);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The drawn aspects and the model aspects, each list closed by a line of
    // 34 backslashes.
    EXPECT_EQ(QString::fromUtf8(list.readAll()).count(QString(34, QLatin1Char('\\')) + QLatin1Char('\n')), 2);
}

class PrintTest : public OutputTest {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed (scripts/deps installs it)";
        OutputTest::SetUp();
        if (HasFatalFailure())
            return;
        QPrinter& printer = main().areas().output->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(pdf);
    }
    QString pdf = out.path(QStringLiteral("job.pdf"));
};

TEST_F(PrintTest, ThePrintDialogPrintsTheChosenJob)
{
    struct Case {
        int toPrint;       // RGToPrint: 0 the chart page, 1 the positions list
        bool landscape;    // SBHor pressed in the dialog
        const char* kind;  // of the title
        const char* paper; // pdfinfo's page size
    };
    const Case cases[] = {
        {0, false, "Radix", "595 x 842"},
        {0, true, "Radix", "842 x 595"},
        {1, false, "Lista", "842 x 595"}, // the list is always landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QFile::remove(pdf);
        DMRdx().AppOpcionesCurrent.PrintOrientation = 1; // from an earlier job
        bool shown = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TFormSetUpPrint*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(DMRdx().AppOpcionesCurrent.PrintOrientation, 0) << "opening resets it";
            EXPECT_TRUE(dialog->SBVer->isChecked());
            if (c.landscape)
                dialog->SBHor->click();
            dialog->SESizePrint->setValue(90);
            dialog->RGToPrint->setItemIndex(c.toPrint);
            dialog->OkBtn->click();
        });
        toolButton("SBMPrint")->click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.PrintSize, 90);
        const QMap<QString, QString> info = PdfInfo(pdf);
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QLatin1String(c.paper)))
            << info.value(QStringLiteral("Page size")).toStdString();
        EXPECT_TRUE(info.value(QStringLiteral("Title"))
                        .startsWith(QStringLiteral("Kestrune_v.9.00.135_%1_").arg(QLatin1String(c.kind))));
        if (c.toPrint == 0) {
            EXPECT_GT(MiddleInk(pdf), 100) << "the wheels drawn in the middle of the page";
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PrintTest, InverseColoursArePrintedOnlyWhenConfirmedTwice)
{
    DMRdx().AppOpcionesCurrent.ColorMode = 1;
    notifier.answer = false;
    main().areas().output->ActionControlPrintExecute(); // no dialog: it would wait here
    EXPECT_EQ(notifier.messages, QStringList{GetLangText(9)});
    EXPECT_FALSE(QFile::exists(pdf));

    notifier.messages.clear();
    notifier.answer = true;
    WhenModal([](QWidget* modal) { qobject_cast<TFormSetUpPrint*>(modal)->OkBtn->click(); });
    main().areas().output->ActionControlPrintExecute();
    EXPECT_EQ(notifier.messages,
              (QStringList{GetLangText(9), GetLangTextContacts(81) + QStringLiteral(": ") + GetLangText(9)}));
    EXPECT_TRUE(QFile::exists(pdf));
}

// The print buttons of the aspect table and graphs windows print straight
// away (no dialog), on one landscape page headed by the program's line.
TEST_F(PrintTest, TheToolWindowsPrintButtonsPrintTheirPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/deps installs poppler-utils)";
    DMRdx().LastProgressionText = QStringLiteral("Natal de Ana*Progresiones a 2026");
    main().areas().charts->ActionViewAspectTableExecute();
    main().areas().charts->ActionViewGraphExecute();
    struct Case {
        QToolButton* button;
        const char* kind;       // of the title
        QStringList lines;      // printed above the table or graphs
        QStringList notPrinted; // what belongs to the other job
    };
    const QStringList summary{QStringLiteral("Natal de Ana"), QStringLiteral("Progresiones a 2026")};
    const Case cases[] = {
        {controls(main().areas().charts->aspectTablePanel()).SBPrintAspectario,
         "Aspectario",
         summary,
         {QStringLiteral("Ana Soto")}},
        {controls(main().areas().charts->statisticsPanel()).SBPrintGraphs,
         "Grafico",
         {QStringLiteral("Ana Soto")},
         summary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QFile::remove(pdf);
        ASSERT_TRUE(c.button->isEnabled());
        c.button->click();
        const QMap<QString, QString> info = PdfInfo(pdf);
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QLatin1String("842 x 595")))
            << info.value(QStringLiteral("Page size")).toStdString();
        EXPECT_TRUE(info.value(QStringLiteral("Title"))
                        .startsWith(QStringLiteral("Kestrune_v.9.00.135_%1_").arg(QLatin1String(c.kind))));
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QLatin1String("Kestrune v.9.00.135 - "))) << text.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        for (const QString& line : c.notPrinted)
            EXPECT_FALSE(text.contains(line)) << line.toStdString();
        EXPECT_GT(MiddleInk(pdf), 100) << "the table or the graphs drawn";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // A printer that does not start is reported, and nothing is written.
    notifier.messages.clear();
    main().areas().output->printer().setOutputFileName(out.path(QStringLiteral("missing/job.pdf")));
    for (const Case& c : cases)
        c.button->click();
    EXPECT_EQ(notifier.messages.size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The printed positions list is the grid of the window: a cell marked by
// hand there is marked on paper (yellow inside a red frame), also after a
// refresh of the views.
TEST_F(PrintTest, ThePrintedListShowsTheCellsMarkedInTheGrid)
{
    DMRdx().AppOpcionesCurrent.ViewCol.fill(true);
    toolButton("SBViewBoth")->click();
    Ui::WheelArea& w = controls(main().wheelArea());
    if (w.CBViewInfoColor->isChecked())
        w.CBViewInfoColor->click(); // black glyphs: the only red is a mark's frame
    QTableView* view = main().areas().charts->progGrid()->grid();
    view->resize(900, 600);
    // Red frames and the yellow of a mark on the printed page.
    auto marksPrinted = [&] {
        QFile::remove(pdf);
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<TFormSetUpPrint*>(modal);
            dialog->RGToPrint->setItemIndex(1);
            dialog->OkBtn->click();
        });
        toolButton("SBMPrint")->click();
        const QImage page = RenderPdfPage(pdf, pdf + QStringLiteral(".page"), 100);
        EXPECT_FALSE(page.isNull());
        int red = 0, yellow = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                yellow += c.red() > 230 && c.green() > 230 && c.blue() > 90 && c.blue() < 140;
            }
        return std::pair(red > 0, yellow > 0);
    };
    EXPECT_EQ(marksPrinted(), std::pair(false, false)) << "nothing marked";
    const QModelIndex moon = view->model()->index(3, 1);
    view->scrollTo(moon);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(moon).center());
    toolButton("SBColorInfo0")->click();
    EXPECT_EQ(marksPrinted(), std::pair(true, true));
}

// Runs work on the printer set-up dialog (Qt's print dialog) once it is
// shown over the print dialog.
void WhenPrinterSetUp(std::function<void(QPrintDialog*)> work)
{
    QTimer::singleShot(0, qApp, [work = std::move(work)]() mutable {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            work(dialog);
        else
            WhenPrinterSetUp(std::move(work));
    });
}

// The print dialog's job, after "Configurar impresora" set the printer to
// print into file (nothing set up for an empty file); Qt's question before
// it prints over a file that exists is answered Yes and its text kept in
// asked.
void PrintWithSetUp(QToolButton* printButton, int toPrint, const QString& file, QString* asked = nullptr)
{
    WhenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<TFormSetUpPrint*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (!file.isEmpty()) {
            WhenPrinterSetUp([=](QPrintDialog* setUp) {
                auto* name = setUp->findChild<QLineEdit*>(QStringLiteral("filename"));
                ASSERT_NE(name, nullptr);
                name->setText(file);
                if (asked)
                    WhenModal([=](QWidget* question) {
                        if (auto* box = qobject_cast<QMessageBox*>(question)) {
                            *asked = box->text();
                            box->button(QMessageBox::Yes)->click();
                        }
                    });
                setUp->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            dialog->SBSetUpPrint->click();
        }
        dialog->RGToPrint->setItemIndex(toPrint);
        dialog->OkBtn->click();
    });
    printButton->click();
}

// Without a printer each job offers a PDF file named after itself. The
// printer that did not start is not kept: a printer set up afterwards in
// the print dialog is printed on, without the question.
TEST_F(PrintTest, AJobWithoutAPrinterLeavesThePrinterForTheNext)
{
    main().areas().output->printer().setOutputFileName(QString()); // what Qt gives with no printer set up
    QStringList offered;
    QString answer = out.path(QStringLiteral("carta.pdf"));
    const PdfFallbackChooser previous = SetPdfFallbackChooser([&](const QString& proposed) {
        offered << proposed;
        return answer;
    });
    const auto restore = qScopeGuard([&] { SetPdfFallbackChooser(previous); });
    const QString title = QStringLiteral("Kestrune_v.9.00.135_%1_");
    struct Job {
        std::function<void()> run;
        const char* kind;
        const char* file;
    };
    main().areas().charts->ActionViewAspectTableExecute();
    const Job jobs[] = {
        {[&] { PrintWithSetUp(toolButton("SBMPrint"), 0, QString()); }, "Radix", "carta.pdf"},
        {[&] { controls(main().areas().charts->aspectTablePanel()).SBPrintAspectario->click(); },
         "Aspectario", "tabla.pdf"},
        {[&] { PrintWithSetUp(toolButton("SBMPrint"), 1, QString()); }, "Lista", "lista.pdf"},
    };
    QList<QByteArray> printed;
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.kind);
        answer = out.path(QLatin1String(job.file));
        job.run();
        ASSERT_EQ(offered.size(), printed.size() + 1);
        EXPECT_TRUE(QFileInfo(offered.last()).fileName().startsWith(title.arg(QLatin1String(job.kind))))
            << offered.last().toStdString();
        EXPECT_TRUE(
            PdfInfo(answer).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String(job.kind))));
        printed << ReadFileBytes(answer);
    }
    EXPECT_EQ(ReadFileBytes(out.path(QStringLiteral("carta.pdf"))), printed[0]);

    const QString setUp = out.path(QStringLiteral("configurada.pdf"));
    PrintWithSetUp(toolButton("SBMPrint"), 0, setUp);
    EXPECT_EQ(offered.size(), 3) << "no question once a printer is set up";
    EXPECT_TRUE(PdfInfo(setUp).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String("Radix"))));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(QLatin1Char('\n')).toStdString();
}

// The PDF file set up in the print dialog takes the job that follows; a
// later job asks before replacing it, and declined offers it to choose
// another file (none chosen: nothing is printed).
TEST_F(PrintTest, ALaterJobAsksBeforeReplacingThePdfFile)
{
    const QString file = out.path(QStringLiteral("carta.pdf"));
    const QString replace = QStringLiteral("El archivo \"%1\" ya existe. ¿Desea reemplazarlo?");
    const QString title = QStringLiteral("Kestrune_v.9.00.135_%1_");
    PrintWithSetUp(toolButton("SBMPrint"), 0, file);
    EXPECT_TRUE(PdfInfo(file).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String("Radix"))));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(requests.isEmpty());
    const QByteArray chart = ReadFileBytes(file);

    // Kept, another file chosen: the job and the later ones go there.
    main().areas().charts->ActionViewAspectTableExecute();
    QToolButton* printTable = controls(main().areas().charts->aspectTablePanel()).SBPrintAspectario;
    notifier.answer = false;
    chosen = out.path(QStringLiteral("otra.pdf"));
    printTable->click();
    EXPECT_EQ(notifier.messages, QStringList{replace.arg(file)});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].Save);
    EXPECT_EQ(requests[0].Folder, out.path());
    EXPECT_EQ(requests[0].FileName, QStringLiteral("carta.pdf"));
    EXPECT_EQ(requests[0].DefaultSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(ReadFileBytes(file), chart);
    EXPECT_TRUE(
        PdfInfo(chosen).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String("Aspectario"))));

    // Declined and no file chosen: nothing printed, for every job.
    notifier.messages.clear();
    const QString other = chosen;
    const QByteArray table = ReadFileBytes(other);
    chosen.clear();
    printTable->click();
    PrintWithSetUp(toolButton("SBMPrint"), 1, QString());
    EXPECT_EQ(notifier.messages, QStringList(2, replace.arg(other)));
    EXPECT_EQ(ReadFileBytes(other), table);

    // Replacing is the user's choice.
    notifier.messages.clear();
    notifier.answer = true;
    PrintWithSetUp(toolButton("SBMPrint"), 1, QString());
    EXPECT_EQ(notifier.messages, QStringList{replace.arg(other)});
    EXPECT_TRUE(PdfInfo(other).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String("Lista"))));
    EXPECT_EQ(requests.size(), 3) << "no file dialog when replacing";

    // Set up over the file, which the set-up itself asks about: no second
    // question before the job that follows.
    notifier.messages.clear();
    QString asked;
    PrintWithSetUp(toolButton("SBMPrint"), 0, other, &asked);
    EXPECT_TRUE(asked.contains(QLatin1String("otra.pdf"))) << asked.toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(PdfInfo(other).value(QStringLiteral("Title")).startsWith(title.arg(QLatin1String("Radix"))));
}

TEST_F(PrintTest, APrinterThatDoesNotStartIsReported)
{
    main().areas().output->printer().setOutputFileName(out.path(QStringLiteral("missing/job.pdf")));
    EXPECT_THROW(main().areas().output->PrintRadix(), KestruneError);
    EXPECT_THROW(main().areas().output->PrintChartList(), KestruneError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

#include "OutputTest.moc"
