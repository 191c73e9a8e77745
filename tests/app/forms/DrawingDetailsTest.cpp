// Details of the chart's drawing and output driven through the main
// window: the information panel of a wheel whose aspects were sought
// against the first, the printed aspect table's colours, the print dialog's
// size, the RTF export on paper, and a template file whose aspect file is
// missing.

#include "app/MainAreas.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "data/factory/FactoryTree.h"
#include "drawing/DrawContext.h"
#include "drawing/KSTR_InfoPanels.h"
#include "model/KSTR_TemplateAsv.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/KSTR_PrintSetUp.h"

#include "tests/app/AppFixture.h"
#include "tests/app/PanelControls.h"
#include "tests/support/GlyphProbe.h"
#include "tests/support/PdfProbe.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>
#include <map>

// Keeps the desktop from opening the files and folders the exports offer.
class IgnoredOpenings : public QObject {
    Q_OBJECT
public:
    IgnoredOpenings() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~IgnoredOpenings() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl&) {}
};

namespace {

// Pixels of image that are clearly coloured (not grey, black or white).
int ColouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    return n;
}

// A person's birth chart in the first event slot, the wheel 600 pixels
// square; file dialogs answer with chosen.
class DrawingDetailsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        previousChooser =
            SetContactsFileChooser([this](QWidget*, const FileDialogRequest&) { return chosen; });
        controls(main().wheelArea()).PaintBoxRueda->resize(600, 600);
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
    // The printer writes into pdf.
    void printToPdf()
    {
        QPrinter& printer = main().areas().output->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(pdf);
    }
    // Chooses the main window's astro template called name.
    void chooseTemplate(const QString& name)
    {
        QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
        const auto found = templates->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        templates->setCurrentItem(found.front());
        main().areas().templates->LBAstroTempFMClick();
    }

    FileChooser previousChooser;
    QString chosen;
    TempFolder out;
    QString pdf = out.path(QStringLiteral("job.pdf"));
    IgnoredOpenings openings;
};

const TInfoRectDraw* Region(const QString& id)
{
    for (const TInfoRectDraw& r : DMRdx().RectDrawList)
        if (r.HitId == id)
            return &r;
    return nullptr;
}

} // namespace

// The second wheel's aspects sought against the first: the Sun's panel of
// the second wheel shows each partner as it stands on the first wheel.
TEST_F(DrawingDetailsTest, AWheelSoughtAgainstTheFirstShowsItsPartnersOnTheFirst)
{
    chooseTemplate(QStringLiteral("Natal y tránsitos"));
    TDMRdx& unit = DMRdx();
    ASSERT_EQ(unit.AppOpcionesCurrent.Wheels, 1);
    ASSERT_TRUE(unit.RadixSlots[1]->AspBetween);
    unit.AppOpcionesCurrent.InfoItem = true;
    const TInfoRectDraw* sun = Region(QStringLiteral("p0r1"));
    ASSERT_NE(sun, nullptr);
    QTest::mouseClick(controls(main().wheelArea()).PaintBoxRueda, Qt::LeftButton, Qt::NoModifier,
                      sun->Rect.center());
    ASSERT_FALSE(main().toolWindow(QStringLiteral("TWInfo02"))->isHidden());
    PaintBox* box = controls(main().areas().wheel->infoWindow(2)).PaintBoxInfo;
    const QImage shown = box->picture();
    ASSERT_FALSE(shown.isNull());

    // The panel as it is with its partners on wheel `partners`, at the size
    // of the window's picture.
    const TInfoRectDraw region = *sun;
    const DrawContext context = CurrentDrawContext();
    auto panel = [&](int partners) {
        QImage image(box->size().expandedTo(QSize(280, 60)), QImage::Format_RGB32);
        {
            QPainter painter(&image);
            Canvas canvas(painter);
            InfoPanelInputs in;
            in.Charts = &unit.RadixSlots;
            in.Setup = &unit.ParametrosCfgRdx;
            in.Options = &unit.AppOpcionesCurrent;
            in.Views = &unit.RadixViews;
            in.Context = &context;
            in.Setup2 = &unit.ParametrosCfgRdx;
            in.ViewIndex = partners;
            in.Ring = 1;
            in.Between = true;
            in.Region = region;
            in.Area = image.rect();
            DrawInfoPanel(canvas, in);
        }
        return image.copy(shown.rect());
    };
    const QImage onFirst = panel(0);
    ASSERT_NE(onFirst, panel(1)) << "the two wheels' partners look alike: no test";
    EXPECT_EQ(shown, onFirst);
}

