// The dispatch of EditCurrentItem to the editors of the record kinds, run
// with fake editors that record how they were called and, as the dialogs
// do, write what they were told to answer.

#include "contacts/RLV_ItemEditors.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <utility>
#include <vector>

namespace {

// One record per editor call. The defaulted comparison goes member by member, so a whole vector of
// calls can be matched at once, including how many there were and their order.
struct EditorCall {
    int id;
    int mode;
    int kind;
    friend bool operator==(const EditorCall&, const EditorCall&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EditorCall. Without it a mismatch would be printed as raw bytes.
void PrintTo(const EditorCall& c, std::ostream* os)
{
    *os << "{id " << c.id << ", mode " << c.mode << ", kind " << c.kind << "}";
}

// Replaces the real editors with fakes for the length of one test. A test sets the answers, calls
// EditCurrentItem and then checks the log of calls, the current id and the rows in the database.
class ItemEditorsTest : public ContactsDbTest {
protected:
    void SetUp() override
    {
        ContactsDbTest::SetUp();
        ItemEditors fakes;
        // The fake logs the call before it looks for an answer, so a cancelled call is in the log
        // too. The edit itself goes through the real StorePersonEdit, which is why these tests can
        // check rows and rollback.
        fakes.Person = [this](int id, int mode) -> std::optional<int> {
            calls.push_back({id, mode, 0});
            // With no answer left the editor cancels. A new person is opened a second time after
            // it is stored, and that second call ends here when a test queued a single edit.
            if (personAnswers.empty())
                return std::nullopt;
            PersonEdit answer = personAnswers.front();
            personAnswers.erase(personAnswers.begin());
            return StorePersonEdit(answer, mode == kEditNew);
        };
        // Unlike the other fakes this one writes nothing and hands back the prepared id as it is,
        // so the event tests can use ids such as 9 that have no row behind them.
        fakes.Event = [this](int id, int mode) {
            calls.push_back({id, mode, 1});
            return eventAnswer;
        };
        fakes.Place = [this](int id, int mode) -> std::optional<int> {
            calls.push_back({id, mode, 2});
            if (!placeAnswer)
                return std::nullopt;
            TLugarGeo place = *placeAnswer;
            // An id of -1 makes the save insert a row. An id left in the answer would point the
            // save at an existing row instead.
            if (mode == kEditNew)
                place.IdLugarGeo = -1;
            return SaveLugarGeo(place);
        };
        // The kind comes before the mode here, while the log entry has the order id, mode, kind.
        fakes.NameOnly = [this](int id, RecordKind kind, int mode) -> std::optional<int> {
            calls.push_back({id, mode, RecordKindNumber(kind)});
            if (!nameAnswer)
                return std::nullopt;
            return SaveItemName(mode == kEditNew ? -1 : id, kind, *nameAnswer);
        };
        // The call installs the fakes and returns the editors that were there before, which
        // TearDown needs.
        previous = SetItemEditors(std::move(fakes));
    }
    void TearDown() override
    {
        // The fakes hold a pointer to this fixture, so they have to be taken out before the object
        // is destroyed; otherwise a later call would reach a dead test.
        SetItemEditors(std::move(previous));
        ContactsDbTest::TearDown();
    }
    // Makes a kind and a record current without filling a list. The kind is set first because
    // SetCurrentItemId is given no kind of its own.
    void listKind(RecordKind kind, int currentId)
    {
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        SetCurrentItemId(currentId);
    }

    ItemEditors previous;
    std::vector<EditorCall> calls;
    std::vector<PersonEdit> personAnswers; // one per call, then Cancel
    // Empty stands for Cancel, -1 for a save that failed, and another number for the id of the
    // saved event.
    std::optional<int> eventAnswer;
    std::optional<TLugarGeo> placeAnswer;
    std::optional<QString> nameAnswer;
};

TEST_F(ItemEditorsTest, ANewPersonIsStoredWithItsAddressAndOpenedAgain)
{
    PersonEdit edit;
    edit.Person.Nombre = QStringLiteral("Ana");
    edit.Person.Apellido = QString::fromUtf8("Núñez");
    edit.Person.Sexo = 0;
    edit.Person.IsMain = 1;
    edit.Person.Observacion = QStringLiteral("primera\nsegunda");
    edit.Home.Dir = QStringLiteral("Calle Ancha 3");
    edit.Home.IdLugarHW = 5; // left from an earlier person: a new person's addresses are new rows
    edit.HomePresent = true;
    // WorkPresent stays false, so this text must be ignored: the person ends with work address -1
    // and LugaresHW with a single row.
    edit.Work.Dir = QStringLiteral("no se escribe");
    personAnswers = {edit};
    listKind(RecordKind::Persons, 4);

    EXPECT_TRUE(EditCurrentItem(kEditNew));
    const int id = GetCurrentItemId();
    EXPECT_EQ(id, 1);
    // The first call is still given the old current id, 4, although a new person is asked for. The
    // second opens the stored person, id 1, as an existing one. That second editor is cancelled,
    // yet the result stays true because the person was already saved.
    EXPECT_EQ(calls, (std::vector<EditorCall>{{4, kEditNew, 0}, {1, kEditCurrent, 0}}));

    const PersonaRow person = LoadPersona(id);
    EXPECT_EQ(person.Apellido, QString::fromUtf8("Núñez"));
    EXPECT_EQ(person.Sexo, 0);
    EXPECT_EQ(person.IsMain, 1);
    // The line break is stored as the two characters ^~, so the text read back from the row
    // differs from the text that was typed.
    EXPECT_EQ(person.Observacion, QStringLiteral("primera^~segunda"));
    EXPECT_EQ(person.Id_LugarHW_Home, 1);
    EXPECT_EQ(person.Id_LugarHW_Work, -1);
    const TLugarHW home = LoadLugarHW(person.Id_LugarHW_Home);
    EXPECT_EQ(home.Id_Persona, id);
    EXPECT_EQ(home.Dir, QStringLiteral("Calle Ancha 3"));
    EXPECT_EQ(queryInt("select count(*) from LugaresHW"), 1);
}

TEST_F(ItemEditorsTest, AnEditedPersonKeepsItsRowAndGainsAWorkAddress)
{
    // The natal event 8 is not touched by the edit; it is here to show that saving the person
    // carries over fields the test did not change.
    exec("insert into Personas (IdPersona, Nombre, Id_LugarHW_Home, Id_LugarHW_Work, Id_EventoNatal)"
         " values (3, 'Ana', 1, -1, 8)");
    exec("insert into LugaresHW (IdLugarHW, Id_Persona, Dir) values (1, 3, 'vieja')");
    PersonEdit edit;
    edit.Person = LoadPersona(3);
    edit.Person.Nombre = QStringLiteral("Ana María");
    edit.Home = LoadLugarHW(1);
    edit.Home.Dir = QStringLiteral("nueva");
    edit.HomePresent = true;
    edit.Work.Tel = QStringLiteral("555 0100");
    edit.WorkPresent = true;
    personAnswers = {edit};
    listKind(RecordKind::Persons, 3);

    EXPECT_TRUE(EditCurrentItem(kEditCurrent));
    EXPECT_EQ(calls.size(), 1u); // an existing person does not open again
    EXPECT_EQ(GetCurrentItemId(), 3);
    const PersonaRow person = LoadPersona(3);
    EXPECT_EQ(person.Nombre, QStringLiteral("Ana María"));
    EXPECT_EQ(person.Id_EventoNatal, 8);
    EXPECT_EQ(person.Id_LugarHW_Home, 1);
    // The person had no work address (-1), so a row is added and takes the next id after 1, while
    // the home address keeps its row and is updated in place.
    EXPECT_EQ(person.Id_LugarHW_Work, 2);
    EXPECT_EQ(LoadLugarHW(1).Dir, QStringLiteral("nueva"));
    EXPECT_EQ(LoadLugarHW(2).Tel, QStringLiteral("555 0100"));
    EXPECT_EQ(queryInt("select count(*) from Personas"), 1);
}

TEST_F(ItemEditorsTest, APersonThatCannotBeStoredWholeIsNotStoredAtAll)
{
    db().allowTriggersForTests(); // the trigger below makes the step fail
    exec("create trigger no_addresses before insert on LugaresHW begin select raise(abort, 'lleno'); end");
    PersonEdit edit;
    edit.Person.Nombre = QStringLiteral("Ana");
    edit.HomePresent = true;
    personAnswers = {edit};
    listKind(RecordKind::Persons, -1);

    // The failed address insert must undo the person as well: no row stays behind, the current id
    // is still -1 and no transaction is left open.
    EXPECT_THROW(EditCurrentItem(kEditNew), KestruneError);
    EXPECT_EQ(queryInt("select count(*) from Personas"), 0);
    EXPECT_EQ(GetCurrentItemId(), -1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ItemEditorsTest, AnEventIsKeptOnlyWhenItsEditorSavedIt)
{
    listKind(RecordKind::Events, 6);
    eventAnswer = 9;
    EXPECT_TRUE(EditCurrentItem(kEditCurrent));
    EXPECT_EQ(GetCurrentItemId(), 9);

    // The editor's save failed: -1 never becomes the current record.
    eventAnswer = -1;
    // The editor is handed 9, the id kept by the step before, and its -1 is turned into a false
    // result.
    EXPECT_FALSE(EditCurrentItem(kEditNew));
    EXPECT_EQ(GetCurrentItemId(), 9);

    eventAnswer.reset(); // Cancel
    EXPECT_FALSE(EditCurrentItem(kEditCurrent));
    EXPECT_EQ(GetCurrentItemId(), 9);
    EXPECT_EQ(calls, (std::vector<EditorCall>{{6, kEditCurrent, 1}, {9, kEditNew, 1}, {9, kEditCurrent, 1}}));
}

TEST_F(ItemEditorsTest, APlaceIsWrittenFromWhatItsEditorGave)
{
    listKind(RecordKind::Places, -1);
    TLugarGeo place;
    place.IdLugarGeo = 12; // a new place never writes over another row
    place.Nombre = QStringLiteral("Lima");
    place.TZ = -5;
    place.Lat = -12.05;
    place.Lon = 77.04;
    placeAnswer = place;
    EXPECT_TRUE(EditCurrentItem(kEditNew));
    EXPECT_EQ(GetCurrentItemId(), 1);
    EXPECT_EQ(LoadLugarGeo(1).Lon, 77.04);

    // In this mode the fake passes the id of the answer through unchanged, so it has to name the
    // stored row. The count of one row below shows that the save was an update and not a second
    // insert.
    placeAnswer->IdLugarGeo = 1;
    placeAnswer->Nombre = QStringLiteral("Lima (Perú)");
    EXPECT_TRUE(EditCurrentItem(kEditCurrent));
    EXPECT_EQ(LoadLugarGeo(1).Nombre, QStringLiteral("Lima (Perú)"));
    EXPECT_EQ(queryInt("select count(*) from LugaresGeo"), 1);

    placeAnswer.reset();
    EXPECT_FALSE(EditCurrentItem(kEditCurrent));
}

// Runs the same steps for the kinds whose records are edited through the shared NameOnly editor.
class NameOnlyEditorTest : public ItemEditorsTest, public ::testing::WithParamInterface<RecordKind> {};

TEST_P(NameOnlyEditorTest, CreatesAndRenamesTheRowOfItsKind)
{
    const RecordKind kind = GetParam();
    listKind(kind, -1);
    nameAnswer = QStringLiteral("Amigos");
    EXPECT_TRUE(EditCurrentItem(kEditNew));
    const int id = GetCurrentItemId();
    EXPECT_EQ(GetItemData(id, kind).Nombre, QStringLiteral("Amigos"));

    // The quotes show that the name reaches the database as a value and does not break the
    // statement.
    nameAnswer = QStringLiteral("Amigos de 'siempre'");
    EXPECT_TRUE(EditCurrentItem(kEditCurrent));
    EXPECT_EQ(GetCurrentItemId(), id);
    EXPECT_EQ(GetItemData(id, kind).Nombre, QStringLiteral("Amigos de 'siempre'"));
    EXPECT_EQ(calls, (std::vector<EditorCall>{{-1, kEditNew, RecordKindNumber(kind)},
                                              {id, kEditCurrent, RecordKindNumber(kind)}}));
}

// The kind's number serves as the test name suffix, which GoogleTest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NameOnlyEditorTest,
                         ::testing::Values(RecordKind::Countries, RecordKind::PersonGroups,
                                           RecordKind::EventGroups),
                         [](const auto& info) { return std::to_string(RecordKindNumber(info.param)); });

TEST_F(ItemEditorsTest, UnknownModesKindsAndMissingEditorsAreRefused)
{
    listKind(RecordKind::Countries, -1);
    EXPECT_THROW(EditCurrentItem(2), KestruneError);
    // The number is written directly because listKind accepts a RecordKind and could not name an
    // unknown kind in plain code.
    DM().DataSetUp.Kind = 6;
    EXPECT_THROW(EditCurrentItem(kEditNew), KestruneError);
    EXPECT_TRUE(calls.empty());

    // Installs a set of empty editors. The kind and mode that follow are valid, so the exception
    // can come from the missing Place editor alone. The returned fakes are dropped, and TearDown
    // still restores the editors saved in SetUp.
    SetItemEditors({});
    listKind(RecordKind::Places, -1);
    EXPECT_THROW(EditCurrentItem(kEditNew), KestruneError);
}

} // namespace
