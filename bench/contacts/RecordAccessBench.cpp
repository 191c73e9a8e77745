// Record access against bare SQLite statements doing the same work in the
// same program:
//  - Insert: 100,000 persons with one natal event each, in one transaction:
//    the person row, its event, then the person row again with its natal
//    event (SavePersona, SaveEvento, SavePersona);
//  - Load: 1,000 persons picked at random (fixed seed) from such a file,
//    each with all its events and their places' zones (LoadPersona,
//    LoadEventosOfPersona).
// The bare side starts from the same records, converts their texts and
// numbers itself and runs prepared sqlite3 statements of the same shape.
// The two insert loops stay functions of their own, so that an instruction
// count can be taken of each alone (valgrind --tool=callgrind
// --toggle-collect='*insertWithRoutines*'), which the load of a shared
// machine does not blur.

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "platform/Numbers.h"

#include "bench/contacts/BenchDataUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Both sides draw on one in-memory set of records, built once, so the insert timings compare the
// two paths to SQLite and not the making of data. The insert benchmarks start each iteration from
// a fresh file holding just the places; the two load benchmarks share one file, filled through the
// routines on first use. The routines work on whatever file is open in the shared data unit, so a
// file must be opened there before they run and closed before the next one takes its place.
constexpr int kPersons = 100000;
constexpr int kPlaces = 500;
constexpr int kLoads = 1000;

// ---------------------------------------------------------------------------
// The records both sides write

struct Generated {
    std::vector<PersonaRow> persons;
    std::vector<TEvento> events; // one per person, its place among 1..kPlaces
};

const Generated& generated()
{
    // Built on the first call and kept for the run. The benchmarks make that call while the timing
    // is paused or before their loop, so the building is not measured.
    static const Generated data = [] {
        Generated g;
        // The fixed seed makes repeated runs of one build write the same places and dates.
        std::mt19937 random(20240315);
        std::uniform_int_distribution<int> place(1, kPlaces);
        // Day counts with a fraction for the time of day; the range takes in negative values too.
        std::uniform_real_distribution<double> day(-40000.0, 50000.0);
        g.persons.reserve(kPersons);
        g.events.reserve(kPersons);
        for (int i = 0; i < kPersons; ++i) {
            PersonaRow p;
            p.Nombre = QStringLiteral("Nombre %1").arg(i);
            // Surnames repeat after 977 persons (person 977 gets the number 0 again), and the
            // accented letters take two bytes each in UTF-8, so the conversion is not plain ASCII.
            p.Apellido = QString::fromUtf8("Apellido Núñez %1").arg(i % 977);
            p.Sexo = i % 2;
            // One person in ten has a note; the others bind an empty text, not NULL, on the bare
            // side.
            p.Observacion = i % 10 == 0 ? QStringLiteral("nota^~de dos líneas") : QString();
            g.persons.push_back(p);
            TEvento e;
            e.Id_LugarGeo = place(random);
            e.DateEvento = day(random);
            e.Is_Natal = true;
            e.Is_DST = i % 3 == 0;
            // One hour as a fraction of a day, for persons 0, 3, 6 and so on.
            e.DST = e.Is_DST ? 1.0 / 24.0 : 0.0;
            // Persons 0, 17, 34 and so on; these make the load take its extra step of moving the
            // date to noon.
            e.HourUnknown = i % 17 == 0;
            e.Nombre = QStringLiteral("Nacimiento");
            g.events.push_back(e);
        }
        return g;
    }();
    return data;
}

// ---------------------------------------------------------------------------
// Files and the contacts data unit

QTemporaryDir& folder() { return BenchFolder(); }

TDM& dataUnit() { return BenchDataUnit(); }

// A new contacts file with the places, open in the data unit.
QString newContactsFile(const QString& name)
{
    const QString path = folder().filePath(name);
    // The insert benchmarks reuse one name in each iteration, so the file of the previous one has
    // to go first. On the first iteration there is nothing to remove, and the result is ignored.
    QFile::remove(path);
    CreateContactsDbFile(path);
    // A reference to the data unit's own database: the file is still open there on return, and the
    // caller has to close it.
    SqliteDb& db = dataUnit().ASQDataBase;
    OpenContactsDb(db, path);
    // One transaction for all the places saves a commit for each of them.
    SqliteTransaction transaction(db);
    for (int i = 1; i <= kPlaces; ++i) {
        TLugarGeo place;
        place.Id_Pais = -1;
        place.Nombre = QStringLiteral("Lugar %1").arg(i);
        // Whole hours from -12 to 12: place 24 gets 12 and place 25 gets -12.
        place.TZ = (i % 25) - 12;
        // Stays within -84.5 to 84.5, and the longitude below within -174.75 to 174.25, so the
        // coordinates are valid ones.
        place.Lat = (i % 170) - 85 + 0.5;
        place.Lon = (i % 350) - 175 + 0.25;
        SaveLugarGeo(place);
    }
    transaction.commit();
    return path;
}

