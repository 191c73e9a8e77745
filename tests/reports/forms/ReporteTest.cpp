// The report window with a fake main window: the run guard, batch runs over
// the record list (one printed report per person, failures reported, a
// cancel keeping what was done), special reports cancelled between sections, the
// printed pages with their header, footer, numbers and watermark, and the
// preview's zoom box.
#include "reports/forms/Report_Main.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "drawing/RtfReader.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/FileUtil.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"
#include "reports/forms/PreviewFrm.h"
#include "reports/forms/ReportDialogs.h"
#include "tools/forms/KSTR_PrintDirect.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Three persons of the fixture contacts database with the sign of their Sun.
struct Person {
    int id;
    const char* nombre;
    const char* apellido;
    int sunSign;
};
const Person kPersons[] = {{1, "Ana", "Pérez", 0}, {2, "Bruno", "Díaz", 1}, {3, "Carmen", "Ruiz", 2}};
const QStringList kSunTexts = {"Sol en Aries", "Sol en Tauro", "Sol en Géminis"};

// The main window as the report window sees it: the record list holds the
// three persons; loading one puts it into the first chart.
class FakeHost : public IReportHost {
public:
    int recordCount() const override { return 3; }
    bool loadRecord(int row) override
    {
        calls << QStringLiteral("load %1").arg(row);
        if (onLoad)
            onLoad(row);
        if (row == failRow)
            return false;
        TDataRadix& chart = *DMRdx().RadixSlots[0];
        chart.Event.Id_Persona = kPersons[row].id;
        chart.Name = QString::fromUtf8(kPersons[row].nombre);
        for (auto& d : chart.Display)
            d.Sign = 5; // Virgo for every other point
        chart.Display[0].Sign = kPersons[row].sunSign;
        return true;
    }
    void enableMainActions(bool enable) override { calls << QStringLiteral("actions %1").arg(enable); }
    void reportWindowClosed() override { calls << "closed"; }
    void showAbout() override { calls << "about"; }
    int aspectFilterView() const override { return 0; }
    void setAspectFilter(int mode) override { calls << QStringLiteral("filter %1").arg(mode); }
    void setAllItems(bool shown) override
    {
        calls << QStringLiteral("items %1").arg(shown);
        checked.fill(shown);
    }
    void clearCusps() override { calls << "no cusps"; }
    void checkCusp(int h) override
    {
        calls << QStringLiteral("cusp %1").arg(h);
        if (onCusp)
            onCusp(h);
    }
    void checkItem(int i) override
    {
        calls << QStringLiteral("item %1").arg(i);
        checked[size_t(i)] = true;
    }
    void setManualAspectFilter(bool on) override { calls << QStringLiteral("manual %1").arg(on); }
    std::vector<int> checkedItems() const override
    {
        std::vector<int> items;
        for (int i = 0; i < kPointCount; ++i)
            if (checked[size_t(i)])
                items.push_back(i);
        return items;
    }
    void saveGraphWindow() override { calls << "save graphs"; }
    void restoreGraphWindow() override { calls << "restore graphs"; }
    void applyAspectPreset(int) override {}
    int orbMode() const override { return 0; }
    int fixedOrb() const override { return 0; }
    bool fixedHorizon() const override { return false; }
    bool viewAllBitmaps() const override { return false; }
    void beginGraphs() override {}
    QImage statisticsGraph(const QString&, int, int) override { return {}; }
    void endGraphs(bool) override {}

    QStringList calls;
    std::array<bool, kPointCount> checked{}; // the point list's checks
    int failRow = -1;
    std::function<void(int)> onLoad;
    std::function<void(int)> onCusp;
};

class ReporteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        unit->recreateSlotsAndCharts();
        contacts.emplace();
        contacts->LoadLanguage(0);
        const QString rlv = docs.path("contactos.rlv");
        CreateContactsDbFile(rlv);
        OpenContactsDb(DM().ASQDataBase, rlv);
        for (const Person& p : kPersons)
            DM().ASQDataBase.prepare("INSERT INTO Personas (IdPersona, Nombre, Apellido) VALUES (?, ?, ?)")
                .bind(1, p.id)
                .bind(2, QString::fromUtf8(p.nombre))
                .bind(3, QString::fromUtf8(p.apellido))
                .run();
        const QString data = GetDataFolder();
        for (const char* dir : {"Narrivo BDT", "Narrivo RVF", "Narrivo RTF", "Narrivo RVF Estandar"})
            QDir().mkpath(data + dir);
        const QString factory = QStringLiteral(KESTRUNE_FACTORY_DIR);
        QFile::copy(factory + "/Narrivo BDT/Narrivo.bdt", data + "Narrivo BDT/Narrivo.bdt");
        QFile::copy(factory + "/Narrivo RVF Estandar/Retrato natal.rvf",
                    data + "Narrivo RVF/Retrato natal.rvf");
        SetReportDialogHooksForTests({[this](const QString& text, int) {
                                          messages << text;
                                          return messageAnswer;
                                      },
                                      {},
                                      [this](const FileDialogRequest&) { return chosenFile; }});
        editor.emplace();
        window.emplace(*editor, &host);
        window->setProgressForTests(&progress);
        window->setWheelPainter({});
        window->printer().setOutputFormat(QPrinter::PdfFormat);
        window->printer().setOutputFileName(docs.path("impreso.pdf"));
        ASSERT_TRUE(editor->OpenBDT(data + "Narrivo BDT/Narrivo.bdt"));
    }
    void TearDown() override
    {
        window.reset();
        editor.reset();
        SetReportDialogHooksForTests({});
        contacts.reset();
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    QString rtfFolder() { return GetDataFolder() + "Narrivo RTF/"; }
    QStringList rtfFiles() { return QDir(rtfFolder()).entryList({"*.rtf"}, QDir::Files, QDir::Name); }
    // The PDF files printed beside the printer's file.
    QStringList pdfFiles() { return QDir(docs.path()).entryList({"impreso*.pdf"}, QDir::Files, QDir::Name); }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    std::optional<TDM> contacts;
    FakeHost host;
    NullProgress progress;
    QStringList messages;
    int messageAnswer = 1; // 1 OK, 3 Cancel
    QString chosenFile;
    std::optional<TFormModTxt> editor;
    std::optional<TFormReporte> window;
};

TEST_F(ReporteTest, RunNeedsATemplateAndTakesRvs)
{
    EXPECT_EQ(window->currentFileName(), "< >");
    window->ActionRunRVF->trigger();
    EXPECT_EQ(messages, QStringList({"NO hay ARCHIVO RVS/RVF CARGADO"}));
    // A file named ".rvs" is run.
    const QString rvs = GetDataFolder() + "Narrivo RVF/Antiguo.rvs";
    QFile::copy(GetDataFolder() + "Narrivo RVF/Retrato natal.rvf", rvs);
    ASSERT_TRUE(window->LoadDocument(1, rvs));
    host.loadRecord(0);
    // The run command is on the run bar (with its hint) and in the menu.
    auto* runButton = window->findChild<QToolButton*>("SBRunRVF");
    ASSERT_NE(runButton, nullptr);
    EXPECT_TRUE(runButton->toolTip().contains("F9"));
    EXPECT_TRUE(window->findChild<QMenu*>("MenuReporte")->actions().contains(window->ActionRunRVF));
    QTest::mouseClick(runButton, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(window->document()->toPlainText().contains("Ana Pérez"));
    EXPECT_TRUE(window->runs().LabelDurationReport->text().startsWith("reporte generado en "));
}

TEST_F(ReporteTest, ATemplateWithStoredTextsNeedsAnOpenTextDatabase)
{
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    editor->store().close();
    host.loadRecord(0);
    window->ActionRunRVF->trigger();
    EXPECT_EQ(messages, QStringList({"NO hay ARCHIVO BDT ABIERTO (Plantillas BDT)"}));
    EXPECT_TRUE(window->document()->toPlainText().contains("[[q:Sol en Aries]]")) << "nothing was run";
    EXPECT_FALSE(window->runs().LabelDurationReport->text().startsWith("reporte generado en "));
}

// A batch run ("Batch Proccess", author mode) reloads, composes and prints
// each record's report: printed to a PDF file, each person gets a file of
// their own beside the chosen one, with their own texts. Nothing is saved
// as RTF. "Imprimir todos" does the same, the batch box checked or not.
TEST_F(ReporteTest, BatchRunPrintsEachPersonsReportAndSavesNothingElse)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/deps installs poppler-utils)";
    window->setAuthorMode(true);
    QCheckBox* batch = window->runs().CBBatchProccess;
    EXPECT_EQ(batch->text(), "Batch Proccess");
    EXPECT_TRUE(ReportWindow::ShownInToolBar(batch));
    batch->click();
    ASSERT_TRUE(batch->isChecked());
    window->files().LBFilesRVF->setCurrentRow(0);
    emit window->files().LBFilesRVF->itemActivated(window->files().LBFilesRVF->item(0));
    for (QAction* run : {window->ActionRunRVF, window->ActionPrintAll}) {
        SCOPED_TRACE(run->objectName().toStdString());
        host.calls.clear();
        for (const QString& f : pdfFiles())
            QFile::remove(docs.path(f));
        run->trigger();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(host.calls.filter("load"), QStringList({"load 0", "load 1", "load 2"}));
        EXPECT_TRUE(rtfFiles().isEmpty()) << rtfFiles().join(", ").toStdString();
        EXPECT_EQ(pdfFiles(), QStringList({"impreso - Ana Pérez.pdf", "impreso - Bruno Díaz.pdf",
                                           "impreso - Carmen Ruiz.pdf"}));
        for (int i = 0; i < 3; ++i) {
            const QString name =
                QString::fromUtf8(kPersons[i].nombre) + " " + QString::fromUtf8(kPersons[i].apellido);
            QProcess p;
            p.start(pdftotext, {"-enc", "UTF-8", docs.path("impreso - " + name + ".pdf"), "-"});
            p.waitForFinished(30000);
            const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
            EXPECT_TRUE(text.contains(name)) << text.toStdString();
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(text.contains(kSunTexts[s]), s == i) << name.toStdString() << " " << s;
            EXPECT_FALSE(text.contains("[[")) << text.toStdString();
        }
        // The template itself is unchanged and still the current file.
        EXPECT_TRUE(window->currentFileName().endsWith("Retrato natal.rvf"));
        EXPECT_TRUE(
            ReadFileBytes(GetDataFolder() + "Narrivo RVF/Retrato natal.rvf").contains("[[q:Sol en Aries]]"));
    }
}

