// Whole-file operations: opening, new file and save-as, compaction, the
// places and persons exports and the template sets.
//
// Day counts were worked out by hand (days since 1899-12-30): 2000-01-01 is
// 36526, so 2000-03-01 is 36526 + 31 + 29 = 36586; 10:00 is 10/24 of a day.
// Before 1899-12-30 the time of day counts away from zero: 1899-12-29 06:00
// is -1.25.

#include "contacts/RLV_DatabaseFiles.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "model/KSTR_DataRdx.h"
#include "platform/FileUtil.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <functional>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs whole-file operations on real files in a temporary folder and judges them by what is left
// on disk: compaction, opening, new and save-as, places and persons exports, and template sets. A
// typical database test fills the contacts file with addPersons, closes the connection, keeps the
// file's bytes or size, runs the operation with a recording or failing progress, then compares the
// bytes, reopens the file and queries it. Lists, marks and the current file name live in the
// shared DM() object, so tests set them before calling code that reads them. The template set
// tests use a folder tree of their own and need no database.
class DatabaseFilesTest : public ContactsDbTest {
protected:
    // Persons 1..count with an event each, a group and an address.
    void addPersons(int count)
    {
        // One transaction spans all the inserts, so a large call does not pay for a commit per
        // row: 1500 persons make 4 x 1500 + 2 = 6002 inserts. The row count 4n + 2 is also what
        // the progress tests expect from a compaction of such a file.
        SqliteTransaction transaction(db());
        // The group and the place both take key 1, which the events, addresses and group links in
        // the loop below refer to by that number.
        exec("INSERT INTO GruposPersonas VALUES (1, 'Amigos')");
        exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) VALUES (1, -1, 'Lima', "
             "'-5', '-12', '77')");
        // Person i, its event and its address all share the key i, so a test can check a link by
        // comparing equal numbers. The 400 character note gives each person enough bulk for
        // deleted rows to show in the file size.
        for (int i = 1; i <= count; ++i) {
            db().prepare(
                    QStringLiteral("INSERT INTO Personas (IdPersona, Nombre, Apellido, Id_EventoNatal, "
                                   "Id_LugarHW_Home, Observacion) VALUES (?1, ?2, 'Apellido', ?1, ?1, ?3)"))
                .bind(1, i)
                .bind(2, QStringLiteral("Persona %1").arg(i))
                .bind(3, QString(400, QLatin1Char('x')))
                .run();
            // The date is stored as text with a decimal comma: '36586,5' is noon of 2000-03-01.
            // The compaction test reads this exact text back, so a copy that turned it into a
            // number or changed the comma would be noticed.
            db().prepare(QStringLiteral(
                             "INSERT INTO Eventos (IdEvento, Id_Persona, Id_LugarGeo, Is_Natal, Nombre, "
                             "DateEvento, Is_Hora) VALUES (?1, ?1, 1, 1, 'Nacimiento', '36586,5', 1)"))
                .bind(1, i)
                .run();
            db().prepare(QStringLiteral(
                             "INSERT INTO LugaresHW (IdLugarHW, Id_Persona, Id_LugarGeo) VALUES (?1, ?1, 1)"))
                .bind(1, i)
                .run();
            db().prepare(QStringLiteral("INSERT INTO GrupoIdPersona VALUES (?1, 1)")).bind(1, i).run();
        }
        transaction.commit();
    }
};

// A progress that throws at a given step, as a failure in the middle of a
// copy would.
class FailingProgress : public RecordingProgress {
public:
    // failAt counts steps from 1 and is compared with the steps recorded so far, including the
    // current one.
    explicit FailingProgress(int failAt) : m_failAt(failAt) {}
    void step(const QString& text) override
    {
        // The step is recorded before the test of the count, so the failing step itself appears in
        // steps. With failAt 30 the thirtieth call throws, with 30 texts recorded.
        RecordingProgress::step(text);
        // Equality makes it throw once. If the same object is passed to a second operation, its
        // steps go on from failAt + 1 and no longer throw.
        if (steps.size() == m_failAt)
            throw KestruneError(QStringLiteral("fallo inyectado"));
    }

private:
    int m_failAt;
};

// ---------------------------------------------------------------------------
// Compaction

TEST_F(DatabaseFilesTest, CompactionKeepsKeysAndLinksAndGivesTheSpaceBack)
{
    // Of 60 persons the deletions leave the keys 50 to 60, eleven in all. They no longer start at
    // 1, so a copy that numbered its rows afresh would give person 57 another key and break its
    // links.
    addPersons(60);
    exec("DELETE FROM GrupoIdPersona WHERE Id_Persona < 50");
    exec("DELETE FROM LugaresHW WHERE Id_Persona < 50");
    exec("DELETE FROM Eventos WHERE Id_Persona < 50");
    exec("DELETE FROM Personas WHERE IdPersona < 50");
    // An older version text is put in so that the '002000' read at the end shows the file was
    // brought up to the current version and not merely copied.
    exec("UPDATE Database SET Version = '001000'");
    // The connection is closed before the size is taken and before CompactDatabaseFile, which
    // works on a path and opens the file by itself.
    db().close();
    const qint64 before = QFileInfo(path).size();

    RecordingProgress progress;
    CompactDatabaseFile(path, progress);

    EXPECT_LT(QFileInfo(path).size(), before);
    // The folder holds the one database again: no temporary copy or journal is left beside it.
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});
    OpenContactsDb(db(), path);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 11);
    EXPECT_EQ(queryText("SELECT Nombre FROM Personas WHERE IdPersona = 57"), QStringLiteral("Persona 57"));
    // Every link of person 57 still meets its row.
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas p JOIN Eventos e ON e.IdEvento = p.Id_EventoNatal "
                       "JOIN LugaresHW h ON h.IdLugarHW = p.Id_LugarHW_Home "
                       "JOIN GrupoIdPersona g ON g.Id_Persona = p.IdPersona "
                       "WHERE p.IdPersona = 57 AND e.Id_Persona = 57 AND h.Id_Persona = 57"),
              1);
    EXPECT_EQ(queryText("SELECT DateEvento FROM Eventos WHERE IdEvento = 57"), QStringLiteral("36586,5"));
    EXPECT_EQ(queryText("SELECT Observacion FROM Personas WHERE IdPersona = 60"),
              QString(400, QLatin1Char('x')));
    EXPECT_EQ(queryText("SELECT Version FROM Database"), QStringLiteral("002000"));
    // The number of indexes must equal the program's own list, so an index lost while the tables
    // were copied, or one made twice under another name, changes the count.
    EXPECT_EQ(queryInt("SELECT count(*) FROM sqlite_master WHERE type = 'index'"),
              int(ContactsDbIndexes().size()));

    // 11 persons, 11 events, 11 addresses, 11 links, 1 group, 1 place.
    EXPECT_EQ(progress.maximum, 46);
    EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Compactando: contactos.rlv")});
    EXPECT_EQ(progress.steps.size(), 46);
    // Percentages follow the rows done out of the maximum: the first of 46 rows is 1 / 46 = 2.17
    // %, shown as 2 %, and the last is 100 %.
    EXPECT_EQ(progress.steps.front(), QStringLiteral("Compactando contactos.rlv  (2%)"));
    EXPECT_EQ(progress.steps.back(), QStringLiteral("Compactando contactos.rlv  (100%)"));
    EXPECT_TRUE(progress.finished);
}