// ---------------------------------------------------------------------------
// Through the record routines

[[gnu::noinline]] void insertWithRoutines()
{
    // Expects a contacts file with its places open in the data unit.
    const Generated& g = generated();
    SqliteTransaction transaction(dataUnit().ASQDataBase);
    for (int i = 0; i < kPersons; ++i) {
        // Worked on as a copy, because saving fills in the key and the shared records must stay as
        // generated for the next run.
        PersonaRow person = g.persons[size_t(i)];
        SavePersona(person);
        TEvento event = g.events[size_t(i)];
        // The event needs the person's key and the person needs the event's, so neither row can be
        // complete at its first writing; hence the second save of the person below.
        event.Id_Persona = person.IdPersona;
        SaveEvento(event);
        person.Id_EventoNatal = event.IdEvento;
        SavePersona(person);
    }
    // The commit belongs to the measured work, as it does on the bare side.
    transaction.commit();
}

// Returns the number of events read. An id that occurs twice is loaded and counted twice.
size_t loadWithRoutines(const std::vector<int>& ids)
{
    size_t events = 0;
    for (const int id : ids) {
        const PersonaRow person = LoadPersona(id);
        const std::vector<TEvento> list = LoadEventosOfPersona(person.IdPersona);
        // Keeps the compiler from dropping a list whose contents are not used otherwise.
        benchmark::DoNotOptimize(list.data());
        events += list.size();
    }
    return events;
}

// ---------------------------------------------------------------------------
// Bare statements

