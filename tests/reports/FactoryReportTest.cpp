// The factory report data composed for a chart whose conditions are worked
// out by hand; the finished report written as RTF, read back by our reader
// and opened by LibreOffice.
#include "reports/ReportComposer.h"

#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "platform/DayCount.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "reports/Report_ChartBinding.h"

#include "tests/reports/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>

#include <optional>
#include <set>
#include <tuple>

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

// The natal portrait's list of the chart's aspects is the program's aspect
// search with the factory aspect file's orbs, the same aspects as the
// aspect table. The chart: 2000-01-01 12:00 UT in Madrid, the ten planets
// shown, the principal aspects shown. Reference (Debian's swetest,
// -b1.1.2000 -ut12:00 -p0123456789): Sun 280.3689, Moon 223.3238, Mercury
// 271.8893, Venus 241.5658, Mars 327.9633, Jupiter 25.2531, Saturn 40.3957,
// Uranus 314.8092, Neptune 303.1930, Pluto 251.4548. Orbs between points:
// conjunction and opposition 8, trine and square 7, sextile 5. Worked out
// pair by pair (separation folded to 180, distance from the exact angle):
//   Sun-Moon 57.05 sextile 2°57'      Sun-Saturn 120.03 trine 0°02'
//   Moon-Saturn 182.93 opposition 2°56' Moon-Uranus 91.49 square 1°29'
//   Mercury-Mars 56.07 sextile 3°56'  Mercury-Jupiter 113.36 trine 6°38'
//   Venus-Mars 86.40 square 3°36'     Venus-Neptune 61.63 sextile 1°38'
//   Mars-Jupiter 57.29 sextile 2°43'  Saturn-Uranus 85.59 square 4°25'
//   Uranus-Pluto 63.35 sextile 3°21'
// and no other: Sun-Mercury are 8.48 apart, just outside the conjunction's
// 8 although both stand in Capricorn (an aspect by sign); Moon-Venus 18.24
// are a vigintile only, a minor aspect; Mercury-Jupiter's 6°38' is inside
// the trine's 7.
class FactoryNatalAspectsTest : public FactoryReportTest {
protected:
    static void SetUpTestSuite()
    {
        FactoryReportTest::SetUpTestSuite();
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        unit->recreateSlotsAndCharts();
        TDataEvent& slot = *unit->EventSlots[0];
        slot.Event.DateEvento = EncodeDayCount({2000, 1, 1, 12, 0, 0, 0});
        slot.Event.TZ = 1;
        slot.Event.Is_GMT = true;
        slot.Event.Is_UT = true;
        slot.Place.Lat = 40.4167;
        slot.Place.Lon = 3.7;
        slot.Place.TZ = 1;
        unit->RadixViews[0].C = 2; // Placidus
        unit->InfoAspectos = ReadAspFile(kFactory + "/Kestrune/fendrow/p_asp/Kestrune.asp").Aspects;
        for (TInfoAspecto& d : unit->InfoAspectos)
            d.IsShown = d.Ppal == 1;
        // The points shown and viewed are those of the factory settings, read
        // as the start-up reads them: a chart-setup point whose key is missing
        // keeps its flag.
        const IniFile settings(kFactory + "/Kestrune/Kestrune.ini");
        const QString section = QStringLiteral("AppOpcionesCurrent");
        unit->ItemsView.clear();
        for (int k = 0; k < kPointCount; ++k) {
            TDataRoot& item = unit->ParametrosCfgRdx.Items[size_t(k)];
            item.Shown = settings.ReadBool(section, QStringLiteral("Items%1").arg(item.Id), item.Shown);
            unit->ItemsView.push_back(
                TDataRoot{k, settings.ReadBool(section, QStringLiteral("ItemsView%1").arg(k), false)});
        }
        unit->CuspsView.assign(kCuspCount, TDataRoot{});
        unit->AppOpcionesCurrent.AspectFilter3 = true;
        unit->AppOpcionesCurrent.AspectFilter4 = false;
        unit->AppOpcionesCurrent.AspectStrengthMin = 0;
        UpdateInfoAstro(0, 0, true);
    }
    static void TearDownTestSuite()
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
        FactoryReportTest::TearDownTestSuite();
    }
    // The factory natal portrait composed for the first chart, its
    // pictures asked of drawn; its text.
    QString composePortrait(IReportPictures& drawn)
    {
        ReportDocument doc;
        ReadRvf(ReadFileBytes(kFactory + "/Narrivo RVF Estandar/Retrato natal.rvf"), doc);
        const RadixConditionChart conditions(*unit->RadixSlots[0], unit->ParametrosCfgRdx,
                                             unit->Dignity.MatDig);
        ReportRun run;
        run.Document = &doc;
        run.Texts = store;
        run.Chart = &conditions;
        run.Pictures = &drawn;
        run.Aspects = AspectListDataOf(*unit);
        EXPECT_EQ(ReportComposer(run).ComposeReport(), ReportOutcome::Completed);
        return doc.toPlainText();
    }

    static inline TempFolder docs;
    static inline std::optional<TDMRdx> unit;
};

