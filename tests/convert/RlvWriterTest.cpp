/*
 * Checks the .rlv file that a conversion leaves on disk: its rows, its schema, and what remains in
 * the folder when writing fails or is cancelled. Convert runs the chain from .rlo bytes through
 * reading and renumbering to WriteRlvFile, and Rows reads the result back as text, so that tables
 * of cases can hold plain strings. The small file is converted once and shared by its checks,
 * while each single-person case converts one altered person in its own folder. TestProgress
 * records the progress calls and can break a conversion at a chosen person. A last table covers
 * ElapsedText.
 */
#include "tests/convert/RloFixture.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "convert/RloReader.h"
#include "convert/RloRenumber.h"
#include "convert/RlvWriter.h"
#include "platform/KestruneError.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"

#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace convert;
namespace fx = rlofixture;

namespace {

// The writer gets the name of birth events from its caller, so the "Nacimiento" in the expected
// rows comes from here and must change with it.
const QString kBirthName = QStringLiteral("Nacimiento");

// Reads and renumbers .rlo bytes as the converter does, then writes target.
void Convert(const QByteArray& bytes, const QString& target, IProgress& progress)
{
    RloLists lists;
    RloReport report;
    ReadRLOBytes(bytes, lists, report);
    // Renumbering has to come before writing: the expected keys, such as person 100 becoming 1,
    // are the renumbered ids, and references to missing records have become -1 by then.
    RenumberAllIds(lists, report);
    WriteRlvFile(lists, target, kBirthName, progress);
}

// For tests that look only at the resulting file and have no use for progress or cancelling.
void Convert(const QByteArray& bytes, const QString& target)
{
    NullProgress progress;
    Convert(bytes, target, progress);
}

// The rows of a query on a contacts database, each as "value|value|...",
// NULL as "NULL". The file must open as a contacts database.
QStringList Rows(const QString& path, const QString& sql)
{
    SqliteDb db;
    OpenContactsDb(db, path, SqliteDb::OpenMode::ReadOnly);
    SqliteQuery q = db.prepare(sql);
    QStringList rows;
    while (q.step()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c)
            values << (q.isNull(c) ? QStringLiteral("NULL") : q.getText(c));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// ---- The small file: 3 groups, 2 countries, 5 places, 10 persons. -----------
//
// The expected rows are worked out by hand from fx::SmallFile():
//  - groups 10, 20, 30 become 1 Familia, 2 Trabajo, 3 Amigos; countries 3 and
//    9 become 1 España and 2 Chile; places 4, 8, 15, 16, 23 become 1..5;
//    person 100 + j becomes j + 1;
//  - per person (in key order) its events newest first, then its birth
//    event, take the next event keys; then its home and work addresses the
//    next address keys.

struct TableCheck {
    const char* label;
    // A query that can return several rows needs an ORDER BY, since the rows are compared in
    // sequence and SQL promises no order without one.
    const char* sql;
    QStringList rows;
};

// The event keys can be traced by hand. Person 1 has only a birth event, key 1. Person 2 has Boda
// and Viaje, keys 2 and 3, and then the birth event, key 4. From there on each person adds one
// birth event, so Id_EventoNatal is IdPersona + 2, up to 12 for person 10. Address keys work the
// same way: homes of persons 1, 3 and 5 take 1 to 3, the work address of person 6 takes 4, and the
// homes of 7 and 9 take 5 and 6.
const TableCheck kSmallFileChecks[] = {
    {"version row", "SELECT Version FROM Database", {"002000"}},
    {"person groups",
     "SELECT IdGrupoPersona, Nombre FROM GruposPersonas ORDER BY rowid",
     {"1|Familia", "2|Trabajo", "3|Amigos"}},
    {"countries", "SELECT IdPais, Nombre FROM Paises ORDER BY rowid", {"1|España", "2|Chile"}},
    {"places, numbers as text with a point",
     "SELECT IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo, typeof(TZ) FROM LugaresGeo "
     "ORDER BY rowid",
     {"1|1|Madrid|0|1|40.4167|3.7||text", "2|2|Valparaíso|0|-4|-33.0472|71.6127||text",
      "3|1|Sevilla|0|1|37.3833|5.9833|Andalucía|text", "4|1|Barcelona|0|1|41.3833|-2.1833|Cataluña|text",
      "5|2|Santiago|0|-4|-33.45|70.6667|Región Metropolitana|text"}},
    {"event groups",
     "SELECT IdGrupoEvento, Nombre FROM GruposEventos ORDER BY rowid",
     {"1|Natal", "2|Evento"}},
    {"persons",
     "SELECT IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, Id_LugarHW_Work, Id_EventoNatal, Sexo, "
     "Observacion FROM Personas ORDER BY rowid",
     {"1|Persona 0|Apellido 0|0|1|-1|1|0|Nota^~segunda línea", "2|Persona 1|Apellido 1|0|-1|-1|4|1|",
      "3|Persona 2|Apellido 2|0|2|-1|5|0|", "4|Persona 3|Apellido 3|0|-1|-1|6|1|",
      "5|Persona 4|Apellido 4|0|3|-1|7|0|", "6|Persona 5|Apellido 5|0|-1|4|8|1|",
      "7|Persona 6|Apellido 6|0|5|-1|9|0|", "8|Persona 7|Apellido 7|0|-1|-1|10|1|",
      "9|Persona 8|Apellido 8|0|6|-1|11|0|", "10|Persona 9|Apellido 9|0|-1|-1|12|1|"}},
    // Person 2's events: 2001 before 1990; person 3's event without a date is not written.
    {"events",
     "SELECT IdEvento, Id_Persona, Is_Natal, Nombre, Id_LugarGeo, DateEvento, Is_Hora, Is_GMT, Is_AC, Is_UT, "
     "Is_MS, Is_DST, DST, DescEvento FROM Eventos ORDER BY rowid",
     {"1|1|1|Nacimiento|1|30000.5|1|0|1|1|0|0|0|", "2|2|0|Boda|3|36892|1|1|1|1|0|0|0|",
      "3|2|0|Viaje|5|32874|0|0|1|1|0|0|0|", "4|2|1|Nacimiento|2|30001.5|1|0|1|1|0|0|0|",
      "5|3|1|Nacimiento|3|30002.5|1|0|1|1|0|0|0|", "6|4|1|Nacimiento|4|30003.5|1|0|1|1|0|0|0|",
      "7|5|1|Nacimiento|5|30004.5|1|0|1|1|0|0|0|", "8|6|1|Nacimiento|1|30005.5|1|0|1|1|0|0|0|",
      "9|7|1|Nacimiento|2|30006.5|1|0|1|1|0|0|0|", "10|8|1|Nacimiento|3|30007.5|1|0|1|1|0|0|0|",
      "11|9|1|Nacimiento|4|30008.5|1|0|1|1|0|0|0|", "12|10|1|Nacimiento|5|30009.5|1|0|1|1|0|0|0|"}},
    {"event group memberships",
     "SELECT Id_Evento, Id_GrupoEvento FROM GrupoIdEvento ORDER BY rowid",
     {"1|1", "2|2", "3|2", "4|1", "5|1", "6|1", "7|1", "8|1", "9|1", "10|1", "11|1", "12|1"}},
    {"every birth event is its person's, in group Natal",
     "SELECT count(*) FROM Personas p JOIN Eventos e ON e.IdEvento = p.Id_EventoNatal "
     "JOIN GrupoIdEvento g ON g.Id_Evento = e.IdEvento "
     "WHERE e.Id_Persona = p.IdPersona AND e.Is_Natal = 1 AND g.Id_GrupoEvento = 1",
     {"10"}},
    {"person group memberships",
     "SELECT Id_Persona, Id_GrupoPersona FROM GrupoIdPersona ORDER BY rowid",
     {"1|1", "1|3", "2|2", "3|3", "4|1", "5|2", "6|3", "7|1", "8|2", "9|3", "10|1"}},
    // A mail address whose state was not recorded (0) is written as 3.
    {"addresses",
     "SELECT IdLugarHW, Id_Persona, Id_LugarGeo, Dir, Tel, Cel, Fax, Web, Mail, ValidMail FROM LugaresHW "
     "ORDER BY rowid",
     {"1|1|2|Calle 0|||||p0@example.org|3", "2|3|4|Calle 2|||||p2@example.org|3",
      "3|5|1|Calle 4|||||p4@example.org|3", "4|6|-1|Oficina 5||||||0", "5|7|3|Calle 6|||||p6@example.org|3",
      "6|9|5|Calle 8|||||p8@example.org|3"}},
    {"no NULL in any text column",
     "SELECT (SELECT count(*) FROM Personas WHERE Observacion IS NULL OR Apellido IS NULL) + "
     "(SELECT count(*) FROM Eventos WHERE DescEvento IS NULL) + "
     "(SELECT count(*) FROM LugaresHW WHERE Tel IS NULL OR Fax IS NULL) + "
     "(SELECT count(*) FROM LugaresGeo WHERE DescLugarGeo IS NULL)",
     {"0"}},
};

// Converts the small file once for the whole suite, as all its cases only read the result. The
// folder and path are static because gtest makes a new fixture object for each case, which would
// otherwise lose them. A case that changed the file would disturb those run after it.
class SmallFileConversion : public ::testing::TestWithParam<TableCheck> {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        s_target = s_folder->path(QStringLiteral("contactos.rlv"));
        Convert(fx::SmallFile(), s_target);
    }
    // Releases the folder when the last case is done; s_target still holds the path but must not
    // be used after this.
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::unique_ptr<TempFolder> s_folder;
    static QString s_target;
};

// Empty until SetUpTestSuite fills it, so the folder is not created during static initialization.
std::unique_ptr<TempFolder> SmallFileConversion::s_folder;
QString SmallFileConversion::s_target;

TEST_P(SmallFileConversion, GivesTheRows)
{
    // The label goes into the failure message, because gtest names the cases of the table only by
    // number.
    const TableCheck& c = GetParam();
    EXPECT_EQ(Rows(s_target, QString::fromUtf8(c.sql)), c.rows) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, SmallFileConversion, ::testing::ValuesIn(kSmallFileChecks));

TEST(WriteRlvFile, LeavesOnlyTheTargetInItsFolder)
{
    TempFolder folder;
    Convert(fx::SmallFile(), folder.path(QStringLiteral("contactos.rlv")));
    // The folder is listed before the database is opened, since SQLite may put files of its own
    // beside a database in use.
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("contactos.rlv")});
    SqliteDb db;
    OpenContactsDb(db, folder.path(QStringLiteral("contactos.rlv")));
    // Compares the whole list of names, so an extra table fails the test just as a missing one
    // does.
    EXPECT_EQ(db.tableNames(), TableNames(ContactsDbTables()));
}

