// Record access: events, places, addresses and persons in and out of their
// rows, the event comparison, look-ups, cascades and the bulk delete.
//
// Day counts in the tables were worked out with Python's datetime, apart
// from this code: days since 1899-12-30, and before that day the time of
// day counted away from zero, e.g.
//   python3 -c "from datetime import datetime as d; print(d(2024,3,15,23,30)-d(1899,12,30))"
// gives 45366 days, 23:30:00, that is 45366.9791666667.

#include "contacts/RLV_RecordAccess.h"

#include "platform/DayCount.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <cmath>

namespace {

// Times and daylight saving are fractions of a day, so one hour is 1/24, about 0.0416667.
constexpr double kHour = 1.0 / 24.0;

// The helpers write through the program's own save functions and return the key of the new row.
// Many tests also count on keys starting at 1 in each table, because their SQL names rows by plain
// numbers.
class RecordAccessTest : public ContactsDbTest {
protected:
    // An idPais of -1 means the place has no country.
    int addPlace(const char* name, double tz, double lat, double lon, int idPais = -1)
    {
        TLugarGeo place;
        place.Id_Pais = idPais;
        place.Nombre = QString::fromUtf8(name);
        place.TZ = tz;
        place.Lat = lat;
        place.Lon = lon;
        return SaveLugarGeo(place);
    }
    int addPerson(const char* nombre, const char* apellido = "")
    {
        PersonaRow person;
        person.Nombre = QString::fromUtf8(nombre);
        person.Apellido = QString::fromUtf8(apellido);
        return SavePersona(person);
    }
    // Sets the name, person and place; the rest, the date included, stays as NewEvento made it.
    // Tests that depend on a date build their event themselves.
    int addEvent(const char* nombre, int idPersona = -1, int idLugarGeo = -1)
    {
        TEvento event = NewEvento(idPersona);
        event.Nombre = QString::fromUtf8(nombre);
        event.Id_LugarGeo = idLugarGeo;
        return SaveEvento(event);
    }
    // The -1 in place of an id asks for a new row.
    int addName(RecordKind kind, const char* name) { return SaveItemName(-1, kind, QString::fromUtf8(name)); }
    // Puts ids into the record list of the listed kind, checked.
    void listChecked(RecordKind kind, const std::vector<int>& ids)
    {
        // The listed kind has to be set here because CheckItemsInUse and DeleteCheckedItems take
        // no kind and work on the listed one. It stays set after this call.
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        ItemList& list = ItemListOfKind(kind);
        list.clear();
        for (const int id : ids) {
            TDataItem item;
            item.Id = id;
            // Ticks the list item only. The marks kept in DM().CheckMarks are separate, and a test
            // that needs them must set them itself.
            item.Checked = true;
            list.push_back(item);
        }
    }
};

// ---------------------------------------------------------------------------
// Events round trip

struct RoundTripCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    double date; // DateEvento written
    bool hourUnknown;
    bool isGmt;
    bool isDst;
    double dst; // fraction of a day
    bool isMs;
    bool placeDeleted; // the place row is deleted before reading
    // Differs from the written date just in the two hour-unknown rows, where the time of day is
    // replaced by noon.
    double dateRead;   // DateEvento read back
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in a failure; without
// it the struct would be printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class EventRoundTripTest : public RecordAccessTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(EventRoundTripTest, ReadsBackWhatWasWritten)
{
    const RoundTripCase& c = GetParam();
    const int person = addPerson("Ana");
    // The zone 2 is stored with the place and not with the event, so the TZ expected below shows
    // that the load looked the place up.
    const int place = addPlace("Madrid", 2, 40.4167, 3.7033);

    TEvento event = NewEvento(person);
    event.Id_LugarGeo = place;
    event.DateEvento = c.date;
    event.HourUnknown = c.hourUnknown;
    event.Is_GMT = c.isGmt;
    event.Is_DST = c.isDst;
    event.DST = c.dst;
    event.Is_MS = c.isMs;
    event.Is_Natal = true;
    // A new event has Is_UT and Is_AC true, so reading false back proves that the values came from
    // the row and not from the defaults.
    event.Is_UT = false;
    event.Is_AC = false;
    event.Nombre = QString::fromUtf8("Nacimiento");
    event.DescEvento = QString::fromUtf8("Parto en casa^~a las 23 h");
    // Set so that the check after the save can show that a successful save clears it.
    event.Modified = true;

    const int id = SaveEvento(event);
    ASSERT_GT(id, 0);
    EXPECT_EQ(event.IdEvento, id);
    EXPECT_FALSE(event.Modified);
    // The column holds the opposite of the field: an unknown hour is stored as Is_Hora 0.
    EXPECT_EQ(queryInt("select Is_Hora from Eventos"), c.hourUnknown ? 0 : 1);
    // Deleting the row by plain SQL leaves the event with the key of a place that no longer
    // exists. The load must then keep that key and give zone 0 instead of failing.
    if (c.placeDeleted)
        exec("delete from LugaresGeo");

    const TEvento read = LoadEvento(id);
    EXPECT_EQ(read.IdEvento, id);
    EXPECT_EQ(read.Id_Persona, person);
    EXPECT_EQ(read.Id_LugarGeo, place); // kept when the place is gone
    EXPECT_EQ(read.TZ, c.placeDeleted ? 0.0 : 2.0);
    // The date passes through a stored text, so exact equality is not asked for. 1e-9 of a day is
    // about 0.09 ms, well below the millisecond that has to survive.
    EXPECT_NEAR(read.DateEvento, c.dateRead, 1e-9);
    EXPECT_NEAR(read.DST, c.dst, 1e-15);
    EXPECT_EQ(read.HourUnknown, c.hourUnknown);
    EXPECT_EQ(read.Is_GMT, c.isGmt);
    EXPECT_EQ(read.Is_DST, c.isDst);
    EXPECT_EQ(read.Is_MS, c.isMs);
    EXPECT_TRUE(read.Is_Natal);
    EXPECT_FALSE(read.Is_UT);
    EXPECT_FALSE(read.Is_AC);
    EXPECT_FALSE(read.Modified);
    // JD_UT is not worked out by the load; whoever needs it has to fill it in afterwards.
    EXPECT_EQ(read.JD_UT, 0.0);
    EXPECT_EQ(read.Nombre, event.Nombre);
    EXPECT_EQ(read.DescEvento, event.DescEvento);
    // In the other cases the two records differ by design: an unknown hour moves the date to noon,
    // and a deleted place makes the zone 0. The event in memory gets the place's zone 2 first,
    // since SameEvento compares TZ too.
    if (!c.hourUnknown && !c.placeDeleted) {
        event.TZ = 2;
        EXPECT_TRUE(SameEvento(read, event));
    }
}

// The two signs of date matter because a negative count carries its time of day away from zero:
// -18108.26 is day -18108 plus 0.26 of a day, not 0.74. The last argument names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Table, EventRoundTripTest,
    ::testing::Values(
        // 2024-03-15 23:30:00
        RoundTripCase{"positive", 45366.9791666667, false, false, false, 0, false, false, 45366.9791666667},
        // 1850-06-01 06:15:30: 18108 days before, a quarter day and more away from zero
        RoundTripCase{"negative", -18108.2607638889, false, false, false, 0, false, false, -18108.2607638889},
        // 1990-07-04 18:00 with the hour unknown: 12:00 of the same day
        RoundTripCase{"hour_unknown", 33058.75, true, false, false, 0, false, false, 33058.5},
        // 1850-06-01 06:15:30, hour unknown: 12:00 of that day, away from zero
        RoundTripCase{"hour_unknown_negative", -18108.2607638889, true, false, false, 0, false, false,
                      -18108.5},
        RoundTripCase{"gmt", 45366.9791666667, false, true, false, 0, false, false, 45366.9791666667},
        RoundTripCase{"dst_plus_1h", 45366.9791666667, false, false, true, kHour, false, false,
                      45366.9791666667},
        RoundTripCase{"dst_minus_1h", -18108.2607638889, false, false, true, -kHour, false, false,
                      -18108.2607638889},
        // 2001-09-09 01:46:40.123
        RoundTripCase{"milliseconds", 37143.0740754977, false, false, false, 0, true, false,
                      37143.0740754977},
        RoundTripCase{"place_deleted", 45366.9791666667, false, false, false, 0, false, true,
                      45366.9791666667}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordAccessTest, MillisecondsSurviveTheStoredText)
{
    // 2001-09-09 01:46:40.123: the 15 digits of the stored text keep the
    // millisecond (a millisecond is 1.16e-8 of a day).
    TEvento event = NewEvento(-1);
    // 01:46:40.123 is 6400.123 s, and divided by 86400 that is 0.0740754977. With five digits
    // before the point, 15 digits leave ten after it, a step of about 0.009 ms.
    event.DateEvento = 37143.0740754977;
    event.Is_MS = true;
    const TEvento read = LoadEvento(SaveEvento(event));
    EXPECT_EQ(DecodeDayCount(read.DateEvento), (CalendarDateTime{2001, 9, 9, 1, 46, 40, 123}));
}

TEST_F(RecordAccessTest, SavingAStoredDescriptionAgainKeepsItsLineBreaks)
{
    // A record holds its description as stored; saving it again must not
    // take the "^" of its line breaks for a character to drop.
    TEvento event = NewEvento(-1);
    event.DescEvento = EncodeMemoText(QString::fromUtf8("línea 1\r\nlínea 2 ^ fin"));
    // Encoding turns the line break into "^~" and drops the "^" that was typed, which leaves the
    // two spaces around it. A lone "^" can therefore never be mistaken for the start of a break.
    ASSERT_EQ(event.DescEvento, QString::fromUtf8("línea 1^~línea 2  fin"));
    const int id = SaveEvento(event);
    TEvento read = LoadEvento(id);
    EXPECT_EQ(read.DescEvento, event.DescEvento);
    // The record read back is saved unchanged, and the same key shows that the row was edited.
    // Encoding the text blindly a second time would strip the "^" from "^~" and leave a bare "~"
    // where the line break was.
    ASSERT_EQ(SaveEvento(read), id);
    EXPECT_EQ(LoadEvento(id).DescEvento, event.DescEvento);
    EXPECT_EQ(DecodeMemoText(LoadEvento(id).DescEvento), QString::fromUtf8("línea 1\r\nlínea 2  fin"));

    // A description given as typed is stored in the memo form.
    read.DescEvento = QStringLiteral("a\nb");
    // A lone "\n" is stored as the same "^~" as "\r\n", so a decoded text comes back with "\r\n"
    // whichever of the two was typed.
    SaveEvento(read);
    EXPECT_EQ(queryText("select DescEvento from Eventos"), QStringLiteral("a^~b"));
}

TEST_F(RecordAccessTest, SavingAnEventWhoseRowIsGoneInsertsItUnderANewKey)
{
    // These take keys 1 to 3, so the next new key is 4 and cannot be confused with the 10 that the
    // record asks for below.
    for (const char* name : {"uno", "dos", "tres"})
        addEvent(name);
    TEvento event = NewEvento(-1);
    event.IdEvento = 10; // deleted meanwhile (or never there)
    event.Nombre = QStringLiteral("cuatro");
    event.Modified = true;
    EXPECT_EQ(SaveEvento(event), 4);
    // The caller's record gets the new key. If it kept 10, the next save would insert yet another
    // row instead of editing this one.
    EXPECT_EQ(event.IdEvento, 4);
    EXPECT_FALSE(event.Modified);
    EXPECT_EQ(queryInt("select count(*) from Eventos where IdEvento = 10"), 0);
    EXPECT_EQ(LoadEvento(4).Nombre, QStringLiteral("cuatro"));

    // An existing row is edited in place.
    event.Nombre = QStringLiteral("CUATRO");
    EXPECT_EQ(SaveEvento(event), 4);
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 4);
    EXPECT_EQ(LoadEvento(4).Nombre, QStringLiteral("CUATRO"));
}

