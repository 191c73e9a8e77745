// The windows of the other folders as the main window opens them through
// their shortcuts and answers them (report window, chart and aspect set-up,
// transit graphs, the hosted tool pages), and the outside programs and
// links it starts.

#include "app/App_Hosts.h"
#include "app/KSTR_About.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "reports/ReportDocument.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ReportDialogs.h"
#include "reports/forms/Report_Main.h"
#include "tests/app/AppFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/KSTR_AspectStats.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SymbolicKeyPanel.h"
#include "tools/forms/TFormTransitGraphics.h"
#include "tools/forms/ajColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <algorithm>

namespace {

class HostsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        main().show();
        activate(&main());
    }

    // Makes window the active one, as a click into it does.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A key pressed in the main window.
    void press(QKeyCombination keys)
    {
        activate(&main());
        QTest::keyClick(&main(), keys.key(), keys.keyboardModifiers());
    }
    QToolButton* button(const char* name) { return main().mainToolBar()->findChild<QToolButton*>(name); }
    QAction* action(const char* name) { return main().findChild<QAction*>(QLatin1String(name)); }
    QDockWidget* dock(const char* name) { return main().toolWindow(QLatin1String(name)); }
    int wheelPaints() { return DM().UsageCounters[3]; }

    // The report window over a birth chart whose points are all shown and
    // counted in the statistics; its runs show no progress window.
    TFormReporte* reportOverAFullChart()
    {
        addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        main().areas().records->UpdateItemActions();
        if (!main().hosts().loadRecord(0)) {
            ADD_FAILURE() << "the birth was not loaded";
            return nullptr;
        }
        main().hosts().setAllItems(true);
        main().areas().charts->SBAllPlanetaClick(true);
        TFormReporte* report = main().reportWindow();
        if (report)
            report->setProgressForTests(&reportProgress);
        return report;
    }
    NullProgress reportProgress;
};

// Counts the tool-tip requests that reach a widget.
class ToolTipProbe : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::ToolTip;
        return false;
    }
    int count = 0;
};

constexpr QKeyCombination ctrl(Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); }
constexpr QKeyCombination ctrlShift(Qt::Key k)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k);
}

// The report window's batch box and its print-all command, and the
// report-text editor's picture reference text, follow author mode, also
// when it is switched while the windows are open.
TEST_F(HostsTest, TheReportWindowFollowsAuthorMode)
{
    TFormReporte* report = main().reportWindow();
    ASSERT_NE(report, nullptr);
    TFormModTxt* editor = main().reportEditor();
    press(ctrl(Qt::Key_F3));
    ASSERT_TRUE(report->isVisible());
    // The editor open on its picture page, with the details shown.
    report->SBViewFormBDT->setChecked(true);
    editor->files().SBExpandForm->setChecked(true);
    editor->tables().SBExpandForm2->setChecked(true);
    editor->tables().PCTables->setCurrentIndex(0);
    ASSERT_TRUE(editor->tables().NBData->isVisible());
    EXPECT_FALSE(editor->picture().PDBERadixIdentificador->isVisible());
    for (const bool on : {true, false}) {
        press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Q));
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.AuthorMode, on);
        QApplication::processEvents(); // the tool bar lays its widgets out
        EXPECT_EQ(report->runs().CBBatchProccess->isVisible(), on);
        EXPECT_EQ(report->ActionPrintAll->isEnabled(), on);
        EXPECT_EQ(editor->picture().PDBERadixIdentificador->isVisible(), on);
    }
}

} // namespace

// Ctrl+F3 shows the report window, which switches the main window's record
// and step commands off while it is up; Ctrl+F3 again, or closing it, gives
// them back (undo only where the slot has a change to undo) and raises the
// button.
TEST_F(HostsTest, TheReportWindowTogglesAndLocksTheMainCommandsMeanwhile)
{
    TFormReporte* report = main().reportWindow();
    ASSERT_NE(report, nullptr);
    const char* locked[] = {"ActionItemAdd", "ActionViewTB01", "ActionControlMoveDateNext",
                            "ActionEventUndo"};

    press(ctrl(Qt::Key_F3));
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(button("SBViewReport")->isChecked());
    EXPECT_FALSE(main().reportEditor()->isVisible()) << "its template button is up";
    EXPECT_FALSE(report->runs().CBBatchProccess->isVisible()) << "author mode is off";
    EXPECT_FALSE(report->runs().SBCancelRunReporte->isVisible()) << "no report is running";
    for (const char* name : locked)
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("ActionControlTipColor")->isEnabled()) << "the view commands stay";

    press(ctrl(Qt::Key_F3));
    EXPECT_FALSE(report->isVisible());
    EXPECT_FALSE(button("SBViewReport")->isChecked());
    for (const char* name : locked)
        EXPECT_EQ(action(name)->isEnabled(), qstrcmp(name, "ActionEventUndo") != 0) << name;
    EXPECT_FALSE(action("ActionItemEdit")->isEnabled()) << "no record to edit";

    // Shown with its template editor, then closed by its own window button.
    report->SBViewFormBDT->setChecked(true);
    press(ctrl(Qt::Key_F3));
    EXPECT_TRUE(main().reportEditor()->isVisible());
    EXPECT_FALSE(action("ActionItemAdd")->isEnabled());
    report->close();
    EXPECT_FALSE(button("SBViewReport")->isChecked());
    EXPECT_FALSE(main().reportEditor()->isVisible());
    EXPECT_TRUE(action("ActionItemAdd")->isEnabled());
}