// The link-column indexes are made after the rows: the converted file must
// still end with every table and index a new contacts file has, as read
// without the program's open (which would add missing indexes itself).
TEST(WriteRlvFile, GivesTheTablesAndIndexesOfANewContactsFile)
{
    TempFolder folder;
    const QString converted = folder.path(QStringLiteral("contactos.rlv"));
    const QString fresh = folder.path(QStringLiteral("nuevo.rlv"));
    Convert(fx::SmallFile(), converted);
    CreateContactsDbFile(fresh);
    // Sorting by type and name makes the comparison independent of the order of creation, which
    // differs for indexes made after the rows. The sql column brings the full definitions into it,
    // so a changed column shows up and not only a changed name.
    const QString schema =
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    const QStringList expected = Rows(fresh, schema);
    // Guards the comparison below: if the new file had no indexes either, two equal schemas would
    // say nothing about them. The type is the first value of each row, so index rows start with
    // "index|".
    ASSERT_GT(expected.filter(QRegularExpression(QStringLiteral("^index\\|"))).size(), 0);
    EXPECT_EQ(Rows(converted, schema), expected);
}

// ---- One person at a time: what each of its values becomes. ---------------

fx::Person OnePerson()
{
    // The starting point of the single-person cases: a birth date, no events and no address, with
    // the rest left as the fixture sets it. A case changes only what it is about, so a new value
    // here can alter the expected rows of many cases.
    fx::Person p;
    p.id = 7;
    p.nombre = QStringLiteral("Ana");
    p.apellido = QStringLiteral("Núñez");
    p.birthDate = 36892.5;
    return p;
}