// Two persons give 4 x 2 + 2 = 10 rows, so each row is exactly ten percent and the whole sequence
// of captions can be written out without rounding.
TEST_F(DatabaseFilesTest, TenRowsShowTenPercentSteps)
{
    addPersons(2); // 2 persons, events, addresses and links, a group, a place
    db().close();
    RecordingProgress progress;
    CompactDatabaseFile(path, progress);
    EXPECT_EQ(progress.steps,
              (QStringList{"Compactando contactos.rlv  (10%)", "Compactando contactos.rlv  (20%)",
                           "Compactando contactos.rlv  (30%)", "Compactando contactos.rlv  (40%)",
                           "Compactando contactos.rlv  (50%)", "Compactando contactos.rlv  (60%)",
                           "Compactando contactos.rlv  (70%)", "Compactando contactos.rlv  (80%)",
                           "Compactando contactos.rlv  (90%)", "Compactando contactos.rlv  (100%)"}));
}

TEST_F(DatabaseFilesTest, AFailureInTheMiddleLeavesTheFileAsItWas)
{
    // Twenty persons make 82 rows, so a failure at step 30 falls after copying has begun and well
    // before it ends.
    addPersons(20);
    db().close();
    const QByteArray before = ReadFileBytes(path);
    FailingProgress progress(30);
    EXPECT_THROW(CompactDatabaseFile(path, progress), KestruneError);
    // Comparing bytes is stricter than querying: it shows that nothing was written to the original
    // before the failure, not even a header change. A longer fixture or another failing step must
    // still fail during the copy for this to hold.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});
    // The progress has to be ended on the failing path too, or the caller's progress display would
    // stay up after the exception.
    EXPECT_TRUE(progress.finished);

    // A file that is no contacts database is refused before anything is written.
    const QString text = docs.write(QStringLiteral("notas.rlv"), "no es una base de datos");
    // The progress already holds 30 steps, so it would not throw here again. The FormatError
    // therefore comes from the check of the file itself.
    EXPECT_THROW(CompactDatabaseFile(text, progress), FormatError);
    EXPECT_EQ(ReadFileBytes(text), QByteArray("no es una base de datos"));
}

TEST_F(DatabaseFilesTest, CompactsAFileNamedTmpAndLeavesAnUnrelatedTmpAlone)
{
    addPersons(5);
    db().close();
    // A file of its own beside the database, with the name the temporary
    // file of the older program would take.
    const QString unrelated = docs.write(QStringLiteral("contactos.tmp"), "datos del usuario");
    RecordingProgress progress;
    CompactDatabaseFile(path, progress);
    EXPECT_EQ(ReadFileBytes(unrelated), QByteArray("datos del usuario"));

    // A database whose own name ends in ".tmp".
    const QString tmp = docs.path(QStringLiteral("x.tmp"));
    // A second database named x.tmp is compacted in the same folder. A temporary name derived by
    // swapping the extension for .tmp would be the database's own name here, and the user's
    // unrelated file in the case above.
    ASSERT_TRUE(QFile::copy(path, tmp));
    CompactDatabaseFile(tmp, progress);
    SqliteDb compacted;
    OpenContactsDb(compacted, tmp);
    auto q = compacted.prepare(QStringLiteral("SELECT count(*) FROM Personas"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getInt(0), 5);
    // Three files and no more: both databases and the unrelated file, without a leftover from
    // either compaction.
    EXPECT_EQ(FilesIn(docs.path()), (QStringList{QStringLiteral("contactos.rlv"),
                                                 QStringLiteral("contactos.tmp"), QStringLiteral("x.tmp")}));
}

TEST_F(DatabaseFilesTest, CompactingTheOpenFileReopensItAndKeepsTheMarks)
{
    addPersons(3);
    DM().SearchOptionsPersona.IsMain = 2;
    // ToggleItemCheck takes an id but no kind, so the kind in DataSetUp is set to persons (0)
    // before the list is filled and the person is marked.
    DM().DataSetUp.Kind = 0;
    FillItemList(RecordKind::Persons);
    ToggleItemCheck(2);

    RecordingProgress progress;
    CompactOpenContactsDb(progress);
    // CompactOpenContactsDb hands the shared connection back open, so the queries that follow need
    // no reopening.
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 3);
    // The same records under the same keys: the marks stay.
    EXPECT_TRUE(DM().CheckMarks.isChecked(RecordKind::Persons, 2));

    // A failure propagates, and the file, untouched, is open again.
    const QByteArray before = ReadFileBytes(path);
    // Three persons make 14 rows, so step 4 is reached while the copy is under way.
    FailingProgress failing(4);
    // The injected text arrives unchanged: reopening the file after the failure must not replace
    // the first error with one of its own.
    EXPECT_EQ(ErrorTextOf([&] { CompactOpenContactsDb(failing); }), QStringLiteral("fallo inyectado"));
    EXPECT_TRUE(db().isOpen());
    // Closing first lets the comparison see the file with no connection on it, and also sets up
    // the next check, which needs a closed database.
    db().close();
    EXPECT_EQ(ReadFileBytes(path), before);

    EXPECT_EQ(ErrorTextOf([&] { CompactOpenContactsDb(progress); }), QStringLiteral("No hay base abierta"));
    // Errors reach the caller as exceptions. None was also shown as a notice, which would tell the
    // user twice.
    EXPECT_TRUE(notices.messages.isEmpty());
}

// Another program that keeps the file open and writes while the compaction
// runs: its write waits and fails as the file in use, and a write after the
// compaction, through the same connection, lands in the compacted file.
TEST_F(DatabaseFilesTest, AnotherWriterDuringCompactionIsRefusedAndNothingItWasToldIsLost)
{
    addPersons(20);
    db().close();
    // The short wait makes the refused write give up quickly instead of holding up the compaction
    // that calls it. The setting is static, shared by later connections, so it is put back to 2000
    // further down.
    SqliteDb::setBusyTimeoutForTests(50);
    SqliteDb other;
    // This connection is opened before the compaction and kept through it, because the last write
    // has to go through a handle that already had the file open.
    other.open(path, SqliteDb::OpenMode::ReadWrite);
    const auto write = [&](int id) {
        other.prepare(QStringLiteral("INSERT INTO GruposPersonas VALUES (?1, 'Otro programa')"))
            .bind(1, id)
            .run();
    };

    // Runs a callback in the middle of the copy, once, at the tenth of 82 steps. The callback is
    // assigned after the object is made, hence the check that it is set.
    class WritingProgress : public RecordingProgress {
    public:
        std::function<void()> atStep;
        void step(const QString& text) override
        {
            RecordingProgress::step(text);
            if (steps.size() == 10 && atStep)
                atStep();
        }
    } progress;
    QString refused;
    // ErrorTextOf catches the refusal and keeps its text. Left uncaught, the exception would pass
    // through step() into the compaction and abort the very operation under test.
    progress.atStep = [&] { refused = ErrorTextOf([&] { write(2); }); };
    CompactDatabaseFile(path, progress);
    EXPECT_EQ(refused, FileInUseError::messageFor(path));

    // The old handle still points at the file it opened. If the compaction had put a new file in
    // place by renaming, this insert would succeed in the replaced one and be lost, so its
    // presence below shows that the contents were written back into the same file.
    write(3); // acknowledged
    other.close();
    SqliteDb::setBusyTimeoutForTests(2000);
    SqliteDb check;
    OpenContactsDb(check, path, SqliteDb::OpenMode::ReadOnly);
    auto groups = check.prepare(QStringLiteral("SELECT group_concat(IdGrupoPersona) FROM GruposPersonas"));
    ASSERT_TRUE(groups.step());
    // Group 1 comes from addPersons and 3 from the write after the compaction. Group 2, whose
    // write was refused, must be missing: an error reported for a row that was stored would be as
    // wrong as the reverse.
    EXPECT_EQ(groups.getText(0), QStringLiteral("1,3"));
    auto persons = check.prepare(QStringLiteral("SELECT count(*) FROM Personas"));
    ASSERT_TRUE(persons.step());
    EXPECT_EQ(persons.getInt(0), 20);
}