// A printed report already there (perhaps one the user keeps) is not
// replaced: the new one takes a number.
TEST_F(ReporteTest, BatchNeverReplacesAFileAlreadyThere)
{
    const QString kept = docs.path("impreso - Ana Pérez.pdf");
    WriteFileAtomically(kept, "%PDF guardado");
    window->setAuthorMode(true);
    window->runs().CBBatchProccess->setChecked(true);
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    window->ActionRunRVF->trigger();
    EXPECT_EQ(ReadFileBytes(kept), QByteArray("%PDF guardado"));
    EXPECT_TRUE(pdfFiles().contains("impreso - Ana Pérez (2).pdf")) << pdfFiles().join(", ").toStdString();
    EXPECT_EQ(pdfFiles().size(), 4);
}

TEST_F(ReporteTest, BatchGoesOnAfterAFailureAndACancelKeepsWhatWasFinished)
{
    window->setAuthorMode(true);
    window->runs().CBBatchProccess->setChecked(true);
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    host.failRow = 1;
    window->ActionRunRVF->trigger();
    EXPECT_EQ(pdfFiles(), QStringList({"impreso - Ana Pérez.pdf", "impreso - Carmen Ruiz.pdf"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Registro 2")) << messages[0].toStdString();

    // Cancelled while the second person loads: the first report stays.
    for (const QString& f : pdfFiles())
        QFile::remove(docs.path(f));
    host.failRow = -1;
    host.onLoad = [this](int row) {
        if (row == 1)
            window->SBCancelRunReporteClick();
    };
    window->ActionRunRVF->trigger();
    EXPECT_EQ(pdfFiles(), QStringList({"impreso - Ana Pérez.pdf"}));
    EXPECT_EQ(window->runs().LabelDurationReport->text(), "Generación de Reporte cancelada");
}

// A record whose template cannot be read again (gone, or replaced by a file
// of a newer format) is a failure of that record: nothing is printed for it
// or for the records after it, never the report composed before.
TEST_F(ReporteTest, BatchListsTheRecordsWhoseTemplateCannotBeReloaded)
{
    const QString templ = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {{"gone", [&] { QFile::remove(templ); }},
                 {"newer format", [&] { WriteFileAtomically(templ, "<!--kestrune-rvf 2-->\n<p>x</p>"); }}};
    window->setAuthorMode(true);
    window->runs().CBBatchProccess->setChecked(true);
    const QByteArray original = ReadFileBytes(templ);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileAtomically(templ, original);
        for (const QString& f : pdfFiles())
            QFile::remove(docs.path(f));
        messages.clear();
        ASSERT_TRUE(window->LoadDocument(1, templ));
        host.onLoad = [&](int row) {
            if (row == 1)
                c.spoil();
        };
        window->ActionRunRVF->trigger();
        EXPECT_EQ(pdfFiles(), QStringList({"impreso - Ana Pérez.pdf"}));
        ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
        const QStringList lines = messages[0].split('\r');
        ASSERT_EQ(lines.size(), 2) << messages[0].toStdString();
        EXPECT_TRUE(lines[0].startsWith("Registro 2 (Bruno Díaz): ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("Registro 3 (Carmen Ruiz): ")) << lines[1].toStdString();
        EXPECT_FALSE(window->document()->toPlainText().contains("Ana Pérez"));
        EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled());
    }
    host.onLoad = {};
}

// F8 on a template that can no longer be read says why and leaves an empty
// document that "Guardar RVF" cannot write over the template.
TEST_F(ReporteTest, AFailedReloadLeavesNothingToSaveOverTheTemplate)
{
    const QString templ = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    ASSERT_TRUE(window->LoadDocument(1, templ));
    ASSERT_TRUE(window->files().SBFileSaveRVF->isEnabled());
    const QByteArray newer = "<!--kestrune-rvf 2-->\n<p>Plantilla de una versión nueva</p>";
    WriteFileAtomically(templ, newer);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    QTest::keyClick(window->RVEReport, Qt::Key_F8);
    EXPECT_EQ(messages, QStringList({"Error during loading (newer format;)"}));
    EXPECT_TRUE(window->document()->isEmpty());
    EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled());
    EXPECT_FALSE(window->files().SBFileSaveRTF->isEnabled());
    QTest::mouseClick(window->files().SBFileSaveRVF, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(templ), newer);
}

TEST_F(ReporteTest, SpecialReportCancelledAfterThreeHousesKeepsThreeSections)
{
    // A template of one line per section.
    ReportDocument section;
    QTextCursor(&section).insertText("Sección [[f:casa]] de [[f:nombre]]");
    SaveRvfFile(section, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->SBReportSpecial12CClick(0);
    EXPECT_EQ(messages, QStringList({"Debe seleccionar una plantilla"}));

    host.loadRecord(0);
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    host.onCusp = [this](int h) {
        if (h == 2)
            window->SBCancelRunReporteClick();
    };
    window->SBReportSpecial12CClick(0);
    EXPECT_EQ(window->document()->toPlainText(),
              "Sección Casa 1 de Ana\nSección Casa 2 de Ana\nSección Casa 3 de Ana");
    EXPECT_EQ(window->runs().LabelDurationReport->text(), "Generación de Reporte cancelada");
    // Each section after the first starts a page.
    int breaks = 0;
    for (QTextBlock b = window->document()->begin(); b.isValid(); b = b.next())
        breaks += (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ? 1 : 0;
    EXPECT_EQ(breaks, 2);
    EXPECT_TRUE(host.calls.contains("filter 1"));
    EXPECT_TRUE(host.calls.contains("restore graphs"));
}

// "I" writes one section per point the user checked (read before the run
// changes the checks), "IR" the all-points section first; the user's checks
// are back afterwards.
TEST_F(ReporteTest, PointReportsWriteOneSectionPerCheckedPoint)
{
    ReportDocument section;
    QTextCursor(&section).insertText("Sección [[f:item]] de [[f:nombre]]");
    SaveRvfFile(section, GetDataFolder() + "Narrivo RVF Estandar/Puntos.rvf");
    window->ActionReloadListFilesExecute();
    host.loadRecord(0);
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    const QString sol = "Sección " + GetLangText(103) + " de Ana";
    const QString jupiter = "Sección " + GetLangText(107) + " de Ana";
    const struct {
        int tag;
        QString text;
    } cases[] = {{2, sol + "\n" + jupiter}, {3, "Sección todos los Items de Ana\n" + sol + "\n" + jupiter}};
    for (const auto& c : cases) {
        host.checked.fill(false);
        host.checked[0] = host.checked[4] = true;
        window->SBReportSpecial12CClick(c.tag);
        EXPECT_EQ(window->document()->toPlainText(), c.text) << c.tag;
        EXPECT_EQ(host.checkedItems(), (std::vector<int>{0, 4})) << c.tag;
        EXPECT_TRUE(window->runs().LabelDurationReport->text().startsWith("reporte generado en "));
    }
}

// Cancel pressed on the progress window while the third house's section is
// being composed: the two finished sections stay, the third is not
// appended half-done.
TEST_F(ReporteTest, CancelOnTheProgressWindowDropsTheSectionBeingComposed)
{
    ReportDocument section;
    QTextCursor(&section).insertText("Sección [[f:casa]] [[r:radix06]] [[r:radix05]]");
    SaveRvfFile(section, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->setProgressForTests(nullptr); // the program's progress window
    host.loadRecord(0);
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    // Once the progress window is up, its cancel button is pressed.
    const auto pressCancel = [] {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<TFormCountItems*>(w); progress && progress->isVisible())
                    QTest::mouseClick(progress->findChild<QPushButton*>("SBCancelProgress"), Qt::LeftButton);
        });
    };
    host.onCusp = [&](int h) {
        if (h == 2)
            pressCancel();
    };
    window->SBReportSpecial12CClick(0);
    const QString text = window->document()->toPlainText().remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(text, "Sección Casa 1  \nSección Casa 2  ");
    EXPECT_FALSE(text.contains("[["));
    EXPECT_EQ(window->runs().LabelDurationReport->text(), "Generación de Reporte cancelada");

    // A single run cancelled the same way gives the template back, not half a report.
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf"));
    pressCancel();
    window->ActionRunRVF->trigger();
    EXPECT_EQ(window->document()->toPlainText(), "Sección [[f:casa]] [[r:radix06]] [[r:radix05]]");
    EXPECT_EQ(window->runs().LabelDurationReport->text(), "Generación de Reporte cancelada");
}

// The printed pages, read back with pdftotext: each page's header, footer,
// number and watermark.
TEST_F(ReporteTest, PrintedPagesCarryHeaderFooterNumbersAndWatermark)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
    if (pdftotext.isEmpty() || pdfimages.isEmpty())
        GTEST_SKIP() << "pdftotext or pdfimages is not installed (scripts/deps installs poppler-utils)";
    // Three pages, forced by page breaks.
    window->replaceReportParagraphs({"Primera página", "Segunda página", "Tercera página"});
    for (int n : {1, 2}) {
        QTextCursor c(window->document()->findBlockByNumber(n));
        QTextBlockFormat f = c.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(f);
    }
    QImage mark(40, 40, QImage::Format_RGB32);
    mark.fill(QColor(200, 220, 255));
    mark.save(docs.path("marca.png"));
    chosenFile = docs.path("marca.png");
    window->printing().SBWaterMark->click();
    window->printing().CBWaterMark->setChecked(true);
    window->printing().RGTipBackGround->setCurrentIndex(3); // centred: one picture a page
    window->setHeaderAuthor("Autora");
    window->printing().RGHeader->button(0)->click();
    window->printing().RGFooter->button(0)->click();
    window->printing().RGPageNumber->button(5)->click(); // bottom centre
    window->printing().CBPrintPage1->setChecked(false);
    window->printing().CBPrint1From2->setChecked(true);
    window->ActionPrint->trigger();

    auto pageText = [&](int page) {
        QProcess p;
        p.start(pdftotext, {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8",
                            docs.path("impreso.pdf"), "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    };
    const QStringList body = {"Primera página", "Segunda página", "Tercera página"};
    const QStringList numbers = {"", "1 de 2", "2 de 2"};
    for (int page = 1; page <= 3; ++page) {
        const QString text = pageText(page);
        EXPECT_TRUE(text.contains(body[page - 1])) << text.toStdString();
        EXPECT_TRUE(text.contains("Reporte generado por Autora.")) << text.toStdString();
        EXPECT_TRUE(text.contains("Kestrune v.9.00.135 - Narrivo v.1.00.045")) << text.toStdString();
        if (numbers[page - 1].isEmpty())
            EXPECT_FALSE(text.contains(" de 2")) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(numbers[page - 1])) << text.toStdString();
    }
    EXPECT_TRUE(pageText(4).isEmpty());
    // One watermark picture on each page.
    QProcess images;
    images.start(pdfimages, {"-list", docs.path("impreso.pdf")});
    images.waitForFinished(30000);
    const QStringList rows =
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    QStringList pages;
    for (const QString& row : rows)
        pages << row.simplified().section(' ', 0, 0);
    EXPECT_EQ(pages, QStringList({"1", "2", "3"}));
    // The settings went to the options.
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.IdTipNumber, 5);
    EXPECT_FALSE(DMRdx().AppOpcionesCurrent.IsPrintPage1);
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.IsPrint1From2);
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.IsWaterMark);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.ReportHeaderAuthor, "Autora");
    EXPECT_EQ(window->printing().EditHeaderAuthor->text(), "Autora");

    // An RTF document's own header and footer replace the generated lines.
    WriteFileAtomically(rtfFolder() + "Propio.rtf",
                        "{\\rtf1{\\header Cabecera propia\\par}{\\footer Pie propio\\par}Cuerpo\\par}");
    ASSERT_TRUE(window->LoadDocument(2, rtfFolder() + "Propio.rtf"));
    window->ActionPrint->trigger();
    const QString own = pageText(1);
    EXPECT_TRUE(own.contains("Cabecera propia")) << own.toStdString();
    EXPECT_TRUE(own.contains("Pie propio")) << own.toStdString();
    EXPECT_FALSE(own.contains("Reporte generado por")) << own.toStdString();
}