// What a report run asks of the main window: the rows of the record list
// loaded into the charts one by one, and the point and cusp lists set.
TEST_F(HostsTest, TheReportHostWalksTheRecordListAndSetsThePointLists)
{
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    main().areas().records->UpdateItemActions();
    IReportHost& host = main().hosts();
    ASSERT_EQ(host.recordCount(), 2);
    const ItemGrid* grid = controls(main().dataPanel()).SGListReg;
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(host.loadRecord(row));
        const int id = grid->itemModel()->itemAt(row)->Id;
        EXPECT_EQ(DM().PersonSlotIds[0], id);
        EXPECT_EQ(DMRdx().RadixSlots[0]->Event.Id_Persona, id) << "chart R1 is the row's person";
    }
    EXPECT_NE(ana, eva);
    EXPECT_FALSE(host.loadRecord(2));
    EXPECT_FALSE(host.loadRecord(-1));

    Ui::SetupPanel& s = controls(main().setupPanel());
    host.setAllItems(false);
    EXPECT_TRUE(host.checkedItems().empty());
    host.checkItem(0);
    host.checkItem(4);
    EXPECT_EQ(host.checkedItems(), (std::vector<int>{0, 4}));
    EXPECT_TRUE(DMRdx().ItemsView[4].Shown);
    EXPECT_FALSE(DMRdx().ItemsView[1].Shown);
    host.clearCusps();
    host.checkCusp(9);
    for (int h = 0; h < kCuspCount; ++h) {
        EXPECT_EQ(s.RxLBViewCuspsFM->item(h)->checkState() == Qt::Checked, h == 9) << h;
        EXPECT_EQ(DMRdx().CuspsView[h].Shown, h == 9) << h;
    }
    host.setAspectFilter(1);
    EXPECT_EQ(s.RGTipFilterAsp->itemIndex(), 1);
    host.setManualAspectFilter(true);
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.AspectFilter1);
    host.setManualAspectFilter(false);
    EXPECT_FALSE(DMRdx().AppOpcionesCurrent.AspectFilter1);

    // A special report's section of all points shows every point the chart
    // setup shows, one point at a time or not.
    host.setAspectFilter(0);
    host.setManualAspectFilter(true);
    host.setAllItems(true);
    const std::vector<TDataRoot>& items = DMRdx().ParametrosCfgRdx.Items;
    EXPECT_EQ(
        host.checkedItems().size(),
        size_t(std::count_if(items.begin(), items.end(), [](const TDataRoot& item) { return item.Shown; })));
    host.setAllItems(false);
    EXPECT_TRUE(host.checkedItems().empty());
    host.setManualAspectFilter(false);
}

// A batch run prints the report of each record it could load into the first
// chart; a person without a birth, and every row of a list of places, is
// listed as a failure, never printed with the chart the main window still
// shows.
TEST_F(HostsTest, ABatchRunPrintsOnlyTheRecordsItCouldLoad)
{
    addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    PersonaRow eva;
    eva.Nombre = QStringLiteral("Eva");
    eva.Apellido = QStringLiteral("Soto");
    SavePersona(eva);
    main().areas().records->UpdateItemActions();
    ASSERT_EQ(main().hosts().recordCount(), 2);
    TFormReporte* report = main().reportWindow();
    ASSERT_NE(report, nullptr);
    report->setProgressForTests(&reportProgress);
    report->setAuthorMode(true);
    report->runs().CBBatchProccess->setChecked(true);
    ReportDocument lote;
    QTextCursor(&lote).insertText("Reporte de [[f:nombrecompleto]]");
    QDir().mkpath(GetDataFolder() + "Narrivo RVF");
    SaveRvfFile(lote, GetDataFolder() + "Narrivo RVF/Lote.rvf");
    ASSERT_TRUE(report->LoadDocument(1, GetDataFolder() + "Narrivo RVF/Lote.rvf"));
    report->printer().setOutputFormat(QPrinter::PdfFormat);
    report->printer().setOutputFileName(m_documents.path("lote.pdf"));
    const auto printed = [this] {
        return QDir(m_documents.path()).entryList({"lote*.pdf"}, QDir::Files, QDir::Name);
    };
    const auto run = [report] {
        MessageBoxAnswerer answerer;
        report->ActionRunRVF->trigger();
        return answerer.Messages.join('\n');
    };

    QString failures = run();
    EXPECT_EQ(printed(), QStringList({"lote - Ana Soto.pdf"})) << printed().join(", ").toStdString();
    EXPECT_EQ(failures.count("Registro "), 1) << failures.toStdString();
    EXPECT_TRUE(failures.contains("no se pudo cargar")) << failures.toStdString();

    for (const QString& f : printed())
        QFile::remove(m_documents.path(f));
    QTest::mouseClick(main().findChild<QToolButton*>("SBSelectTipData03"), Qt::LeftButton);
    ASSERT_EQ(DM().DataSetUp.Kind, RecordKindNumber(RecordKind::Places));
    ASSERT_EQ(main().hosts().recordCount(), 1);
    failures = run();
    EXPECT_TRUE(printed().isEmpty()) << printed().join(", ").toStdString();
    EXPECT_EQ(failures, "Registro 1: no se pudo cargar");
}

// The pixels of image within 24 of one of colours.
static int PixelsOfColours(const QImage& image, const std::vector<QColor>& colours)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (qAlpha(p) < 250)
                continue;
            for (const QColor& c : colours)
                if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
                        std::abs(qBlue(p) - c.blue()) <
                    24) {
                    ++n;
                    break;
                }
        }
    return n;
}