// Another program that waits until the compaction writes the compacted
// copy back into the file, then writes (or only reads) it. Every commit it
// was told succeeded is in the file, or it was refused; the file stays whole
// every time. It runs as a process of its own: within one process the
// library shares its locks between connections and no race shows.
TEST_F(DatabaseFilesTest, AnotherProgramDuringTheWriteBackLosesNothingAndDamagesNothing)
{
    constexpr int kPersons = 1500; // pages enough that the write-back takes a moment
    addPersons(kPersons);
    db().close();
    const QString peer = ProgramFolder() + QStringLiteral("sqlite_peer");
    // Even trials use a writing peer and odd ones a reading peer, three of each. They repeat
    // because the order in which the two processes reach the file differs from run to run.
    for (int trial = 0; trial < 6; ++trial) {
        const bool writer = trial % 2 == 0;
        // Each trial has its own group key, 100 to 105. Rows from earlier trials stay in the file,
        // so a shared key would let an old row pass for the new one.
        const int group = 100 + trial;
        SCOPED_TRACE(trial);
        {
            // Free pages for the compaction to give back.
            SqliteDb before;
            OpenContactsDb(before, path);
            // The group name of 20000 characters is stored and deleted in separate statements, so
            // its pages are allocated first and then left free in the file.
            before.exec(
                QStringLiteral("INSERT INTO GruposEventos VALUES (1, '%1')").arg(QString(20000, 'x')));
            before.exec(QStringLiteral("DELETE FROM GruposEventos"));
        }
        // The peer gets its mode, the path and, for a writer, the group key. READY on its output
        // tells that it is set up, and the compaction must not start before that or the two might
        // not overlap.
        QProcess child;
        child.start(peer, writer ? QStringList{QStringLiteral("write"), path, QString::number(group)}
                                 : QStringList{QStringLiteral("read"), path});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(10000));
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("READY"));

        RecordingProgress progress;
        QString refused;
        // Being refused because the peer holds the file is a permitted outcome here. Any other
        // exception leaves the test body and fails it.
        try {
            CompactDatabaseFile(path, progress);
        } catch (const FileInUseError& e) {
            refused = e.text(); // the other program came first: nothing was written
        }
        // The peer must have ended before its answer is read and before the file is checked,
        // otherwise a commit still on its way could be counted as lost.
        ASSERT_TRUE(child.waitForFinished(30000));
        const QByteArray said = child.readAllStandardOutput().trimmed();
        // A writer may end with OK or BUSY. A reader must end with OK, because the write-back may
        // make it wait but may not leave it with a failed or damaged read.
        EXPECT_TRUE(said == "OK" || (writer && said == "BUSY")) << said.constData();

        SqliteDb check;
        OpenContactsDb(check, path, SqliteDb::OpenMode::ReadOnly);
        // The full check runs after every trial, since two programs mixing their page writes could
        // leave a file whose row counts still look right.
        EXPECT_NO_THROW(check.checkIntegrity(SqliteDb::IntegrityCheck::Full));
        auto persons = check.prepare(QStringLiteral("SELECT count(*) FROM Personas"));
        ASSERT_TRUE(persons.step());
        EXPECT_EQ(persons.getInt(0), kPersons);
        auto written =
            check.prepare(QStringLiteral("SELECT count(*) FROM GruposPersonas WHERE IdGrupoPersona = ?1"));
        written.bind(1, group);
        ASSERT_TRUE(written.step());
        // The condition reads as (writer and said OK) ? 1 : 0. The peer's own answer decides what
        // is expected: after OK the row must exist, after BUSY it must not, and a reader's key is
        // never there.
        EXPECT_EQ(written.getInt(0), writer && said == "OK" ? 1 : 0) << refused.toStdString();
    }
}

// A file with a table, a column, indexes and links of its own opens, takes
// the program's writes, and comes out of compaction with every one of them:
// the 200 notes under their keys, the nicknames, both indexes.
TEST_F(DatabaseFilesTest, CompactionKeepsTheFilesOwnTablesColumnsAndIndexes)
{
    addPersons(5);
    // The notes get the keys 1000 + 3i for i from 1 to 200, that is 1003 to 1600 with gaps of two.
    // A copy that renumbered them from 1 would change the sum and both ends of the range.
    exec("CREATE TABLE Notas (IdNota INTEGER PRIMARY KEY, Id_Persona INTEGER REFERENCES Personas(IdPersona) "
         "ON DELETE CASCADE, Texto TEXT);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
         "INSERT INTO Notas SELECT 1000 + 3 * i, 1 + i % 5, 'nota ' || i FROM n;"
         "CREATE INDEX IX_Notas_Texto ON Notas (Texto);"
         "ALTER TABLE Personas ADD COLUMN Apodo TEXT;"
         "UPDATE Personas SET Apodo = 'apodo ' || IdPersona;"
         "CREATE INDEX IX_Personas_Apodo ON Personas (Apodo);");
    // Space for the compaction to give back.
    exec("INSERT INTO GruposEventos VALUES (1, randomblob(40000)); DELETE FROM GruposEventos;");
    // Reopening through the program's own routine shows that a table and a column it does not know
    // are no reason to refuse the file.
    OpenContactsDbFile(path);
    PersonaRow added;
    added.Nombre = QStringLiteral("Nueva");
    // The program's insert does not name the extra column, so person 6 gets a NULL there, which
    // appears below as '-'. Key 6 follows the five made by addPersons.
    EXPECT_EQ(SavePersona(added), 6);
    db().close();
    const qint64 before = QFileInfo(path).size();

    RecordingProgress progress;
    CompactDatabaseFile(path, progress);

    EXPECT_LT(QFileInfo(path).size(), before);
    OpenContactsDb(db(), path);
    // The expected sum is 200 x 1000 + 3 x (200 x 201 / 2) = 200000 + 60300 = 260300. Note 1300
    // belongs to i = 100, which gives the text 'nota 100' in the next check.
    EXPECT_EQ(queryText("SELECT count(*) || ' ' || sum(IdNota) || ' ' || min(IdNota) || ' ' || max(IdNota) "
                        "FROM Notas"),
              QStringLiteral("200 260300 1003 1600"));
    EXPECT_EQ(queryText("SELECT Texto FROM Notas WHERE IdNota = 1300"), QStringLiteral("nota 100"));
    EXPECT_EQ(queryText("SELECT group_concat(IdPersona || ':' || ifnull(Apodo, '-'), ' ') FROM "
                        "(SELECT * FROM Personas ORDER BY IdPersona)"),
              QStringLiteral("1:apodo 1 2:apodo 2 3:apodo 3 4:apodo 4 5:apodo 5 6:-"));
    EXPECT_EQ(queryText("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE name IN "
                        "('IX_Notas_Texto', 'IX_Personas_Apodo') ORDER BY name)"),
              QStringLiteral("IX_Notas_Texto IX_Personas_Apodo"));
    // 6 persons, 5 events, 5 addresses, 5 links, a group, a place, 200 notes.
    EXPECT_EQ(progress.maximum, 223);
    EXPECT_EQ(progress.steps.size(), 223);
    EXPECT_EQ(progress.steps.back(), QStringLiteral("Compactando contactos.rlv  (100%)"));
}

// A table whose text column sorts by a collation another program had (and
// this one lacks) cannot be made again in a copy: the compaction says so
// and why, and leaves the file as it was.
int reverseOrder(void*, int n1, const void* s1, int n2, const void* s2)
{
    // Negating the ordinary comparison sorts the texts backwards. The lengths are passed on
    // because SQLite does not end collation arguments with a null character.
    return -QByteArray(static_cast<const char*>(s1), n1)
                .compare(QByteArray(static_cast<const char*>(s2), n2));
}