TEST_F(RecordAccessTest, AFailedSaveReportsTheReasonAndLeavesTheRecord)
{
    // Triggers have to be allowed explicitly on this connection before one can act on the
    // program's writes.
    db().allowTriggersForTests(); // the trigger below makes the step fail
    exec("create trigger no_events before insert on Eventos begin select raise(abort, 'disco lleno'); end");
    TEvento event = NewEvento(-1);
    event.Modified = true;
    const QString error = ErrorTextOf([&] { SaveEvento(event); });
    EXPECT_TRUE(error.contains(QStringLiteral("disco lleno"))) << error.toStdString();
    // The record stays as it was, unsaved and still marked as changed, so the caller can simply
    // try again.
    EXPECT_EQ(event.IdEvento, -1);
    EXPECT_TRUE(event.Modified);

    // A date that cannot be stored fails the same way.
    exec("drop trigger no_events");
    // The trigger is dropped first, so the refusal can come from nothing but the date. NaN has no
    // calendar day.
    event.DateEvento = std::nan("");
    EXPECT_THROW(SaveEvento(event), KestruneError);
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 0);
    // A failed save throws and shows nothing itself; telling the user is left to the caller.
    EXPECT_TRUE(notices.messages.isEmpty());
}

// A rule of a file's table that deletes a row on a conflict (here a file
// opened without the check of its tables) never acts on the program's
// writes: adding a person whose surname another person has, or giving one
// person another's surname, is refused in the program's words, naming the
// file, and every person stays.
TEST_F(RecordAccessTest, AConflictRuleOfTheFileNeverDeletesAPerson)
{
    // The table is replaced over another connection, so the program's own one is closed meanwhile
    // and then opened again on the changed file.
    db().close();
    // Under ON CONFLICT REPLACE, SQLite answers a second "Ruiz" by deleting the row that already
    // has the surname. A plain insert or update would thus remove Ana and report success.
    ExecAsAnotherProgram(path,
                         QStringLiteral("DROP TABLE Personas; CREATE TABLE Personas (IdPersona INTEGER "
                                        "PRIMARY KEY, Nombre VARCHAR(50), Apellido VARCHAR(50), IsMain "
                                        "INTEGER, Id_LugarHW_Home INTEGER, Id_LugarHW_Work INTEGER, "
                                        "Id_EventoNatal INTEGER, Sexo INTEGER, Observacion VARCHAR(8000), "
                                        "UNIQUE (Apellido) ON CONFLICT REPLACE);"
                                        "INSERT INTO Personas (IdPersona, Nombre, Apellido) VALUES "
                                        "(1, 'Ana', 'Ruiz'), (2, 'Berta', 'Soto');"));
    db().open(path, SqliteDb::OpenMode::ReadWrite);

    PersonaRow added;
    added.Nombre = QStringLiteral("Carla");
    added.Apellido = QStringLiteral("Ruiz");
    // The two records cover both ways of writing: Carla is new and would be inserted, Berta exists
    // and would be updated.
    PersonaRow edited = LoadPersona(2);
    edited.Apellido = QStringLiteral("Ruiz");
    for (PersonaRow* person : {&added, &edited}) {
        const QString text = ErrorTextOf([&] { SavePersona(*person); });
        // The whole message is compared, so it must be the program's own wording with the path
        // filled in and not SQLite's text.
        EXPECT_EQ(text, QStringLiteral("El archivo %1 no admitió el cambio: una regla propia del archivo lo "
                                       "rechaza. No se guardó nada.")
                            .arg(path));
    }
    // The ordered subquery fixes the row order, so one string shows at once that Ana is still
    // there, Carla was not added and Berta kept her surname.
    EXPECT_EQ(queryText("SELECT group_concat(IdPersona || ' ' || Nombre || ' ' || Apellido, ', ') FROM "
                        "(SELECT * FROM Personas ORDER BY IdPersona)"),
              QStringLiteral("1 Ana Ruiz, 2 Berta Soto"));
}