struct PersonCase {
    const char* label;
    // Receives the person from OnePerson and alters it before the line is built.
    std::function<void(fx::Person&)> change;
    const char* sql;
    QStringList rows;
};

QString Repeated(char c, int n) { return QString(n, QLatin1Char(c)); }

// The rules for addresses show when the cases are read together. With a mail address, ValidMail 0
// becomes 3 and 2 stays 2. Without one, ValidMail 2 alone produces no row, while 1 alone produces
// a row whose ValidMail is 0. For the notes, SQL counts characters from 1, so substr(..., 8000) of
// a text cut at 8000 gives exactly one character, the last a; a longer text would return more.
const PersonCase kPersonCases[] = {
    {"no birth data: no birth event",
     [](fx::Person& p) { p.hasBirthData = 0; },
     "SELECT Id_EventoNatal, (SELECT count(*) FROM Eventos) FROM Personas",
     {"-1|0"}},
    {"an event without a date is not written",
     [](fx::Person& p) {
         // The two events have the same date number and differ in the third value, 0 or 1, which
         // decides whether the event is written. The birth event comes last although its date,
         // 36892.5, is later than 30000: newest first holds only among the other events.
         p.events = {{QStringLiteral("Sin fecha"), -1, 0, 1, 30000, 0},
                     {QStringLiteral("Con fecha"), -1, 1, 1, 30000, 0}};
     },
     "SELECT Nombre, Is_Natal FROM Eventos ORDER BY rowid",
     {"Con fecha|0", "Nacimiento|1"}},
    {"9000 characters of notes: the last 1000 go to the birth event",
     [](fx::Person& p) { p.observacion = Repeated('a', 8000) + Repeated('b', 1000); },
     "SELECT length(p.Observacion), substr(p.Observacion, 8000), length(e.DescEvento), substr(e.DescEvento, "
     "1, 1) "
     "FROM Personas p JOIN Eventos e ON e.IdEvento = p.Id_EventoNatal",
     {"8000|a|1000|b"}},
    {"9000 characters of notes without a birth event are written whole",
     [](fx::Person& p) {
         // The surplus over 8000 characters normally moves to DescEvento of the birth event.
         // Without that event it has nowhere to go, so Observacion keeps all 9000, with b at
         // positions 8001 and 9000.
         p.hasBirthData = 0;
         p.observacion = Repeated('a', 8000) + Repeated('b', 1000);
     },
     "SELECT length(Observacion), substr(Observacion, 8001, 1), substr(Observacion, 9000) FROM Personas",
     {"9000|b|b"}},
    {"8000 characters of notes stay whole",
     [](fx::Person& p) { p.observacion = Repeated('a', 8000); },
     "SELECT length(p.Observacion), e.DescEvento FROM Personas p JOIN Eventos e ON e.IdEvento = "
     "p.Id_EventoNatal",
     {"8000|"}},
    {"an address with only ValidMail 2 is not written",
     [](fx::Person& p) { p.home.validMail = 2; },
     "SELECT Id_LugarHW_Home, (SELECT count(*) FROM LugaresHW) FROM Personas",
     {"-1|0"}},
    {"a mail address with ValidMail 0 is written with 3",
     [](fx::Person& p) { p.work.mail = QStringLiteral("a@b.org"); },
     "SELECT p.Id_LugarHW_Home, h.Mail, h.ValidMail FROM Personas p JOIN LugaresHW h ON h.IdLugarHW = "
     "p.Id_LugarHW_Work",
     {"-1|a@b.org|3"}},
    {"a mail address keeps its ValidMail 2",
     [](fx::Person& p) {
         // The counterpart of the case with ValidMail 2 alone: here the mail address makes the row
         // worth writing, and the 2 is kept, not replaced by 3.
         p.home.mail = QStringLiteral("a@b.org");
         p.home.validMail = 2;
     },
     "SELECT h.ValidMail FROM Personas p JOIN LugaresHW h ON h.IdLugarHW = p.Id_LugarHW_Home",
     {"2"}},
    {"ValidMail 1 alone is written, without a mail address as 0",
     [](fx::Person& p) { p.home.validMail = 1; },
     "SELECT h.Id_LugarGeo, h.Mail, h.ValidMail FROM Personas p JOIN LugaresHW h ON h.IdLugarHW = "
     "p.Id_LugarHW_Home",
     {"-1||0"}},
    {"a telephone alone is written",
     [](fx::Person& p) { p.home.tel = QStringLiteral("555"); },
     "SELECT h.Tel FROM Personas p JOIN LugaresHW h ON h.IdLugarHW = p.Id_LugarHW_Home",
     {"555"}},
    // 2001-01-01 12:00:00.500 is 36892.5 + 0.5 / 86400.
    {"milliseconds are removed and marked",
     [](fx::Person& p) { p.birthDate = 36892.5 + 0.5 / 86400; },
     "SELECT DateEvento, Is_MS FROM Eventos",
     {"36892.5|1"}},
    // 1899-12-29 06:00:00.250 counts its time away from zero: -(1 + (21600.25 / 86400)).
    {"milliseconds before 1899-12-30",
     [](fx::Person& p) { p.birthDate = -(1 + 21600.25 / 86400); },
     "SELECT DateEvento, Is_MS FROM Eventos",
     {"-1.25|1"}},
    {"whole seconds are kept",
     [](fx::Person& p) { p.birthDate = 36892 + 45296.0 / 86400; }, // 12:34:56
     "SELECT DateEvento, Is_MS FROM Eventos",
     {"36892.5242592593|0"}},
    {"birth data of the person",
     [](fx::Person& p) {
         // These are the opposite of the Is_Hora 1 and Is_GMT 0 that the small file gives, so
         // values fixed in the writer would be noticed. The -1 for Sexo must pass through
         // unchanged, and the place is -1 because none was set.
         p.isHora = 0;
         p.isGmt = 1;
         p.sexo = -1;
     },
     "SELECT e.Nombre, e.Is_Hora, e.Is_GMT, e.Id_LugarGeo, p.Sexo FROM Personas p "
     "JOIN Eventos e ON e.IdEvento = p.Id_EventoNatal",
     {"Nacimiento|0|1|-1|-1"}},
    {"a place that is not in the file leaves the address without one",
     [](fx::Person& p) {
         // The file holds no places at all, so renumbering turns 99 into -1. The street is what
         // still gets the address its row.
         p.home.idLugarGeo = 99;
         p.home.dir = QStringLiteral("Calle 1");
     },
     "SELECT h.Id_LugarGeo, h.Dir FROM Personas p JOIN LugaresHW h ON h.IdLugarHW = p.Id_LugarHW_Home",
     {"-1|Calle 1"}},
};