TEST_F(DatabaseFilesTest, ContentsTheLibraryCannotCopyAreRefusedWithTheReason)
{
    addPersons(3);
    db().close();
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        // A collation belongs to the connection that registers it. Once this one is closed the
        // file still names al_reves in its schema, but the program's connections have no such
        // function.
        sqlite3_create_collation(other, "al_reves", SQLITE_UTF8, nullptr, reverseOrder);
        EXPECT_EQ(sqlite3_exec(other,
                               "CREATE TABLE Notas (IdNota INTEGER PRIMARY KEY, Texto TEXT COLLATE al_reves);"
                               "INSERT INTO Notas (Texto) VALUES ('una nota')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const QByteArray before = ReadFileBytes(path);
    RecordingProgress progress;
    const QString text = ErrorTextOf([&] { CompactDatabaseFile(path, progress); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("El archivo %1 no se compactó").arg(path)))
        << text.toStdString();
    // The message has to carry the cause as well as the file: the name of the collation is what
    // lets the user find the table concerned.
    EXPECT_TRUE(text.contains(QStringLiteral("al_reves"))) << text.toStdString();
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});
}

// A contacts file that carries SQL of its own (a trigger that empties the
// events when a person is added) is opened, and its SQL never runs: a new
// person through the program's own routine leaves every event there.
TEST_F(DatabaseFilesTest, AFilesOwnTriggerNeverRuns)
{
    addPersons(3);
    // If the trigger fired, the insert made by SavePersona would empty Eventos. Three events and
    // four persons together show that the insert took place and the trigger did not run.
    exec("CREATE TRIGGER t AFTER INSERT ON Personas BEGIN DELETE FROM Eventos; END;");
    OpenContactsDbFile(path);
    PersonaRow person;
    person.Nombre = QStringLiteral("Nueva");
    SavePersona(person);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 4);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Eventos"), 3);
}

// A save-as that cannot write its copy names the file the user chose, not
// the open file (intact) nor the temporary file the copy is built in.
TEST_F(DatabaseFilesTest, AFailedSaveAsNamesTheChosenFile)
{
    addPersons(2);
    // The parent folder does not exist, so the copy fails before anything can take the chosen
    // name.
    const QString target = docs.path(QStringLiteral("no-existe/copia.rlv"));
    const QString text = ErrorTextOf([&] { CreateOrCopyContactsFile(kSaveContactsFileAs, target); });
    EXPECT_TRUE(text.contains(target)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".kst-"))) << text.toStdString();
    // The open file must still be the current one after the failure, with its connection usable,
    // so the user can choose another name and go on.
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 2);
}

// A table made without row keys is not the format's: the file is named, not
// the library's words.
TEST_F(DatabaseFilesTest, ATableWithoutRowKeysIsRefusedByName)
{
    // The table is made again with the same columns but WITHOUT ROWID, so a check of table and
    // column names alone would accept it.
    exec("DROP TABLE GruposPersonas");
    exec(
        "CREATE TABLE GruposPersonas (IdGrupoPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50)) WITHOUT ROWID");
    db().close();
    const QByteArray before = ReadFileBytes(path);
    RecordingProgress progress;
    EXPECT_EQ(ErrorTextOf([&] { CompactDatabaseFile(path, progress); }), FormatError::messageFor(path));
    EXPECT_EQ(ReadFileBytes(path), before);
}

// ---------------------------------------------------------------------------
// Opening, new files, save as

TEST_F(DatabaseFilesTest, OpeningAnotherFileForgetsTheListsAndMarksOfTheFileBefore)
{
    addPersons(3);
    DM().SearchOptionsPersona.IsMain = 2;
    FillItemList(RecordKind::Persons);
    ToggleItemCheck(2);
    // Marks are kept per kind. The test switches from persons to events so that both kinds hold a
    // mark when the next file is opened: ids mean nothing in another file, and a mark left over
    // would select an unrelated record.
    DM().DataSetUp.Kind = 1;
    FillItemList(RecordKind::Events);
    ToggleItemCheck(3);

    const QString other = docs.path(QStringLiteral("otro.rlv"));
    CreateContactsDbFile(other);
    OpenContactsDbFile(other);
    EXPECT_EQ(DM().DataSetUp.Data, other);
    EXPECT_EQ(db().fileName(), other);
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 0);
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Events), 0);
    EXPECT_TRUE(DM().ListEventos.empty());
    // -1 stands for no current record, so nothing points at an id of the former file.
    EXPECT_EQ(DM().CurrentIdByKind[0], -1);

    // A file that cannot be opened leaves the open one open.
    const QString text = docs.write(QStringLiteral("notas.rlv"), "texto");
    // The new file has to pass its checks before the old connection is given up. Closing first
    // would leave the user with no file at all after a wrong choice.
    EXPECT_THROW(OpenContactsDbFile(text), FormatError);
    EXPECT_EQ(db().fileName(), other);
    EXPECT_EQ(DM().DataSetUp.Data, other);
}

TEST_F(DatabaseFilesTest, SaveAsCopiesTheOpenFileAndNewMakesAnEmptyOne)
{
    addPersons(4);
    DM().DataSetUp.Data = path;
    // The target already exists with other contents, so this also checks that save-as replaces a
    // file and does not write into it.
    const QString copy = docs.write(QStringLiteral("copia.rlv"), "un archivo anterior");
    CreateOrCopyContactsFile(kSaveContactsFileAs, copy);
    // Save-as leaves the connection closed and only moves the current name to the copy. The caller
    // has to open it with OpenContactsDbFile, as the next lines do, and the same goes for a new
    // file.
    EXPECT_FALSE(db().isOpen());
    EXPECT_EQ(DM().DataSetUp.Data, copy);
    OpenContactsDbFile(copy);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 4);

    const QString fresh = docs.path(QStringLiteral("nuevo.rlv"));
    CreateOrCopyContactsFile(kNewContactsFile, fresh);
    EXPECT_EQ(DM().DataSetUp.Data, fresh);
    OpenContactsDbFile(fresh);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 0);
    EXPECT_EQ(queryText("SELECT Version FROM Database"), QStringLiteral("002000"));
    // The original stays beside the copy and the new file, and no temporary file of either
    // operation remains.
    EXPECT_EQ(FilesIn(docs.path()), (QStringList{QStringLiteral("contactos.rlv"), QStringLiteral("copia.rlv"),
                                                 QStringLiteral("nuevo.rlv")}));
}

TEST_F(DatabaseFilesTest, SaveAsOntoTheOpenFileChangesNothing)
{
    addPersons(4);
    DM().DataSetUp.Data = path;
    exec("PRAGMA synchronous = FULL");
    const QByteArray before = ReadFileBytes(path);
    CreateOrCopyContactsFile(kSaveContactsFileAs, path);
    // The same file under another spelling, with "/./" in it. Comparing the paths as plain text
    // would take it for a different file and copy the open database onto itself.
    CreateOrCopyContactsFile(kSaveContactsFileAs, docs.path() + QStringLiteral("/./contactos.rlv"));
    // Unlike a save-as to another file, this one keeps the connection open, so there is nothing
    // for the caller to reopen.
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(DM().DataSetUp.Data, path);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 4);
}

TEST_F(DatabaseFilesTest, AFailedSaveAsChangesNothing)
{
    DM().DataSetUp.Data = path;
    // A folder already has the chosen name, so a copy that was built without trouble still cannot
    // be put in its place. The temporary copy must then be removed, which the list of files below
    // checks.
    ASSERT_TRUE(QDir(docs.path()).mkdir(QStringLiteral("carpeta.rlv")));
    EXPECT_THROW(CreateOrCopyContactsFile(kSaveContactsFileAs, docs.path(QStringLiteral("carpeta.rlv"))),
                 KestruneError);
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(DM().DataSetUp.Data, path);
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});

    db().close();
    // With no database open there is nothing to copy, and the call throws instead of making an
    // empty file.
    EXPECT_THROW(CreateOrCopyContactsFile(kSaveContactsFileAs, docs.path(QStringLiteral("b.rlv"))),
                 KestruneError);
    EXPECT_TRUE(notices.messages.isEmpty());
}

