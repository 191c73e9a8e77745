/*
 * Checks the chart data unit TDMRdx, its language texts and the helpers beside it against real
 * files in temporary folders. The fixture points the documents folder at a temporary one before a
 * unit exists, and create() builds the unit that a test then changes and inspects, partly through
 * the global accessors DMRdx() and GetLangText(). Since one unit may exist at a time, it has to be
 * destroyed before the next is built. The later tests need no unit: they compare the installed
 * catalogue with its number table, and try the masking, program-start and font helpers.
 */
#include "model/KSTR_DataRdx.h"

#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QThread>

#include <optional>

namespace {

// A chart data unit over a temporary documents folder.
class DataRdxTest : public ::testing::Test {
protected:
    void SetUp() override { SetDocumentsFolderOverride(docs.path()); }
    // The unit goes first, while the folder override it was built under still holds. Destroying it
    // also frees the single-instance place, without which the next test's create() would throw.
    void TearDown() override
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    // emplace destroys a unit already held before it constructs the new one, so a repeated call
    // does not break the one-instance rule. References from an earlier call dangle afterwards.
    TDMRdx& create()
    {
        unit.emplace();
        return *unit;
    }
    QString dataFolder() const { return docs.path() + QStringLiteral("/Fendrow/"); }

    TempFolder docs;
    std::optional<TDMRdx> unit;
};

TEST_F(DataRdxTest, InitializationSetsFoldersDefaultsAndLists)
{
    const TDMRdx& d = create();
    EXPECT_EQ(d.AppOpcionesCurrent.DataFolder, dataFolder());
    EXPECT_EQ(GetDataFolder(), dataFolder());
    EXPECT_EQ(d.AppOpcionesCurrent.IniPath, dataFolder() + QStringLiteral("Kestrune/Kestrune.ini"));
    // Before the settings are read.
    EXPECT_EQ(d.AppOpcionesCurrent.IdCursorItem, -21);
    EXPECT_TRUE(d.AppOpcionesCurrent.PtosMatDig.isEmpty());
    EXPECT_EQ(d.AppOpcionesCurrent.FileNameHeader, QStringLiteral("< >"));
    EXPECT_EQ(d.AppOpcionesCurrent.FileNameFooter, QStringLiteral("< >"));
    EXPECT_EQ(d.AppOpcionesCurrent.FileWaterMark, QStringLiteral("< >"));
    EXPECT_TRUE(d.AppOpcionesCurrent.Positions30);
    EXPECT_EQ(d.AppOpcionesCurrent.PrintSize, 100);
    EXPECT_EQ(d.AppOpcionesReport.DataFolder, dataFolder());

    EXPECT_EQ(d.CalcRadixIndex, 0);
    EXPECT_EQ(d.CalcTypeRadix, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(d.SelectedHitIndex, (std::array<int, 4>{-1, -1, -1, -1}));
    EXPECT_FALSE(d.ViewContactosFile);
    EXPECT_EQ(d.ColorsContactos, (std::array<int, 10>{16766894, 13565902, 9948159, 54528, 12303359, 14737632,
                                                      6863826, 16757721, 33023, 16711808}));
    for (int k = 0; k < kRadixCount; ++k) {
        // The fourth and fifth values of a view start as the view's own index, so view 2 begins as
        // {0, 0, 2, 2, 0, 0, 0}. The report views start equal to the screen views.
        EXPECT_EQ(d.RadixViews[k], (TRadixView{0, 0, k, k, 0, 0, 0}));
        EXPECT_EQ(d.RadixViewsReport[k], d.RadixViews[k]);
    }
    ASSERT_TRUE(d.DataProg);
    for (const auto& column : d.DataProg->Columns)
        EXPECT_TRUE(column.empty());
    ASSERT_TRUE(d.DataRadixAux);
    EXPECT_EQ(d.DataRadixAux->Points.size(), size_t(kPointCount));
    EXPECT_TRUE(d.EventSlots.empty());
    EXPECT_TRUE(d.RadixSlots.empty());
    EXPECT_TRUE(d.PuntosFijos.empty());
    EXPECT_TRUE(d.InfoAspectos.empty());
    EXPECT_TRUE(d.RectDrawList.empty());
}

TEST_F(DataRdxTest, CreatesTheContactsAndPointsFoldersOneLevelDeep)
{
    // Without the data folder nothing is created, and nothing fails.
    create();
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
    unit.reset();

    // The unit creates its two subfolders only where the data folder is already there, so the test
    // makes it by hand before building a second unit.
    ASSERT_TRUE(QDir(docs.path()).mkdir(QStringLiteral("Fendrow")));
    QDir(docs.path()).mkpath(QStringLiteral("Fendrow/Puntos"));
    // A file placed in Puntos beforehand shows that starting the unit leaves an existing folder's
    // contents alone.
    const QString kept = dataFolder() + QStringLiteral("Puntos/mine.txt");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    create();
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("Contactos")).isDir());
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("Puntos")).isDir());
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST_F(DataRdxTest, OneInstanceAtATimeReachedThroughDMRdx)
{
    EXPECT_FALSE(DMRdxExists());
    EXPECT_THROW(DMRdx(), KestruneError);
    TDMRdx& d = create();
    EXPECT_TRUE(DMRdxExists());
    EXPECT_EQ(&DMRdx(), &d);
    // The refused second construction must not disturb the registration of the first, which the
    // next check confirms by comparing addresses.
    EXPECT_THROW(TDMRdx(), KestruneError);
    EXPECT_EQ(&DMRdx(), &d);
    unit.reset();
    EXPECT_FALSE(DMRdxExists());
}