TEST_F(ReporteTest, DeletingTheShownTemplateKeepsTheDocumentAndForgetsTheName)
{
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    const QString text = window->document()->toPlainText();
    window->ActionReloadListFilesExecute();
    window->files().LBFilesRVF->setCurrentRow(0);
    window->files().SBFileRVFDel->click();
    EXPECT_EQ(messages.last(), "Confirme que desea eliminar el archivo\r\"Retrato natal.rvf\"");
    EXPECT_FALSE(QFile::exists(GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    EXPECT_EQ(window->currentFileName(), "< >");
    EXPECT_EQ(window->LabelNameFile->text(), "< >");
    EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled());
    EXPECT_EQ(window->document()->toPlainText(), text);
}

// The lists keep the entry the user chose when they are filled again (F5, a
// save as, a filter that still shows it, the report-text editor's changes),
// and a delete button follows its list's choice: a standard template chosen
// before a save as still runs "12C" afterwards.
TEST_F(ReporteTest, TheListsKeepTheEntryChosenWhenTheyAreFilledAgain)
{
    const QString data = GetDataFolder();
    QFile::copy(data + "Narrivo RVF/Retrato natal.rvf", data + "Narrivo RVF Estandar/Retrato natal.rvf");
    ReportDocument casas;
    QTextCursor(&casas).insertText("Sección [[f:casa]]");
    SaveRvfFile(casas, data + "Narrivo RVF Estandar/Casas.rvf");
    SaveRvfFile(casas, data + "Narrivo RVF/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    ReportFiles& files = window->files();
    const auto choose = [&files](QListWidget* list, const QString& entry) {
        files.PCData->setCurrentWidget(list->parentWidget());
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        ASSERT_EQ(list->currentItem(), found[0]);
    };
    const auto chosen = [](const QListWidget* list) {
        return list->currentItem() ? list->currentItem()->text() : QString();
    };
    choose(files.LBFilesRVFEstandar, "Casas");
    choose(files.LBFilesRVF, "Retrato natal");
    QTest::keyClick(window->RVEReport, Qt::Key_F5);
    EXPECT_EQ(chosen(files.LBFilesRVFEstandar), "Casas");
    EXPECT_EQ(chosen(files.LBFilesRVF), "Retrato natal");
    EXPECT_TRUE(files.SBFileRVFDel->isEnabled());

    chosenFile = rtfFolder() + "Informe.rtf";
    QTest::mouseClick(files.SBFileSaveAsRTF, Qt::LeftButton);
    ASSERT_EQ(rtfFiles(), QStringList({"Informe.rtf"}));
    EXPECT_EQ(chosen(files.LBFilesRVFEstandar), "Casas");
    EXPECT_EQ(chosen(files.LBFilesRVF), "Retrato natal");

    // A filter that still shows the entry keeps it; one that hides it
    // leaves nothing to delete.
    files.PCData->setCurrentWidget(files.LBFilesRVF->parentWidget());
    QTest::keyClicks(files.EditFilterNameRVF, "Retr");
    EXPECT_EQ(chosen(files.LBFilesRVF), "Retrato natal");
    EXPECT_TRUE(files.SBFileRVFDel->isEnabled());
    QTest::keyClicks(files.EditFilterNameRVF, "x");
    EXPECT_EQ(chosen(files.LBFilesRVF), "");
    EXPECT_FALSE(files.SBFileRVFDel->isEnabled());

    messages.clear();
    window->runs().SBReportSpecial12C->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(window->document()->toPlainText().count("Sección Casa"), 12);

    // The item list keeps its identifier while the editor adds another.
    files.PCData->setCurrentWidget(files.LBItemsDBT->parentWidget());
    files.RGTipBDT->setCurrentIndex(1); // constants
    ASSERT_GT(files.LBItemsDBT->count(), 2);
    const QString constant = files.LBItemsDBT->item(2)->text();
    choose(files.LBItemsDBT, constant);
    SetReportDialogHooksForTests({[this](const QString& text, int) {
                                      messages << text;
                                      return messageAnswer;
                                  },
                                  [](const QString&, const QString&) { return QStringLiteral("AAA nueva"); },
                                  {}});
    editor->tables().PCTables->setCurrentIndex(1);
    editor->ActionDataAdd->trigger();
    ASSERT_TRUE(editor->store().constantesIds().contains("AAA nueva"));
    ASSERT_FALSE(files.LBItemsDBT->findItems("AAA nueva", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(chosen(files.LBItemsDBT), constant);
}

// A report saved as RTF, under its name or as another file, keeps its own
// page header and footer; a document put in its place does not take them.
TEST_F(ReporteTest, AReportsOwnHeaderAndFooterAreSavedWithItAndGoWithIt)
{
    WriteFileAtomically(rtfFolder() + "Informe.rtf",
                        "{\\rtf1{\\header Cabecera propia\\par}{\\footer Pie propio\\par}Cuerpo\\par}");
    window->ActionReloadListFilesExecute();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    QListWidget* list = window->files().LBFilesRTF;
    window->files().PCData->setCurrentWidget(list->parentWidget());
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(window->LabelNameFile->text(), "Informe.rtf");
    window->RVEReport->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->RVEReport, " corregido");
    const auto expectWhole = [](const QString& file) {
        ReportDocument body, header, footer;
        ReadRtf(ReadFileBytes(file), body, &header, &footer);
        EXPECT_EQ(body.toPlainText(), "Cuerpo corregido");
        EXPECT_EQ(header.toPlainText(), "Cabecera propia");
        EXPECT_EQ(footer.toPlainText(), "Pie propio");
    };
    QTest::mouseClick(window->files().SBFileSaveRTF, Qt::LeftButton);
    expectWhole(rtfFolder() + "Informe.rtf");
    chosenFile = rtfFolder() + "Copia.rtf";
    QTest::mouseClick(window->files().SBFileSaveAsRTF, Qt::LeftButton);
    expectWhole(chosenFile);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // The generator's paragraphs in its place print with the page set-up's
    // header, not the report's.
    editor->findChild<QPushButton*>("SBGenRVF")->click();
    ASSERT_EQ(window->LabelNameFile->text(), "< >");
    window->PrepareForPrinting();
    EXPECT_TRUE(window->RVEHeader()->toPlainText().startsWith("Reporte generado por"))
        << window->RVEHeader()->toPlainText().toStdString();
    EXPECT_FALSE(window->RVEFooter()->toPlainText().contains("Pie propio"));
}

// A report that fails to open leaves the report shown as it was, its own
// header and footer included.
TEST_F(ReporteTest, AReportThatFailsToOpenLeavesTheShownOneWhole)
{
    WriteFileAtomically(rtfFolder() + "Informe.rtf",
                        "{\\rtf1{\\header Cabecera propia\\par}{\\footer Pie propio\\par}Cuerpo\\par}");
    WriteFileAtomically(rtfFolder() + "Roto.rtf", "esto no es un archivo RTF");
    window->ActionReloadListFilesExecute();
    QListWidget* list = window->files().LBFilesRTF;
    for (const char* name : {"Informe", "Roto"}) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->setCurrentItem(found[0]);
        QTest::keyClick(list, Qt::Key_Return);
    }
    EXPECT_EQ(messages, QStringList({"Error al abrir archivo RTF"}));
    EXPECT_EQ(window->LabelNameFile->text(), "Informe.rtf");
    EXPECT_EQ(window->document()->toPlainText(), "Cuerpo");
    window->PrepareForPrinting();
    EXPECT_EQ(window->RVEHeader()->toPlainText(), "Cabecera propia");
    EXPECT_EQ(window->RVEFooter()->toPlainText(), "Pie propio");
}

// A command that would put something else in place of what the user typed
// into the document asks first; Cancel leaves the document and the window
// as they are. What was saved, or composed from a template as loaded, goes
// without a question.
TEST_F(ReporteTest, TypedTextIsNotDroppedWithoutAWord)
{
    const QString question = "El documento tiene cambios sin guardar.\r¿Desea descartarlos?";
    const QString templ = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    ReportDocument casas;
    QTextCursor(&casas).insertText("Sección [[f:casa]]");
    SaveRvfFile(casas, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->setAuthorMode(true);
    host.loadRecord(0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    ReportFiles& files = window->files();
    const auto typeNote = [this] {
        window->RVEReport->moveCursor(QTextCursor::End);
        QTest::keyClicks(window->RVEReport, "Nota escrita a mano");
    };
    const auto typed = [this] { return window->document()->toPlainText().contains("Nota escrita a mano"); };
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"a list's entry",
         [&] {
             files.LBFilesRVF->setCurrentRow(0);
             QTest::keyClick(files.LBFilesRVF, Qt::Key_Return);
         }},
        {"F8", [&] { QTest::keyClick(window->RVEReport, Qt::Key_F8); }},
        {"Limpiar", [&] { QTest::mouseClick(files.SBClearRVF, Qt::LeftButton); }},
        {"Borrar", [&] { QTest::mouseClick(files.SpeedButton4, Qt::LeftButton); }},
        {"12C",
         [&] {
             files.LBFilesRVFEstandar->setCurrentRow(0);
             QTest::mouseClick(window->runs().SBReportSpecial12C, Qt::LeftButton);
         }},
        {"batch",
         [&] {
             window->runs().CBBatchProccess->setChecked(true);
             QTest::keyClick(window->RVEReport, Qt::Key_F9);
             window->runs().CBBatchProccess->setChecked(false);
         }},
        {"a text database opened",
         [&] {
             QListWidget* bdt = editor->files().LBFilesBDT;
             bdt->setCurrentItem(bdt->findItems("Narrivo", Qt::MatchExactly).value(0));
             QTest::keyClick(bdt, Qt::Key_Return);
         }},
        {"the generator", [&] { editor->findChild<QPushButton*>("SBGenRVF")->click(); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->LoadDocument(1, templ));
        typeNote();
        messages.clear();
        messageAnswer = 3;
        c.run();
        EXPECT_EQ(messages, QStringList({question}));
        EXPECT_TRUE(typed());
        EXPECT_EQ(window->LabelNameFile->text(), "Retrato natal.rvf");
        EXPECT_TRUE(pdfFiles().isEmpty());
        messages.clear();
        messageAnswer = 1;
        c.run();
        EXPECT_EQ(messages.value(0), question);
        EXPECT_FALSE(typed());
        for (const QString& f : pdfFiles())
            QFile::remove(docs.path(f));
    }

    // Saved, or only composed, the document goes without a question.
    ASSERT_TRUE(window->LoadDocument(1, templ));
    typeNote();
    QTest::mouseClick(files.SBFileSaveRVF, Qt::LeftButton);
    messages.clear();
    QTest::keyClick(window->RVEReport, Qt::Key_F8);
    QTest::keyClick(window->RVEReport, Qt::Key_F9);
    QTest::keyClick(window->RVEReport, Qt::Key_F8);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(typed());
}

// A run lets pending events run between its records or sections, yet no
// second run starts inside it: F9 (the batch box checked), Ctrl+F5 and "12C"
// pressed meanwhile do nothing, and the first run does what it does alone.
TEST_F(ReporteTest, NoSecondRunStartsWhileARunIsGoing)
{
    ReportDocument casas;
    QTextCursor(&casas).insertText("Sección [[f:casa]]");
    SaveRvfFile(casas, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->setAuthorMode(true);
    window->runs().CBBatchProccess->setChecked(true);
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    QToolButton* special = window->runs().SBReportSpecial12C;
    const std::function<void()> seconds[] = {
        [this] { QTest::keyClick(window->RVEReport, Qt::Key_F9); },
        [this] { QTest::keyClick(window->RVEReport, Qt::Key_F5, Qt::ControlModifier); },
        [special] { QTest::mouseClick(special, Qt::LeftButton); },
    };
    const char* secondNames[] = {"F9", "Ctrl+F5", "12C"};
    const QStringList batchPdfs = {"impreso - Ana Pérez.pdf", "impreso - Bruno Díaz.pdf",
                                   "impreso - Carmen Ruiz.pdf"};
    const struct {
        const char* what;
        bool batch;
    } firsts[] = {{"a batch", true}, {"a special report", false}};
    for (const auto& first : firsts) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(std::string(first.what) + " then " + secondNames[s]);
            ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
            for (const QString& f : pdfFiles())
                QFile::remove(docs.path(f));
            host.loadRecord(0);
            host.calls.clear();
            messages.clear();
            // The second command arrives while the first record loads, or
            // while the first house is written.
            bool posted = false;
            const auto post = [&] {
                if (!std::exchange(posted, true))
                    QTimer::singleShot(0, &*window, seconds[s]);
            };
            host.onLoad = [&](int) { post(); };
            host.onCusp = [&](int) { post(); };
            if (first.batch)
                QTest::keyClick(window->RVEReport, Qt::Key_F9);
            else
                QTest::mouseClick(special, Qt::LeftButton);
            host.onLoad = {};
            host.onCusp = {};
            EXPECT_TRUE(posted);
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            EXPECT_EQ(host.calls.filter("load"),
                      first.batch ? QStringList({"load 0", "load 1", "load 2"}) : QStringList());
            EXPECT_EQ(host.calls.filter(QRegularExpression("^cusp ")).size(), first.batch ? 0 : 12);
            EXPECT_EQ(pdfFiles(), first.batch ? batchPdfs : QStringList());
            if (!first.batch)
                EXPECT_EQ(window->document()->toPlainText().count("Sección Casa"), 12);
        }
    }
}

TEST_F(ReporteTest, AnOldBinaryTemplateIsRefusedWithItsReason)
{
    const QString old = GetDataFolder() + "Narrivo RVF/Viejo.rvf";
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("-8 1 0\x01\x02 binary", 16));
    f.close();
    EXPECT_FALSE(window->LoadDocument(1, old));
    EXPECT_EQ(messages, QStringList({"Error during loading (unknown file format;)"}));
    EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled());
    EXPECT_FALSE(window->files().SBFileSaveRTF->isEnabled());
}