// ---------------------------------------------------------------------------
// Damaged, locked and incomplete files

// The file at path with its last bytes cut off, as a full disk or a copy
// broken off leaves it.
void cutEnd(const QString& path, int bytes)
{
    // The ASSERT needs a void function, and when it fails it ends this helper alone. The calling
    // test goes on with an uncut file.
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() - bytes));
}

TEST_F(DatabaseFilesTest, ACutFileIsRefusedByOpeningAndCompactionAndStaysAsItWas)
{
    addPersons(200);
    db().close();
    // SQLite pages are at least 512 bytes, so cutting 300 leaves the last page incomplete. The
    // header at the front is whole, and a check of the file's first bytes alone would accept it.
    cutEnd(path, 300);
    const QByteArray cut = ReadFileBytes(path);

    EXPECT_THROW(OpenContactsDbFile(path), FormatError);
    // The database was closed before this attempt, so there is no earlier file to stay with, and
    // the refused one must not be left open.
    EXPECT_FALSE(db().isOpen());
    RecordingProgress progress;
    EXPECT_THROW(CompactDatabaseFile(path, progress), FormatError);
    EXPECT_EQ(ReadFileBytes(path), cut);
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});

    // A places file cut the same way.
    const QString lgv = docs.path(QStringLiteral("lugares.lgv"));
    // The places file gets 300 rows with long descriptions, so that it spans many pages and the
    // 500 bytes cut off below come from its end, far from the schema.
    BuildPlacesDbFile(lgv, [](SqliteDb& places) {
        SqliteTransaction transaction(places);
        for (int i = 1; i <= 300; ++i)
            places
                .prepare(QStringLiteral("INSERT INTO LugaresGeo (Nombre, TZ, Lat, Lon, DescLugarGeo) "
                                        "VALUES (?1, '1', '2', '3', ?2)"))
                .bind(1, QStringLiteral("Lugar %1").arg(i))
                .bind(2, QString(100, QLatin1Char('d')))
                .run();
        transaction.commit();
    });
    cutEnd(lgv, 500);
    SqliteDb places;
    EXPECT_THROW(OpenPlacesDb(places, lgv, SqliteDb::OpenMode::ReadOnly), FormatError);
}

TEST_F(DatabaseFilesTest, ADamagedIndexStopsCompactionAndSaveAs)
{
    addPersons(50);
    // Every page reads well, but an index no longer agrees with its table:
    // only the full check sees it, and a copy would not be whole.
    db().close();
    // The stored definition now says the index is on Nombre, while its entries were built from
    // Id_Persona. The pages themselves are unchanged, so table and index disagree without any
    // unreadable page.
    ExecAsAnotherProgram(path,
                         QStringLiteral("PRAGMA writable_schema = ON;"
                                        "UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Eventos_Id_Persona "
                                        "ON Eventos (Nombre)' WHERE name = 'IX_Eventos_Id_Persona'"));
    const QByteArray before = ReadFileBytes(path);
    RecordingProgress progress;
    EXPECT_THROW(CompactDatabaseFile(path, progress), FormatError);
    EXPECT_EQ(ReadFileBytes(path), before);

    // Opening accepts this file although compaction refused it, so opening uses a lighter check.
    // Save-as must make the full check itself and cannot rely on the file having opened.
    OpenContactsDbFile(path);
    const QString copy = docs.path(QStringLiteral("copia.rlv"));
    EXPECT_THROW(CreateOrCopyContactsFile(kSaveContactsFileAs, copy), FormatError);
    // The refusal must come before the chosen name appears on disk, or the user would take an
    // incomplete copy for a good one.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(DM().DataSetUp.Data, path);
    EXPECT_TRUE(db().isOpen());
}

// One column to remove from a freshly made file. A new case needs a plain column: SQLite refuses
// to drop one that is part of a key or an index, and the test would then stop in its preparation.
struct MissingColumnCase {
    // Becomes part of the test's name, which GoogleTest limits to letters, digits and underscores.
    const char* name;
    // Chooses both the routine that makes the file and the one that opens it, as the two formats
    // have different tables and are checked separately.
    bool places; // a places file, else a contacts file
    const char* table;
    const char* column;
};

// LugaresGeo occurs in both formats, so it has a case for each: a contacts file without Lon and a
// places file without TZ.
const MissingColumnCase kMissingColumns[] = {
    {"event_description", false, "Eventos", "DescEvento"},
    {"person_notes", false, "Personas", "Observacion"},
    {"place_longitude", false, "LugaresGeo", "Lon"},
    {"places_file_zone", true, "LugaresGeo", "TZ"},
};

class MissingColumnTest : public ::testing::TestWithParam<MissingColumnCase> {};

// The column list has to be checked on opening. Found later, a missing column would appear as an
// SQL error from whichever query first names it.
TEST_P(MissingColumnTest, IsTheFormatErrorWhenTheFileIsOpened)
{
    const MissingColumnCase& c = GetParam();
    TempFolder dir;
    const QString file = dir.path(QStringLiteral("f.db"));
    c.places ? CreatePlacesDbFile(file) : CreateContactsDbFile(file);
    {
        // The inner scope ends this connection before the file is opened again, so the opening
        // under test meets no other user of the file.
        SqliteDb db;
        db.open(file, SqliteDb::OpenMode::ReadWrite);
        db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                    .arg(QLatin1String(c.table), QLatin1String(c.column)));
    }
    SqliteDb db;
    try {
        c.places ? OpenPlacesDb(db, file) : OpenContactsDb(db, file);
        // FAIL() returns from the test and throws nothing, so the handler below does not swallow
        // it.
        FAIL() << "opened without " << c.table << "." << c.column;
    } catch (const FormatError& e) {
        EXPECT_EQ(e.fileName(), file);
    }
    // The caller's object must be closed again after the refusal, not left attached to a file that
    // lacks a column.
    EXPECT_FALSE(db.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, MissingColumnTest, ::testing::ValuesIn(kMissingColumns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseFilesTest, AFileLockedByAnotherProgramIsInUseNotOfTheWrongFormat)
{
    addPersons(5);
    DM().DataSetUp.Data = path;
    // Each list gets one id so that the exports have a record to look up. With empty lists they
    // might finish without ever touching the locked file.
    DM().ListLugaresGeo.push_back(TDataItem{1, false, -1, 0, QString()});
    DM().ListPersonas.push_back(TDataItem{1, false, -1, 0, QString()});
    SqliteDb::setBusyTimeoutForTests(50);
    SqliteDb holder;
    holder.open(path, SqliteDb::OpenMode::ReadWrite);
    // An exclusive transaction keeps other connections from reading as well as writing, so even
    // the operations that only read the file meet the lock.
    holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));

    const QString inUse = FileInUseError::messageFor(path);
    // Runs one operation and demands FileInUseError with the exact message for the contacts file,
    // even when the operation was writing to another path. Any other KestruneError is reported
    // with its text, so a lock mistaken for a wrong format shows up by name.
    auto expectInUse = [&](const std::function<void()>& work, const char* what) {
        try {
            work();
            ADD_FAILURE() << what << " did not fail";
        } catch (const FileInUseError& e) {
            EXPECT_EQ(e.text(), inUse) << what;
        } catch (const KestruneError& e) {
            ADD_FAILURE() << what << ": " << e.text().toStdString();
        }
    };
    RecordingProgress progress;
    expectInUse(
        [&] {
            SqliteDb other;
            OpenContactsDb(other, path);
        },
        "open");
    expectInUse([&] { CompactDatabaseFile(path, progress); }, "compaction");
    expectInUse([&] { CreateOrCopyContactsFile(kSaveContactsFileAs, docs.path(QStringLiteral("b.rlv"))); },
                "save as");
    expectInUse([&] { ExportPlacesToLgv(docs.path(QStringLiteral("l.lgv"))); }, "places export");
    expectInUse([&] { WritePersonsBirthText(docs.path(QStringLiteral("p.txt"))); }, "persons export");
    // None of the refused operations left a target or temporary file behind: b.rlv, l.lgv and
    // p.txt must not exist.
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});

    holder.exec(QStringLiteral("ROLLBACK"));
    SqliteDb::setBusyTimeoutForTests(2000);
    // The connection opened before the lock works again once the holder has rolled back, so the
    // refusals did not spoil it.
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 5);
}

