// The factory report data composed for a chart whose conditions are worked
// out by hand; the finished report written as RTF, read back by our reader
// and opened by LibreOffice.
#include "reports/ReportComposer.h"

#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"

#include "tests/reports/ReportFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QString kFactory = QStringLiteral(KESTRUNE_FACTORY_DIR);

// The Sun in Leo, the Moon in Sagittarius, the ascendant in Scorpio, Mercury
// in Virgo, Venus in Cancer, Mars in Aries. Aspects by sign, worked out from
// the sign distances: Sun-Moon 4 (trine), Sun-Mercury 1, Sun-Venus 1,
// Sun-Mars 4 (trine), Moon-Mercury 3 (square), Moon-Venus 5, Moon-Mars 8
// (trine), Mercury-Venus 2 (sextile), Mercury-Mars 5, Venus-Mars 3 (square).
const FixtureConditionChart& HandChart()
{
    static const FixtureConditionChart chart = FixtureConditionChart()
                                                   .point(0, 4, 10)
                                                   .point(1, 8, 1)
                                                   .point(2, 5, 11)
                                                   .point(3, 3, 9)
                                                   .point(4, 0, 6)
                                                   .cusp(0, 7);
    return chart;
}

const QStringList kSigns = {"Aries", "Tauro",    "Géminis",   "Cáncer",      "Leo",     "Virgo",
                            "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};

class FactoryReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        store = new ReportTextStore;
        // A copy, so that the factory file is never changed.
        QFile::copy(kFactory + "/Narrivo BDT/Narrivo.bdt", folder().path("Narrivo.bdt"));
        store->open(folder().path("Narrivo.bdt"));
    }
    static void TearDownTestSuite()
    {
        delete store;
        store = nullptr;
    }
    static TempFolder& folder()
    {
        static TempFolder f;
        return f;
    }

    // Composes the factory template name into doc.
    void compose(const QString& name, ReportDocument& doc)
    {
        ReadRvf(ReadFileBytes(kFactory + "/Narrivo RVF Estandar/" + name + ".rvf"), doc);
        ReportRun run;
        run.Document = &doc;
        run.Texts = store;
        run.Fields.Nombre = "Ana";
        run.Fields.NombreCompleto = "Ana Pérez";
        run.Fields.OnlyDate = "ago-9-1985, viernes";
        run.Fields.Lugar = "Lima, Perú";
        run.Fields.Cordenadas = "Lat.:12° 2' 35\" S, Long.:77° 1' 42\" W";
        run.Chart = &HandChart();
        run.Pictures = &pictures;
        ASSERT_EQ(ReportComposer(run).ComposeReport(), ReportOutcome::Completed);
    }

    static inline ReportTextStore* store = nullptr;
    RecordingPictures pictures;
};

TEST_F(FactoryReportTest, NatalPortraitHasTheTextsOfTheChartOnly)
{
    ReportDocument doc;
    compose("Retrato natal", doc);
    const QString text = doc.toPlainText();
    EXPECT_FALSE(text.contains("[[")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("Retrato natal\nAna Pérez\nago-9-1985, viernes\nLima, Perú\n"));
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(text.contains("Sol en " + kSigns[s]), s == 4) << kSigns[s].toStdString();
        EXPECT_EQ(text.contains("Luna en " + kSigns[s]), s == 8) << kSigns[s].toStdString();
        EXPECT_EQ(text.contains("Ascendente en " + kSigns[s]), s == 7) << kSigns[s].toStdString();
    }
    EXPECT_FALSE(text.contains("Plantilla de fábrica")); // the author's note is gone
    EXPECT_EQ(pictures.calls, QStringList({"r:400"}));
    EXPECT_EQ(PictureSizes(doc), QStringList({"400x400"}));
}

TEST_F(FactoryReportTest, AspectsReportHasTheAspectsBySignWorkedOutByHand)
{
    ReportDocument doc;
    compose("Aspectos", doc);
    const QString text = doc.toPlainText();
    EXPECT_FALSE(text.contains("[[")) << text.toStdString();
    const std::vector<std::pair<const char*, bool>> pairs = {
        {"Sol y Luna", true},   {"Sol y Mercurio", false},  {"Sol y Venus", false},
        {"Sol y Marte", true},  {"Luna y Mercurio", true},  {"Luna y Venus", false},
        {"Luna y Marte", true}, {"Mercurio y Venus", true}, {"Mercurio y Marte", false},
        {"Venus y Marte", true}};
    for (const auto& [pair, present] : pairs)
        EXPECT_EQ(text.count(QString::fromUtf8(pair) + " "), present ? 1 : 0) << pair;
    EXPECT_EQ(text.count("Trígono:"), 3);
    EXPECT_EQ(text.count("Cuadratura:"), 2);
    EXPECT_EQ(text.count("Sextil:"), 1);
    EXPECT_EQ(text.count("Conjunción:"), 0);
    EXPECT_EQ(text.count("Oposición:"), 0);
    // The pair's name is in bold (the variable's formatting is kept).
    const int at = static_cast<int>(text.indexOf("Venus y Marte"));
    QTextCursor c(&doc);
    c.setPosition(at + 1);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::DemiBold);
    // The list of computed aspects starts a new page.
    bool pageBreak = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == "Aspectos de la carta")
            pageBreak = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    EXPECT_TRUE(pageBreak);
}