TEST_F(DataRdxTest, SlotsAndChartsAreCreatedAnewAndFreed)
{
    TDMRdx& d = create();
    d.recreateSlotsAndCharts();
    // Marks are left in a slot and in a chart, so that the second call can pass only by replacing
    // or emptying the objects, not by keeping them.
    d.EventSlots[2]->Order = 2;
    d.RadixSlots[0]->Aspects.resize(50);
    d.RadixSlots[0]->RulesMain[3] << QStringLiteral("1") << QStringLiteral("7");
    d.recreateSlotsAndCharts();
    ASSERT_EQ(d.EventSlots.size(), size_t(kEventSlotCount));
    ASSERT_EQ(d.RadixSlots.size(), size_t(kRadixCount));
    for (const auto& slot : d.EventSlots)
        EXPECT_EQ(slot->Order, kFreeSlotOrder);
    EXPECT_TRUE(d.RadixSlots[0]->Aspects.empty());
    EXPECT_TRUE(d.RadixSlots[0]->RulesMain[3].isEmpty());
}

// ---------------------------------------------------------------------------
// Texts of the astrology side

TEST_F(DataRdxTest, GetLangTextGivesSignAndPointNamesOfTheInstalledCatalogue)
{
    TDMRdx& d = create();
    EXPECT_TRUE(GetLangText(91).isEmpty());

    // The second argument is the language's base number. Text n is the catalogue entry base + n,
    // so text 91 is entry 1091 here and 2091 after the switch to 2000.
    d.loadLangTextsFromProgramFolder(1000);
    EXPECT_EQ(GetLangText(91), QStringLiteral("Ari"));
    EXPECT_EQ(GetLangText(98), QStringLiteral("Esc"));
    EXPECT_EQ(GetLangText(102), QStringLiteral("Pis"));
    EXPECT_EQ(GetLangText(103), QStringLiteral("Sol"));
    EXPECT_EQ(GetLangText(104), QStringLiteral("Lun"));
    EXPECT_EQ(GetLangText(121), QStringLiteral("NodS"));
    EXPECT_EQ(GetLangText(135), QStringLiteral("Fi12"));
    // Numbers on either side of the range 1 to 175 give an empty text instead of failing.
    EXPECT_TRUE(GetLangText(0).isEmpty());
    EXPECT_TRUE(GetLangText(176).isEmpty());

    d.loadLangTextsFromProgramFolder(2000);
    EXPECT_EQ(GetLangText(98), QStringLiteral("Sco"));
    EXPECT_EQ(GetLangText(103), QStringLiteral("Sun"));
    EXPECT_EQ(GetLangText(115), QStringLiteral("Chi"));
}

TEST_F(DataRdxTest, ANumberMissingInTheLanguageKeepsThePreviousText)
{
    TDMRdx& d = create();
    // Entry 1176 lies one past the last text and must not be loaded. Language 2000 has no entry
    // 2002, so after the switch text 1 changes to "one" while text 2 stays "dos".
    const auto catalogue =
        LangLibrary::parse(QStringLiteral("1000\tUno\n1001\tuno\n1002\tdos\n1175\tfin\n1176\tfuera\n"
                                          "2000\tTwo\n2001\tone\n"));
    d.loadLangTexts(catalogue, 1000);
    EXPECT_EQ(GetLangText(1), QStringLiteral("uno"));
    EXPECT_EQ(GetLangText(175), QStringLiteral("fin"));
    EXPECT_TRUE(GetLangText(176).isEmpty());
    d.loadLangTexts(catalogue, 2000);
    EXPECT_EQ(GetLangText(1), QStringLiteral("one"));
    EXPECT_EQ(GetLangText(2), QStringLiteral("dos"));
}

TEST_F(DataRdxTest, AnUnreadableCatalogueChangesNothing)
{
    TDMRdx& d = create();
    // A text set by hand tells "left unchanged" apart from "cleared", since texts are empty before
    // a load.
    d.LangTextsKSTR[91] = QStringLiteral("antes");
    EXPECT_TRUE(ErrorTextOf([&] {
                    d.loadLangTextsFromFile(docs.path(QStringLiteral("none.dll")), 1000);
                }).contains(QStringLiteral("none.dll")));
    EXPECT_EQ(GetLangText(91), QStringLiteral("antes"));
}

