// The factory report data composed for a chart whose conditions are worked
// out by hand; the finished report written as RTF, read back by our reader
// and opened by LibreOffice.
#include "reports/ReportComposer.h"

#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"

#include "tests/reports/ReportFixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QString kFactory = QStringLiteral(KESTRUNE_FACTORY_DIR);

// The Sun in Leo (house 10), the Moon in Sagittarius (1), the ascendant in
// Scorpio, Mercury in Virgo (11), Venus in Cancer (9), Mars in Aries (6),
// Jupiter in Capricorn (1), Saturn in Scorpio (12), the Midheaven in Leo;
// Uranus, Neptune and Pluto hidden. Aspects by sign, worked out from the
// sign distances: Sun-Moon 4 (trine), Sun-Mercury 1, Sun-Venus 1, Sun-Mars 4
// (trine), Moon-Mercury 3 (square), Moon-Venus 5, Moon-Mars 8 (trine),
// Mercury-Venus 2 (sextile), Mercury-Mars 5, Venus-Mars 3 (square);
// Jupiter: Sun 5, Moon 1, Mercury 4 (trine), Venus 6 (opposition), Mars 9
// (square), Saturn 2 (sextile); Saturn: Sun 3 (square), Moon 1, Mercury 2
// (sextile), Venus 4 (trine), Mars 7.
const FixtureConditionChart& HandChart()
{
    static const FixtureConditionChart chart = FixtureConditionChart()
                                                   .point(0, 4, 10)
                                                   .point(1, 8, 1)
                                                   .point(2, 5, 11)
                                                   .point(3, 3, 9)
                                                   .point(4, 0, 6)
                                                   .point(5, 9, 1)
                                                   .point(6, 7, 12)
                                                   .cusp(0, 7)
                                                   .cusp(9, 4);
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

    // Composes the factory template name into doc for chart.
    void compose(const QString& name, ReportDocument& doc, const IConditionChart& chart = HandChart())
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
        run.Chart = &chart;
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
    EXPECT_FALSE(text.contains("Texto de fábrica"));     // and so is the closing line
    // The planets in the signs and houses, the Midheaven.
    const std::vector<std::pair<QString, int>> signs = {
        {"Mercurio", 5}, {"Venus", 3}, {"Marte", 0}, {"Júpiter", 9}, {"Saturno", 7}};
    for (const auto& [planet, sign] : signs)
        for (int s = 0; s < 12; ++s)
            EXPECT_EQ(text.contains(planet + " en " + kSigns[s] + " expresa"), s == sign)
                << planet.toStdString() << " " << s;
    for (const char* hidden : {"Urano", "Neptuno", "Plutón"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden) + " en ")) << hidden;
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden) + " y ")) << hidden;
        EXPECT_FALSE(text.contains(" y " + QString::fromUtf8(hidden))) << hidden;
    }
    const QStringList houses = {"Con el Sol en la casa 10,",   "Con la Luna en la casa 1,",
                                "Con Mercurio en la casa 11,", "Con Venus en la casa 9,",
                                "Con Marte en la casa 6,",     "Con Júpiter en la casa 1,",
                                "Con Saturno en la casa 12,"};
    for (const QString& h : houses)
        EXPECT_EQ(text.count(h), 1) << h.toStdString();
    EXPECT_EQ(text.count(QRegularExpression("Con (el |la )?\\S+ en la casa \\d+,")), houses.size());
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(text.contains("El Medio Cielo en " + kSigns[s]), s == 4) << s;
    // The aspects by sign of the ten planets.
    for (const char* pair : {"Mercurio y Júpiter", "Venus y Júpiter", "Marte y Júpiter", "Júpiter y Saturno",
                             "Sol y Saturno", "Mercurio y Saturno", "Venus y Saturno", "Sol y Luna"})
        EXPECT_EQ(text.count(QString::fromUtf8(pair) + " "), 1) << pair;
    EXPECT_EQ(text.count("Trígono:"), 5);
    EXPECT_EQ(text.count("Cuadratura:"), 4);
    EXPECT_EQ(text.count("Sextil:"), 3);
    EXPECT_EQ(text.count("Oposición:"), 1);
    EXPECT_EQ(text.count("Conjunción:"), 0);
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

// A hidden point binds to -1: no aspect is found with it (with the Sun in
// Virgo, sign 5, a hidden Mars would be six signs away).
TEST_F(FactoryReportTest, AspectsOfHiddenPointsAreNotWritten)
{
    static const FixtureConditionChart sunOnly = FixtureConditionChart().point(0, 5, 1).cusp(0, 0);
    ReportDocument doc;
    compose("Aspectos", doc, sunOnly);
    const QString text = doc.toPlainText();
    EXPECT_FALSE(text.contains("[[")) << text.toStdString();
    for (const char* kind : {"Conjunción:", "Oposición:", "Trígono:", "Cuadratura:", "Sextil:"})
        EXPECT_EQ(text.count(kind), 0) << kind << text.toStdString();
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
// The Unicode text style takes a Unicode font that is installed (DejaVu Sans
// on a Debian system without the Windows fonts).
TEST(ReportStylesTest, TheUnicodeStyleTakesAnInstalledUnicodeFont)
{
    const QString family = ReportTextStyle(11).fontFamilies().toStringList().value(0);
    if (!QFontDatabase::families().contains("DejaVu Sans"))
        GTEST_SKIP() << "fonts-dejavu is not installed";
    EXPECT_TRUE(QStringList({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans"}).contains(family))
        << family.toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
}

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
