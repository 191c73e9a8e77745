// The contacts data unit: its defaults, and the languages it lists and loads
// from the two catalogues.

#include "contacts/RLV_Routines.h"

#include "model/KSTR_Progressions.h"
#include "model/KSTR_Recompute.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"
#include "platform/SqliteDb.h"

#include "tests/contacts/DataUnits.h"
#include "tests/contacts/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

// Found by argument lookup: LangName is a global type.
void PrintTo(const LangName& name, std::ostream* os) { *os << name.Name.toStdString() << '@' << name.Base; }

namespace {

// Base is the catalogue number that holds the language's name; text n of that language stands at
// Base + n, so English text 32 is entry 2032. The position in this list is the index LoadLanguage
// takes: 0 for Spanish, 1 for English.
const LangNames kSpanishAndEnglish{{QString::fromUtf8("Español"), 1000}, {QStringLiteral("English"), 2000}};

// Copies the fixture catalogues into folder.
void copyFixtureCatalogues(const QString& folder)
{
    // ASSERT_TRUE returns from this helper and not from the calling test, which is why the
    // function has to return void. QFile::copy does not overwrite, so folder must not hold the
    // catalogues already.
    for (const QString& name : {kLangRLVFileName, kLangKSTRFileName})
        ASSERT_TRUE(QFile::copy(FixtureCatalogueFolder() + name, folder + QLatin1Char('/') + name));
}

TEST_F(DataUnitsTest, InitializationSetsTheDefaultsAndListsTheLanguages)
{
    const TDM& dm = create();
    // Compares addresses: the accessor must hand out the very object that create() built, not a
    // copy.
    EXPECT_EQ(&DM(), &dm);
    EXPECT_EQ(dm.catalogueFolder(), ProgramFolder() + QStringLiteral("dll/"));

    const TDataSetUp& s = dm.DataSetUp;
    EXPECT_EQ(s.Kind, 0);
    EXPECT_EQ(s.PersonSlot, 1);
    EXPECT_EQ(s.EventSlot, 1);
    EXPECT_EQ(s.NameSort, 0);
    EXPECT_EQ(s.DateSort, 1);
    EXPECT_EQ(s.MoveDirection, 1);
    EXPECT_EQ(s.StepKind, 5);
    EXPECT_EQ(s.StepSize, 1.0);
    EXPECT_EQ(s.Conjunction, FilterConjunction::And);
    EXPECT_TRUE(s.Data.isEmpty());
    EXPECT_TRUE(s.DataPuntosFijos.isEmpty());
    EXPECT_FALSE(s.CheckedOnly);
    EXPECT_TRUE(s.ContactDetails);
    EXPECT_TRUE(s.Hint);
    EXPECT_FALSE(s.InfoPopup);
    EXPECT_FALSE(s.FilterVisible);

    EXPECT_EQ(dm.SearchOptionsPersona.IsMain, 0);
    EXPECT_EQ(dm.SearchOptionsPersona.Sexo, 2);
    EXPECT_EQ(dm.SearchOptionsPersona.ValidMail, 2);
    EXPECT_TRUE(dm.SearchOptionsPersona.Nombre.isEmpty());
    EXPECT_FALSE(dm.SearchOptionsPersona.IdsGrupos.has_value());
    EXPECT_FALSE(dm.SearchOptionsEvento.ByDate);
    EXPECT_EQ(dm.SearchOptionsEvento.PersonLink, 0);
    EXPECT_EQ(dm.SearchOptionsEvento.DateFrom, 0);
    EXPECT_FALSE(dm.SearchLugarGeo.IdsPaises.has_value());
    EXPECT_TRUE(dm.SearchNameText.isEmpty());

    // Windows colour values, blue in the high byte.
    EXPECT_EQ(dm.ColorsApp, (std::array<int, 10>{16251643, 7340031, 3684408, 13434879, 16744576, 32768,
                                                 14869218, 16777215, 16777215, 16777215}));
    // Two std::arrays can be compared when their lengths agree, so these checks pin the sizes of
    // the tables at compile time as well as their contents at run time.
    EXPECT_EQ(dm.UsageCounters, (std::array<int, 8>{}));
    EXPECT_EQ(dm.CurrentIdByKind, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(dm.PersonSlotIds, (std::array<int, 4>{-1, -1, -1, -1}));
    // Unlike the id tables around it, which start at -1, this one starts with its own indexes.
    EXPECT_EQ(dm.PersonSlotEvent, (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(dm.EventSlotIds, (std::array<int, 9>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
    for (const ItemList* list : {&dm.ListPersonas, &dm.ListEventos, &dm.ListLugaresGeo, &dm.ListPaises,
                                 &dm.ListGruposPersonas, &dm.ListGruposEventos})
        EXPECT_TRUE(list->empty());
    EXPECT_FALSE(dm.ASQDataBase.isOpen());

    // The installed catalogues offer Spanish and English; no text is loaded yet.
    EXPECT_EQ(dm.LangNamesRLV, kSpanishAndEnglish);
    EXPECT_EQ(dm.LangNamesKSTR, kSpanishAndEnglish);
    // Text numbers start at 1 and include the count itself, hence the <=.
    for (int n = 1; n <= kLangTextCountRLV; ++n)
        EXPECT_TRUE(GetLangTextContacts(n).isEmpty()) << n;
}

TEST_F(DataUnitsTest, OneUnitAtATimeReachedThroughItsAccessor)
{
    create();
    EXPECT_TRUE(DMExists());
    // The constructor itself refuses a second unit while contacts still holds the first.
    EXPECT_THROW(TDM{}, KestruneError);
    EXPECT_TRUE(DMExists()); // the refused one took nothing down
    // Destroying the unit also takes it out of the accessor's reach: from here on DM() and the
    // text lookup throw.
    contacts.reset();
    EXPECT_FALSE(DMExists());
    EXPECT_THROW(DM(), KestruneError);
    EXPECT_THROW(GetLangTextContacts(1), KestruneError);
}

// The chart side counts its recomputations (counter 4) and progression runs
// (counter 5) into the contacts unit's counters, as the list building counts
// into 1 and 2; once the unit is gone nothing is counted.
TEST_F(DataUnitsTest, RecomputationsAndProgressionRunsAreCounted)
{
    create();
    std::vector<std::unique_ptr<TDataRadix>> charts;
    charts.push_back(std::make_unique<TDataRadix>());
    std::vector<std::unique_ptr<TDataEvent>> eventSlots;
    eventSlots.push_back(std::make_unique<TDataEvent>());
    eventSlots.back()->Event.DateEvento = 36526.5;
    const std::array<TRadixView, kRadixCount> views{};
    UpdateInfoAstro(charts, eventSlots, views, 0, 0, RecomputeSettings{});
    // Repeats the first call with the same arguments and must still be counted: the counter
    // follows the runs, not changes in the data.
    UpdateInfoAstro(charts, eventSlots, views, 0, 0, RecomputeSettings{});
    TDataRadix scratch;
    TDataProg prog;
    CalcProgressions(*eventSlots[0], *eventSlots[0], 0, DirectionSettings{}, {}, scratch, prog);
    std::array<int, kUsageCounterCount> expected{};
    expected[4] = 2;
    expected[5] = 1;
    // Comparing the whole array also shows that the other counters stay at zero and that the
    // progression run adds nothing to counter 4.
    EXPECT_EQ(DM().UsageCounters, expected);

    contacts.reset();
    // Must run through without a unit to count into. The check on the next unit shows that the run
    // is not kept aside and added later.
    UpdateInfoAstro(charts, eventSlots, views, 0, 0, RecomputeSettings{});
    create();
    EXPECT_EQ(DM().UsageCounters, (std::array<int, kUsageCounterCount>{}));
}

TEST_F(DataUnitsTest, ChoosingEnglishLoadsTheEnglishTextsOfBothSides)
{
    TDM& dm = create();
    const QString folder = ProgramFolder() + QStringLiteral("dll/");
    // The expected texts are read straight from the catalogues, past LoadLanguage, so the loops
    // below compare the unit's tables with a separate reading.
    const auto rlv = LangLibrary::load(folder + kLangRLVFileName);
    const auto kstr = LangLibrary::load(folder + kLangKSTRFileName);

    // One call fills the contacts texts and the chart texts together, here from the entries above
    // 2000.
    dm.LoadLanguage(1);
    for (int n = 1; n <= kLangTextCountRLV; ++n)
        EXPECT_EQ(GetLangTextContacts(n), rlv.text(2000 + n)) << n;
    for (int n = 1; n <= kLangTextCount; ++n)
        EXPECT_EQ(GetLangText(n), kstr.text(2000 + n)) << n;
    // A literal text in addition to the loops, where two empty texts would also compare equal.
    EXPECT_EQ(GetLangTextContacts(32), QStringLiteral("days"));

    dm.LoadLanguage(0);
    EXPECT_EQ(GetLangTextContacts(32), QString::fromUtf8("días"));
    EXPECT_EQ(GetLangText(91), kstr.text(1091));
}

// The messages of the lower layers (files, links, programs, names) are
// texts of the catalogue: in the language chosen, Spanish before any is.
TEST_F(DataUnitsTest, MessagesOfTheLowerLayersFollowTheChosenLanguage)
{
    // ShellOpen takes files and web addresses alike. This file must not exist in the temporary
    // folder; the address below has a blank in its host name, which makes it invalid.
    const QString missing = QDir::tempPath() + QStringLiteral("/kestrune-no-existe.pdf");
    const QString badAddress = QStringLiteral("http://ejemplo .com/a b");
    struct Case {
        int language; // -1: no data unit yet
        QString file;
        QString address;
        QString name;
    };
    // The order counts: the case without a unit has to come first, because the unit created for
    // language 0 lives on through the rest of the loop.
    const Case cases[] = {
        {-1, QStringLiteral("El archivo %1 no existe.").arg(missing),
         QString::fromUtf8("La dirección %1 no es válida.").arg(badAddress),
         QStringLiteral("Falta el nombre.")},
        {0, QStringLiteral("El archivo %1 no existe.").arg(missing),
         QString::fromUtf8("La dirección %1 no es válida.").arg(badAddress),
         QStringLiteral("Falta el nombre.")},
        {1, QStringLiteral("The file %1 does not exist.").arg(missing),
         QStringLiteral("The address %1 is not valid.").arg(badAddress),
         QStringLiteral("The name is missing.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        if (c.language >= 0) {
            // Created once and then reused, as a second unit would be refused.
            if (!DMExists())
                create();
            DM().LoadLanguage(c.language);
        }
        EXPECT_EQ(ErrorTextOf([&] { ShellOpen(missing); }), c.file);
        EXPECT_EQ(ErrorTextOf([&] { ShellOpen(badAddress); }), c.address);
        // A name made of blanks alone is reported as missing.
        EXPECT_EQ(ErrorTextOf([&] { RequireChildPath(QDir::tempPath(), QStringLiteral(" ")); }), c.name);
        // Compares two truth values: the message must begin this way for language 1 and must not
        // for -1 and 0.
        EXPECT_EQ(FileInUseError::messageFor(QStringLiteral("a.rlv")).startsWith(QStringLiteral("The file")),
                  c.language == 1);
    }
}

TEST_F(DataUnitsTest, ANumberMissingInALanguageKeepsTheTextLoadedBefore)
{
    TDM& dm = create(FixtureCatalogueFolder());
    EXPECT_EQ(dm.LangNamesRLV, kSpanishAndEnglish);

    dm.LoadLanguage(0);
    EXPECT_EQ(GetLangTextContacts(1), QStringLiteral("uno"));
    EXPECT_EQ(GetLangTextContacts(2), QStringLiteral("dos"));
    EXPECT_EQ(GetLangText(1), QStringLiteral("Sol"));

    // The table is not cleared before the English texts go in, so a number that English lacks
    // keeps its Spanish text.
    dm.LoadLanguage(1);
    EXPECT_EQ(GetLangTextContacts(1), QStringLiteral("one"));
    EXPECT_EQ(GetLangTextContacts(2), QStringLiteral("dos")); // English has no text 2
    EXPECT_EQ(GetLangText(1), QStringLiteral("Sol"));         // nor astrology text 1
    EXPECT_EQ(GetLangText(91), QStringLiteral("Aries"));

    // 420 and 175 are the last texts; the numbers after them are never read.
    EXPECT_EQ(GetLangTextContacts(283), QStringLiteral("last but one"));
    EXPECT_EQ(GetLangTextContacts(420), QStringLiteral("last"));
    EXPECT_EQ(GetLangText(175), QStringLiteral("last"));
    // Numbers outside 1 to 420, or past 175 on the chart side, give an empty text and not an
    // error.
    EXPECT_TRUE(GetLangTextContacts(421).isEmpty());
    EXPECT_TRUE(GetLangTextContacts(0).isEmpty());
    EXPECT_TRUE(GetLangText(176).isEmpty());
    EXPECT_TRUE(dm.LangTextsRLV[0].isEmpty());
}

TEST_F(DataUnitsTest, ALanguageIndexNoCatalogueOffersTakesTheFirstLanguage)
{
    // A settings file from an installation that offered more languages.
    TDM& dm = create(FixtureCatalogueFolder());
    // English goes in first so that the fallback shows: text 1 would still read "one" if index 5
    // were ignored instead of being replaced by index 0.
    dm.LoadLanguage(1);
    dm.LoadLanguage(5);
    EXPECT_EQ(GetLangTextContacts(1), QStringLiteral("uno"));
    EXPECT_EQ(GetLangText(175), QString::fromUtf8("último"));
    dm.LoadLanguage(-1);
    EXPECT_EQ(GetLangTextContacts(420), QString::fromUtf8("último"));
}

TEST_F(DataUnitsTest, ACatalogueWithoutText1000OffersNoLanguage)
{
    TempFolder folder;
    // The unit's constructor fails when either catalogue is missing, so both are copied before one
    // of them is replaced.
    copyFixtureCatalogues(folder.path());
    // Languages at 2000 and 3000 only: the listing stops at the missing 1000.
    folder.write(kLangRLVFileName, "2000\tEnglish\n2001\tone\n3000\tDeutsch\n");

    TDM& dm = create(folder.path());
    EXPECT_TRUE(dm.LangNamesRLV.empty());
    // The two catalogues are listed independently: a gap in the contacts one leaves the chart
    // languages as they are.
    EXPECT_EQ(dm.LangNamesKSTR.size(), size_t(2));

    // With an empty list there is nothing to load on the contacts side, which is no error; the
    // chart side still gets its Spanish texts.
    dm.LoadLanguage(0);
    EXPECT_TRUE(GetLangTextContacts(1).isEmpty());
    EXPECT_EQ(GetLangText(1), QStringLiteral("Sol"));
}

TEST_F(DataUnitsTest, TextsAreTakenWholeWhateverTheirLength)
{
    TempFolder folder;
    copyFixtureCatalogues(folder.path());
    const QString longText = QString::fromUtf8("Línea larga ").repeated(50); // 600 characters
    // An entry is one UTF-8 line: number, tab, text. Entry 1000 makes Spanish selectable and 1005
    // is its text 5. The long text ends in a blank, so the comparison below also requires that
    // blank to be kept.
    folder.write(kLangRLVFileName, QStringLiteral("1000\tEspañol\n1005\t%1\n").arg(longText).toUtf8());

    TDM& dm = create(folder.path());
    dm.LoadLanguage(0);
    EXPECT_EQ(GetLangTextContacts(5), longText);
}

// The failure path: a catalogue that cannot be read.
struct BrokenCatalogue {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    QString file;        // which catalogue
    QByteArray contents; // what stands there instead; empty: the file is missing
};

void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }

// Adds a parameter to the data unit fixture: a test body can use create(), chart and contacts, and
// reads its case with GetParam().
class BrokenCatalogueTest : public DataUnitsTest, public ::testing::WithParamInterface<BrokenCatalogue> {
protected:
    // Breaks one of the catalogues in folder.
    void breakCatalogue(const TempFolder& folder)
    {
        const BrokenCatalogue& c = GetParam();
        if (c.contents.isEmpty())
            ASSERT_TRUE(QFile::remove(folder.path(c.file)));
        else
            folder.write(c.file, c.contents);
    }
};

TEST_P(BrokenCatalogueTest, EndsTheStartWithTheLoadFailure)
{
    TempFolder folder;
    copyFixtureCatalogues(folder.path());
    breakCatalogue(folder);
    // The units are built by hand here, so that the contacts constructor runs inside the try block
    // on the broken folder.
    chart.emplace();
    try {
        contacts.emplace(folder.path());
        FAIL() << "the data unit was created";
    } catch (const LangLoadError& e) {
        // The text is the same whichever catalogue fails; the detail is what names the file.
        EXPECT_EQ(e.text(), QStringLiteral("Load Resource DLL FAILED!"));
        EXPECT_TRUE(e.detail().contains(GetParam().file)) << e.detail().toStdString();
    }
    // The constructor that threw must not leave its unfinished unit within the accessor's reach.
    EXPECT_FALSE(DMExists());
}

TEST_P(BrokenCatalogueTest, ChoosingALanguageFailsWithoutChangingEitherTable)
{
    TempFolder folder;
    copyFixtureCatalogues(folder.path());
    TDM& dm = create(folder.path());
    dm.LoadLanguage(0);

    breakCatalogue(folder);
    // The catalogues are read again when a language is chosen, so damage done after the start
    // shows here. Both have to be read before either table is written: with the chart catalogue
    // broken, contacts text 1 would otherwise already be "one".
    EXPECT_THROW(dm.LoadLanguage(1), LangLoadError);
    EXPECT_EQ(GetLangTextContacts(1), QStringLiteral("uno"));
    EXPECT_EQ(GetLangText(175), QString::fromUtf8("último"));
}

// The two missing cases pass empty contents, which breakCatalogue turns into a removal. The third
// leaves a file that can be opened but whose line has no number and tab.
INSTANTIATE_TEST_SUITE_P(Catalogues, BrokenCatalogueTest,
                         ::testing::Values(BrokenCatalogue{"contacts_missing", kLangRLVFileName, {}},
                                           BrokenCatalogue{"astrology_missing", kLangKSTRFileName, {}},
                                           BrokenCatalogue{"contacts_not_a_catalogue", kLangRLVFileName,
                                                           "MZ\x90 not a catalogue line\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataUnitsTest, ChoosingALanguageNeedsTheChartDataUnit)
{
    // No chart unit is set up. The contacts unit can be built alone, but LoadLanguage also fills
    // the chart texts, so it refuses, and does so before writing its own table.
    contacts.emplace(FixtureCatalogueFolder());
    EXPECT_THROW(contacts->LoadLanguage(0), KestruneError);
    EXPECT_TRUE(GetLangTextContacts(1).isEmpty());
}

TEST_F(DataUnitsTest, FindsTheCataloguesFromAnotherCurrentDirectory)
{
    TempFolder elsewhere;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Puts the directory back however the test ends. Locals go in reverse order, so this runs
    // before elsewhere is destroyed and the process no longer stands in that folder.
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{previous};

    // Without a folder argument the catalogues come from below the program folder, which must not
    // depend on the current directory.
    TDM& dm = create();
    EXPECT_EQ(dm.LangNamesRLV, kSpanishAndEnglish);
    dm.LoadLanguage(1);
    EXPECT_EQ(GetLangTextContacts(30), QStringLiteral("years"));
}

} // namespace