// With "Contactos" down and two wheels shown, a click on a glyph of the
// first wheel also opens the window over all rings, where it was; with one
// wheel shown, or "Contactos" up, that window stays hidden.
TEST_F(DrawingDetailsTest, TheWindowOverAllRingsOpensWithContactsAndTwoWheels)
{
    chooseTemplate(QStringLiteral("Natal y tránsitos"));
    TDMRdx& unit = DMRdx();
    ASSERT_EQ(unit.AppOpcionesCurrent.Wheels, 1);
    unit.AppOpcionesCurrent.InfoItem = true;
    QToolButton* contacts = toolButton("SBViewAllContacts");
    ASSERT_NE(contacts, nullptr);
    QDockWidget* all = main().toolWindow(QStringLiteral("TWInfo00"));
    PaintBox* wheel = controls(main().wheelArea()).PaintBoxRueda;
    auto clickSun = [&] {
        const TInfoRectDraw* sun = Region(QStringLiteral("p0r0"));
        ASSERT_NE(sun, nullptr);
        QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier, sun->Rect.center());
    };

    contacts->setChecked(false);
    clickSun();
    EXPECT_TRUE(all->isHidden()) << "Contactos up";

    contacts->setChecked(true);
    all->setFloating(true);
    all->move(40, 50);
    const QPoint place = all->pos();
    clickSun();
    ASSERT_FALSE(all->isHidden());
    EXPECT_EQ(all->windowTitle(),
              QStringLiteral("(Contactos) ") + GetLangText(103) + QStringLiteral("-Eclíptico "));
    EXPECT_EQ(all->pos(), place) << "the window over all rings is not moved to the mouse";
    EXPECT_TRUE(controls(main().areas().wheel->infoWindow(0)).PaintBoxInfo->hasPicture());

    unit.AppOpcionesCurrent.Wheels = 0;
    clickSun();
    EXPECT_TRUE(all->isHidden()) << "one wheel shown";
}

// "Carta natal" names one table for every wheel: with two or four wheels
// one inside the other (the wheel-count radio and the concentric button),
// each later wheel is drawn over the first at the same size, and the first
// chart's glyphs and aspects stay on the wheel; "Natal y tránsitos" as
// before.
TEST_F(DrawingDetailsTest, ConcentricWheelsOnEveryTemplateKeepTheFirstChart)
{
    auto* wheel = controls(main().wheelArea()).PaintBoxRueda;
    Ui::SetupPanel& s = controls(main().setupPanel());
    for (const QString& name : {QStringLiteral("Carta natal"), QStringLiteral("Natal y tránsitos")}) {
        SCOPED_TRACE(name.toStdString());
        chooseTemplate(name);
        s.Rdx0FM->click();
        s.SBWheelCenterFM->click();
        ASSERT_EQ(DMRdx().AppOpcionesCurrent.Wheels, 0);
        const QImage first = wheel->picture();
        std::vector<QRect> glyphs;
        for (const TInfoRectDraw& r : DMRdx().RectDrawList)
            if (r.Ring == 0 && r.Kind == 0)
                glyphs.push_back(r.Rect);
        ASSERT_GT(glyphs.size(), 5u);
        for (QRadioButton* count : {s.Rdx1FM, s.Rdx3FM}) {
            SCOPED_TRACE(count->objectName().toStdString());
            count->click();
            ASSERT_EQ(DMRdx().AppOpcionesCurrent.Layout, 1);
            const QImage image = wheel->picture();
            ASSERT_EQ(image.size(), first.size());
            // Most of each of the first chart's glyphs as it was.
            const int shown = GlyphsKept(first, image, glyphs);
            // (The later charts are of the present moment: one of their
            // glyphs may stand on one of the first chart's.)
            EXPECT_GE(shown * 10, int(glyphs.size()) * 7) << shown << " of " << glyphs.size();
        }
    }
}

// The aspect table is printed in its colours while the check box "colour"
// is checked, in black on white otherwise.
TEST_F(DrawingDetailsTest, ThePrintedAspectTableFollowsTheColourCheckBox)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/deps installs it)";
    printToPdf();
    main().areas().charts->ActionViewAspectTableExecute();
    QCheckBox* colour = controls(main().wheelArea()).CBViewInfoColor;
    int coloured[2] = {0, 0};
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        QFile::remove(pdf);
        colour->setChecked(checked);
        controls(main().areas().charts->aspectTablePanel()).SBPrintAspectario->click();
        const QImage page = RenderPdfPage(pdf, out.path(QStringLiteral("page")), 50);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(Ink(page, page.rect()), 500) << "the table is printed";
        coloured[checked] = ColouredPixels(page);
    }
    EXPECT_EQ(coloured[0], 0);
    EXPECT_GT(coloured[1], 50);
}

// The print dialog offers the size printed last.
TEST_F(DrawingDetailsTest, ThePrintDialogStartsAtTheSizePrintedLast)
{
    DMRdx().AppOpcionesCurrent.PrintSize = 60; // from an earlier job
    int offered = -1;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFormSetUpPrint*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->SESizePrint->value();
        dialog->CancelBtn->click();
    });
    toolButton("SBMPrint")->click();
    EXPECT_EQ(offered, 60);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.PrintSize, 60) << "cancelled: nothing stored";
}