// A new user's natal portrait speaks of all ten planets: the factory
// settings show Uranus, Neptune and Pluto, so their signs and houses are
// written. Reference (swetest -b1.1.2000 -ut12:00 -p789 -house-3.7,40.4167,P):
// Uranus 314.81 and Neptune 303.19 in Aquarius, between the cusps of houses
// 11 (298.47) and 12 (327.38); Pluto 251.45 in Sagittarius, between the
// cusps of houses 8 (229.69) and 9 (254.96), but within the factory
// conjunction's orb of 5 to a cusp (Orbe1B) before the cusp of house 9: it
// occupies house 9 (the aspect file's "PlanetaOcupanteConj").
TEST_F(FactoryNatalAspectsTest, PortraitNamesTheOuterPlanetsWithTheirSignsAndHouses)
{
    const QString text = composePortrait(pictures);
    const struct {
        const char* planet;
        int sign;
        int house;
    } outer[] = {{"Urano", 10, 11}, {"Neptuno", 10, 11}, {"Plutón", 8, 9}};
    for (const auto& o : outer) {
        const QString planet = QString::fromUtf8(o.planet);
        for (int s = 0; s < 12; ++s)
            EXPECT_EQ(text.count(planet + " en " + kSigns[s] + " expresa"), s == o.sign ? 1 : 0)
                << o.planet << " " << s;
        for (int h = 1; h <= 12; ++h)
            EXPECT_EQ(text.count(QStringLiteral("Con %1 en la casa %2,").arg(planet).arg(h)),
                      h == o.house ? 1 : 0)
                << o.planet << " " << h;
    }
}

// Records the points of the list's entries in order.
class ListedPoints : public RecordingPictures {
public:
    GlyphLook pointGlyph(int index) override
    {
        points.push_back(index);
        return RecordingPictures::pointGlyph(index);
    }
    std::vector<int> points;
};

TEST_F(FactoryNatalAspectsTest, ReportListsTheAspectTablesPrincipalAspects)
{
    // Point pairs (by index) and aspect definitions worked out from the
    // reference.
    const std::vector<std::tuple<int, int, int>> expected = {{0, 1, 4}, {0, 6, 2}, {1, 6, 1}, {1, 7, 3},
                                                             {2, 4, 4}, {2, 5, 2}, {3, 4, 3}, {3, 8, 4},
                                                             {4, 5, 4}, {6, 7, 3}, {7, 9, 4}};

    // The aspect table shows the chart's drawn aspects: its principal ones
    // between the ten planets are the expected ones.
    const TDataRadix& chart = *unit->RadixSlots[0];
    std::set<std::tuple<int, int, int>> table;
    for (const TAspecto& a : chart.Aspects)
        if (a.Group == 0 && unit->InfoAspectos[size_t(a.Definition)].Ppal == 1)
            table.insert({std::min(a.First, a.Second), std::max(a.First, a.Second), a.Definition});
    const std::set<std::tuple<int, int, int>> wanted(expected.begin(), expected.end());
    EXPECT_EQ(table, wanted);

    // The report's list: the same pairs, in the same order. An entry names
    // the pair, its houses and signs; the orbs are the aspect table's.
    ListedPoints listed;
    const QString text = composePortrait(listed);
    const QString list = text.mid(text.indexOf("Aspectos de la carta"));
    ASSERT_EQ(listed.points.size(), expected.size() * 2) << list.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [p, q, definition] = expected[i];
        EXPECT_EQ(listed.points[2 * i], p) << i;
        EXPECT_EQ(listed.points[2 * i + 1], q) << i;
    }
    // The aspects by sign say that they are taken by sign.
    EXPECT_TRUE(
        text.contains("Los aspectos por signo\nLos aspectos de esta sección se toman por signo, sin orbes"))
        << text.toStdString();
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