// A report asking for statistics graphs of both models gets pictures of the
// graphs as the graphs window draws them: the bars show in the composed
// document and on the printed page.
TEST_F(HostsTest, AReportsGraphPlaceholdersBecomePicturesOfTheBars)
{
    DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 1; // both models
    TFormReporte* report = reportOverAFullChart();
    ASSERT_NE(report, nullptr);
    ReportDocument graphs;
    QTextCursor(&graphs).insertText("Elementos [[e:elemModA_0]]\nTipos [[e:tipoModB_2]]");
    QDir().mkpath(GetDataFolder() + "Narrivo RVF");
    const QString path = GetDataFolder() + "Narrivo RVF/Graficos.rvf";
    SaveRvfFile(graphs, path);
    ASSERT_TRUE(report->LoadDocument(1, path));
    report->ActionRunRVF->trigger();
    ASSERT_FALSE(report->document()->toPlainText().contains("[[")) << "every graph was drawn";

    // The element bars in the sign fill colours (signs 0-3), the aspect kinds
    // in their three colours: 0xC0C0C0, 0xFF8000 and 0x2222FF (blue first).
    const TDMRdx& unit = DMRdx();
    std::vector<QColor> signColours;
    for (int k = 0; k < 4; ++k)
        signColours.push_back(
            ColorFromWin(GetSignFillColor(unit.ParametrosCfgRdx, unit.RadixViews[0].CT, k)));
    const std::vector<QColor> kindColours = {QColor(192, 192, 192), QColor(0, 128, 255), QColor(255, 34, 34)};
    std::vector<QImage> pictures;
    for (QTextBlock b = report->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.push_back(report->document()
                                       ->resource(QTextDocument::ImageResource,
                                                  QUrl(it.fragment().charFormat().toImageFormat().name()))
                                       .value<QImage>());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].size(), QSize(240, 155));
    EXPECT_GT(PixelsOfColours(pictures[0], signColours), 500) << "the element bars";
    EXPECT_GT(PixelsOfColours(pictures[1], kindColours), 300) << "the bars of the aspect kinds";

    // Printed to PDF, the page shows the bars.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed (scripts/deps installs poppler-utils)";
    report->printer().setOutputFormat(QPrinter::PdfFormat);
    report->printer().setOutputFileName(m_documents.path("graficos.pdf"));
    {
        // The report says where the file went.
        MessageBoxAnswerer answerer;
        report->ActionPrint->trigger();
        ASSERT_EQ(answerer.Messages.size(), 1);
        EXPECT_TRUE(answerer.Messages[0].contains("graficos.pdf")) << answerer.Messages[0].toStdString();
    }
    QProcess render;
    render.start(pdftoppm, {"-r", "96", "-f", "1", "-l", "1", "-png", m_documents.path("graficos.pdf"),
                            m_documents.path("pagina")});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(m_documents.path("pagina-1.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(PixelsOfColours(page, signColours), 300);
    EXPECT_GT(PixelsOfColours(page, kindColours), 150);
}

// The pictures of a report's composed document, in order.
static std::vector<QImage> ReportPictures(TFormReporte& report)
{
    std::vector<QImage> pictures;
    for (QTextBlock b = report.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.push_back(report.document()
                                       ->resource(QTextDocument::ImageResource,
                                                  QUrl(it.fragment().charFormat().toImageFormat().name()))
                                       .value<QImage>());
    return pictures;
}

// The dark (text) pixels of image within margin pixels of its edges.
static int DarkPixelsAtTheEdges(const QImage& image, int margin)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const bool edge =
                x < margin || y < margin || x >= rgb.width() - margin || y >= rgb.height() - margin;
            const QRgb p = rgb.pixel(x, y);
            n += edge && qAlpha(p) > 200 && qGray(p) < 100;
        }
    return n;
}