struct Statement {
    Statement(sqlite3* db, const char* sql)
    {
        // On failure SQLite leaves the handle null, so nothing is lost although the destructor
        // does not run after a throwing constructor.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // Statements must be finalized before their connection is closed, or sqlite3_close refuses; as
    // locals of the insert and load functions they are gone before the benchmark closes it.
    ~Statement() { sqlite3_finalize(stmt); }
    void text(int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        // SQLite has to take its own copy, since the converted bytes die when this method returns,
        // before the statement is stepped.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void number(int index, double value)
    {
        // Numbers are stored as text of up to 15 significant digits: 1/24 becomes
        // 0.0416666666666667. Sign, point and exponent fit in the buffer with room to spare, and
        // no closing zero is written, so the length is passed along.
        char buffer[40];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        sqlite3_bind_text(stmt, index, buffer, int(end - buffer), SQLITE_TRANSIENT);
    }
    void run()
    {
        // For statements that return no rows; a row counts as a failure here too.
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error("step failed");
        // Makes the statement ready for new bindings. The old values stay bound, so callers set
        // all parameters again for each row.
        sqlite3_reset(stmt);
    }
    QString textAt(int col) const
    {
        // Copies the text at once, because SQLite's pointer does not outlive the next step or
        // reset. A NULL column gives an empty string.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    }
    double numberAt(int col) const
    {
        const char* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        // Stays 0 when the column is NULL or its text does not begin with a number.
        double value = 0;
        if (first)
            std::from_chars(first, first + sqlite3_column_bytes(stmt, col), value);
        return value;
    }
    sqlite3_stmt* stmt = nullptr;
};

// Serves both the INSERT and the UPDATE, which number these eight columns alike; a change of order
// has to be made in both statements and here.
void bindPerson(Statement& s, const PersonaRow& p)
{
    s.text(1, p.Nombre);
    s.text(2, p.Apellido);
    sqlite3_bind_int(s.stmt, 3, p.IsMain);
    sqlite3_bind_int(s.stmt, 4, p.Id_LugarHW_Home);
    sqlite3_bind_int(s.stmt, 5, p.Id_LugarHW_Work);
    sqlite3_bind_int(s.stmt, 6, p.Id_EventoNatal);
    sqlite3_bind_int(s.stmt, 7, p.Sexo);
    s.text(8, p.Observacion);
}

[[gnu::noinline]] void insertBare(sqlite3* db)
{
    const Generated& g = generated();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Statement person(db, "INSERT INTO Personas (Nombre, Apellido, IsMain, Id_LugarHW_Home, Id_LugarHW_Work,"
                         " Id_EventoNatal, Sexo, Observacion) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // Rewrites the whole row although just the natal event has changed, to match the second
    // SavePersona of the other side.
    Statement natal(db, "UPDATE Personas SET Nombre = ?1, Apellido = ?2, IsMain = ?3, Id_LugarHW_Home = ?4,"
                        " Id_LugarHW_Work = ?5, Id_EventoNatal = ?6, Sexo = ?7, Observacion = ?8"
                        " WHERE IdPersona = ?9");
    Statement event(db,
                    "INSERT INTO Eventos (Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, Is_UT,"
                    " Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    for (int i = 0; i < kPersons; ++i) {
        PersonaRow p = g.persons[size_t(i)];
        bindPerson(person, p);
        person.run();
        // Must be read before the event is inserted, which replaces the last row id with its own.
        p.IdPersona = int(sqlite3_last_insert_rowid(db));

        const TEvento& e = g.events[size_t(i)];
        sqlite3_bind_int(event.stmt, 1, e.Id_LugarGeo);
        sqlite3_bind_int(event.stmt, 2, p.IdPersona);
        sqlite3_bind_int(event.stmt, 3, e.Is_Natal);
        event.text(4, e.Nombre);
        sqlite3_bind_int(event.stmt, 5, e.Is_GMT);
        sqlite3_bind_int(event.stmt, 6, e.Is_AC);
        sqlite3_bind_int(event.stmt, 7, e.Is_UT);
        sqlite3_bind_int(event.stmt, 8, e.Is_MS);
        // The column holds the opposite of the field: person 17, whose hour is unknown, stores 0.
        // The load turns it round again.
        sqlite3_bind_int(event.stmt, 9, !e.HourUnknown);
        sqlite3_bind_int(event.stmt, 10, e.Is_DST);
        event.number(11, e.DateEvento);
        event.number(12, e.DST);
        event.text(13, e.DescEvento);
        event.run();

        // Now the event's row id; the UPDATE that follows does not alter it.
        p.Id_EventoNatal = int(sqlite3_last_insert_rowid(db));
        bindPerson(natal, p);
        sqlite3_bind_int(natal.stmt, 9, p.IdPersona);
        natal.run();
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

size_t loadBare(sqlite3* db, const std::vector<int>& ids)
{
    Statement person(db, "SELECT IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, Id_LugarHW_Work,"
                         " Id_EventoNatal, Sexo, Observacion FROM Personas WHERE IdPersona = ?1");
    // The left join keeps an event whose place is not found; its zone is then NULL and reads as 0.
    Statement events(db, "SELECT e.IdEvento, e.Id_LugarGeo, e.Id_Persona, e.Is_Natal, e.Nombre, e.Is_GMT,"
                         " e.Is_AC, e.Is_UT, e.Is_MS, e.Is_Hora, e.Is_DST, e.DateEvento, e.DST, e.DescEvento,"
                         " g.TZ FROM Eventos e LEFT JOIN LugaresGeo g ON g.IdLugarGeo = e.Id_LugarGeo"
                         " WHERE e.Id_Persona = ?1 ORDER BY e.rowid");
    size_t count = 0;
    for (const int id : ids) {
        PersonaRow p;
        sqlite3_bind_int(person.stmt, 1, id);
        // If no person matches, p keeps its default values and the event query below runs with its
        // default key.
        if (sqlite3_step(person.stmt) == SQLITE_ROW) {
            p.IdPersona = sqlite3_column_int(person.stmt, 0);
            p.Nombre = person.textAt(1);
            p.Apellido = person.textAt(2);
            p.IsMain = sqlite3_column_int(person.stmt, 3);
            p.Id_LugarHW_Home = sqlite3_column_int(person.stmt, 4);
            p.Id_LugarHW_Work = sqlite3_column_int(person.stmt, 5);
            p.Id_EventoNatal = sqlite3_column_int(person.stmt, 6);
            p.Sexo = sqlite3_column_int(person.stmt, 7);
            p.Observacion = person.textAt(8);
        }
        // The step above stops on a row, which leaves the statement active; without the reset the
        // next binding would be refused.
        sqlite3_reset(person.stmt);

        std::vector<TEvento> list;
        sqlite3_bind_int(events.stmt, 1, p.IdPersona);
        while (sqlite3_step(events.stmt) == SQLITE_ROW) {
            sqlite3_stmt* s = events.stmt;
            TEvento e;
            e.IdEvento = sqlite3_column_int(s, 0);
            e.Id_LugarGeo = sqlite3_column_int(s, 1);
            e.Id_Persona = sqlite3_column_int(s, 2);
            e.Is_Natal = sqlite3_column_int(s, 3) == 1;
            e.Nombre = events.textAt(4);
            e.Is_GMT = sqlite3_column_int(s, 5) == 1;
            e.Is_AC = sqlite3_column_int(s, 6) == 1;
            e.Is_UT = sqlite3_column_int(s, 7) == 1;
            e.Is_MS = sqlite3_column_int(s, 8) == 1;
            // Read before the date, which depends on it.
            e.HourUnknown = sqlite3_column_int(s, 9) != 1;
            e.Is_DST = sqlite3_column_int(s, 10) == 1;
            const double stored = events.numberAt(11);
            // With the hour unknown, the stored time of day is not used as it stands but passed
            // through DayCountAtNoon.
            e.DateEvento = e.HourUnknown ? DayCountAtNoon(stored) : stored;
            e.DST = events.numberAt(12);
            e.DescEvento = events.textAt(13);
            e.TZ = events.numberAt(14);
            list.push_back(e);
        }
        sqlite3_reset(events.stmt);
        benchmark::DoNotOptimize(list.data());
        count += list.size();
    }
    return count;
}

// ---------------------------------------------------------------------------

std::vector<int> randomPersons()
{
    std::mt19937 random(1899);
    // Relies on the keys of the filled file running from 1 to kPersons. Ids are drawn
    // independently, so one may come up more than once; both load benchmarks get the same list.
    std::uniform_int_distribution<int> id(1, kPersons);
    std::vector<int> ids(kLoads);
    for (int& v : ids)
        v = id(random);
    return ids;
}

// The file the loads read, written once through the routines.
const QString& filledFile()
{
    static const QString path = [] {
        const QString p = newContactsFile(QStringLiteral("filled.rlv"));
        insertWithRoutines();
        // Closed here so that each load benchmark opens the file by its own means.
        dataUnit().ASQDataBase.close();
        return p;
    }();
    return path;
}

void BM_InsertRoutines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Has the records ready before the timing resumes; after the first iteration this returns
        // at once.
        generated();
        newContactsFile(QStringLiteral("insert_routines.rlv"));
        state.ResumeTiming();
        insertWithRoutines();
        state.PauseTiming();
        // Closing is left out of the time, but must happen before the next iteration replaces the
        // file.
        dataUnit().ASQDataBase.close();
        state.ResumeTiming();
    }
    // Three iterations give 300,000 items, so the reported rate is persons per second.
    state.SetItemsProcessed(state.iterations() * kPersons);
}

void BM_InsertBare(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        generated();
        const QString path = newContactsFile(QStringLiteral("insert_bare.rlv"));
        // Lets go of the data unit's connection, so that the bare side works through its own
        // alone.
        dataUnit().ASQDataBase.close();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        state.ResumeTiming();
        insertBare(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPersons);
}

void BM_LoadRoutines(benchmark::State& state)
{
    const std::vector<int> ids = randomPersons();
    // The argument is evaluated before the call, so on first use the file is filled and closed
    // again before it is opened here, all outside the timed loop.
    OpenContactsDb(dataUnit().ASQDataBase, filledFile());
    size_t events = 0;
    for (auto _ : state)
        events = loadWithRoutines(ids);
    dataUnit().ASQDataBase.close();
    // The total of the last iteration, not a sum: 1,000 with one event per person. Equal counters
    // on both sides show that they read the same number of events.
    state.counters["events"] = double(events);
    state.SetItemsProcessed(state.iterations() * kLoads);
}

void BM_LoadBare(benchmark::State& state)
{
    const std::vector<int> ids = randomPersons();
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file is not silently replaced by an empty one.
    sqlite3_open_v2(QFile::encodeName(filledFile()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    size_t events = 0;
    for (auto _ : state)
        events = loadBare(db, ids);
    sqlite3_close(db);
    state.counters["events"] = double(events);
    state.SetItemsProcessed(state.iterations() * kLoads);
}

} // namespace

// The count is fixed because an iteration writes a whole file; the library would otherwise choose
// its own number of repeats.
BENCHMARK(BM_InsertRoutines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadRoutines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadBare)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