TEST_F(ReporteTest, ItemListInsertsPlaceholdersAtTheCaret)
{
    window->files().RGTipBDT->setCurrentIndex(1); // constants
    ASSERT_GT(window->files().LBItemsDBT->count(), 0);
    window->files().LBItemsDBT->setCurrentRow(0);
    window->LBItemsDBTDblClick();
    EXPECT_EQ(window->document()->toPlainText(),
              "[[c:" + window->files().LBItemsDBT->item(0)->text() + "]]\n");
    window->files().RGTipBDT->setCurrentIndex(4); // graphs: with the label style
    EXPECT_FALSE(window->files().RGGraphTipLabel->isHidden());
    window->files().RGGraphTipLabel->setCurrentIndex(3);
    window->files().CBParToRVFSL->setChecked(false);
    window->files().LBItemsDBT->setCurrentRow(0);
    window->LBItemsDBTDblClick();
    EXPECT_TRUE(window->document()->toPlainText().endsWith("[[e:elemModA_3]]"));
}

// A composed report is never written over its template: the save buttons
// change only when a file was saved, and the save commands write a
// document only into a file of its kind.
TEST_F(ReporteTest, AComposedReportIsNeverSavedOverItsTemplate)
{
    const QString templ = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    const QByteArray original = ReadFileBytes(templ);
    ASSERT_TRUE(window->LoadDocument(1, templ));
    host.loadRecord(0);
    window->ActionRunRVF->trigger();
    ASSERT_TRUE(window->document()->toPlainText().contains("Ana Pérez"));
    // "RVF como..." and "RTF como..." cancelled.
    chosenFile.clear();
    for (QToolButton* saveAs : {window->files().SBFileSaveAsRVF, window->files().SBFileSaveAsRTF}) {
        saveAs->click();
        EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled()) << saveAs->objectName().toStdString();
        EXPECT_FALSE(window->files().SBFileSaveRTF->isEnabled()) << saveAs->objectName().toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // The commands themselves: the composed report neither as RVF nor as RTF
    // into the template; a template not as RTF, a report not as RVF.
    WriteFileAtomically(rtfFolder() + "Informe.rtf", "{\\rtf1 Informe\\par}");
    const struct {
        QString file;
        bool compose;
        int kind;
    } cases[] = {
        {templ, true, 1}, {templ, true, 2}, {templ, false, 2}, {rtfFolder() + "Informe.rtf", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.file).arg(c.compose).arg(c.kind).toStdString());
        ASSERT_TRUE(window->LoadDocument(c.kind == 1 && !c.compose ? 2 : 1, c.file));
        if (c.compose)
            window->ActionRunRVF->trigger();
        const QByteArray before = ReadFileBytes(c.file);
        messages.clear();
        window->SBFileSaveClick(c.kind);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(ReadFileBytes(c.file), before);
    }
    EXPECT_EQ(ReadFileBytes(templ), original);

    // Saved as a file of its own, the report is saved there again.
    chosenFile = GetDataFolder() + "Narrivo RVF/Copia.rvf";
    ASSERT_TRUE(window->LoadDocument(1, templ));
    window->ActionRunRVF->trigger();
    window->files().SBFileSaveAsRVF->click();
    EXPECT_TRUE(window->files().SBFileSaveRVF->isEnabled());
    EXPECT_FALSE(window->files().SBFileSaveRTF->isEnabled());
    EXPECT_TRUE(window->currentFileName().endsWith("Copia.rvf"));
    EXPECT_EQ(ReadFileBytes(templ), original);
}