// A report's graphs follow the graphs window's choices: "Reg=Ocu ->1"
// counts a ruler that occupies its house once, "3D:" draws the bars with
// their depth; and the marks of every label style stay on the picture, at
// their bars.
TEST_F(HostsTest, AReportsGraphsFollowTheGraphsWindowsChoices)
{
    TFormReporte* report = reportOverAFullChart();
    ASSERT_NE(report, nullptr);
    Ui::StatisticsPanel& g = controls(main().areas().charts->statisticsPanel());
    QDir().mkpath(GetDataFolder() + "Narrivo RVF");
    const QString path = GetDataFolder() + "Narrivo RVF/Graficos.rvf";
    auto compose = [&](const QString& text) {
        ReportDocument graphs;
        QTextCursor(&graphs).insertText(text);
        SaveRvfFile(graphs, path);
        EXPECT_TRUE(report->LoadDocument(1, path));
        report->ActionRunRVF->trigger();
        EXPECT_FALSE(report->document()->toPlainText().contains("[[")) << text.toStdString();
        return ReportPictures(*report);
    };

    // The houses of the aspects with a ruler counted once or twice: the
    // pictures differ as the counts do.
    const TDMRdx& unit = DMRdx();
    ModelGraphChoice once;
    once.Signs = false;
    ModelGraphChoice twice = once;
    once.RulerOnce = true;
    const DrawContext context = CurrentDrawContext();
    const auto houses = [&](const ModelGraphChoice& c) {
        std::vector<double> values;
        for (const auto& series :
             ModelPanelGraphs(*unit.RadixSlots[0], GraphPanel::ModelA, unit, context, c).Houses.Series)
            for (const GraphBar& bar : series)
                values.push_back(bar.Value);
        return values;
    };
    ASSERT_NE(houses(once), houses(twice)) << "the chart has a ruler in a house it occupies";
    std::vector<QImage> byRuler[2];
    for (const bool on : {false, true}) {
        g.CBRegOcuOne->setChecked(on);
        byRuler[on] = compose("[[e:casaModA_6]]");
        ASSERT_EQ(byRuler[on].size(), 1u);
    }
    EXPECT_NE(byRuler[0][0], byRuler[1][0]);
    g.CBRegOcuOne->setChecked(false);

    // "3D:" on "Sí": the side faces of the element bars, in a darker shade
    // of their colours.
    std::vector<QColor> sides;
    for (int k = 0; k < 4; ++k)
        sides.push_back(
            ColorFromWin(GetSignFillColor(unit.ParametrosCfgRdx, unit.RadixViews[0].CT, k)).darker(140));
    int sidePixels[2] = {};
    for (const int threeD : {0, 1}) {
        g.RGTip3D->setItemIndex(threeD);
        const std::vector<QImage> pictures = compose("[[e:elemModA_0]]");
        ASSERT_EQ(pictures.size(), 1u);
        sidePixels[threeD] = PixelsOfColours(pictures[0], sides);
    }
    EXPECT_GT(sidePixels[1], sidePixels[0] + 200) << sidePixels[0] << " " << sidePixels[1];
    g.RGTip3D->setItemIndex(0);

    // Every label style on the horizontal signs graph and the vertical
    // points graph: the marks are written, and none runs off the picture.
    QString text;
    for (int n = 0; n < 6; ++n)
        text += QStringLiteral("[[e:signModA_%1]] [[e:itemModA_%1]]\n").arg(n);
    const std::vector<QImage> marked = compose(text);
    ASSERT_EQ(marked.size(), 12u);
    for (size_t i = 0; i < marked.size(); ++i)
        EXPECT_EQ(DarkPixelsAtTheEdges(marked[i], 2), 0)
            << "style " << i / 2 << (i % 2 ? " points" : " signs");
}

// Ctrl+S opens the chart set-up on the main window's template and closes
// it again; its changes reach the wheel, its colour panel the window.
TEST_F(HostsTest, TheSetUpDialogOpensOnTheShownTemplateAndItsChangesReachTheWheel)
{
    QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
    ASSERT_GT(templates->count(), 2);
    templates->setCurrentRow(2);
    main().areas().templates->LBAstroTempFMClick();
    press(ctrl(Qt::Key_S));
    TFormKSTRSetUp* dialog = main().setUpWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(button("SBMSetUp")->isChecked());
    const auto shown = SelectedAstroSetup(templates);
    const auto chosen =
        SelectedAstroSetup(dialog->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro")));
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Id, shown->Id);

    // A parameter changed in the unlocked editor redraws the wheel.
    dialog->findChild<QToolButton*>(QStringLiteral("SBItemsCTFree"))->click();
    const std::vector<TFormKSTRSetUp::ParamBinding>& bindings = dialog->bindings();
    const auto box = std::find_if(bindings.begin(), bindings.end(), [](const auto& b) {
        return qobject_cast<QCheckBox*>(b.Control) && b.Control->isEnabled();
    });
    ASSERT_NE(box, bindings.end());
    const int painted = wheelPaints();
    static_cast<QCheckBox*>(box->Control)->click();
    EXPECT_GT(wheelPaints(), painted);

    // The application colour picked in the colour panel colours the window.
    dialog->findChild<QRadioButton*>(QStringLiteral("RBColorApp"))->click();
    TajColorPicker* picker = dialog->findChild<TajColorPicker*>(QStringLiteral("ajColorPicker"));
    picker->SetPickColor(0x1E1401); // the red component typed last
    QLineEdit* red = picker->editPanel()->edit(0);
    red->end(false);
    QTest::keyClick(red, Qt::Key_0);
    EXPECT_EQ(DM().ColorsApp[0], 0x1E140A);
    EXPECT_EQ(main().palette().color(QPalette::Window), QColor(10, 20, 30));

    // Hints switched off in the dialog: no window gets to show a tool tip.
    QToolButton* hinted = button("SBMSetUp");
    ToolTipProbe probe;
    hinted->installEventFilter(&probe);
    auto hover = [&] {
        const int before = probe.count;
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), hinted->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(hinted, &help);
        return probe.count > before;
    };
    ASSERT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("CBViewHint"))->isChecked());
    EXPECT_TRUE(hover());
    dialog->findChild<QCheckBox*>(QStringLiteral("CBViewHint"))->click();
    EXPECT_FALSE(hover());
    dialog->findChild<QCheckBox*>(QStringLiteral("CBViewHint"))->click();
    EXPECT_TRUE(hover());

    press(ctrl(Qt::Key_S));
    EXPECT_EQ(main().setUpWindow(), nullptr);
    EXPECT_FALSE(button("SBMSetUp")->isChecked());
    EXPECT_FALSE(TFormKSTRSetUp::isOpen() && dialog->isVisible());
}