class PersonConversion : public ::testing::TestWithParam<PersonCase> {};

TEST_P(PersonConversion, GivesTheRows)
{
    const PersonCase& c = GetParam();
    fx::Person person = OnePerson();
    c.change(person);
    TempFolder folder;
    const QString target = folder.path(QStringLiteral("uno.rlv"));
    // The file consists of this one line, so the queries need no condition on the person, and any
    // place or group id a case sets is a dangling one.
    Convert(person.line(), target);
    EXPECT_EQ(Rows(target, QString::fromUtf8(c.sql)), c.rows) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, PersonConversion, ::testing::ValuesIn(kPersonCases));

// ---- Progress, failures and cancel. ----------------------------------------

// Records the progress; fails or cancels at the given step of the persons.
class TestProgress : public IProgress {
public:
    // None only records, Throw raises an error from step, and Cancel makes cancelled return true.
    enum class Act { None, Throw, Cancel };
    Act act = Act::None;
    // Counted from 1, and within the persons only; the steps of groups, countries and places do
    // not advance it.
    int atPerson = 0;

    QStringList starts;
    QStringList texts;

    void start(int maximum, const QString& caption) override
    {
        starts << QStringLiteral("%1 %2").arg(caption).arg(maximum);
        // The persons are recognised by their caption, so a change of that text in the writer
        // would keep the failure and the cancel from ever being triggered.
        m_inPersons = caption == QStringLiteral("Registros de Datos");
    }
    void step(const QString& text) override
    {
        // The text is recorded before a possible throw, so the step that fails is in the list too.
        texts << text;
        // The count goes up before act is looked at, so it also advances for Cancel, where
        // cancelled depends on it.
        if (m_inPersons && ++m_persons == atPerson && act == Act::Throw)
            throw KestruneError(QStringLiteral("fallo inyectado"));
    }
    // Answers for the person about to be written: with atPerson 5 it turns true once four steps
    // are done. Using >= keeps it true from then on, so it does not matter at which later point
    // the writer asks.
    bool cancelled() const override { return act == Act::Cancel && m_inPersons && m_persons + 1 >= atPerson; }
    void finish() override { ++finished; }
    // Counts the calls to finish, to be compared with the number of tables started.
    int finished = 0;

private:
    bool m_inPersons = false;
    int m_persons = 0;
};