TEST_F(RecordAccessTest, EmptyOrNullNumbersReadAsZero)
{
    // The row mixes the three kinds of nothing: an empty text for TZ, NULL for Lat and a single
    // space for Lon. Each must read as 0, while the NULL country reads as -1.
    exec("insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) values (1, NULL, 'X', '', NULL, "
         "' ')");
    exec("insert into Eventos (IdEvento, Id_LugarGeo, Id_Persona, Nombre, Is_Hora, DateEvento, DST)"
         " values (1, 1, NULL, 'sin fecha', 1, NULL, '')");
    const TEvento event = LoadEvento(1);
    EXPECT_EQ(event.DateEvento, 0.0);
    EXPECT_EQ(event.DST, 0.0);
    EXPECT_EQ(event.TZ, 0.0);
    EXPECT_EQ(event.Id_Persona, -1); // a NULL link is no row
    const TLugarGeo place = LoadLugarGeo(1);
    EXPECT_EQ(place.Lat, 0.0);
    EXPECT_EQ(place.Lon, 0.0);
    EXPECT_EQ(place.Id_Pais, -1);

    // Texts written with a decimal comma read as well; a text that is no
    // number is an error, not a zero.
    exec("update Eventos set DateEvento = '36526,75'");
    // Exact equality is fine here because .75 has an exact binary form.
    EXPECT_EQ(LoadEvento(1).DateEvento, 36526.75);
    exec("update Eventos set DateEvento = 'ayer'");
    // Reading "ayer" as 0 would silently turn the event into one of 1899-12-30, the day with count
    // 0.
    EXPECT_THROW(LoadEvento(1), RecordValueError);
}

// Stored values a record cannot use: each is refused when the record is
// read, with a text that names the file, the record and the value.
struct UnusableValueCase {
    const char* name;
    // The values are texts, because the cases are about how a stored text is read: "36526,5" has a
    // decimal comma and "1e309" does not fit a double.
    const char* eventDate; // DateEvento of event 7 "Boda"
    const char* eventDst;  // its DST
    const char* placeTz;   // TZ of its place 3 "Lima"
    const char* placeLat;  // Lat of the place
    // Takes three forms: empty for the row whose event simply reads, the marker "last" for the row
    // that must read as 2958465.5, and otherwise the complete error text.
    const char* expected;  // the error text; empty when the event reads
};

void PrintTo(const UnusableValueCase& c, std::ostream* os) { *os << c.name; }

// 1e300 is a valid double far outside the calendar, while 1e309 exceeds the largest double, about
// 1.8e308, and counts as no number; hence two different messages. The row "readable" has the
// latitude "nan" and still loads, because an event takes just the zone from its place. Zone errors
// name the LugaresGeo row and not the event, since that is where the value has to be corrected.
const UnusableValueCase kUnusableValues[] = {
    {"date_1e300", "1e300", "0", "-5", "-12",
     "Archivo contactos.rlv, Eventos 7 «Boda»: el valor «1e300» de "
     "DateEvento está fuera de las fechas admitidas (años -9999 a 9999)."},
    {"date_1e309", "1e309", "0", "-5", "-12",
     "Archivo contactos.rlv, Eventos 7 «Boda»: el valor «1e309» de DateEvento no es un número."},
    {"date_nan", "nan", "0", "-5", "-12",
     "Archivo contactos.rlv, Eventos 7 «Boda»: el valor «nan» de DateEvento no es un número."},
    // 1 January 10000, the day after the last supported one: 31 December
    // 9999 is day 2958465 (python3 -c "from datetime import date as d;
    // print((d(9999,12,31) - d(1899,12,30)).days)").
    {"date_of_a_five_digit_year", "2958466", "0", "-5", "-12",
     "Archivo contactos.rlv, Eventos 7 «Boda»: el valor «2958466» de DateEvento está fuera de las fechas "
     "admitidas (años -9999 a 9999)."},
    {"last_supported_day", "2958465.5", "0", "-5", "-12", "last"},
    {"dst_of_two_days", "36526", "2", "-5", "-12",
     "Archivo contactos.rlv, Eventos 7 «Boda»: el valor «2» de DST no es un horario de verano (más de un "
     "día)."},
    {"zone_1e20", "36526", "0", "1e20", "-12",
     "Archivo contactos.rlv, LugaresGeo 3: el valor «1e20» de TZ no es una zona horaria (más de 24 horas)."},
    {"zone_inf", "36526", "0", "inf", "-12",
     "Archivo contactos.rlv, LugaresGeo 3: el valor «inf» de TZ no es un número."},
    {"readable", "36526,5", "0,0416666666666667", "14", "nan", ""},
};

class UnusableValueTest : public RecordAccessTest, public ::testing::WithParamInterface<UnusableValueCase> {};

TEST_P(UnusableValueTest, IsRefusedNamingTheFileTheRecordAndTheValue)
{
    // The rows are inserted with SQL because SaveEvento itself refuses a date outside the
    // calendar. The values are bound as texts, exactly as the case spells them.
    const UnusableValueCase& c = GetParam();
    db().prepare(QStringLiteral("insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) "
                                "values (3, -1, 'Lima', ?1, ?2, '77')"))
        .bind(1, QString::fromLatin1(c.placeTz))
        .bind(2, QString::fromLatin1(c.placeLat))
        .run();
    db().prepare(
            QStringLiteral("insert into Eventos (IdEvento, Id_LugarGeo, Nombre, Is_Hora, DateEvento, DST) "
                           "values (7, 3, 'Boda', 1, ?1, ?2)"))
        .bind(1, QString::fromLatin1(c.eventDate))
        .bind(2, QString::fromLatin1(c.eventDst))
        .run();
    // Tests the first character, so this branch is for the empty text. The checks cover the
    // decimal comma, 36526,5 read as 36526.5, and a zone of 14 hours.
    if (*c.expected == 0) {
        const TEvento event = LoadEvento(7);
        EXPECT_EQ(event.DateEvento, 36526.5);
        EXPECT_EQ(event.TZ, 14.0);
        return;
    }
    if (QLatin1String(c.expected) == QLatin1String("last")) {
        // Noon of 31 December 9999. The limit thus includes the whole last day and not just its
        // midnight.
        EXPECT_EQ(LoadEvento(7).DateEvento, 2958465.5);
        return;
    }
    try {
        LoadEvento(7);
        // Reached only if the load did not throw. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "read";
    } catch (const RecordValueError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableValueTest, ::testing::ValuesIn(kUnusableValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordAccessTest, APlaceWithUnusableNumbersIsNamedAndMatchesNoCoordinates)
{
    // Place 1 has an unreadable latitude. Place 2 has the coordinates searched for below but a
    // zone no place can have. Place 3 is the one to be found.
    exec("insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) values "
         "(1, -1, 'Roto', '1', 'nan', '3'), (2, -1, 'Muy al este', '1e20', '40', '3'), "
         "(3, -1, 'Madrid', '1', '40', '3')");
    try {
        LoadLugarGeo(1);
        FAIL() << "read";
    } catch (const RecordValueError& e) {
        // Loading the place directly names it, «Roto», and refuses its latitude, although an event
        // at such a place would still load.
        EXPECT_EQ(e.text(),
                  QString::fromUtf8("Archivo contactos.rlv, LugaresGeo 1 «Roto»: el valor «nan» de Lat "
                                    "no es un número."));
        EXPECT_EQ(e.id(), 1);
    }
    EXPECT_THROW(LoadLugarGeo(2), RecordValueError);
    // The scan for a place at the same coordinates passes over the rows it
    // cannot read and finds the good one after them.
    TLugarGeo place;
    place.TZ = 1;
    place.Lat = 40;
    place.Lon = 3;
    int found = -1;
    // Reaching place 3 shows that the two bad rows before it neither end the scan nor let an
    // exception out of it.
    EXPECT_EQ(FindPlaceByCoordinates(false, place, found), kPlaceCoordinatesTaken);
    EXPECT_EQ(found, 3);
}

TEST_F(RecordAccessTest, AnEventOutsideTheSupportedDatesIsNotSaved)
{
    TEvento event = NewEvento(-1);
    // This encodes to day 2958466, one past the last supported day.
    event.DateEvento = EncodeDayCount(CalendarDateTime{10000, 1, 1});
    EXPECT_THROW(SaveEvento(event), DateRangeError);
    EXPECT_EQ(event.IdEvento, -1);
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 0);
    // The last second of the calendar, about 2958465.99999, is still accepted. Getting key 1 also
    // shows that the refused save left no row behind.
    event.DateEvento = EncodeDayCount(CalendarDateTime{9999, 12, 31, 23, 59, 59});
    EXPECT_EQ(SaveEvento(event), 1);
}

TEST_F(RecordAccessTest, AMissingEventGivesANewOne)
{
    // An unknown key is not an error: the result is a fresh event with IdEvento -1. A caller that
    // must know whether the row existed has to look at IdEvento.
    TEvento event = LoadEvento(42);
    EXPECT_EQ(event.IdEvento, -1);
    EXPECT_EQ(event.Id_Persona, -1);
    EXPECT_EQ(event.Id_LugarGeo, -1);
    EXPECT_TRUE(event.Is_UT);
    EXPECT_TRUE(event.Is_AC);
    EXPECT_EQ(DecodeDayCount(event.DateEvento).msec, 0); // now, cut to whole seconds
    EXPECT_EQ(LoadEvento(-1).IdEvento, -1);

    // InitEvento keeps DST, JD_UT and Modified.
    event.DST = kHour;
    event.JD_UT = 2451545.0;
    event.Modified = true;
    event.Nombre = QStringLiteral("x");
    InitEvento(event, 7);
    EXPECT_EQ(event.Id_Persona, 7);
    EXPECT_TRUE(event.Nombre.isEmpty());
    EXPECT_EQ(event.DST, kHour);
    EXPECT_EQ(event.JD_UT, 2451545.0);
    EXPECT_TRUE(event.Modified);
}

TEST_F(RecordAccessTest, EventsOfAPersonInTableOrder)
{
    const int ana = addPerson("Ana");
    const int luis = addPerson("Luis");
    const int place = addPlace("Lima", -5, -12.05, 77.04);
    addEvent("boda", ana, place);
    // Luis's event lies between Ana's two, so the result must leave it out and still keep the
    // order of the rows.
    addEvent("otro", luis);
    addEvent("nacimiento", ana);
    const std::vector<TEvento> events = LoadEventosOfPersona(ana);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Nombre, QStringLiteral("boda"));
    // The list fills in the zone from each event's place, as LoadEvento does for a single one.
    EXPECT_EQ(events[0].TZ, -5.0);
    EXPECT_EQ(events[1].Nombre, QStringLiteral("nacimiento"));
    // An unknown person gives an empty list, not an error.
    EXPECT_TRUE(LoadEventosOfPersona(99).empty());
}