// The chart-setup table a wheel draws with deleted in the chart set-up: the
// wheel goes back to T1, and its table list in the main window says so.
TEST_F(HostsTest, AWheelOnADeletedTableGoesBackToTheFirst)
{
    MessageBoxAnswerer answerer;
    press(ctrl(Qt::Key_S));
    TFormKSTRSetUp* dialog = main().setUpWindow();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QToolButton*>(QStringLiteral("SBTemplateCopy"))->click();
    const int tables = DMRdx().ParametrosCfgRdx.NoTable;
    ASSERT_GE(tables, 2);
    auto* wheelTable = main().setupPanel()->findChild<QComboBox*>(QStringLiteral("CBCT0FM"));
    ASSERT_EQ(wheelTable->count(), tables);
    QTest::keyClick(wheelTable, Qt::Key_End);
    ASSERT_EQ(DMRdx().RadixViews[0].CT, tables - 1);

    dialog->findChild<QComboBox*>(QStringLiteral("CBTableCT"))->setCurrentIndex(tables - 1);
    dialog->findChild<QToolButton*>(QStringLiteral("SBTemplateDel"))->click();
    ASSERT_EQ(DMRdx().ParametrosCfgRdx.NoTable, tables - 1);
    EXPECT_EQ(DMRdx().RadixViews[0].CT, 0);
    EXPECT_EQ(wheelTable->count(), tables - 1);
    EXPECT_EQ(wheelTable->currentText(), QStringLiteral("T1"));
}

// The open chart-setup file, gone from its folder, is made again when its
// entry in the main window's list is clicked, under the progress window.
TEST_F(HostsTest, AChartSetupFileGoneIsMadeAgainUnderTheProgressWindow)
{
    int maximum = -1;
    QString caption;
    MessageBoxAnswerer answerer;
    answerer.OtherDialog = [&](QWidget* modal) {
        if (auto* progress = qobject_cast<TFormCountItems*>(modal)) {
            maximum = progress->ProgressBar->maximum();
            caption = progress->windowTitle();
        }
    };
    QListWidget* files = controls(main().setupPanel()).LBFilesRdxFM;
    ASSERT_NE(files->currentItem(), nullptr);
    const QString path = DMRdx().AppOpcionesCurrent.RdxFile;
    ASSERT_TRUE(QFile::remove(path));
    ClickListItem(files, files->currentItem());
    EXPECT_EQ(maximum, 451);
    EXPECT_EQ(caption, QStringLiteral("Creando plantilla CT0  (0%)"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(DMRdx().ParametrosCfgRdx.NoTable, 1);
}

// "Asp. Eclip/Asc" switched in the chart set-up: the dispositors button "D"
// is there exactly while it is "Sí", and its window (open while the button
// is down) goes and comes with it.
TEST_F(HostsTest, TheDispositorsButtonFollowsTheSetUpsTwoModelsChoice)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    press(ctrl(Qt::Key_S));
    TFormKSTRSetUp* dialog = main().setUpWindow();
    ASSERT_NE(dialog, nullptr);
    auto* models = dialog->findChild<RadioGroupBox*>(QStringLiteral("RGIsAspEclipAsc"));
    ASSERT_NE(models, nullptr);
    QToolButton* dispositors = controls(main().setupPanel()).SBDispo;
    QDockWidget* window = dock("TWDispositores");

    models->button(1)->click();
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.IsAspEclipAsc, 1);
    EXPECT_FALSE(dispositors->isHidden());
    dispositors->click();
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(DMRdx().RadixSlots[0]->CrossAspects.empty()) << "computed for the two models";

    models->button(0)->click();
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.IsAspEclipAsc, 0);
    EXPECT_TRUE(dispositors->isHidden());
    EXPECT_TRUE(window->isHidden());

    models->button(1)->click();
    EXPECT_FALSE(dispositors->isHidden());
    EXPECT_FALSE(window->isHidden()) << "the button stayed down";
}

// The transit graphs open with Ctrl+Shift+E and close with it, or by their
// own window button, which raises the toolbar button.
TEST_F(HostsTest, TheTransitWindowFollowsItsShortcutAndItsOwnClose)
{
    press(ctrlShift(Qt::Key_E));
    TFormTransitGraphics* transit = main().transitWindow();
    ASSERT_NE(transit, nullptr);
    EXPECT_TRUE(transit->isVisible());
    EXPECT_TRUE(button("SBTamsel")->isChecked());
    // The main views refresh fills its positions from chart R1.
    main().areas().views->RefreshMainViews(true);
    ASSERT_GE(transit->positionsTable().size(), 2u);

    transit->close();
    EXPECT_EQ(main().transitWindow(), nullptr);
    EXPECT_FALSE(button("SBTamsel")->isChecked());

    press(ctrlShift(Qt::Key_E));
    ASSERT_NE(main().transitWindow(), nullptr);
    press(ctrlShift(Qt::Key_E));
    EXPECT_EQ(main().transitWindow(), nullptr);
    EXPECT_FALSE(button("SBTamsel")->isChecked());
}

// The hosted tool pages: each shortcut shows its tool window with the
// tools folder's page in it and presses the button, and hides it again.
TEST_F(HostsTest, TheToolPagesToggleWithTheirShortcuts)
{
    struct Case {
        QKeyCombination Keys;
        const char* Dock;
        const char* Button;
        QWidget* Page;
    };
    const Case cases[] = {
        {ctrl(Qt::Key_E), "TWTamselContactos", "SBTamsel2", main().contactsPanel()},
        {ctrl(Qt::Key_F5), "TWProgSimb", "SBSetProgSimb", main().areas().hosted->symbolicKeyPanel()},
        {ctrl(Qt::Key_F1), "TWFixedPoint", "SBViewPtoFix", main().areas().hosted->fixedPointPanel()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.Page, nullptr) << c.Dock;
        EXPECT_EQ(dock(c.Dock)->widget(), c.Page) << c.Dock;
        press(c.Keys);
        EXPECT_TRUE(dock(c.Dock)->isVisible()) << c.Dock;
        EXPECT_TRUE(button(c.Button)->isChecked()) << c.Dock;
        press(c.Keys);
        EXPECT_FALSE(dock(c.Dock)->isVisible()) << c.Dock;
        EXPECT_FALSE(button(c.Button)->isChecked()) << c.Dock;
    }

    // Numerology: visible while its button is down.
    ASSERT_NE(main().areas().hosted->numerologyPanel(), nullptr);
    button("SBViewNumerar")->click();
    EXPECT_TRUE(dock("TWNumerar")->isVisible());
    button("SBViewNumerar")->click();
    EXPECT_FALSE(dock("TWNumerar")->isVisible());

    // A tool window closed by its own button raises the toolbar button.
    press(ctrl(Qt::Key_F5));
    dock("TWProgSimb")->close();
    EXPECT_FALSE(button("SBSetProgSimb")->isChecked());
}