TEST(WriteRlvFile, ReportsEachTableAndRow)
{
    TempFolder folder;
    TestProgress progress;
    Convert(fx::SmallFile(), folder.path(QStringLiteral("contactos.rlv")), progress);
    // Each entry is the caption followed by the maximum, and their order is the order in which the
    // writer goes through the lists.
    EXPECT_EQ(progress.starts, (QStringList{"grupos de personas 3", "paises 2", "Lugares Geograficos 5",
                                            "Registros de Datos 10"}));
    EXPECT_EQ(progress.finished, 4);
    ASSERT_EQ(progress.texts.size(), 3 + 2 + 5 + 10);
    EXPECT_EQ(progress.texts.first(), QStringLiteral("grupos de personas. 1 de 3"));
    // Index 4 is the fifth text: three for the groups, then the second country.
    EXPECT_EQ(progress.texts[4], QStringLiteral("paises. 2 de 2"));
    EXPECT_EQ(progress.texts.last(), QStringLiteral("Registros de Datos. 10 de 10"));
}

struct FailureCase {
    const char* label;
    TestProgress::Act act;
    bool oldTarget; // a file is already at the target
};

const FailureCase kFailureCases[] = {
    {"failure half-way, no target yet", TestProgress::Act::Throw, false},
    {"failure half-way over an existing target", TestProgress::Act::Throw, true},
    {"cancel half-way, no target yet", TestProgress::Act::Cancel, false},
    {"cancel half-way over an existing target", TestProgress::Act::Cancel, true},
};