// The number table beside the catalogue names every text the program uses:
// each has a Spanish and an English wording, and the catalogue holds no
// other text.
TEST(LangKSTRCatalogue, EveryUsedNumberHasASpanishAndAnEnglishText)
{
    const LangLibrary catalogue =
        LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + kLangKSTRFileName);
    EXPECT_EQ(catalogue.languages(), (QList<int>{1000, 2000}));
    EXPECT_EQ(catalogue.text(1000), QStringLiteral("Español"));
    EXPECT_EQ(catalogue.text(2000), QStringLiteral("English"));

    QFile table(QStringLiteral(KESTRUNE_LANG_SOURCE_DIR "/langKSTR-numbers.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<int> numbers;
    for (const QString& line : QString::fromUtf8(table.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        bool ok = false;
        // The first tab-separated column is the text number and the rest is its purpose. A
        // malformed number stops the test, because the comparison below would otherwise run on an
        // incomplete list.
        const int n = line.section(u'\t', 0, 0).toInt(&ok);
        ASSERT_TRUE(ok && n >= 1 && n <= kLangTextCount) << line.toStdString();
        EXPECT_FALSE(line.section(u'\t', 1).trimmed().isEmpty()) << "no purpose for " << n;
        numbers << n;
    }
    // Twelve sign names (91 to 102) are followed by 33 point names (103 to 135).
    for (int n = 91; n <= 135; ++n)
        EXPECT_TRUE(numbers.contains(n)) << "sign or point name " << n << " is not in the table";
    // Checked in both directions for each language: a listed number needs a text that is not
    // blank, and an unlisted one must have no entry at all.
    for (int base : {1000, 2000}) {
        for (int n = 1; n <= kLangTextCount; ++n) {
            const auto text = catalogue.find(base + n);
            if (numbers.contains(n))
                EXPECT_TRUE(text && !text->trimmed().isEmpty()) << base + n << " is empty";
            else
                EXPECT_FALSE(text) << base + n << " is used by nothing but has a text";
        }
    }
}

// ---------------------------------------------------------------------------
// Helpers of the unit

TEST(XorText, TwiceWithTheSameKeysGivesTheTextBack)
{
    // All 256 byte values, zero included, show that no byte ends the text early or fails to come
    // back.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QByteArray once = XorText(0x5A, 0x21, all);
    EXPECT_NE(once, all);
    // The first byte is 0, so its masked value is the two keys combined: 0x5A ^ 0x21 = 0x7B.
    EXPECT_EQ(static_cast<unsigned char>(once[0]), 0x5A ^ 0x21);
    EXPECT_EQ(XorText(0x5A, 0x21, once), all);

    const QString text = QString::fromUtf8("Marca de agua: Peña © 2024");
    const QString masked = XorText(7, 200, text);
    EXPECT_NE(masked, text);
    EXPECT_EQ(XorText(7, 200, masked), text);
    // Equal keys cancel each other out, so the text comes back unchanged after a single pass.
    EXPECT_EQ(XorText(9, 9, text), text);
}

TEST(ShellOpenFile, StartsAProgramWithItsParameterAsOneArgument)
{
    TempFolder dir;
    const QString out = dir.path(QStringLiteral("args.txt"));
    // The script records its argument count and first argument in a .tmp file and then renames it,
    // so the wait below cannot find a half-written result.
    const QString script =
        dir.write(QStringLiteral("record.sh"),
                  QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                      .arg(out)
                      .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The space and the semicolon would split the parameter if a shell read it. The expected count
    // of 1 shows that it arrives whole.
    ShellOpenFile(script, QStringLiteral("a b; touch x"));
    // Waits for the started program's result file for up to about 5 seconds, in 100 steps of 50
    // ms.
    for (int i = 0; i < 100 && !QFileInfo::exists(out); ++i)
        QThread::msleep(50);
    EXPECT_EQ(ReadFileBytes(out), QByteArray("1|a b; touch x"));

    EXPECT_TRUE(ErrorTextOf([&] {
                    ShellOpenFile(dir.path(QStringLiteral("missing.pdf")), QString());
                }).contains(QStringLiteral("missing.pdf")));
}

TEST(AddGlyphFonts, AddsTheFontsThereAndSkipsAMissingOne)
{
    TempFolder dll;
    // A real font under the first glyph font's name; the second is missing.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                            dll.path(kGlyphFontFiles[0])));
    // One id comes back for the one file present. The missing font adds no placeholder, so
    // positions in the result need not match those in kGlyphFontFiles.
    const std::vector<int> ids = AddGlyphFonts(dll.path());
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(ids[0]).contains(QStringLiteral("DejaVu Sans")));
    RemoveGlyphFonts(ids);
    // An id whose font has been removed has no families left, which is how the removal is seen.
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(ids[0]).isEmpty());
    EXPECT_TRUE(AddGlyphFonts(dll.path(QStringLiteral("none"))).empty());
}

} // namespace