// The factory texts as a reader meets them: the report texts and templates,
// the language catalogues (Spanish and English), the about texts and the
// user's guide. Spanish contracts "de el" and "a el" into "del" and "al",
// and no word stands twice in a row within a line ("la la", "the the").
struct TextFault {
    QString where;
    QString text;
};

std::vector<TextFault> FaultsIn(const QString& where, const QString& text)
{
    static const QRegularExpression contraction("\\b(de|a) el\\b",
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression doubled("\\b(\\w+)[ \\t]+\\1\\b",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    std::vector<TextFault> faults;
    for (auto it = contraction.globalMatch(text); it.hasNext();)
        faults.push_back({where, it.next().captured(0)});
    for (auto it = doubled.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool number = false;
        m.captured(1).toInt(&number);
        if (!number)
            faults.push_back({where, m.captured(0)});
    }
    return faults;
}

QString PlainTextOfHtml(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

TEST(FactoryTextsTest, SpanishAndEnglishTextsContractAndDoNotRepeatWords)
{
    const QString source = QStringLiteral(KESTRUNE_SOURCE_DIR) + "/data/";
    std::vector<TextFault> faults;
    auto add = [&](const QString& where, const QString& text) {
        for (const TextFault& f : FaultsIn(where, text))
            faults.push_back(f);
    };
    // The report texts: every line but the comments, the record heads and
    // the conditions; the variables' rich text as plain text.
    int line = 0;
    for (const QString& l : QString::fromUtf8(ReadFileBytes(source + "reports/Narrivo.txt")).split('\n')) {
        ++line;
        if (!l.startsWith('#') && !l.startsWith('@') && !l.startsWith('?'))
            add(QStringLiteral("Narrivo.txt:%1").arg(line), PlainTextOfHtml(l));
    }
    int files = 0;
    for (const QString& folder : {QStringLiteral("reports/templates"), QStringLiteral("help")})
        for (const QFileInfo& f : QDir(source + folder).entryInfoList({"*.html"})) {
            add(f.fileName(), PlainTextOfHtml(QString::fromUtf8(ReadFileBytes(f.filePath()))));
            ++files;
        }
    EXPECT_GE(files, 4) << "the two report templates and the guide in two languages";
    for (const QFileInfo& f : QDir(source + "lang").entryInfoList({"*.txt"})) {
        line = 0;
        for (const QString& l : QString::fromUtf8(ReadFileBytes(f.filePath())).split('\n')) {
            ++line;
            if (!l.startsWith('#'))
                add(QStringLiteral("%1:%2").arg(f.fileName()).arg(line), l.section('\t', 1));
        }
    }
    add("about.ini", QString::fromUtf8(ReadFileBytes(source + "about/about.ini")));
    for (const TextFault& f : faults)
        ADD_FAILURE() << f.where.toStdString() << ": \"" << f.text.toStdString() << "\"";
    // The check itself finds what it looks for.
    EXPECT_EQ(FaultsIn("x", "en el terreno de el hogar, a el que vuelve").size(), 2u);
    EXPECT_EQ(FaultsIn("x", "la la casa, the The house, del hogar, al fin, 12 12").size(), 2u);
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
        if (want.background().style() != Qt::NoBrush) {
            EXPECT_EQ(got.background().color(), want.background().color()) << name;
        }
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