// Runs both kinds of interruption with and without an earlier file, as the folder must end up
// unchanged in either situation.
class InterruptedConversion : public ::testing::TestWithParam<FailureCase> {};

TEST_P(InterruptedConversion, LeavesTheFolderAsItWas)
{
    const FailureCase& c = GetParam();
    TempFolder folder;
    const QString target = folder.path(QStringLiteral("contactos.rlv"));
    const QByteArray oldBytes("el archivo anterior");
    if (c.oldTarget)
        folder.write(QStringLiteral("contactos.rlv"), oldBytes);
    TestProgress progress;
    progress.act = c.act;
    // With Throw the fifth step itself fails after recording its text; with Cancel the conversion
    // stops after the fourth. "4 de 10" is therefore the last text that both ways share, and the
    // one checked below.
    progress.atPerson = 5;
    if (c.act == TestProgress::Act::Cancel)
        EXPECT_THROW(Convert(fx::SmallFile(), target, progress), ConversionCancelled) << c.label;
    else
        EXPECT_THROW(Convert(fx::SmallFile(), target, progress), KestruneError) << c.label;
    // The writing got half-way through the persons.
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Registros de Datos. 4 de 10"))) << c.label;
    // The interrupted table counts as well: finish must be called for the persons even when an
    // exception ends them, or a progress display would stay open.
    EXPECT_EQ(progress.finished, 4) << c.label;
    if (c.oldTarget) {
        EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("contactos.rlv")}) << c.label;
        // The old content must survive byte for byte, so the target may be replaced only after
        // everything has been written.
        EXPECT_EQ(ReadFileBytes(target), oldBytes) << c.label;
    } else {
        EXPECT_TRUE(FilesIn(folder.path()).isEmpty()) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InterruptedConversion, ::testing::ValuesIn(kFailureCases));