TEST_F(DatabaseFilesTest, NewFilesTakeTheUmasksModeAndACompactedOneKeepsItsOwn)
{
    // The umask belongs to the whole process, so it is put back as soon as the three files exist.
    // New files should then have 0666 without 022, which is 0644. A file built under a private
    // temporary name would show 0600 unless its mode is set afterwards.
    const mode_t previous = ::umask(022);
    const QString fresh = docs.path(QStringLiteral("nuevo.rlv"));
    CreateContactsDbFile(fresh);
    // An empty list is enough here, since the test looks at the mode of the file and not at its
    // rows.
    DM().ListLugaresGeo.clear();
    const QString lgv = docs.path(QStringLiteral("l.lgv"));
    ExportPlacesToLgv(lgv);
    const QString txt = docs.path(QStringLiteral("p.txt"));
    WritePersonsBirthText(txt);
    ::umask(previous);
    // Qt reports permissions in four groups of bits: owner, current user, group and others. The
    // mask 0x7077 drops the current user's bits (0x0700), which repeat the rights of whoever runs
    // the test.
    for (const QString& file : {fresh, lgv, txt})
        EXPECT_EQ(QFileInfo(file).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup | QFileDevice::ReadOther)
            << file.toStdString();

    db().close();
    // 0660 differs from the 0644 of a new file in two ways, with writing for the group and nothing
    // for others. A compacted file that took a new file's mode would fail on both.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    RecordingProgress progress;
    CompactDatabaseFile(path, progress);
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

// ---------------------------------------------------------------------------
// Places export

TEST_F(DatabaseFilesTest, ExportsTheListedPlacesWithTheirCountries)
{
    // The countries cover the cases: two in use, one that no place refers to, and below them a
    // place without a country (-1) and one whose country 7 has no row.
    exec("INSERT INTO Paises VALUES (4, 'Perú'), (9, 'Chile'), (12, 'Nunca usado')");
    // Zones and coordinates are stored as text, with a comma or a point. The comma in '-12,05'
    // comes out as a point below, so the export reads the numbers and writes them anew.
    exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) VALUES "
         "(20, 4, 'Lima', 1, '-5', '-12,05', '77.03', 'costa^~Pacífico'), "
         "(21, 9, 'Arica', 0, '-4', '-18.48', '70.3', ''), "
         "(22, 4, 'Cusco', 0, '-5', '-13.5', '71.97', NULL), "
         "(23, -1, 'Sin país', 0, '0', '0', '0', ''), "
         "(24, 7, 'País borrado', 0, '1', '1', '1', '')");
    // The order differs from the order of the keys. The exported rows are numbered 1 to 5 in list
    // order, so Cusco (22) becomes 1 and Lima (20) becomes 2, while the country ids stay as they
    // were.
    for (const int id : {22, 20, 21, 23, 24, 99})
        DM().ListLugaresGeo.push_back(TDataItem{id, false, -1, 0, QString()});
    const QString target = docs.path(QStringLiteral("lugares.lgv"));
    EXPECT_EQ(ExportPlacesToLgv(target).Written, 5); // 99 has no row

    SqliteDb lgv;
    OpenPlacesDb(lgv, target, SqliteDb::OpenMode::ReadOnly);
    QStringList rows;
    // coalesce makes a NULL in Aux1 and Aux2 show as the word NULL, so it can be told from an
    // empty text. DescLugarGeo is read plainly, and there the two look alike.
    auto q = lgv.prepare(QStringLiteral("SELECT IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, "
                                        "coalesce(Aux1, 'NULL'), coalesce(Aux2, 'NULL'), DescLugarGeo "
                                        "FROM LugaresGeo ORDER BY IdLugarGeo"));
    while (q.step()) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << q.getText(c);
        rows << cells.join(QLatin1Char('|'));
    }
    // Lima was stored with Is_DST 1 and leaves with 0: the export does not carry that flag over.
    // The encoded line break in its description is passed on as it stands.
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("1|4|Cusco|0|-5|-13.5|71.97|NULL|NULL|"),
                                 QString::fromUtf8("2|4|Lima|0|-5|-12.05|77.03|NULL|NULL|costa^~Pacífico"),
                                 QString::fromUtf8("3|9|Arica|0|-4|-18.48|70.3|NULL|NULL|"),
                                 QString::fromUtf8("4|-1|Sin país|0|0|0|0|NULL|NULL|"),
                                 QString::fromUtf8("5|7|País borrado|0|1|1|1|NULL|NULL|")}));
    QStringList countries;
    auto c = lgv.prepare(QStringLiteral("SELECT IdPais, Nombre FROM Paises ORDER BY IdPais"));
    while (c.step())
        countries << c.getText(0) + QLatin1Char('|') + c.getText(1);
    // No row for "no country"; a country gone from the contacts file keeps its id.
    EXPECT_EQ(countries, (QStringList{QString::fromUtf8("4|Perú"), "7|", "9|Chile"}));
    auto v = lgv.prepare(QStringLiteral("SELECT Version FROM Database"));
    ASSERT_TRUE(v.step());
    EXPECT_EQ(v.getText(0), QStringLiteral("001500"));
}

TEST_F(DatabaseFilesTest, NoExportWritesOverTheOpenContactsFile)
{
    DM().ListLugaresGeo.push_back(TDataItem{1, false, -1, 0, QString()});
    const QByteArray before = ReadFileBytes(path);
    EXPECT_THROW(ExportPlacesToLgv(path), KestruneError);
    // The second path reaches the open file by a detour through the parent folder, so the
    // comparison has to resolve paths before it compares them.
    EXPECT_THROW(WritePersonsBirthText(docs.path() + QStringLiteral("/../") +
                                       QFileInfo(docs.path()).fileName() + QStringLiteral("/contactos.rlv")),
                 KestruneError);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FilesIn(docs.path()), QStringList{QStringLiteral("contactos.rlv")});
}

// ---------------------------------------------------------------------------
// Persons export