// F1 steps the user points' twelve only while their window is shown.
TEST_F(HostsTest, F1MovesTheUserPointSelectionOnlyWhileItsWindowIsShown)
{
    RadioGroupBox* twelve = main().areas().hosted->fixedPointPanel()->RGSelectTipoFijoFirst12;
    const int before = twelve->itemIndex();
    press(QKeyCombination(Qt::Key_F1));
    EXPECT_EQ(twelve->itemIndex(), before);
    press(ctrl(Qt::Key_F1));
    press(QKeyCombination(Qt::Key_F1));
    EXPECT_NE(twelve->itemIndex(), before);
}

// A points file of too few points opened in the user points' editor is
// reported and completed with the defaults, which recompute the charts and
// the progressions summary.
TEST_F(HostsTest, TheDefaultUserPointsRecomputeTheProgressionsSummary)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    const QString path = dataFolder() + QStringLiteral("Puntos/dos.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1:A:Alfa:0::10.5\n2:B:Beta:0::20.5\n");
    file.close();
    FixedPointPanel* editor = main().areas().hosted->fixedPointPanel();
    editor->ChooseFile = [&](const FileDialogRequest&) { return path; };
    QLabel* summary = controls(main().slotsPanel()).LabelInfoProg;
    summary->setText(QStringLiteral("-"));
    const int progressions = DM().UsageCounters[5];
    press(ctrl(Qt::Key_F1));
    editor->SBExpandWindowFilePoint->click();
    MessageBoxAnswerer answerer;
    editor->SBFilePointsOpen->click();
    EXPECT_EQ(answerer.Messages,
              QStringList{QStringLiteral("Archivo dos.txt  no soporta el formato requerido.")});
    ASSERT_EQ(DMRdx().PuntosFijos.size(), 14u);
    EXPECT_EQ(DMRdx().PuntosFijos[2].Name, QStringLiteral("Fi1"));
    EXPECT_EQ(editor->LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_NE(summary->text(), QStringLiteral("-"));
    EXPECT_FALSE(summary->text().isEmpty());
    EXPECT_EQ(DM().UsageCounters[5], progressions + 1);
}

// Ctrl+Shift+T shows and hides the aspect set-up; its changes of the
// definitions show on the main window's aspect boxes.
TEST_F(HostsTest, TheAspectSetUpTogglesAndItsDefinitionsShowOnTheMainWindow)
{
    TFormSetupAspects* aspects = main().aspectSetupWindow();
    ASSERT_NE(aspects, nullptr);
    press(ctrlShift(Qt::Key_T));
    EXPECT_TRUE(aspects->isVisible());
    press(ctrlShift(Qt::Key_T));
    EXPECT_FALSE(aspects->isVisible());

    DMRdx().InfoAspectos[5].AspectoValue = 123;
    static_cast<IAspectSetupHost&>(main().hosts()).RefreshMainViews();
    EXPECT_EQ(main().areas().filters->aspectCheckBox(5)->text(), QStringLiteral("123"));
    static_cast<IAspectSetupHost&>(main().hosts()).showFixedOrbTexts({QStringLiteral("5°")});
    EXPECT_EQ(main().findChild<QToolButton*>(QStringLiteral("SBOrbeFix0"))->text(),
              QStringLiteral("(o1) 5°"));
}

// A contact opened from the search becomes event slot 2, marked modified.
TEST_F(HostsTest, AContactMomentGoesIntoEventSlotTwo)
{
    const double moment = DMRdx().EventSlots[0]->Event.DateEvento + 3.25;
    static_cast<IContactsHost&>(main().hosts()).showMomentInEventSlot2(moment);
    EXPECT_EQ(DM().DataSetUp.EventSlot, 2);
    EXPECT_DOUBLE_EQ(DMRdx().EventSlots[1]->Event.DateEvento, moment);
    EXPECT_TRUE(DMRdx().EventSlots[1]->Event.Modified);
}

// Records the local files the desktop is asked to open.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
    QList<QUrl> urls;
};