TEST(WriteRlvFile, ReplacesAnExistingTargetWhole)
{
    TempFolder folder;
    const QString target = folder.write(QStringLiteral("contactos.rlv"), "el archivo anterior");
    Convert(fx::SmallFile(), target);
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("contactos.rlv")});
    // The old bytes are no database, so being able to count 10 persons shows that nothing of them
    // is left in the file.
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT count(*) FROM Personas")), QStringList{"10"});
}

TEST(WriteRlvFile, AMissingFolderIsReportedWithTheReason)
{
    TempFolder folder;
    const QString target = folder.path(QStringLiteral("no/existe/contactos.rlv"));
    try {
        Convert(fx::SmallFile(), target);
        // Reached only if Convert returns without an error, which would otherwise let the test
        // pass with nothing checked.
        FAIL() << "no error";
    } catch (const KestruneError& e) {
        // Only the beginning and the file name are compared, leaving the rest of the message,
        // where the reason stands, free to vary.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("No se puede escribir el archivo")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("contactos.rlv"))) << e.text().toStdString();
    }
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
}

// On a full disk the message names the file the user chose, never the
// hidden file the conversion is written into; nothing is left behind.
TEST(WriteRlvFile, AFullDiskNamesTheChosenFile)
{
    TempFolder folder;
    const QString target = folder.path(QStringLiteral("contactos.rlv"));
    // Must be declared before the conversion starts, and stays in force until the end of the test.
    ScopedFullDisk full(".kst-");
    const QString text = ErrorTextOf([&] { Convert(fx::SmallFile(), target); });
    // The message is compared as a whole, with the full path of the target, so any other file name
    // in it would fail the test.
    EXPECT_EQ(text,
              QStringLiteral("No queda espacio en el disco para guardar en el archivo %1.").arg(target));
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
}

// ---- Helpers. --------------------------------------------------------------

struct ElapsedCase {
    // Parts of a second are cut off, not rounded: 59999 gives 59 seconds, not 1 minute.
    int64_t ms;
    const char* text;
};

class Elapsed : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, CountsTotalMinutes)
{
    EXPECT_EQ(ElapsedText(GetParam().ms), QString::fromUtf8(GetParam().text));
}

// The expected minutes are the whole seconds divided by 60, without a limit: 3725 is 62 * 60 + 5,
// and 86461 is 1441 * 60 + 1.
INSTANTIATE_TEST_SUITE_P(Table, Elapsed,
                         ::testing::Values(ElapsedCase{0, "0 min 0 seg"}, ElapsedCase{999, "0 min 0 seg"},
                                           ElapsedCase{59999, "0 min 59 seg"},
                                           ElapsedCase{125000, "2 min 5 seg"},
                                           // 1 h 2 min 5 s: the hour is not dropped.
                                           ElapsedCase{3725000, "62 min 5 seg"},
                                           // 1 day 0 h 1 min 1 s.
                                           ElapsedCase{86461000, "1441 min 1 seg"}));

} // namespace