TEST_F(FactoryReportTest, RtfOfTheReportReadsBackWithItsTextAndStyles)
{
    ReportDocument doc;
    compose("Retrato natal", doc);
    QTextDocument back;
    ReadRtf(DocumentToRtf(doc), back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Heading, subheading and body text keep font, size, weight, colour and
    // alignment.
    for (const QString& line :
         {QStringLiteral("Retrato natal"), QStringLiteral("El Sol"), QStringLiteral("Ana Pérez")}) {
        const QTextBlock a = doc.find(line).block();
        const QTextBlock b = back.find(line).block();
        ASSERT_TRUE(a.isValid() && b.isValid()) << line.toStdString();
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  a.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QTextCursor ca(a), cb(b);
        ca.movePosition(QTextCursor::NextCharacter);
        cb.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cb.charFormat().fontPointSize(), ca.charFormat().fontPointSize()) << line.toStdString();
        EXPECT_EQ(cb.charFormat().fontWeight() >= QFont::DemiBold,
                  ca.charFormat().fontWeight() >= QFont::DemiBold)
            << line.toStdString();
        EXPECT_EQ(cb.charFormat().foreground().color(), ca.charFormat().foreground().color())
            << line.toStdString();
    }
    const QTextBlock sun = back.find("Sol en Leo").block();
    EXPECT_EQ(sun.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(PictureSizes(back), QStringList({"400x400"}));
}

TEST(ReportStylesTest, TheTwelveTextStylesSurviveRtf)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int n = 0; n < kReportTextStyleCount; ++n) {
        if (n > 0)
            c.insertBlock();
        c.insertText(ReportTextStyleNames()[n], ReportTextStyle(n));
    }
    QTextDocument back;
    ReadRtf(DocumentToRtf(doc), back);
    ASSERT_EQ(back.blockCount(), kReportTextStyleCount);
    for (int n = 0; n < kReportTextStyleCount; ++n) {
        const QTextCharFormat want = ReportTextStyle(n);
        QTextCursor cb(back.findBlockByNumber(n));
        cb.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat got = cb.charFormat();
        const std::string name = ReportTextStyleNames()[n].toStdString();
        EXPECT_EQ(back.findBlockByNumber(n).text(), ReportTextStyleNames()[n]);
        EXPECT_EQ(got.fontFamilies(), want.fontFamilies()) << name;
        EXPECT_EQ(got.fontPointSize(), want.fontPointSize()) << name;
        EXPECT_EQ(got.fontWeight() >= QFont::DemiBold, want.fontWeight() >= QFont::DemiBold) << name;
        EXPECT_EQ(got.fontItalic(), want.fontItalic()) << name;
        EXPECT_EQ(got.fontUnderline(), want.fontUnderline()) << name;
        EXPECT_EQ(got.foreground().color(), want.foreground().color()) << name;
        EXPECT_EQ(got.background().style() != Qt::NoBrush, want.background().style() != Qt::NoBrush) << name;
        if (want.background().style() != Qt::NoBrush)
            EXPECT_EQ(got.background().color(), want.background().color()) << name;
        EXPECT_EQ(got.verticalAlignment(), want.verticalAlignment()) << name;
    }
}

// LibreOffice opens the RTF of a composed report and its PDF holds the texts.
TEST_F(FactoryReportTest, LibreOfficeOpensTheReportRtf)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP()
            << "soffice or pdftotext is not installed (scripts/deps installs libreoffice-writer-nogui "
               "and poppler-utils)";
    ReportDocument doc;
    compose("Retrato natal", doc);
    TempFolder out;
    const QString rtf = out.write("retrato.rtf", DocumentToRtf(doc));
    QProcess office;
    office.start(soffice, {"-env:UserInstallation=file://" + out.path("profile"), "--headless",
                           "--convert-to", "pdf", "--outdir", out.path(), rtf});
    ASSERT_TRUE(office.waitForFinished(120000)) << "soffice did not finish";
    ASSERT_TRUE(QFile::exists(out.path("retrato.pdf"))) << office.readAllStandardError().toStdString();
    QProcess text;
    text.start(pdftotext, {"-enc", "UTF-8", out.path("retrato.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* expected :
         {"Retrato natal", "Ana Pérez", "Lima, Perú", "Con el Sol en Leo, la persona",
          "La Luna en Sagitario necesita libertad", "El Ascendente en Escorpio transmite"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Sol en Aries"));
}

} // namespace