// The help button and the about box's "Ayuda" open the user's guide that is
// installed in the program folder, in the program's language.
TEST_F(HostsTest, HelpOpensTheInstalledGuideInTheProgramsLanguage)
{
    const QString guide = QFileInfo(ProgramFolder() + QStringLiteral("help/index.html")).canonicalFilePath();
    const QString english =
        QFileInfo(ProgramFolder() + QStringLiteral("help/index.en.html")).canonicalFilePath();
    ASSERT_FALSE(guide.isEmpty()) << "the build lays the guide into help/";
    ASSERT_FALSE(english.isEmpty());
    OpenedLinks opened;
    QToolButton* help = button("SBMHelp");
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join('|').toStdString();
    EXPECT_EQ(opened.urls, QList<QUrl>({QUrl::fromLocalFile(guide)}));

    // In English, the English guide; the about box's link opens it too.
    main().CBLanguageChange(1);
    help->click();
    TFormAbout about(&main());
    ASSERT_TRUE(about.LabelAyudaLocal->isVisibleTo(&about));
    emit about.LabelAyudaLocal->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(opened.urls, QList<QUrl>({QUrl::fromLocalFile(guide), QUrl::fromLocalFile(english),
                                        QUrl::fromLocalFile(english)}));
    main().CBLanguageChange(0);

    // The pictures the guides show are installed beside them.
    for (const QString& page : {guide, english}) {
        const QString html = QString::fromUtf8(ReadFileBytes(page));
        static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto it = picture.globalMatch(html); it.hasNext(); ++pictures)
            EXPECT_TRUE(QFileInfo(QFileInfo(page).dir().filePath(it.next().captured(1))).isFile());
        EXPECT_GE(pictures, 4) << page.toStdString();
    }

    // A path that leaves the program folder or names nothing there is not
    // opened.
    for (const char* link : {"../dll/about.ini", "help/../../etc/passwd", "help/missing.html"}) {
        notifier.messages.clear();
        EXPECT_FALSE(TFormMain::OpenWebLink(QLatin1String(link))) << link;
        ASSERT_EQ(notifier.messages.size(), 1) << link;
        EXPECT_TRUE(notifier.messages[0].startsWith(QStringLiteral("El archivo")) &&
                    notifier.messages[0].contains(QLatin1String(link)))
            << link;
    }
    EXPECT_EQ(opened.urls.size(), 3);
}

// The converter missing, the uninstaller, links that are not web pages:
// each says so, nothing is started and the program goes on. The converter
// present is started without a word.
TEST_F(HostsTest, OutsideProgramsStartOrSayWhyNotAndOnlyWebLinksOpen)
{
    TempFolder empty;
    main().areas().hosted->setProgramFolder(empty.path() + QLatin1Char('/'));
    press(QKeyCombination(Qt::AltModifier, Qt::Key_Q));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.last().contains(QStringLiteral("Convert_RLO_RLV")))
        << notifier.messages.last().toStdString();

    // Present, it is started from the program folder with no arguments and
    // the program does not wait for it.
    const QString ran = empty.path(QStringLiteral("ran"));
    QFile script(empty.path(QStringLiteral("Convert_RLO_RLV")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/ran.tmp\" && mv \"$(dirname \"$0\")/ran.tmp\" "
                 "\"$(dirname \"$0\")/ran\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QFileSystemWatcher watcher({empty.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    press(QKeyCombination(Qt::AltModifier, Qt::Key_Q));
    EXPECT_EQ(notifier.messages.size(), 1) << "nothing more said";
    while (!QFile::exists(ran) && changed.wait(10000)) {
    }
    QFile result(ran);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll().trimmed(), QByteArray("0"));

    press(ctrlShift(Qt::Key_X));
    ASSERT_EQ(notifier.messages.size(), 2);
    EXPECT_TRUE(notifier.messages.last().contains(QStringLiteral("no está disponible")));
    EXPECT_TRUE(notifier.messages.last().contains(QStringLiteral("apt remove kestrune")))
        << "names the package manager and the package";
    EXPECT_TRUE(main().isVisible()) << "the program goes on";

    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                             "/etc/passwd", "mailto:a@example.org", "http://", ""}) {
        notifier.messages.clear();
        EXPECT_FALSE(TFormMain::OpenWebLink(QLatin1String(link))) << link;
        ASSERT_EQ(notifier.messages.size(), 1) << link;
        EXPECT_TRUE(notifier.messages[0].startsWith(QStringLiteral("Solo se abren"))) << link;
    }
}