TEST_F(DatabaseFilesTest, EachListedPersonIsOneLineOfItsBirthInUniversalTime)
{
    exec(
        "INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) VALUES "
        "(1, -1, 'Atenas', '2', '0', '0'), (2, -1, 'Lima', '-5', '0', '0'), (3, -1, 'Perth', '8', '0', '0')");
    // 2000-03-01 10:00 local in zone +2, 10:00 universal, the hour unknown
    // (12:00 local in zone -5), 1899-12-29 06:00 local in zone +8.
    exec("INSERT INTO Eventos (IdEvento, Id_LugarGeo, Is_GMT, Is_Hora, DateEvento) VALUES "
         "(1, 1, 0, 1, '36586.4166666667'), (2, 1, 1, 1, '36586,4166666667'), "
         "(3, 2, 0, 0, '36586.125'), (4, 3, 0, 1, '-1.25')");
    // Persons 5 and 6 reach an empty date in two ways: Luis has no birth event (-1), and Rosa
    // points at event 77, which does not exist. Eva's Sexo of -1 comes out as f, like 0.
    exec("INSERT INTO Personas (IdPersona, Nombre, Apellido, Sexo, Id_EventoNatal) VALUES "
         "(1, 'Ana', 'Soto', 0, 1), (2, 'Juan', 'Paz', 1, 2), (3, 'Eva', 'Gil', -1, 3), "
         "(4, 'Li', 'Wu', 1, 4), (5, 'Luis', 'Sin Natal', 1, -1), (6, 'Rosa', 'Borrado', 0, 77)");
    db().prepare(QStringLiteral("INSERT INTO Personas (IdPersona, Nombre, Apellido, Sexo, Id_EventoNatal) "
                                "VALUES (7, ?1, ?2, 1, -1)"))
        .bind(1, QStringLiteral("Juan; Jr"))
        .bind(2, QStringLiteral("Pérez\r\nGil"))
        .run();
    // Id 40 has no person. It is passed over without a line, which makes seven lines from eight
    // ids.
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 40})
        DM().ListPersonas.push_back(TDataItem{id, false, -1, 0, QString()});

    // Worked cases: 10:00 in zone +2 is 08:00 universal. Eva's stored 03:00 is ignored because her
    // hour is unknown, and 12:00 in zone -5 gives 17:00. For Li, -1.25 is 1899-12-29 06:00, and
    // taking off eight hours crosses midnight to 22:00 of the 28th.
    const QStringList expected{
        "Ana;Soto;f;2000-03-01 08:00:00;",
        "Juan;Paz;m;2000-03-01 10:00:00;",
        "Eva;Gil;f;2000-03-01 17:00:00;",
        "Li;Wu;m;1899-12-28 22:00:00;",
        "Luis;Sin Natal;m;;",
        "Rosa;Borrado;f;;",
        QString::fromUtf8("Juan, Jr;Pérez Gil;m;;"),
    };
    EXPECT_EQ(PersonsBirthLines().Lines, expected);

    const QString target = docs.path(QStringLiteral("nacimientos.txt"));
    EXPECT_EQ(WritePersonsBirthText(target).Written, 7);
    // Every line ends with CR LF, the last one included, and the text is written as UTF-8.
    EXPECT_EQ(ReadFileBytes(target),
              (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

TEST_F(DatabaseFilesTest, ExportsNameTheRecordsTheyCannotWriteWholeAndGoOn)
{
    // Three ways for a value to be unusable: 'nan' is no number, '1e309' is beyond the range of a
    // double, and '1e20' is a proper number but no time zone. Each leads to its own record being
    // named, with the field and the stored text.
    exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) VALUES "
         "(1, -1, 'Lima', '-5', '-12', '77'), (2, -1, 'Arica', 'nan', '-18', '70'), "
         "(3, -1, 'Cusco', '-5', '1e309', '71'), (4, -1, 'Lejos', '1e20', '0', '0')");
    exec("INSERT INTO Eventos (IdEvento, Id_LugarGeo, Nombre, Is_GMT, Is_Hora, DateEvento) VALUES "
         "(1, 1, 'Nacimiento', 0, 1, '36586.5'), (2, 1, 'Nacimiento', 0, 1, '1e300'), "
         "(3, 4, 'Nacimiento', 0, 1, '36586.5')");
    exec("INSERT INTO Personas (IdPersona, Nombre, Apellido, Sexo, Id_EventoNatal) VALUES "
         "(1, 'Ana', 'Soto', 0, 1), (2, 'Juan', 'Paz', 1, 2), (3, 'Eva', 'Gil', 0, 3)");
    for (const int id : {1, 2, 3, 4})
        DM().ListLugaresGeo.push_back(TDataItem{id, false, -1, 0, QString()});
    for (const int id : {1, 2, 3})
        DM().ListPersonas.push_back(TDataItem{id, false, -1, 0, QString()});

    const ExportOutcome places = ExportPlacesToLgv(docs.path(QStringLiteral("l.lgv")));
    // A place with an unusable value is left out altogether, because a row with a made-up zone or
    // latitude would look genuine. Only Lima is written.
    EXPECT_EQ(places.Written, 1);
    EXPECT_EQ(
        places.Problems,
        (QStringList{QString::fromUtf8("Archivo contactos.rlv, LugaresGeo 2 «Arica»: el valor «nan» de TZ "
                                       "no es un número."),
                     QString::fromUtf8("Archivo contactos.rlv, LugaresGeo 3 «Cusco»: el valor «1e309» de "
                                       "Lat no es un número."),
                     QString::fromUtf8("Archivo contactos.rlv, LugaresGeo 4 «Lejos»: el valor «1e20» de TZ "
                                       "no es una zona horaria (más de 24 horas).")}));

    // Every person is written; those whose birth cannot be read without
    // its date.
    const QString target = docs.path(QStringLiteral("p.txt"));
    const ExportOutcome persons = WritePersonsBirthText(target);
    // Persons are treated differently from places: the name and sex are still good, so the line
    // stays and only the date is empty. Ana's noon in zone -5 gives 17:00.
    EXPECT_EQ(persons.Written, 3);
    EXPECT_EQ(ReadFileBytes(target),
              QByteArray("Ana;Soto;f;2000-03-01 17:00:00;\r\nJuan;Paz;m;;\r\nEva;Gil;f;;\r\n"));
    // Each message names the row that holds the bad value, not the person. Juan's is in his event
    // 2, Eva's in place 4, reached through her event 3.
    EXPECT_EQ(
        persons.Problems,
        (QStringList{QString::fromUtf8("Archivo contactos.rlv, Eventos 2 «Nacimiento»: el valor «1e300» de "
                                       "DateEvento está fuera de las fechas admitidas (años -9999 a 9999)."),
                     QString::fromUtf8("Archivo contactos.rlv, LugaresGeo 4: el valor «1e20» de TZ no es una "
                                       "zona horaria (más de 24 horas).")}));
}

// ---------------------------------------------------------------------------
// Template sets

class TemplateSetsTest : public DataUnitsTest {
protected:
    void SetUp() override
    {
        // The base class sets the temporary documents folder, and it must do so before
        // TemplateSetsFolder() is asked, or the sets would be written under the real one.
        DataUnitsTest::SetUp();
        sets = TemplateSetsFolder();
        write(QStringLiteral("fendrow/p_rdx/01.Placidus.rdx"), "[Rdx]\n");
        write(QStringLiteral("fendrow/p_pmat/Moderna.pmt"), "[Pmat]\n");
        write(QStringLiteral("mio/p_asv/01.asv"), "mio");
        // A plain file beside the sets. It must not be listed as a set, nor be deleted as one.
        write(QStringLiteral("Kestrune.ini"), "[General]\n");
        // Lies next to the sets folder, outside it. Later tests read it to see that a name with
        // ".." or a link did not reach it.
        write(QStringLiteral("../Contactos/contactos.rlv"), "datos");
    }
    void write(const QString& relative, const QByteArray& bytes)
    {
        // The folder's path ends with a slash, so names can simply be added to it. Missing parent
        // folders are made before the file is opened.
        const QString file = sets + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file under folder, relative, sorted.
    QStringList tree(const QString& folder)
    {
        QStringList files;
        // Hidden files are included, so a leftover whose name starts with a dot would show in the
        // comparison.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // The iterator promises no order, so the list is sorted before it is compared.
        files.sort();
        return files;
    }

    QString sets;
};

TEST_F(TemplateSetsTest, ListsTheSetsAndCopiesOneWhole)
{
    EXPECT_EQ(ListSubfolders(sets), (QStringList{"fendrow", "mio"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListSubfolders(sets + QStringLiteral("nada")).isEmpty());

    // The return value is the name the copy really got, which can differ from the one asked for
    // when the last argument is true.
    EXPECT_EQ(ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("nuevo"), false),
              QStringLiteral("nuevo"));
    EXPECT_EQ(tree(sets + QStringLiteral("nuevo")), tree(sets + QStringLiteral("fendrow")));
    EXPECT_EQ(ReadFileBytes(sets + QStringLiteral("nuevo/p_rdx/01.Placidus.rdx")), QByteArray("[Rdx]\n"));
    // Nothing half-made stays behind.
    EXPECT_EQ(QDir(sets).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"fendrow", "mio", "nuevo"}));