// ---------------------------------------------------------------------------
// SameEvento

struct SameCase {
    const char* name;
    // Receives both records so that a case can change the first one, which "first_modified" needs.
    // It is a plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(TEvento& a, TEvento& b);
    bool same;
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

// Needs no database fixture, because the comparison works on two records in memory.
class SameEventoTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameEventoTest, ComparesTheStoredFields)
{
    TEvento a;
    a.IdEvento = 3;
    a.Id_LugarGeo = 5;
    a.Id_Persona = 2;
    a.TZ = 1;
    a.DateEvento = 36526.5;
    a.Nombre = QStringLiteral("Nacimiento");
    a.DescEvento = QStringLiteral("nota^~dos");
    // Copied after the fields are set, so the records differ in nothing but what the case changes.
    TEvento b = a;
    GetParam().change(a, b);
    EXPECT_EQ(SameEvento(a, b), GetParam().same);
}

// The comparison is not symmetric: Modified makes the records differ when it is set in the first
// and is ignored in the second. The zone limit lies between 0.0009 and 0.0011 hours, about 3.6 s.
// The date limit lies around 1e-8 of a day, about 0.86 ms, so dates a whole millisecond apart
// already differ. The daylight saving amount is ignored, but its flag counts.
INSTANTIATE_TEST_SUITE_P(
    Table, SameEventoTest,
    ::testing::Values(
        SameCase{"equal", [](TEvento&, TEvento&) {}, true},
        SameCase{"dst_ignored", [](TEvento&, TEvento& b) { b.DST = 1.0 / 24; }, true},
        SameCase{"natal_ignored", [](TEvento&, TEvento& b) { b.Is_Natal = true; }, true},
        SameCase{"id_ignored", [](TEvento&, TEvento& b) { b.IdEvento = 9; }, true},
        SameCase{"jd_ignored", [](TEvento&, TEvento& b) { b.JD_UT = 2451545; }, true},
        SameCase{"second_modified", [](TEvento&, TEvento& b) { b.Modified = true; }, true},
        SameCase{"first_modified", [](TEvento& a, TEvento&) { a.Modified = true; }, false},
        SameCase{"name_case", [](TEvento&, TEvento& b) { b.Nombre = QStringLiteral("nacimiento"); }, false},
        SameCase{"description", [](TEvento&, TEvento& b) { b.DescEvento = QStringLiteral("nota^~Dos"); },
                 false},
        SameCase{"zone_within", [](TEvento&, TEvento& b) { b.TZ = 1.0009; }, true},
        SameCase{"zone_beyond", [](TEvento&, TEvento& b) { b.TZ = 1.0011; }, false},
        SameCase{"date_within", [](TEvento&, TEvento& b) { b.DateEvento += 0.9e-8; }, true},
        SameCase{"date_beyond", [](TEvento&, TEvento& b) { b.DateEvento += 1.1e-8; }, false},
        SameCase{"place", [](TEvento&, TEvento& b) { b.Id_LugarGeo = 6; }, false},
        SameCase{"person", [](TEvento&, TEvento& b) { b.Id_Persona = -1; }, false},
        SameCase{"gmt", [](TEvento&, TEvento& b) { b.Is_GMT = true; }, false},
        SameCase{"ac", [](TEvento&, TEvento& b) { b.Is_AC = false; }, false},
        SameCase{"ms", [](TEvento&, TEvento& b) { b.Is_MS = true; }, false},
        SameCase{"ut", [](TEvento&, TEvento& b) { b.Is_UT = false; }, false},
        SameCase{"dst_flag", [](TEvento&, TEvento& b) { b.Is_DST = true; }, false},
        SameCase{"hour_unknown", [](TEvento&, TEvento& b) { b.HourUnknown = true; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Places by coordinates

struct CoordinateCase {
    const char* name;
    // -1 stands for a place that has not been saved yet and so has no row of its own.
    int ownId;           // the record's IdLugarGeo
    double tz, lat, lon; // the record's coordinates
    // When true, the record's own row is reported as kPlaceCoordinatesOwn, provided no other place
    // has the same coordinates.
    bool ownRowCounts;
    int result;
    // The key of the other place when the result is kPlaceCoordinatesTaken, and -1 for the other
    // two results.
    int foundId;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) { *os << c.name; }

class PlaceCoordinatesTest : public RecordAccessTest, public ::testing::WithParamInterface<CoordinateCase> {};

TEST_P(PlaceCoordinatesTest, FindsAnotherPlaceWithinTheTolerances)
{
    const CoordinateCase& c = GetParam();
    // The keys are asserted because the table refers to these places by number. Lima and Callao
    // share their coordinates on purpose, for the last case.
    ASSERT_EQ(addPlace("Madrid", 1, 40.4167, 3.7033), 1);
    ASSERT_EQ(addPlace("Lima", -5, -12.05, 77.04), 2);
    ASSERT_EQ(addPlace("Callao", -5, -12.05, 77.04), 3);
    TLugarGeo place;
    place.IdLugarGeo = c.ownId;
    place.TZ = c.tz;
    place.Lat = c.lat;
    place.Lon = c.lon;
    // Starts at a value no case expects, so a result of -1 shows that the function wrote it.
    int foundId = 99;
    EXPECT_EQ(FindPlaceByCoordinates(c.ownRowCounts, place, foundId), c.result);
    EXPECT_EQ(foundId, c.foundId);
}

// The zone tolerance lies between 0.9e-5 and 1.1e-5, that of latitude and longitude between 0.9e-7
// and 1.1e-7. In "own_row_elsewhere" the record holds 0, 0, 0 while its row is at Madrid, and the
// result is still Own: the own row is recognised by its key, not by its coordinates. The last case
// shows that another place at the spot outranks the own row.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceCoordinatesTest,
    ::testing::Values(
        CoordinateCase{"own_row_counted", 1, 1, 40.4167, 3.7033, true, kPlaceCoordinatesOwn, -1},
        CoordinateCase{"own_row_not_counted", 1, 1, 40.4167, 3.7033, false, kPlaceCoordinatesFree, -1},
        CoordinateCase{"own_row_elsewhere", 1, 0, 0, 0, true, kPlaceCoordinatesOwn, -1},
        CoordinateCase{"new_place_same", -1, 1, 40.4167, 3.7033, true, kPlaceCoordinatesTaken, 1},
        CoordinateCase{"tz_within", -1, 1 + 0.9e-5, 40.4167, 3.7033, false, kPlaceCoordinatesTaken, 1},
        CoordinateCase{"tz_beyond", -1, 1 - 1.1e-5, 40.4167, 3.7033, false, kPlaceCoordinatesFree, -1},
        CoordinateCase{"lat_within", -1, 1, 40.4167 - 0.9e-7, 3.7033, false, kPlaceCoordinatesTaken, 1},
        CoordinateCase{"lat_beyond", -1, 1, 40.4167 + 1.1e-7, 3.7033, false, kPlaceCoordinatesFree, -1},
        CoordinateCase{"lon_within", -1, 1, 40.4167, 3.7033 + 0.9e-7, false, kPlaceCoordinatesTaken, 1},
        CoordinateCase{"lon_beyond", -1, 1, 40.4167, 3.7033 - 1.1e-7, false, kPlaceCoordinatesFree, -1},
        // Lima's own row counts first; Callao, further on, has the same
        // coordinates.
        CoordinateCase{"another_after_own_row", 2, -5, -12.05, 77.04, true, kPlaceCoordinatesTaken, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Places, addresses, persons

TEST_F(RecordAccessTest, PlacesAddressesAndPersonsRoundTrip)
{
    const int spain = addName(RecordKind::Countries, "España");
    TLugarGeo place;
    place.Id_Pais = spain;
    place.Nombre = QString::fromUtf8("Cádiz");
    place.TZ = 1;
    place.Lat = 36.5297;
    place.Lon = 6.2927;
    place.DescLugarGeo = QStringLiteral("puerto^~sur");
    const int placeId = SaveLugarGeo(place);
    TLugarGeo read = LoadLugarGeo(placeId);
    EXPECT_EQ(read.IdLugarGeo, placeId);
    EXPECT_EQ(read.Id_Pais, spain);
    // The country's name was never put into the record that was saved; the load looks it up
    // through Id_Pais.
    EXPECT_EQ(read.NombrePais, QString::fromUtf8("España"));
    EXPECT_EQ(read.Nombre, place.Nombre);
    EXPECT_EQ(read.DescLugarGeo, place.DescLugarGeo);
    EXPECT_EQ(read.Lat, 36.5297);
    EXPECT_EQ(read.Lon, 6.2927);
    // The number is stored as a text with a decimal point and no surplus digits, which is why the
    // exact comparisons above hold.
    EXPECT_EQ(queryText("select Lat from LugaresGeo"), QStringLiteral("36.5297"));

    // The country row gone: the name is empty, the id stays.
    exec("delete from Paises");
    EXPECT_TRUE(LoadLugarGeo(placeId).NombrePais.isEmpty());
    EXPECT_EQ(LoadLugarGeo(placeId).Id_Pais, spain);
    // With the database open, an unknown place comes back with both keys at -1.
    EXPECT_EQ(LoadLugarGeo(77).IdLugarGeo, -1);
    EXPECT_EQ(LoadLugarGeo(77).Id_Pais, -1);

    PersonaRow person;
    person.Nombre = QStringLiteral("Ana");
    person.Apellido = QString::fromUtf8("Núñez");
    person.IsMain = 1;
    person.Sexo = 0;
    // Typed with a real line break; further down the person is read back with the stored form
    // "^~", as happens with event descriptions.
    person.Observacion = QStringLiteral("nota\r\nsegunda");
    const int personId = SavePersona(person);

    TLugarHW home;
    home.Id_LugarGeo = placeId;
    home.ValidMail = 2;
    home.Dir = QStringLiteral("Calle Ancha 3");
    home.Mail = QStringLiteral("ana@example.org");
    const int homeId = SaveLugarHW(true, home, personId);
    EXPECT_EQ(home.IdLugarHW, homeId);
    const TLugarHW homeRead = LoadLugarHW(homeId);
    // The record given to SaveLugarHW had no person set, so this value comes from the third
    // argument of the call.
    EXPECT_EQ(homeRead.Id_Persona, personId);
    EXPECT_EQ(homeRead.Id_LugarGeo, placeId);
    EXPECT_EQ(homeRead.ValidMail, 2);
    EXPECT_EQ(homeRead.Dir, home.Dir);
    EXPECT_EQ(homeRead.Mail, home.Mail);
    EXPECT_TRUE(homeRead.Tel.isEmpty());
    EXPECT_EQ(queryInt("select count(*) from LugaresHW where Tel is null"), 0); // empty, not NULL

    // An address whose row is gone is written as a new row.
    home.IdLugarHW = 40;
    // The stale key 40 is dropped and the next free one is used, the same rule as for events.
    EXPECT_EQ(SaveLugarHW(false, home, personId), homeId + 1);

    const PersonaRow personRead = LoadPersona(personId);
    EXPECT_EQ(personRead.Apellido, person.Apellido);
    EXPECT_EQ(personRead.IsMain, 1);
    EXPECT_EQ(personRead.Sexo, 0);
    // No birth event was given, and that reads as -1, the value for no link, rather than 0.
    EXPECT_EQ(personRead.Id_EventoNatal, -1);
    EXPECT_EQ(personRead.Observacion, QStringLiteral("nota^~segunda"));

    const TLugarHW missing = LoadLugarHW(99);
    EXPECT_EQ(missing.IdLugarHW, -1);
    EXPECT_EQ(missing.Id_Persona, -1);
    EXPECT_EQ(missing.Id_LugarGeo, -1);
    EXPECT_EQ(LoadLugarHW(-1).IdLugarHW, -1);
    // For an unknown key the loads of addresses and persons answer like that of events: a record
    // with key -1 and no exception.
    EXPECT_EQ(LoadPersona(99).IdPersona, -1);
}

TEST_F(RecordAccessTest, AClosedDatabaseGivesThePlaceIdAlone)
{
    db().close();
    const TLugarGeo place = LoadLugarGeo(12);
    EXPECT_EQ(place.IdLugarGeo, 12);
    // Without a database the country is 0, not the -1 of an unknown place, and the key asked for
    // is kept. LoadEvento throws in the same situation, so the two loads need different handling
    // by the caller.
    EXPECT_EQ(place.Id_Pais, 0);
    EXPECT_TRUE(place.Nombre.isEmpty());
    EXPECT_THROW(LoadEvento(1), KestruneError);
}

// ---------------------------------------------------------------------------
// Names taken literally

class LiteralNameTest : public RecordAccessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LiteralNameTest, IsStoredAndFoundAsTyped)
{
    const QString name = QString::fromUtf8(GetParam());
    // Decoys that a pattern or a pasted quote would match.
    for (const char* decoy : {"O Brien", "50x", "aXb", "uno", "Nandu", "x' OR '1'='1"})
        addName(RecordKind::Countries, decoy);
    // The decoys are saved first and so have the lower keys. A search by pattern would stop at one
    // of them: "50%" would match "50x" and "a_b" would match "aXb".
    const int id = SaveItemName(-1, RecordKind::Countries, name);
    EXPECT_EQ(GetItemData(id, RecordKind::Countries).Nombre, name);
    EXPECT_EQ(FindIdByName(-1, name, RecordKind::Countries), id);
    // "Ñandú" in upper case is "ÑANDÚ", which SQLite's built-in NOCASE would not match, as it
    // folds ASCII letters alone.
    EXPECT_EQ(FindIdByName(-1, name.toUpper(), RecordKind::Countries), id);
    // The first argument names a row to leave out, so an item being renamed does not collide with
    // itself.
    EXPECT_EQ(FindIdByName(id, name, RecordKind::Countries), -1);

    const int person = addPerson(GetParam(), GetParam());
    EXPECT_EQ(LoadPersona(person).Nombre, name);
    const int event = addEvent(GetParam(), person);
    EXPECT_EQ(LoadEvento(event).Nombre, name);
    EXPECT_EQ(GetItemData(event, RecordKind::Events).Nombre, name);
    // Six decoys and the one name under test. For the name that contains SQL, this also shows that
    // the table still exists.
    EXPECT_EQ(queryInt("select count(*) from Paises"), 7);
}

// No name generator is given, so the tests are numbered; these texts hold characters that a test
// name may not contain.
INSTANTIATE_TEST_SUITE_P(Names, LiteralNameTest,
                         ::testing::Values("O'Brien", "50%", "a_b", "uno;dos", "\"comillas\"", "Ñandú",
                                           "x'); DROP TABLE Paises; --"));

TEST_F(RecordAccessTest, NamesDifferingOnlyInCaseAreTheSameButAccentsCount)
{
    const int id = addName(RecordKind::PersonGroups, "Familia Núñez");
    EXPECT_EQ(FindIdByName(-1, QString::fromUtf8("FAMILIA NÚÑEZ"), RecordKind::PersonGroups), id);
    // Case is folded but accents are not, so "Nunez" is a different name from "Núñez".
    EXPECT_EQ(FindIdByName(-1, QStringLiteral("Familia Nunez"), RecordKind::PersonGroups), -1);
    // Names are compared within one kind; the same text among the event groups would be another
    // item.
    EXPECT_EQ(FindIdByName(-1, QString::fromUtf8("Familia Núñez"), RecordKind::EventGroups), -1);
    // The first row in table order wins.
    addName(RecordKind::PersonGroups, "familia núñez");
    EXPECT_EQ(FindIdByName(-1, QString::fromUtf8("Familia Núñez"), RecordKind::PersonGroups), id);
    // With the first row left out, the search goes on to the second one. Saving a name that
    // already exists is not refused, so whoever wants unique names has to call FindIdByName first.
    EXPECT_EQ(FindIdByName(id, QString::fromUtf8("Familia Núñez"), RecordKind::PersonGroups), id + 1);
}

// ---------------------------------------------------------------------------
// Look-ups and refusals

TEST_F(RecordAccessTest, ItemDataFieldsGroupNamesAndCounts)
{
    const int ana = addPerson("Ana");
    const int birth = addEvent("nacimiento", ana);
    // Event 2 does not exist. GetItemField must return the stored number as it is, without looking
    // for the row behind it.
    exec("update Personas set Id_EventoNatal = 2");
    const int friends = addName(RecordKind::PersonGroups, "Amigos");
    const int work = addName(RecordKind::PersonGroups, "Trabajo");
    // Each pair is a person and a group. Ana, key 1, is in group 2 twice and in group 1 once; the
    // last pair belongs to person 5 and must not show up in her results.
    exec("insert into GrupoIdPersona values (1, 2), (1, 1), (1, 2), (5, 1)");

    EXPECT_EQ(GetItemData(ana, RecordKind::Persons).Nombre, QStringLiteral("Ana"));
    EXPECT_EQ(GetItemData(birth, RecordKind::Events).Nombre, QStringLiteral("nacimiento"));
    EXPECT_EQ(GetItemData(friends, RecordKind::PersonGroups).Nombre, QStringLiteral("Amigos"));
    const TData none = GetItemData(-3, RecordKind::Persons);
    // The key asked for comes back even when it is no valid one, so only the empty name shows that
    // nothing was found.
    EXPECT_EQ(none.Id, -3);
    EXPECT_TRUE(none.Nombre.isEmpty());
    EXPECT_TRUE(GetItemData(9, RecordKind::Persons).Nombre.isEmpty());
    const int place = addPlace("Roma", 1, 41.9, -12.5);
    // The place exists, and still its name is empty: GetItemData does not deliver names of places.
    // LoadLugarGeo does.
    EXPECT_TRUE(GetItemData(place, RecordKind::Places).Nombre.isEmpty());

    EXPECT_EQ(GetItemField(ana, RecordKind::Persons, QStringLiteral("Id_EventoNatal")), 2);
    // Field names are matched without regard to case, as SQLite does with column names.
    EXPECT_EQ(GetItemField(ana, RecordKind::Persons, QStringLiteral("id_eventonatal")), 2);
    EXPECT_EQ(GetItemField(9, RecordKind::Persons, QStringLiteral("Id_EventoNatal")), -1);
    EXPECT_EQ(GetItemField(-1, RecordKind::Persons, QStringLiteral("Id_EventoNatal")), -1);

    // Group names in the order of the links, repeated links repeated.
    EXPECT_EQ(GetGroupNamesOfItem(ana, RecordKind::PersonGroups), QStringLiteral("Trabajo, Amigos, Trabajo"));
    EXPECT_TRUE(GetGroupNamesOfItem(-1, RecordKind::PersonGroups).isEmpty());
    EXPECT_TRUE(GetGroupNamesOfItem(birth, RecordKind::EventGroups).isEmpty());
    // Counts link rows, not distinct groups, so the repeated link gives 2.
    EXPECT_EQ(CountGroupMembership(ana, work, RecordKind::PersonGroups), 2);
    EXPECT_EQ(CountGroupMembership(ana, friends, RecordKind::PersonGroups), 1);
    EXPECT_EQ(CountGroupMembership(-1, work, RecordKind::PersonGroups), 0);
    EXPECT_EQ(CountReferences(ana, QStringLiteral("Id_Persona"), QStringLiteral("IdEvento"),
                              QStringLiteral("Eventos")),
              1);
    EXPECT_EQ(CountReferences(7, QStringLiteral("Id_Persona"), QStringLiteral("IdEvento"),
                              QStringLiteral("Eventos")),
              0);
}

TEST_F(RecordAccessTest, NamesAndKindsFromOutsideTheListsAreRefused)
{
    EXPECT_THROW(RecordKindFromInt(6), KestruneError);
    EXPECT_THROW(RecordKindFromInt(-1), KestruneError);
    EXPECT_THROW(ItemKindFromTag(7), KestruneError);
    // Kinds run from 0 to 5, and 5 is the last valid one. The calls around this line try the
    // values just outside the range.
    EXPECT_EQ(ItemKindFromTag(5), RecordKind::EventGroups);
    EXPECT_THROW(KindTables(static_cast<RecordKind>(6)), KestruneError);
    EXPECT_THROW(GetItemData(1, static_cast<RecordKind>(9)), KestruneError);
    // The listed kind is a plain number that any code can set, so the functions that rely on it
    // must check it when they use it.
    DM().DataSetUp.Kind = 6;
    EXPECT_THROW(GetCurrentItemId(), KestruneError);
    EXPECT_THROW(DeleteCurrentItem(), KestruneError);

    // Column and table names cannot be bound as SQL parameters and become part of the statement,
    // so only names from fixed lists may pass.
    EXPECT_THROW(GetItemField(1, RecordKind::Persons, QStringLiteral("Id_EventoNatal; DROP TABLE Personas")),
                 KestruneError);
    // IdEvento is a real column, but of another table: a field has to be listed for the kind it is
    // asked of. The next call shows that even a table's own column is refused if it is not listed.
    EXPECT_THROW(GetItemField(1, RecordKind::Persons, QStringLiteral("IdEvento")), KestruneError);
    EXPECT_THROW(GetItemField(1, RecordKind::Places, QStringLiteral("Id_Pais")), KestruneError);
    EXPECT_THROW(CountReferences(1, QStringLiteral("Id_Persona"), QStringLiteral("IdEvento"),
                                 QStringLiteral("Eventos e, sqlite_master")),
                 KestruneError);
    EXPECT_THROW(GetGroupNamesOfItem(1, RecordKind::Countries), KestruneError);
    EXPECT_THROW(FindIdByName(-1, QStringLiteral("Ana"), RecordKind::Persons), KestruneError);
    EXPECT_THROW(SaveItemName(-1, RecordKind::Places, QStringLiteral("x")), KestruneError);
    // Persons are refused here; they are deleted through DeleteCurrentItem or the bulk delete,
    // which also deal with their links, addresses and events.
    EXPECT_THROW(DeleteItemById(1, RecordKind::Persons), KestruneError);
    EXPECT_TRUE(db().tableExists(QStringLiteral("Personas")));
}

TEST_F(RecordAccessTest, TheCurrentRecordFollowsTheListedKind)
{
    DM().DataSetUp.Kind = 2;
    EXPECT_EQ(CurrentKind(), RecordKind::Places);
    EXPECT_EQ(GetCurrentItemId(), -1);
    // Each kind remembers its own current record: setting 8 for kind 2 leaves kind 3 at -1.
    SetCurrentItemId(8);
    EXPECT_EQ(DM().CurrentIdByKind[2], 8);
    DM().DataSetUp.Kind = 3;
    EXPECT_EQ(GetCurrentItemId(), -1);
    // Compares addresses, because the caller must get the list itself; changes to a copy would be
    // lost.
    EXPECT_EQ(&ItemListOfKind(RecordKind::Countries), &DM().ListPaises);
}

// ---------------------------------------------------------------------------
// Cascades

TEST_F(RecordAccessTest, DeletingAPersonTakesItsLinksAndAddressesAndFreesItsEvents)
{
    const int luis = addPerson("Luis");
    const int ana = addPerson("Ana"); // the highest key
    const int group = addName(RecordKind::PersonGroups, "Amigos");
    // Both persons are in the group, so one link must go with Ana and the other must stay with
    // Luis.
    exec("insert into GrupoIdPersona values (1, 1), (2, 1)");
    TLugarHW home, work;
    SaveLugarHW(true, home, ana);
    SaveLugarHW(true, work, ana);
    SaveLugarHW(true, home, luis);
    const int birth = addEvent("nacimiento", ana);
    addEvent("boda", ana);

    DM().DataSetUp.Kind = 0;
    SetCurrentItemId(ana);
    EXPECT_TRUE(DeleteCurrentItem());
    EXPECT_EQ(queryInt("select count(*) from Personas"), 1);
    EXPECT_EQ(queryInt("select count(*) from GrupoIdPersona"), 1);
    EXPECT_EQ(CountGroupMembership(luis, group, RecordKind::PersonGroups), 1);
    EXPECT_EQ(queryInt("select count(*) from LugaresHW"), 1);
    // The events are not deleted with the person. They stay as events that belong to nobody, with
    // Id_Persona -1.
    EXPECT_EQ(queryInt("select count(*) from Eventos where Id_Persona = -1"), 2);
    EXPECT_EQ(LoadEvento(birth).Nombre, QStringLiteral("nacimiento"));
    EXPECT_FALSE(DeleteCurrentItem()); // gone already

    // The next person takes the freed key and inherits nothing.
    EXPECT_EQ(addPerson("Nueva"), ana);
    // A new row takes the highest key plus one, so deleting the last person frees a key that is
    // used again at once. A link, address or event left behind would silently pass to the new
    // person.
    EXPECT_TRUE(GetGroupNamesOfItem(ana, RecordKind::PersonGroups).isEmpty());
    EXPECT_TRUE(LoadEventosOfPersona(ana).empty());
    EXPECT_EQ(CountReferences(ana, QStringLiteral("Id_Persona"), QStringLiteral("IdLugarHW"),
                              QStringLiteral("LugaresHW")),
              0);
}

// How an event is deleted: from the record list or by id (the person editor).
enum class EventDeletePath { CurrentItem, ById };

// Runs each test once for each way of deleting, since both must clear the same links and undo the
// same steps on failure.
class EventDeleteTest : public RecordAccessTest, public ::testing::WithParamInterface<EventDeletePath> {
protected:
    bool deleteEvent(int id)
    {
        if (GetParam() == EventDeletePath::ById)
            return DeleteItemById(id, RecordKind::Events);
        // Kind 1 is the events. DeleteCurrentItem has no arguments and takes both the kind and the
        // key from the shared state set here.
        DM().DataSetUp.Kind = 1;
        SetCurrentItemId(id);
        return DeleteCurrentItem();
    }
};

TEST_P(EventDeleteTest, TakesItsGroupLinksAndTheNatalLinksToIt)
{
    const int ana = addPerson("Ana");
    const int luis = addPerson("Luis");
    addEvent("boda", ana);
    const int birth = addEvent("nacimiento", ana); // the highest key
    exec("update Personas set Id_EventoNatal = 2 where IdPersona = 1");
    // Luis's birth link points to the event that stays, so the check below can tell clearing the
    // right link from clearing them all.
    exec("update Personas set Id_EventoNatal = 1 where IdPersona = 2");
    const int famous = addName(RecordKind::EventGroups, "Famosos");
    addName(RecordKind::EventGroups, "Bodas");
    // Pairs of event and group: event 2 is in both groups and event 1 in one, so a single link has
    // to remain after the delete.
    exec("insert into GrupoIdEvento values (2, 1), (1, 2), (2, 2)");

    EXPECT_TRUE(deleteEvent(birth));
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 1);
    EXPECT_EQ(queryInt("select count(*) from GrupoIdEvento"), 1);
    EXPECT_EQ(GetItemField(ana, RecordKind::Persons, QStringLiteral("Id_EventoNatal")), -1);
    EXPECT_EQ(GetItemField(luis, RecordKind::Persons, QStringLiteral("Id_EventoNatal")), 1);
    EXPECT_FALSE(deleteEvent(birth));

    // A new event takes the freed key and inherits no group and no person.
    EXPECT_EQ(addEvent("otro"), birth);
    EXPECT_TRUE(GetGroupNamesOfItem(birth, RecordKind::EventGroups).isEmpty());
    EXPECT_EQ(CountGroupMembership(birth, famous, RecordKind::EventGroups), 0);
    EXPECT_EQ(queryInt("select count(*) from Personas where Id_EventoNatal = 2"), 0);
}

TEST_P(EventDeleteTest, AFailureLeavesEverythingInPlace)
{
    const int ana = addPerson("Ana");
    const int birth = addEvent("nacimiento", ana);
    exec("update Personas set Id_EventoNatal = 1");
    addName(RecordKind::EventGroups, "Famosos");
    exec("insert into GrupoIdEvento values (1, 1)");
    db().allowTriggersForTests(); // the trigger below makes the step fail
    // RAISE(ABORT) takes back just the failing statement and leaves the transaction open. Links
    // that were already cleared come back only if the delete rolls back its earlier steps itself.
    exec("create trigger keep before delete on Eventos begin select raise(abort, 'protegido'); end");

    EXPECT_THROW(deleteEvent(birth), KestruneError);
    // A transaction left open here would swallow the caller's later writes, which would be lost if
    // nobody committed it.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(queryInt("select count(*) from GrupoIdEvento"), 1);
    EXPECT_EQ(queryInt("select Id_EventoNatal from Personas"), 1);
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 1);
}

TEST_P(EventDeleteTest, InsideTheCallersTransactionAFailureUndoesOnlyItself)
{
    addPerson("Ana");
    const int birth = addEvent("nacimiento", 1);
    exec("update Personas set Id_EventoNatal = 1");
    db().allowTriggersForTests(); // the trigger below makes the step fail
    exec("create trigger keep before delete on Eventos begin select raise(abort, 'protegido'); end");
    {
        // SQLite has no nested BEGIN, so inside this transaction the delete must undo its own part
        // without ending the outer one.
        SqliteTransaction outer(db());
        addPerson("Luis");
        EXPECT_THROW(deleteEvent(birth), KestruneError);
        EXPECT_TRUE(db().inTransaction());
        outer.commit();
    }
    // Luis was added in the outer transaction before the failure and must be kept. The next check
    // shows that Ana's birth link was restored, although the commit followed the failed delete.
    EXPECT_EQ(queryInt("select count(*) from Personas"), 2);
    EXPECT_EQ(queryInt("select count(*) from Personas where Id_EventoNatal = 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, EventDeleteTest,
                         ::testing::Values(EventDeletePath::CurrentItem, EventDeletePath::ById),
                         [](const auto& info) {
                             return std::string(info.param == EventDeletePath::ById ? "by_id"
                                                                                    : "current_item");
                         });

TEST_F(RecordAccessTest, CountriesAndGroupsAreDeletedAlone)
{
    const int spain = addName(RecordKind::Countries, "España");
    addPlace("Cádiz", 1, 36.5, 6.3, spain);
    EXPECT_TRUE(DeleteItemById(spain, RecordKind::Countries));
    // Unlike the deletes of persons and events, this one changes no other table. The place keeps
    // the key of the deleted country, and LoadLugarGeo then gives an empty country name.
    EXPECT_EQ(queryInt("select Id_Pais from LugaresGeo"), spain); // the stale id stays
    EXPECT_FALSE(DeleteItemById(spain, RecordKind::Countries));
    EXPECT_FALSE(DeleteItemById(-1, RecordKind::EventGroups));

    const int group = addName(RecordKind::PersonGroups, "Amigos");
    DM().DataSetUp.Kind = 4;
    SetCurrentItemId(group);
    EXPECT_TRUE(DeleteCurrentItem());
    EXPECT_EQ(queryInt("select count(*) from GruposPersonas"), 0);
    SetCurrentItemId(-1);
    // With no current record the delete does nothing and returns false; it does not throw.
    EXPECT_FALSE(DeleteCurrentItem());
}

// ---------------------------------------------------------------------------
// Items in use and the bulk delete

TEST_F(RecordAccessTest, BulkDeleteOfThreePlacesKeepsTheOneInUse)
{
    const int madrid = addPlace("Madrid", 1, 40.4, 3.7);
    const int lima = addPlace("Lima", -5, -12.0, 77.0);
    const int roma = addPlace("Roma", 1, 41.9, -12.5);
    // The one reference that makes Lima a place in use.
    addEvent("boda", -1, lima);
    listChecked(RecordKind::Places, {madrid, lima, roma});
    for (const int id : {madrid, lima, roma})
        DM().CheckMarks.setChecked(RecordKind::Places, id, true);

    // The check does more than count: it unticks what is in use, in the list and in the lasting
    // marks alike. Of the 3 ticked places Lima drops out, which leaves 2.
    const ItemsInUse counts = CheckItemsInUse();
    EXPECT_EQ(counts.Checked, 3);
    EXPECT_EQ(counts.Deletable, 2);
    // Index 1 is Lima's position in the list as filled above.
    EXPECT_FALSE(DM().ListLugaresGeo[1].Checked);
    EXPECT_FALSE(DM().CheckMarks.isChecked(RecordKind::Places, lima));
    EXPECT_TRUE(notices.messages.isEmpty());

    RecordingProgress progress;
    EXPECT_EQ(DeleteCheckedItems(progress), 2);
    EXPECT_EQ(queryInt("select count(*) from LugaresGeo"), 1);
    EXPECT_EQ(LoadLugarGeo(lima).Nombre, QStringLiteral("Lima"));
    // A new place that takes a deleted key back does not come checked.
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Places), 0);
    // The check has already unticked Lima, so the progress runs to 2 and not to 3.
    EXPECT_EQ(progress.maximum, 2);
    EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Eliminando")});
    EXPECT_EQ(progress.steps,
              (QStringList{QStringLiteral("Eliminando  1 : 2"), QStringLiteral("Eliminando  2 : 2")}));
    EXPECT_TRUE(progress.finished);
}

TEST_F(RecordAccessTest, EveryKindCountsItsReferences)
{
    const int spain = addName(RecordKind::Countries, "España");
    const int chile = addName(RecordKind::Countries, "Chile");
    const int cadiz = addPlace("Cádiz", 1, 36.5, 6.3, spain);
    const int arica = addPlace("Arica", -4, -18.5, 70.3, -1);
    TLugarHW home;
    home.Id_LugarGeo = arica;
    // Saved for no person. The address alone is enough to make Arica a place in use.
    SaveLugarHW(true, home, -1);
    const int friends = addName(RecordKind::PersonGroups, "Amigos");
    const int family = addName(RecordKind::PersonGroups, "Familia");
    // Puts person 1 into group 2, "Familia", and so leaves "Amigos" free to be deleted.
    exec("insert into GrupoIdPersona values (1, 2)");
    const int famous = addName(RecordKind::EventGroups, "Famosos");
    addName(RecordKind::EventGroups, "Otros");
    // There is no event 7, yet the link counts: a group is in use as soon as a link row names it.
    exec("insert into GrupoIdEvento values (7, 1)");
    const int ana = addPerson("Ana");
    addEvent("boda", ana, cadiz);

    struct Row {
        RecordKind kind;
        std::vector<int> ids;
        int deletable;
    };
    // Both places are in use, Cádiz by an event and Arica by an address. Of the countries and
    // groups one each is free. Ana counts as deletable although she has an event and a group link,
    // because her delete takes care of them.
    for (const Row& row :
         {Row{RecordKind::Places, {cadiz, arica}, 0}, Row{RecordKind::Countries, {spain, chile}, 1},
          Row{RecordKind::PersonGroups, {friends, family}, 1},
          Row{RecordKind::EventGroups, {famous, famous + 1}, 1}, Row{RecordKind::Persons, {ana}, 1},
          Row{RecordKind::Events, {1}, 1}}) {
        // Also switches the listed kind, so CheckItemsInUse looks at the right list in each round.
        listChecked(row.kind, row.ids);
        EXPECT_EQ(CheckItemsInUse().Deletable, row.deletable) << RecordKindNumber(row.kind);
    }
}

TEST_F(RecordAccessTest, BulkDeleteOfPersonsRunsTheirCascadeAndFailsWhole)
{
    const int ana = addPerson("Ana");
    const int luis = addPerson("Luis");
    const int eva = addPerson("Eva");
    addEvent("nacimiento", ana);
    addName(RecordKind::PersonGroups, "Amigos");
    exec("insert into GrupoIdPersona values (1, 1), (2, 1), (3, 1)");
    listChecked(RecordKind::Persons, {ana, luis, eva});

    // Eva cannot go: the whole run is undone.
    db().allowTriggersForTests(); // the trigger below makes the step fail
    // The condition stops Eva alone. She is last in the list, so a delete in list order has
    // already dealt with Ana and Luis when it fails.
    exec("create trigger keep before delete on Personas when old.Nombre = 'Eva'"
         " begin select raise(abort, 'protegida'); end");
    RecordingProgress failed;
    EXPECT_THROW(DeleteCheckedItems(failed), KestruneError);
    // The progress must be closed on failure too, or its display would stay open after the
    // exception.
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(queryInt("select count(*) from Personas"), 3);
    EXPECT_EQ(queryInt("select count(*) from GrupoIdPersona"), 3);
    // Freeing the person's events belongs to the same transaction, so Ana owns her event again.
    EXPECT_EQ(queryInt("select Id_Persona from Eventos"), ana);

    exec("drop trigger keep");
    exec("delete from Personas where IdPersona = 2"); // gone meanwhile: skipped
    RecordingProgress progress;
    // The list is not filled again: the failed run left the three items ticked. Luis's row is gone
    // by now, so he is passed over and not counted.
    EXPECT_EQ(DeleteCheckedItems(progress), 2);
    // The maximum counts the ticked items, while a step is reported per person actually deleted,
    // so the two numbers may differ.
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.steps.size(), 2);
    EXPECT_EQ(queryInt("select count(*) from Personas"), 0);
    EXPECT_EQ(queryInt("select count(*) from GrupoIdPersona"), 1); // Luis's stale link was not his to take
    EXPECT_EQ(queryInt("select Id_Persona from Eventos"), -1);
}

} // namespace