// A row of the report-text editor being changed when the editor is hidden
// is not lost at the program's close without a word: the close asks
// whether to save it (OK saves and closes; Cancel asks whether to give it
// up, and keeping it keeps the program open, the row still being changed).
TEST_F(HostsTest, ClosingTheProgramAsksAboutARowBeingChangedInTheHiddenReportTextEditor)
{
    QStringList texts;
    SetReportDialogHooksForTests(
        {{},
         [&texts](const QString&, const QString&) { return texts.isEmpty() ? QString() : texts.takeFirst(); },
         [this](const FileDialogRequest&) {
             return dataFolder() + QStringLiteral("Narrivo BDT/prueba.bdt");
         }});
    const auto restore = qScopeGuard([] { SetReportDialogHooksForTests({}); });

    struct Case {
        const char* what;
        bool save;   // the answer to "save them now?"
        bool giveUp; // the answer to "give them up?"
        bool closes;
    };
    const Case cases[] = {
        {"OK saves and closes", true, false, true},
        {"Cancel, then keep it: stays open", false, false, false},
        {"Cancel, then give it up: closes", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (main().isClosing()) {
            start();
            main().show();
            activate(&main());
        }
        // The editor shown from the report window, a constant added to a
        // new file and its text typed.
        TFormReporte* report = main().reportWindow();
        press(ctrl(Qt::Key_F3));
        ASSERT_TRUE(report->isVisible());
        QTest::mouseClick(report->SBViewFormBDT, Qt::LeftButton);
        TFormModTxt* editor = main().reportEditor();
        ASSERT_TRUE(editor->isVisible());
        QTest::mouseClick(editor->files().SBFileNew, Qt::LeftButton);
        ASSERT_TRUE(editor->store().isOpen());
        for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
            QTest::mouseClick(expand, Qt::LeftButton);
        QTabBar* tabs = editor->tables().PCTables->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        texts << QStringLiteral("c1");
        QTest::mouseClick(editor->tables().SBCondicionesAdd, Qt::LeftButton);
        ASSERT_EQ(editor->store().constantesIds(), QStringList({QStringLiteral("c1")}));
        QTest::keyClicks(editor->tables().DBMemoConstantes, QStringLiteral("abc"));
        ASSERT_TRUE(editor->editing());
        // Hidden with its button, the report window closed.
        QTest::mouseClick(report->SBViewFormBDT, Qt::LeftButton);
        ASSERT_FALSE(editor->isVisible());
        report->close();

        MessageBoxAnswerer answerer;
        answerer.AnswerFor = [&c](const QString& text) {
            return text.contains(QStringLiteral("sin guardar")) ? c.save : c.giveUp;
        };
        EXPECT_EQ(main().close(), c.closes);
        ASSERT_EQ(answerer.Messages.size(), c.save ? 1 : 2)
            << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
        // (The box shows each "\r" as a line break.)
        EXPECT_EQ(answerer.Messages[0],
                  QStringLiteral("El parametro \"c1\" del grupo CONSTANTES tiene cambios sin guardar.\n"
                                 "¿Guardarlos ahora?"));
        if (!c.save)
            EXPECT_EQ(answerer.Messages[1], QStringLiteral("\n¿Descartar los cambios escritos?"));
        EXPECT_EQ(editor->store().LookupValue(QStringLiteral("Constantes"), QStringLiteral("Descripcion"),
                                              QStringLiteral("Identificador"), QStringLiteral("c1")),
                  c.save ? QStringLiteral("abc") : QString());
        if (!c.closes) {
            EXPECT_TRUE(editor->editing()) << "the change stays, still to be saved";
            EXPECT_EQ(editor->tables().DBMemoConstantes->toPlainText(), QStringLiteral("abc"));
            editor->ActionDataEsc->trigger(); // given up, for the next case
        }
    }
}

// Text typed into the report window's document is not lost at the
// program's close without a word, the window shown or closed: the close
// asks the window's question; OK closes without the text (the template's
// file as it was), Cancel keeps the program open with the text. A document
// saved, or only composed, closes without a question.
TEST_F(HostsTest, ClosingTheProgramAsksAboutTextTypedIntoTheReportWindow)
{
    const QString path = GetDataFolder() + "Narrivo RVF/Nota.rvf";
    QDir().mkpath(GetDataFolder() + "Narrivo RVF");
    ReportDocument templ;
    QTextCursor(&templ).insertText("Reporte de [[f:nombrecompleto]]");
    SaveRvfFile(templ, path);
    const QByteArray stored = ReadFileBytes(path);
    const QString typed = QStringLiteral("Nota escrita a mano");

    // Starts the program again where a case closed it, shows the report
    // window with the template loaded and types into it.
    TFormReporte* report = nullptr;
    const auto open = [&](bool type) {
        if (main().isClosing()) {
            start();
            main().show();
            activate(&main());
        }
        report = main().reportWindow();
        report->setProgressForTests(&reportProgress);
        if (!report->isVisible())
            press(ctrl(Qt::Key_F3));
        ASSERT_TRUE(report->isVisible());
        ASSERT_TRUE(report->LoadDocument(1, path));
        if (type) {
            report->RVEReport->moveCursor(QTextCursor::End);
            QTest::keyClicks(report->RVEReport, typed);
        }
    };

    const struct {
        const char* what;
        bool shown; // the report window still shown at the close
        bool drop;  // the answer to the question
    } cases[] = {
        {"shown, Cancel", true, false},
        {"closed, Cancel", false, false},
        {"shown, OK", true, true},
        {"closed, OK", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(true);
        if (!c.shown)
            report->close();
        MessageBoxAnswerer answerer;
        answerer.Answer = c.drop;
        EXPECT_EQ(main().close(), c.drop);
        // (The box shows each "\r" as a line break.)
        EXPECT_EQ(
            answerer.Messages,
            QStringList({QStringLiteral("El documento tiene cambios sin guardar.\n¿Desea descartarlos?")}));
        EXPECT_EQ(ReadFileBytes(path), stored);
        if (!c.drop) {
            EXPECT_FALSE(main().isClosing());
            EXPECT_EQ(report->isVisible(), c.shown);
            EXPECT_TRUE(report->document()->toPlainText().endsWith(typed));
        }
    }

    // Saved, or only composed: no question.
    const struct {
        const char* what;
        bool type;
        std::function<void()> run;
    } quiet[] = {
        {"saved", true, [&] { QTest::mouseClick(report->files().SBFileSaveRVF, Qt::LeftButton); }},
        {"composed", false,
         [&] {
             addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
             main().areas().records->UpdateItemActions();
             ASSERT_TRUE(main().hosts().loadRecord(0));
             QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("SBRunRVF")), Qt::LeftButton);
             ASSERT_TRUE(report->document()->toPlainText().contains(QStringLiteral("Ana Soto")))
                 << report->document()->toPlainText().toStdString();
         }},
    };
    for (const auto& q : quiet) {
        SCOPED_TRACE(q.what);
        open(q.type);
        q.run();
        MessageBoxAnswerer answerer;
        EXPECT_TRUE(main().close());
        EXPECT_TRUE(answerer.Messages.isEmpty())
            << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
    }
}

#include "HostsTest.moc"