    // The new set's folder is an ordinary folder of the user's (0755 under
    // the umask 022), not a private one.
    const mode_t previous = ::umask(022);
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("abierto"), false);
    ::umask(previous);
    EXPECT_EQ(QFileInfo(sets + QStringLiteral("abierto")).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                  QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                  QFileDevice::ExeOther);
}

TEST_F(TemplateSetsTest, AnExistingSetIsNeverOverwritten)
{
    // The last argument decides about a name already taken: false refuses it, true looks for a
    // free one by adding a number from (2) upwards. In both cases the existing set keeps its
    // contents.
    EXPECT_THROW(ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("mio"), false), KestruneError);
    EXPECT_EQ(tree(sets + QStringLiteral("mio")), QStringList{"p_asv/01.asv"});
    EXPECT_EQ(ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("mio"), true),
              QStringLiteral("mio (2)"));
    // Copying a set onto its own name is allowed with renaming. As "mio (2)" exists by now, the
    // next free name is "mio (3)".
    EXPECT_EQ(ShellCopyFiles(QStringLiteral("mio"), QStringLiteral("mio"), true), QStringLiteral("mio (3)"));
    EXPECT_EQ(tree(sets + QStringLiteral("mio (3)")), QStringList{"p_asv/01.asv"});
    // fendrow is refused as a target even with renaming, and in capitals too, so its name has to
    // be compared without regard to case.
    for (const char* name : {"fendrow", "FENDROW"})
        EXPECT_THROW(ShellCopyFiles(QStringLiteral("mio"), QString::fromLatin1(name), true), KestruneError)
            << name;
    EXPECT_EQ(tree(sets + QStringLiteral("fendrow")),
              (QStringList{"p_pmat/Moderna.pmt", "p_rdx/01.Placidus.rdx"}));
}

TEST_F(TemplateSetsTest, NamesAreCheckedBeforeTheyBecomePaths)
{
    // The names cover empty and blank ones, the two dot entries, both kinds of slash and line
    // breaks. Each is tried as source, as target and for deletion, since any of the three is
    // turned into a path.
    for (const char* name :
         {"", " ", ".", "..", "a/b", "..\\Contactos", "../Contactos", "dos\nlineas", "fin\r"}) {
        EXPECT_THROW(ShellCopyFiles(QStringLiteral("mio"), QString::fromLatin1(name), false), KestruneError)
            << name;
        EXPECT_THROW(ShellCopyFiles(QString::fromLatin1(name), QStringLiteral("copia"), false), KestruneError)
            << name;
        EXPECT_THROW(ShellDeleteFiles(QString::fromLatin1(name)), KestruneError) << name;
    }
    EXPECT_THROW(ShellCopyFiles(QStringLiteral("no existe"), QStringLiteral("copia"), false), KestruneError);
    EXPECT_THROW(ShellDeleteFiles(QStringLiteral("no existe")), KestruneError);
    // The name is well formed and exists, but it is a file. Checking for existence alone would
    // send the program's settings to the trash.
    EXPECT_THROW(ShellDeleteFiles(QStringLiteral("Kestrune.ini")), KestruneError);
    EXPECT_EQ(ReadFileBytes(GetDataFolder() + QStringLiteral("Contactos/contactos.rlv")),
              QByteArray("datos"));
    EXPECT_EQ(ListSubfolders(sets), (QStringList{"fendrow", "mio"}));
}

// A deleted set goes to the desktop's trash, with the record the file
// manager restores it from; a second set of the same name goes beside it.
TEST_F(TemplateSetsTest, DeletingMovesTheSetIntoTheDesktopTrash)
{
    // The trash is found through the home folder, so a temporary home keeps the test away from the
    // user's own. It must exist before the first deletion.
    const TemporaryHome home;
    // fendrow can be copied from but not deleted. It must still be there for the copy made further
    // down.
    EXPECT_THROW(ShellDeleteFiles(QStringLiteral("fendrow")), KestruneError);
    const QString first = ShellDeleteFiles(QStringLiteral("mio"));
    EXPECT_EQ(first, home.trash() + QStringLiteral("files/mio"));
    EXPECT_EQ(ListSubfolders(sets), QStringList{"fendrow"});
    EXPECT_EQ(tree(first), QStringList{"p_asv/01.asv"});
    const QStringList record =
        QString::fromUtf8(ReadFileBytes(home.trash() + QStringLiteral("info/mio.trashinfo")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An ASSERT, because the three lines are read by index just below.
    ASSERT_EQ(record.size(), 3) << record.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(record[0], QStringLiteral("[Trash Info]"));
    // The path in the record is percent-encoded and is decoded before the comparison. It must be
    // absolute, as the file manager puts the set back there.
    EXPECT_EQ(QUrl::fromPercentEncoding(record[1].toUtf8()),
              QStringLiteral("Path=") + QDir(sets + QStringLiteral("mio")).absolutePath());
    // Only the date is compared, because the time of day that follows it cannot be known
    // beforehand.
    EXPECT_TRUE(
        record[2].startsWith(QStringLiteral("DeletionDate=") + QDate::currentDate().toString(Qt::ISODate)))
        << record[2].toStdString();

    // A set with other contents takes the freed name, so the two in the trash can be told apart.
    // The exact name of the second is left open: it must differ from the first and begin with
    // files/mio.
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("mio"), false);
    const QString second = ShellDeleteFiles(QStringLiteral("mio"));
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.startsWith(home.trash() + QStringLiteral("files/mio"))) << second.toStdString();
    EXPECT_EQ(tree(first), QStringList{"p_asv/01.asv"});
    EXPECT_EQ(tree(second), (QStringList{"p_pmat/Moderna.pmt", "p_rdx/01.Placidus.rdx"}));

    // A set that is a link to a folder elsewhere: the link goes, the folder stays.
    const QString elsewhere = GetDataFolder() + QStringLiteral("Contactos");
    // QFile::link makes a symbolic link here. Following it while deleting would move or empty the
    // folder it points at, so the file behind it is read again afterwards.
    ASSERT_TRUE(QFile::link(elsewhere, sets + QStringLiteral("enlace")));
    ShellDeleteFiles(QStringLiteral("enlace"));
    EXPECT_EQ(ReadFileBytes(elsewhere + QStringLiteral("/contactos.rlv")), QByteArray("datos"));
}

// Where no trash can take the set, the deletion is refused with the reason
// and the set stays whole where it was: it is never removed outright, nor
// put anywhere else.
TEST_F(TemplateSetsTest, ASetNoTrashCanTakeStays)
{
    const TemporaryHome home;
    const QString trash = home.trash();
    const struct {
        const char* what;
        // The trash path ends with a slash, which chopped(1) removes so that the path can name a
        // plain file.
        QString file; // a plain file where the trash needs a folder
    } cases[] = {{"the trash is a file", trash.chopped(1)},
                 {"its files folder is a file", trash + QStringLiteral("files")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the parent folder of the blocking file. In the second case that parent is the
        // trash folder itself, at the very path where the first case had its plain file.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.file).path()));
        QFile plain(c.file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString error = ErrorTextOf([] { ShellDeleteFiles(QStringLiteral("mio")); });
        // The message must give the full path of the set, so the user can see which folder stayed
        // and where.
        EXPECT_TRUE(error.contains(QDir(sets + QStringLiteral("mio")).absolutePath())) << error.toStdString();
        EXPECT_EQ(tree(sets + QStringLiteral("mio")), QStringList{"p_asv/01.asv"});
        // With an empty trash path the destination would shrink to the relative files/mio. Nothing
        // may turn up there under the working folder.
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("files/mio"))));
        // The blocking file has to go before the next case, which needs a folder in its place.
        ASSERT_TRUE(QFile::remove(c.file));
    }
}

} // namespace