// A run that fails with an error of any kind says so, shows the document as
// far as it got, and leaves the window able to run again and to close.
TEST_F(ReporteTest, ARunThatFailsInAnyWayLeavesTheWindowUsable)
{
    ReportDocument rueda;
    QTextCursor(&rueda).insertText("Rueda [[r:radix06]] de [[f:nombre]]");
    SaveRvfFile(rueda, GetDataFolder() + "Narrivo RVF/Rueda.rvf");
    ReportDocument casas;
    QTextCursor(&casas).insertText("Sección [[f:casa]]");
    SaveRvfFile(casas, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    host.loadRecord(0);
    window->show();

    // A single run whose wheel cannot be drawn.
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Rueda.rvf"));
    window->setWheelPainter([](auto&&...) { throw std::runtime_error("sin memoria"); });
    window->runs().SBViewCalculos->setChecked(true); // composed out of sight
    window->ActionRunRVF->trigger();
    EXPECT_EQ(messages, QStringList({"Se presentó un error al ejecutar el programa"}));
    EXPECT_EQ(window->RVEReport->document(), window->document());
    window->setWheelPainter({});
    window->ActionRunRVF->trigger();
    EXPECT_EQ(window->document()->toPlainText().remove(QChar::ObjectReplacementCharacter), "Rueda  de Ana");
    EXPECT_TRUE(window->runs().LabelDurationReport->text().startsWith("reporte generado en "));

    // A special report whose third section fails.
    messages.clear();
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    host.onCusp = [](int h) {
        if (h == 2)
            throw std::runtime_error("fallo");
    };
    window->runs().SBReportSpecial12C->click();
    EXPECT_EQ(messages, QStringList({"Se presentó un error al ejecutar el programa"}));
    EXPECT_EQ(window->document()->toPlainText(), "Sección Casa 1\nSección Casa 2");
    EXPECT_TRUE(host.calls.contains("restore graphs"));
    host.onCusp = {};
    window->runs().SBReportSpecial12C->click();
    EXPECT_EQ(window->document()->toPlainText().count("Sección Casa"), 12);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// After a run the report window has the focus, its document the caret: F9
// pressed in the report-text editor shows the report; a special report or a
// batch run the user left for another window ends in the report window.
// Those take the focus once, at their end, not after every section or
// record.
TEST_F(ReporteTest, ARunGivesTheReportWindowTheFocus)
{
    ReportDocument casas;
    QTextCursor(&casas).insertText("Sección [[f:casa]]");
    SaveRvfFile(casas, GetDataFolder() + "Narrivo RVF Estandar/Casas.rvf");
    window->ActionReloadListFilesExecute();
    window->setAuthorMode(true);
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    host.loadRecord(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    QWidget elsewhere;
    elsewhere.setObjectName("Elsewhere");
    elsewhere.show();
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };
    const auto expectFocused = [this](const char* what) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&*window, 2000)) << what;
        EXPECT_EQ(QApplication::activeWindow(), &*window) << what;
        EXPECT_EQ(QApplication::focusWidget(), window->RVEReport) << what;
    };

    // F9 in the report-text editor.
    editor->show();
    ASSERT_TRUE(activate(&*editor));
    QTest::keyClick(&*editor, Qt::Key_F9);
    ASSERT_TRUE(window->document()->toPlainText().contains("Ana Pérez"));
    expectFocused("single run");

    // "12C", the user gone to another window during the tenth house.
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    QList<QWidget*> activeMeanwhile;
    host.onCusp = [&](int h) {
        if (h == 9)
            activate(&elsewhere);
        else if (h > 9)
            activeMeanwhile << QApplication::activeWindow();
    };
    window->runs().SBReportSpecial12C->click();
    ASSERT_EQ(window->document()->toPlainText().count("Sección Casa"), 12);
    EXPECT_EQ(activeMeanwhile, (QList<QWidget*>{&elsewhere, &elsewhere}));
    expectFocused("special report");
    host.onCusp = {};

    // A batch, the user gone to another window while the first record loads.
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    window->runs().CBBatchProccess->setChecked(true);
    activeMeanwhile.clear();
    host.onLoad = [&](int row) {
        if (row == 0)
            activate(&elsewhere);
        else
            activeMeanwhile << QApplication::activeWindow();
    };
    window->ActionRunRVF->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(activeMeanwhile, (QList<QWidget*>{&elsewhere, &elsewhere}));
    expectFocused("batch");
}

// "RVF como..." and "RTF como...": a file that cannot be written is a failed
// save, "Error during saving"; any other error "Error al guardar archivo
// RTF". Neither changes the file the document is in.
TEST_F(ReporteTest, SaveAsTellsAFailedSaveFromAnyOtherError)
{
    const QString templ = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    ASSERT_TRUE(window->LoadDocument(1, templ));
    const struct {
        const char* button;
        bool writable;
        const char* message;
    } cases[] = {
        {"SBFileSaveAsRVF", false, "Error during saving"},
        {"SBFileSaveAsRTF", false, "Error during saving"},
        {"SBFileSaveAsRVF", true, "Error al guardar archivo RTF"},
        {"SBFileSaveAsRTF", true, "Error al guardar archivo RTF"},
    };
    int kind = -1;
    SetReportDialogHooksForTests({[&](const QString& text, int k) {
                                      messages << text;
                                      kind = k;
                                      return 1;
                                  },
                                  {},
                                  [this](const FileDialogRequest&) { return chosenFile; }});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.writable ? " other error" : " not writable"));
        const bool rvf = QString(c.button).endsWith("RVF");
        const QString name = rvf ? "Copia.rvf" : "Copia.rtf";
        // Not writable: a folder that does not exist. Writable, but the
        // save runs out of memory on the way.
        chosenFile = c.writable ? GetDataFolder() + (rvf ? "Narrivo RVF/" : "Narrivo RTF/") + name
                                : docs.path("no/existe/") + name;
        if (c.writable)
            SetBeforeReplaceHookForTests([](const QString&) { throw std::bad_alloc(); });
        messages.clear();
        QTest::mouseClick(window->findChild<QToolButton*>(c.button), Qt::LeftButton);
        SetBeforeReplaceHookForTests({});
        EXPECT_EQ(messages, QStringList({c.message}));
        EXPECT_EQ(kind, 2);
        EXPECT_FALSE(QFile::exists(chosenFile));
        EXPECT_EQ(window->currentFileName(), templ);
        EXPECT_TRUE(window->files().SBFileSaveRVF->isEnabled());
        EXPECT_FALSE(window->files().SBFileSaveRTF->isEnabled());
    }
}