// The chart page exported to RTF opens in a word processor on one page,
// the picture within the text width of an A4 page.
TEST_F(DrawingDetailsTest, TheRtfExportFitsOnePage)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/deps installs both)";
    chosen = out.path(QStringLiteral("carta.rtf"));
    notifier.answer = false; // not the folder
    toolButton("SBMToRTF")->click();
    ASSERT_TRUE(QFile::exists(chosen));
    QProcess office;
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + out.path(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), out.path(), chosen});
    ASSERT_TRUE(office.waitForFinished(120000));
    const QString converted = out.path(QStringLiteral("carta.pdf"));
    ASSERT_TRUE(QFile::exists(converted)) << office.readAllStandardError().toStdString();
    EXPECT_EQ(PdfInfo(converted).value(QStringLiteral("Pages")), QStringLiteral("1"));
    // The picture's red corners (the page is drawn over a red square whose
    // edge shows where the wheel page leaves it) lie inside the page, with a
    // margin on either side.
    const QImage page = RenderPdfPage(converted, out.path(QStringLiteral("rtfpage")), 50);
    ASSERT_FALSE(page.isNull());
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_GT(left, 25) << "half an inch of margin on the left";
    EXPECT_LT(right, page.width() - 25) << "and on the right";
}

// A template file naming an aspect file the set does not hold opens: its
// templates are listed and applied, only the aspect set-up shows no file
// and no aspects. Choosing an aspect file and saving the template file
// mends it.
TEST_F(DrawingDetailsTest, ATemplateFileWithAMissingAspectFileOpensAndIsMended)
{
    TDMRdx& unit = DMRdx();
    const QString folder = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/");
    const QString broken = folder + QStringLiteral("rota.asv");
    ASSERT_TRUE(QFile::copy(folder + kFactoryFirstTemplate, broken));
    std::optional<AstroTemplateGroup> group = ReadAstroTemplateGroup(broken);
    ASSERT_TRUE(group.has_value());
    group->AspFile = QStringLiteral("perdido");
    SaveAstroTemplateGroup(broken, *group);

    main().areas().hosted->ActionControlSetUpKSTRExecute();
    TFormKSTRSetUp* setUp = main().setUpWindow();
    ASSERT_NE(setUp, nullptr);
    TFormSetupAspects* aspects = main().aspectSetupWindow();
    ASSERT_NE(aspects, nullptr);
    const int row =
        setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))->findText(QStringLiteral("rota"));
    ASSERT_GE(row, 0);
    MessageBoxAnswerer answerer;
    setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))->setCurrentIndex(row);

    EXPECT_EQ(answerer.Messages,
              QStringList{MissingAspectFileText(QStringLiteral("rota.asv"), QStringLiteral("perdido"))});
    EXPECT_EQ(unit.AppOpcionesCurrent.AstroTemplate, broken);
    EXPECT_EQ(setUp->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro"))->count(), 6);
    EXPECT_EQ(controls(main().setupPanel()).LBAstroTempFM->count(), 6);
    EXPECT_EQ(setUp->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro"))->currentRow(), 0);
    EXPECT_EQ(aspects->CBAspFile->currentIndex(), -1);
    EXPECT_EQ(controls(main().setupPanel()).CBAspFile->currentIndex(), -1);
    EXPECT_TRUE(unit.InfoAspectos.empty());
    for (const auto& r : aspects->rows()) {
        EXPECT_TRUE(r.Angle->text().isEmpty());
        EXPECT_FALSE(r.Angle->isEnabled());
    }
    EXPECT_TRUE(controls(main().wheelArea()).PaintBoxRueda->hasPicture()) << "the wheel is drawn";
    EXPECT_TRUE(unit.RadixSlots[0]->Aspects.empty());

    // Mended: the factory's aspect file chosen and the file's record saved.
    aspects->CBAspFile->setCurrentIndex(aspects->CBAspFile->findText(kFactoryAspFile));
    EXPECT_EQ(unit.InfoAspectos.size(), size_t(kAspectDefinitionCount));
    EXPECT_FALSE(aspects->rows()[1].Angle->text().isEmpty());
    EXPECT_TRUE(aspects->rows()[1].Angle->isEnabled());
    EXPECT_FALSE(unit.RadixSlots[0]->Aspects.empty());
    setUp->findChild<QToolButton*>(QStringLiteral("SBFileAsqSave"))->click();
    EXPECT_EQ(ReadAstroTemplateGroup(broken)->AspFile, kFactoryAspFile);
    EXPECT_TRUE(MissingAspectFile(broken).isEmpty());

    // Opened again, it goes without a word.
    setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))
        ->setCurrentIndex(setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))
                              ->findText(QStringLiteral("01.Placidus")));
    answerer.Messages.clear();
    setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))
        ->setCurrentIndex(setUp->findChild<QComboBox*>(QStringLiteral("CBTemplateAstro"))
                              ->findText(QStringLiteral("rota")));
    EXPECT_TRUE(answerer.Messages.isEmpty());
    EXPECT_EQ(aspects->CBAspFile->currentText(), kFactoryAspFile);
}

#include "DrawingDetailsTest.moc"