// The page number stands where its position says on the whole sheet, the
// margins included: read back from the printed PDF with pdftotext, against
// the sheet's size that the PDF gives. x is 1.5 and 1.2 times the sheet's
// left edge (0), half the sheet less half the text, or 0.85 of the sheet's
// width; y is 0.05 or 0.95 of its height.
// A header or footer file that cannot be read as RTF is refused with "Error
// al abrir archivo RTF": the settings and the button keep the file chosen
// before, which printing goes on using.
TEST_F(ReporteTest, AnUnreadableHeaderOrFooterFileIsNotTaken)
{
    const QString good = rtfFolder() + "Cabecera.rtf";
    WriteFileAtomically(good, "{\\rtf1 Cabecera de [[f:nombre]]\\par}");
    const QString bad = rtfFolder() + "Roto.rtf";
    WriteFileAtomically(bad, "esto no es un archivo RTF");
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    ReportPrinting& printing = window->printing();
    const struct {
        QToolButton* button;
        QString* setting;
    } cases[] = {{printing.SBHeaderRTF, &options.FileNameHeader},
                 {printing.SBFooterRTF, &options.FileNameFooter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        chosenFile = good;
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(*c.setting, good);
        messages.clear();
        chosenFile = bad;
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(messages, QStringList({"Error al abrir archivo RTF"}));
        EXPECT_EQ(*c.setting, good);
        EXPECT_EQ(c.button->text(), "Cabecera.rtf");
    }
    printing.RGHeader->button(2)->click();
    host.loadRecord(0);
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    window->ActionRunRVF->trigger();
    messages.clear();
    window->PrepareForPrinting();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(window->RVEHeader()->toPlainText(), "Cabecera de Ana");
}

TEST_F(ReporteTest, PageNumbersStandOnTheWholeSheet)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (scripts/deps installs poppler-utils)";
    window->replaceReportParagraphs({"Cuerpo"});
    window->printing().RGHeader->button(1)->click(); // "Vacio"
    window->printing().RGFooter->button(1)->click();
    static const QRegularExpression kPage(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    static const QRegularExpression kWord(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (int position = 1; position <= 6; ++position) {
        SCOPED_TRACE(position);
        window->printing().RGPageNumber->button(position)->click();
        QFile::remove(docs.path("impreso.pdf"));
        window->ActionPrint->trigger();
        QProcess p;
        p.start(pdftotext, {"-bbox", "-enc", "UTF-8", docs.path("impreso.pdf"), "-"});
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch page = kPage.match(html);
        ASSERT_TRUE(page.hasMatch()) << html.toStdString();
        const double width = page.captured(1).toDouble(), height = page.captured(2).toDouble();
        // The words "1 de 1": where they start, where they end, their top.
        QStringList words;
        double left = 0, right = 0, top = 0;
        for (auto it = kWord.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(5) == QLatin1String("Cuerpo"))
                continue;
            if (words.isEmpty()) {
                left = m.captured(1).toDouble();
                top = m.captured(2).toDouble();
            }
            right = m.captured(3).toDouble();
            words << m.captured(5);
        }
        ASSERT_EQ(words, QStringList({"1", "de", "1"})) << html.toStdString();
        const bool atTop = position <= 3;
        EXPECT_NEAR(top, (atTop ? 0.05 : 0.95) * height, 2.0);
        switch (position) {
        case 1:
        case 4: EXPECT_NEAR(left, 0.0, 1.0); break;
        case 2:
        case 5: EXPECT_NEAR((left + right) / 2, width / 2, 1.0); break;
        default: EXPECT_NEAR(left, 0.85 * width, 1.0); break;
        }
    }
}

// Without a printer the quick print offers a PDF file named after the
// template ("Informe" when none is loaded), in the folder chosen last, says
// where the file went, and offers it again the next time; a printer that
// failed to start is replaced, so that later prints and previews work.
TEST_F(ReporteTest, QuickPrintWithoutAPrinterOffersAPdfFile)
{
    window->replaceReportParagraphs({"Una página"});
    // What Qt gives when no printer is set up: PDF into no file.
    window->printer().setOutputFileName(QString());
    QStringList offered;
    QDir().mkpath(docs.path("salida"));
    QString answer = docs.path("salida/rapida.pdf");
    const PdfFallbackChooser previous = SetPdfFallbackChooser([&](const QString& proposed) {
        offered << proposed;
        return answer;
    });
    window->printing().SBPrintFast->click();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0], QDir(DocumentsFolder()).filePath("Informe.pdf"));
    ASSERT_TRUE(QFile::exists(answer));
    EXPECT_EQ(messages, QStringList({"Reporte impreso en el archivo\r\"" + answer + "\""}));
    const QByteArray printed = ReadFileBytes(answer);
    EXPECT_TRUE(printed.startsWith("%PDF"));
    // The next quick print offers a file named after the template now
    // loaded, in the folder chosen; declined, nothing is printed and nothing
    // is said.
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    answer.clear();
    messages.clear();
    window->printing().SBPrintFast->click();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], docs.path("salida/Retrato natal.pdf"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(ReadFileBytes(docs.path("salida/rapida.pdf")), printed);
    SetPdfFallbackChooser(previous);

    // A file that cannot be written: the print fails and says so ...
    window->printer().setOutputFileName(docs.path("no/existe/x.pdf"));
    window->printing().SBPrintFast->click();
    EXPECT_EQ(messages, QStringList({"No se pudo imprimir."}));
    // ... and the next print, preview and quick print go where they are sent.
    window->printer().setOutputFileName(docs.path("despues.pdf"));
    QString previewPages;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TfrmPreview*>(w); preview && preview->isVisible()) {
                previewPages = preview->Label1->text();
                preview->reject();
            }
    });
    window->printing().SBPrintPreview->click();
    EXPECT_FALSE(previewPages.isEmpty());
    window->printing().SBPrintFast->click();
    EXPECT_TRUE(ReadFileBytes(docs.path("despues.pdf")).startsWith("%PDF"));
    EXPECT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.last(), "Reporte impreso en el archivo\r\"" + docs.path("despues.pdf") + "\"");
}

// A PDF file printed once is not replaced by the next quick print without a
// question; declined, the file is offered again to choose another.
TEST_F(ReporteTest, QuickPrintAsksBeforeReplacingAPrintedPdf)
{
    const auto printedInto = [](const QString& file) {
        return QStringList({"Reporte impreso en el archivo\r\"" + file + "\""});
    };
    window->replaceReportParagraphs({"Una página"});
    window->printing().SBPrintFast->click();
    ASSERT_TRUE(QFile::exists(docs.path("impreso.pdf")));
    EXPECT_EQ(messages, printedInto(docs.path("impreso.pdf")));
    QFile::remove(docs.path("impreso.pdf"));
    WriteFileAtomically(docs.path("impreso.pdf"), "%PDF anterior");

    messageAnswer = 3; // keep it
    chosenFile = docs.path("otro.pdf");
    messages.clear();
    window->printing().SBPrintFast->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("impreso.pdf")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], printedInto(docs.path("otro.pdf"))[0]);
    EXPECT_EQ(ReadFileBytes(docs.path("impreso.pdf")), QByteArray("%PDF anterior"));
    EXPECT_TRUE(ReadFileBytes(docs.path("otro.pdf")).startsWith("%PDF"));
    // Asked about "otro.pdf" now; declined and no other file chosen: nothing.
    chosenFile.clear();
    QFile::remove(docs.path("otro.pdf"));
    WriteFileAtomically(docs.path("otro.pdf"), "%PDF anterior");
    messages.clear();
    window->printing().SBPrintFast->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(ReadFileBytes(docs.path("otro.pdf")), QByteArray("%PDF anterior"));
    // Replacing is the user's choice.
    messageAnswer = 1;
    messages.clear();
    window->printing().SBPrintFast->click();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_NE(ReadFileBytes(docs.path("otro.pdf")), QByteArray("%PDF anterior"));
}

// F9 composes the document as it stands: a composed report, edited by
// hand, keeps the edit; F8 loads the template again. "Limpiar" forgets the
// file in the status bar only, so F8 still loads it.
TEST_F(ReporteTest, F9ComposesTheDocumentAsItStandsAndF8ReloadsTheTemplate)
{
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    host.loadRecord(0);
    QTest::keyClick(window->RVEReport, Qt::Key_F9);
    ASSERT_TRUE(window->document()->toPlainText().contains("Ana Pérez"));
    // A line typed by hand at the end.
    window->RVEReport->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->RVEReport, "Nota escrita a mano");
    host.loadRecord(1);
    QTest::keyClick(window->RVEReport, Qt::Key_F9);
    QString text = window->document()->toPlainText();
    EXPECT_TRUE(text.contains("Nota escrita a mano")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ana Pérez")) << text.toStdString();
    EXPECT_FALSE(text.contains("Bruno Díaz")) << text.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // F8: the template again (once the user lets the note go), composed for
    // the chart of now by F9.
    QTest::keyClick(window->RVEReport, Qt::Key_F8);
    EXPECT_EQ(messages, QStringList({"El documento tiene cambios sin guardar.\r¿Desea descartarlos?"}));
    messages.clear();
    text = window->document()->toPlainText();
    EXPECT_TRUE(text.contains("[[q:Sol en Aries]]")) << text.toStdString();
    EXPECT_FALSE(text.contains("Nota escrita a mano"));
    QTest::keyClick(window->RVEReport, Qt::Key_F9);
    text = window->document()->toPlainText();
    EXPECT_TRUE(text.contains("Bruno Díaz")) << text.toStdString();
    EXPECT_TRUE(text.contains(kSunTexts[1])) << text.toStdString();

    // "Limpiar": an empty document, no file in the status bar, no saving;
    // F8 loads the template again.
    QTest::mouseClick(window->files().SBClearRVF, Qt::LeftButton);
    EXPECT_TRUE(window->document()->isEmpty());
    EXPECT_EQ(window->LabelNameFile->text(), "< >");
    EXPECT_FALSE(window->files().SBFileSaveRVF->isEnabled());
    QTest::keyClick(window->RVEReport, Qt::Key_F8);
    EXPECT_TRUE(window->document()->toPlainText().contains("[[q:Sol en Aries]]"));
    EXPECT_EQ(window->LabelNameFile->text(), "Retrato natal.rvf");
    EXPECT_TRUE(window->files().SBFileSaveRVF->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// A stored wheel in a report draws the cusps of the report's own chart
// setup with the main window's points, while its aspects reach only the
// cusps the main window shows (a house report shows one there).
TEST_F(ReporteTest, AStoredWheelDrawsItsOwnCuspsAndMeetsTheMainWindowsCusps)
{
    unit->PathAsv = "Kestrune/fendrow/p_asv/";
    unit->PathRdx = "Kestrune/fendrow/p_rdx/";
    const QString data = unit->AppOpcionesCurrent.DataFolder;
    QDir().mkpath(data + unit->PathAsv);
    QDir().mkpath(data + unit->PathRdx);
    CreateCfgRdxFile(data + unit->PathRdx + "a.rdx");
    const QString asv = data + unit->PathAsv + "01.Placidus.asv";
    CreateTemplateFile(asv);
    {
        SqliteDb db;
        db.open(asv, SqliteDb::OpenMode::ReadWrite);
        QStringList columns{"Id", "Name", "Desc"}, marks{"3", "'T3'", "''"};
        for (const QString& c : AstroTemplateIntColumns()) {
            columns << c;
            marks << "0";
        }
        db.exec(QStringLiteral("INSERT INTO AstroTemplate (%1) VALUES (%2)")
                    .arg(columns.join(","), marks.join(",")));
    }
    editor->store().insertRow("Imagenes", {{"Identificador", QStringLiteral("rueda")},
                                           {"Parametro", QStringLiteral("f01.Placidus:c0:r0:p3:s250:a0")}});
    // One aspect wide enough to join any two elements.
    TInfoAspecto wide;
    wide.IsActive = wide.IsShown = true;
    wide.Orbe1A = wide.Orbe1B = wide.Orbe2 = 180;
    unit->InfoAspectos.assign(size_t(kAspectDefinitionCount), TInfoAspecto{});
    unit->InfoAspectos[0] = wide;
    // The main window shows the Ascendant and the Midheaven, and Chiron
    // besides the first seven points.
    for (TDataRoot& cusp : unit->ParametrosCfgRdx.Cusps)
        cusp.Shown = cusp.Id == 0 || cusp.Id == 9;
    unit->ParametrosCfgRdx.Items[12].Shown = true;

    int drawn = 0;
    std::vector<TDataRoot> drawnCusps, drawnItems;
    std::set<int> cuspsMet;
    window->setWheelPainter([&](QPainter&, const QRect&, std::vector<std::unique_ptr<TDataRadix>>& charts,
                                const TAppOpciones&, const std::array<TRadixView, kRadixCount>&,
                                const TParametrosCfgRdx& setup, bool) {
        if (&setup != &unit->ParametrosCfgRdxReport)
            return; // the main window's wheels
        ++drawn;
        drawnCusps = setup.Cusps;
        drawnItems = setup.Items;
        for (const TAspecto& a : charts[0]->Aspects)
            if (a.Group == 1)
                cuspsMet.insert(a.Second);
    });
    ASSERT_TRUE(window->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Retrato natal.rvf"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    host.loadRecord(0);
    window->RVEReport->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->RVEReport, "[[g:rueda]]");
    QTest::keyClick(window->RVEReport, Qt::Key_F9);

    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(window->document()->toPlainText().contains("[[g:rueda]]"));
    ASSERT_EQ(drawnCusps.size(), size_t(kCuspCount));
    for (const TDataRoot& cusp : drawnCusps)
        EXPECT_TRUE(cusp.Shown) << "cusp " << cusp.Id;
    ASSERT_EQ(drawnItems.size(), size_t(kPointCount));
    EXPECT_TRUE(drawnItems[12].Shown);
    EXPECT_EQ(cuspsMet, (std::set<int>{0, 9}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Ctrl+A opens the about box wherever the focus is in the report window,
// in the editor and the filters too (which would take it as "select all").
TEST_F(ReporteTest, CtrlAOpensTheAboutBoxFromTheEditor)
{
    window->replaceReportParagraphs({"uno", "dos"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    for (QWidget* focus :
         {static_cast<QWidget*>(window->RVEReport), static_cast<QWidget*>(window->files().LBFilesRVF),
          static_cast<QWidget*>(window->files().EditFilterNameRVF)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        host.calls.clear();
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(host.calls.filter("about").size(), 1);
        EXPECT_FALSE(window->RVEReport->textCursor().hasSelection());
    }
}

// The special reports need the texts their template asks for: without an
// open report-text database each button says so and changes nothing.
TEST_F(ReporteTest, SpecialReportsWithoutATextDatabaseSaySoAndChangeNothing)
{
    QFile::copy(QStringLiteral(KESTRUNE_FACTORY_DIR) + "/Narrivo RVF Estandar/Retrato natal.rvf",
                GetDataFolder() + "Narrivo RVF Estandar/Retrato natal.rvf");
    window->ActionReloadListFilesExecute();
    window->files().LBFilesRVFEstandar->setCurrentRow(0);
    editor->store().close();
    host.loadRecord(0);
    window->replaceReportParagraphs({"Lo que había"});
    for (QToolButton* button : {window->runs().SBReportSpecial12C, window->runs().SBReportSpecial12CR,
                                window->runs().SBReportSpecialItems, window->runs().SBReportSpecialItemsR}) {
        SCOPED_TRACE(button->text().toStdString());
        messages.clear();
        host.calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages, QStringList({"NO hay ARCHIVO BDT ABIERTO (Plantillas BDT)"}));
        EXPECT_EQ(window->document()->toPlainText(), "Lo que había");
        EXPECT_TRUE(window->runs().LabelDurationReport->text().isEmpty());
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    }
}

// "Buscar." of the pop-up menu is a find dialog: each find searches with its
// options (match case, whole words, direction), F3 finds the next, and the
// end says "Can't find".
TEST_F(ReporteTest, FindDialogSearchesWithItsOptionsAndF3FindsTheNext)
{
    window->replaceReportParagraphs({"Sol en Aries", "el sol brilla", "girasol", "Sol final"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    QAction* find = nullptr;
    for (QAction* a : window->edit().PopupMenuEdit->actions())
        if (a->text() == "Buscar.")
            find = a;
    ASSERT_NE(find, nullptr);
    find->trigger();
    ASSERT_TRUE(window->edit().FindDialog->isVisible());
    window->edit().EditFindText->setText("sol");
    struct Case {
        bool matchCase, wholeWord, up;
        QList<int> blocks; // the paragraphs found, in order
    };
    const Case cases[] = {{false, false, false, {0, 1, 2, 3}},
                          {false, true, false, {0, 1, 3}},
                          {true, false, false, {1, 2}},
                          {true, true, false, {1}},
                          {false, true, true, {3, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.matchCase).arg(c.wholeWord).arg(c.up).toStdString());
        QTextCursor caret(window->document());
        caret.movePosition(c.up ? QTextCursor::End : QTextCursor::Start);
        window->RVEReport->setTextCursor(caret);
        window->edit().CBFindMatchCase->setChecked(c.matchCase);
        window->edit().CBFindWholeWord->setChecked(c.wholeWord);
        (c.up ? window->edit().RBFindUp : window->edit().RBFindDown)->setChecked(true);
        messages.clear();
        QList<int> found;
        // The dialog's button, then F3 in the report window.
        QTest::mouseClick(window->edit().BtnFindNext, Qt::LeftButton);
        while (messages.isEmpty() && found.size() < 10) {
            const QTextCursor hit = window->RVEReport->textCursor();
            EXPECT_EQ(hit.selectedText().compare("sol", Qt::CaseInsensitive), 0);
            found << hit.block().blockNumber();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
            QTest::keyClick(window->RVEReport, Qt::Key_F3);
        }
        EXPECT_EQ(found, c.blocks);
        EXPECT_EQ(messages, QStringList({"Can't find"}));
    }
}

// "Pegar Como" offers the formats of the edit menu; a Windows metafile and
// an OLE object say that they are not available here and change nothing.
TEST_F(ReporteTest, PasteAsSaysWhichFormatsAreNotAvailable)
{
    window->replaceReportParagraphs({"uno"});
    QMenu* pasteAs = nullptr;
    for (QAction* a : window->edit().PopupMenuEdit->actions())
        if (a->menu() && a->text() == "Pegar Como")
            pasteAs = a->menu();
    ASSERT_NE(pasteAs, nullptr);
    QStringList captions;
    for (QAction* a : pasteAs->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"RTF", "Texto", "Texto Unicode", "Metafile", "Bitmap", "RVF", "OLE"}));
    QApplication::clipboard()->setText("pegado");
    for (QAction* a : pasteAs->actions()) {
        if (a->text() != "Metafile" && a->text() != "OLE")
            continue;
        messages.clear();
        a->trigger();
        EXPECT_EQ(messages,
                  QStringList({"Pegar Como \"" + a->text() + "\" no está disponible en este sistema."}));
        EXPECT_EQ(window->document()->toPlainText(), "uno");
    }
}

// A file that the report-text editor cannot open leaves both windows with no
// file: neither names the file open before, nor lists its items.
TEST_F(ReporteTest, AFailedOpenInTheEditorLeavesNoFileInEitherWindow)
{
    window->files().RGTipBDT->setCurrentIndex(1); // constants
    ASSERT_GT(window->files().LBItemsDBT->count(), 0);
    ASSERT_EQ(window->files().LabelFileNameBDT->text(), "Narrivo.bdt");
    const QString bad = GetDataFolder() + "Narrivo BDT/Roto.bdt";
    WriteFileAtomically(bad, QByteArray("esto no es una base de datos de textos").repeated(40));
    chosenFile = bad;
    editor->files().SBFileOpen->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(editor->store().isOpen());
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), "< >");
    EXPECT_EQ(window->files().LabelFileNameBDT->text(), "< >");
    EXPECT_EQ(window->files().LBItemsDBT->count(), 0);
    EXPECT_EQ(window->files().LabelCountItems->text(), "0:0");
}

// A report-text database made with "Nuevo" opens as any other: the report
// window loads its template again, dropping what was typed into the
// document since once the user lets it go.
TEST_F(ReporteTest, ANewTextDatabaseReloadsTheTemplateAsOpeningOneDoes)
{
    const QString rvf = GetDataFolder() + "Narrivo RVF/Retrato natal.rvf";
    const auto typeNote = [this] {
        QTextCursor c(window->document());
        c.movePosition(QTextCursor::End);
        c.insertText("Nota escrita a mano");
        ASSERT_TRUE(window->document()->toPlainText().contains("Nota escrita a mano"));
    };
    ASSERT_TRUE(window->LoadDocument(1, rvf));
    typeNote();
    chosenFile = GetDataFolder() + "Narrivo BDT/Nuevo.bdt";
    QTest::mouseClick(editor->files().SBFileNew, Qt::LeftButton);
    ASSERT_TRUE(editor->store().isOpen());
    EXPECT_EQ(editor->CurrentBdtFile(), chosenFile);
    QString text = window->document()->toPlainText();
    EXPECT_FALSE(text.contains("Nota escrita a mano")) << text.toStdString();
    EXPECT_TRUE(text.contains("[[q:Sol en Aries]]")) << text.toStdString();
    EXPECT_EQ(window->LabelNameFile->text(), "Retrato natal.rvf");

    // Opening it from the list does the same.
    typeNote();
    QListWidget* files = editor->files().LBFilesBDT;
    const auto found = files->findItems("Nuevo", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    files->setCurrentItem(found[0]);
    QTest::keyClick(files, Qt::Key_Return);
    text = window->document()->toPlainText();
    EXPECT_FALSE(text.contains("Nota escrita a mano")) << text.toStdString();
    EXPECT_EQ(messages, QStringList(2, "El documento tiene cambios sin guardar.\r¿Desea descartarlos?"));
}

// ---------------------------------------------------------------------------
// Preview

struct ZoomCase {
    const char* text;
    PreviewZoom::Kind kind;
    int percent;
};

class PreviewZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(PreviewZoomTest, ReadsTheZoomBox)
{
    const PreviewZoom z = ParsePreviewZoom(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(z.kind, GetParam().kind);
    if (z.kind == PreviewZoom::Percent) {
        EXPECT_EQ(z.percent, GetParam().percent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreviewZoomTest,
    ::testing::Values(ZoomCase{"75", PreviewZoom::Percent, 75}, ZoomCase{"75%", PreviewZoom::Percent, 75},
                      ZoomCase{" 500 ", PreviewZoom::Percent, 500}, ZoomCase{"10%", PreviewZoom::Percent, 10},
                      ZoomCase{"5%", PreviewZoom::OutOfRange, 0}, ZoomCase{"501", PreviewZoom::OutOfRange, 0},
                      ZoomCase{"abc", PreviewZoom::OutOfRange, 0},
                      ZoomCase{"Page width", PreviewZoom::PageWidth, 0},
                      ZoomCase{"Full page", PreviewZoom::FullPage, 0}));

TEST_F(ReporteTest, PreviewShowsThePagesAndRefusesAZoomOutOfRange)
{
    window->replaceReportParagraphs({"uno", "dos"});
    QTextCursor c(window->document()->findBlockByNumber(1));
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
    TfrmPreview preview;
    window->PrepareForPrinting();
    QPrinter printer(QPrinter::HighResolution);
    preview.setReport(
        &printer,
        [this](QPrinter* p) {
            ReportPager pager(*window->document(), nullptr, nullptr, window->pageSetup(), *p);
            pager.print();
        },
        [] { return false; });
    EXPECT_EQ(preview.Label1->text(), "1 de 2");
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QTest::mouseClick(preview.Button4, Qt::LeftButton);
    EXPECT_EQ(preview.Label1->text(), "2 de 2");
    // A default button would take an Enter that the zoom box let through.
    preview.Button1->setDefault(true);
    // Typed into the zoom box: Enter applies it (and goes no further); a
    // number out of range is refused and the zoom stays.
    const struct {
        const char* typed;
        double zoom; // the zoom factor after Enter
        const char* shown;
        bool refused;
    } cases[] = {{"120", 1.2, "120%", false},
                 {"75%", 0.75, "75%", false},
                 {"5%", 0.75, nullptr, true},
                 {"abc", 0.75, nullptr, true},
                 {"500", 5.0, "500%", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        preview.cmb->setFocus();
        preview.cmb->clearEditText();
        QTest::keyClicks(preview.cmb, QString::fromUtf8(c.typed));
        QTest::keyClick(preview.cmb, Qt::Key_Return);
        EXPECT_NEAR(preview.rvpp->zoomFactor(), c.zoom, 1e-9);
        if (c.refused)
            EXPECT_EQ(messages, QStringList({"Un número de 10 a 500"}));
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        if (c.shown) {
            EXPECT_EQ(preview.cmb->currentText(), c.shown);
        }
        EXPECT_EQ(preview.Label1->text(), "2 de 2") << "Enter went on to the dialog";
        EXPECT_TRUE(preview.isVisible());
    }
    // Fitted to the page, the box shows the percentage the fitting gave.
    for (const char* fit : {"Page width", "Full page"}) {
        SCOPED_TRACE(fit);
        preview.cmb->setFocus();
        preview.cmb->clearEditText();
        QTest::keyClicks(preview.cmb, QString::fromUtf8(fit));
        QTest::keyClick(preview.cmb, Qt::Key_Return);
        EXPECT_EQ(preview.cmb->currentText(),
                  QStringLiteral("%1%").arg(qRound(preview.rvpp->zoomFactor() * 100)));
        EXPECT_NE(preview.rvpp->zoomFactor(), 5.0);
    }
    // A print dialog cancelled keeps the preview open.
    preview.SBMPrintClick();
    EXPECT_TRUE(preview.isVisible());
}

// The preview is one window, used again: the zoom the user chose stays for
// the next preview, which opens on its first page.
TEST_F(ReporteTest, PreviewKeepsTheZoomChosenForTheNextReport)
{
    window->replaceReportParagraphs({"uno", "dos"});
    QTextCursor c(window->document()->findBlockByNumber(1));
    QTextBlockFormat f;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    const auto inPreview = [](std::function<void(TfrmPreview&)> work) {
        QTimer::singleShot(0, [work] {
            auto* preview = qobject_cast<TfrmPreview*>(QApplication::activeModalWidget());
            if (!preview) {
                ADD_FAILURE() << "no preview shown";
                return;
            }
            work(*preview);
            QTest::mouseClick(preview->SBMClose, Qt::LeftButton);
        });
    };
    inPreview([](TfrmPreview& preview) {
        QTest::mouseClick(preview.Button4, Qt::LeftButton);
        preview.cmb->setFocus();
        preview.cmb->clearEditText();
        QTest::keyClicks(preview.cmb, "75");
        QTest::keyClick(preview.cmb, Qt::Key_Return);
        EXPECT_NEAR(preview.rvpp->zoomFactor(), 0.75, 1e-9);
    });
    QTest::keyClick(window->RVEReport, Qt::Key_F10);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    double zoom = 0;
    QString shown, page;
    inPreview([&](TfrmPreview& preview) {
        zoom = preview.rvpp->zoomFactor();
        shown = preview.cmb->currentText();
        page = preview.Label1->text();
    });
    QTest::keyClick(window->RVEReport, Qt::Key_F10);
    EXPECT_NEAR(zoom, 0.75, 1e-9);
    EXPECT_EQ(shown, "75%");
    EXPECT_EQ(page, "1 de 2");
    EXPECT_TRUE(window->isVisible());
}

// The commands that hide the report window while a window of their own is
// up (the preview, the save-as dialogs, the picture dialog) give it back
// active, its document focused: its keys reach it without a click. The
// offscreen platform activates every window it shows, so the fault shows
// on an X server only: CTest runs this test under xvfb-run as well.
TEST_F(ReporteTest, TheWindowIsActiveAgainAfterTheWindowsItHidesFor)
{
    window->replaceReportParagraphs({"uno"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    window->RVEReport->setFocus();
    // The window standing in front meanwhile has the focus, as a window
    // manager gives it to a new dialog, until it closes.
    const auto takeFocus = [](QWidget* dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    };
    int previews = 0;
    const auto closePreview = [&](std::function<void(TfrmPreview&)> close) {
        QTimer::singleShot(0, [&, close] {
            if (auto* preview = qobject_cast<TfrmPreview*>(QApplication::activeModalWidget())) {
                ++previews;
                takeFocus(preview);
                close(*preview);
            }
        });
    };
    // A file dialog, cancelled.
    SetReportDialogHooksForTests({[this](const QString& text, int) {
                                      messages << text;
                                      return 1;
                                  },
                                  {},
                                  [&](const FileDialogRequest& r) {
                                      QDialog dialog;
                                      dialog.setWindowTitle(r.Title);
                                      dialog.show();
                                      takeFocus(&dialog);
                                      return QString();
                                  }});
    QAction* picture = nullptr;
    for (QAction* a : window->edit().PopupMenuEdit->actions())
        if (a->text() == "Imagen")
            picture = a;
    ASSERT_NE(picture, nullptr);
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"F10, the preview closed with Esc",
         [&] {
             closePreview([](TfrmPreview& p) { QTest::keyClick(&p, Qt::Key_Escape); });
             QTest::keyClick(window->RVEReport, Qt::Key_F10);
         }},
        {"the preview button, the preview closed with its button",
         [&] {
             closePreview([](TfrmPreview& p) { QTest::mouseClick(p.SBMClose, Qt::LeftButton); });
             QTest::mouseClick(window->printing().SBPrintPreview, Qt::LeftButton);
         }},
        {"RVF como...", [&] { QTest::mouseClick(window->files().SBFileSaveAsRVF, Qt::LeftButton); }},
        {"RTF como...", [&] { QTest::mouseClick(window->files().SBFileSaveAsRTF, Qt::LeftButton); }},
        {"Imagen", [&] { picture->trigger(); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &*window; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), window->RVEReport);
    }
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

} // namespace

// The report window is made in the application colour, as its editor is.
TEST_F(ReporteTest, TheWindowIsMadeInTheApplicationColour)
{
    DM().ColorsApp[0] = 0x1E140A; // blue 30, green 20, red 10
    const TFormReporte made(*editor, &host);
    EXPECT_EQ(made.palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(made.autoFillBackground());
}
