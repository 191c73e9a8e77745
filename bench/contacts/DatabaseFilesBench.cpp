// What the integrity checks cost on a contacts file of 100,000 persons
// (each with three events, a home address, a group and a note; 500 places
// in 20 countries):
//  - Open: OpenContactsDb as the program opens the file for writing (the
//    quick check of every page, the columns, the indexes);
//  - OpenUnchecked: the same connection opened bare, with only the schema
//    read, as opening did before the check;
//  - QuickCheck and IntegrityCheck: the two checks alone on an open
//    connection (the full one runs before a compaction and a save-as);
//  - Compact: the whole compaction of the file, its full check included.
// The file sits in the page cache after the first run, as it does when a
// user reopens it. Run with interleaved repetitions for figures that the
// load of a shared machine blurs least:
//   contacts_files_bench --benchmark_repetitions=9
//   --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"

#include "BenchDataUnit.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace {

constexpr int kPersons = 100000;
constexpr int kPlaces = 500;
constexpr int kCountries = 20;

// The file, written once.
const QString& contactsFile()
{
    static const QString path = [] {
        const QString p = BenchFolder().filePath(QStringLiteral("integridad.rlv"));
        BuildContactsDbFile(p, [](SqliteDb& db) {
            SqliteTransaction transaction(db);
            std::mt19937 random(20250601);
            std::uniform_int_distribution<int> place(1, kPlaces);
            std::uniform_real_distribution<double> day(-40000.0, 50000.0);
            auto country = db.prepare(QStringLiteral("INSERT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"));
            for (int i = 1; i <= kCountries; ++i) {
                country.bind(1, i).bind(2, QStringLiteral("País %1").arg(i)).run();
                country.reset();
            }
            auto lugar = db.prepare(QStringLiteral(
                "INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
                "VALUES (?1, ?2, ?3, 0, '-3', '-34.6', '58.4', '')"));
            for (int i = 1; i <= kPlaces; ++i) {
                lugar.bind(1, i).bind(2, 1 + i % kCountries).bind(3, QStringLiteral("Lugar %1").arg(i)).run();
                lugar.reset();
            }
            db.exec(QStringLiteral("INSERT INTO GruposPersonas VALUES (1, 'Amigos')"));
            auto person = db.prepare(QStringLiteral(
                "INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, "
                "Id_LugarHW_Work, "
                "Id_EventoNatal, Sexo, Observacion) VALUES (?1, ?2, ?3, 0, ?1, -1, ?4, ?5, ?6)"));
            auto event = db.prepare(QStringLiteral(
                "INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, "
                "Is_UT, Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
                "VALUES (?1, ?2, ?3, ?4, ?5, 0, 1, 1, 0, 1, 0, ?6, '0', ?7)"));
            auto address = db.prepare(QStringLiteral(
                "INSERT INTO LugaresHW (IdLugarHW, Id_Persona, Id_LugarGeo, Dir, Tel, Cel, Fax, Web, Mail, "
                "ValidMail) VALUES (?1, ?1, ?2, ?3, '555 1234', '', '', '', ?4, 1)"));
            auto member = db.prepare(QStringLiteral("INSERT INTO GrupoIdPersona VALUES (?1, 1)"));
            int eventId = 0;
            for (int i = 1; i <= kPersons; ++i) {
                person.bind(1, i)
                    .bind(2, QStringLiteral("Nombre %1").arg(i))
                    .bind(3, QStringLiteral("Apellido %1").arg(i % 997))
                    .bind(4, eventId + 1)
                    .bind(5, i % 2)
                    .bind(6, QStringLiteral("Nota de la persona %1^~segunda línea").arg(i))
                    .run();
                person.reset();
                for (int e = 0; e < 3; ++e) {
                    event.bind(1, ++eventId)
                        .bind(2, place(random))
                        .bind(3, i)
                        .bind(4, e == 0 ? 1 : 0)
                        .bind(5, e == 0 ? QStringLiteral("Nacimiento") : QStringLiteral("Evento %1").arg(e))
                        .bind(6, StoredNumberText(day(random)))
                        .bind(7, QStringLiteral("Descripción del evento"))
                        .run();
                    event.reset();
                }
                address.bind(1, i)
                    .bind(2, place(random))
                    .bind(3, QStringLiteral("Calle %1").arg(i))
                    .bind(4, QStringLiteral("persona%1@example.org").arg(i))
                    .run();
                address.reset();
                member.bind(1, i).run();
                member.reset();
            }
            transaction.commit();
        });
        return p;
    }();
    return path;
}

void BM_Open(benchmark::State& state)
{
    const QString& path = contactsFile();
    for (auto _ : state) {
        SqliteDb db;
        OpenContactsDb(db, path);
        benchmark::DoNotOptimize(db.handle());
    }
    state.counters["MiB"] = double(QFileInfo(path).size()) / (1 << 20);
}

void BM_OpenUnchecked(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(contactsFile());
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file");
        sqlite3_close(db);
    }
}

void runCheck(benchmark::State& state, SqliteDb::IntegrityCheck kind)
{
    SqliteDb db;
    OpenContactsDb(db, contactsFile(), SqliteDb::OpenMode::ReadOnly);
    for (auto _ : state)
        db.checkIntegrity(kind);
}

void BM_QuickCheck(benchmark::State& state) { runCheck(state, SqliteDb::IntegrityCheck::Quick); }
void BM_IntegrityCheck(benchmark::State& state) { runCheck(state, SqliteDb::IntegrityCheck::Full); }

void BM_Compact(benchmark::State& state)
{
    const QString copy = BenchFolder().filePath(QStringLiteral("compactar.rlv"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(contactsFile(), copy);
        state.ResumeTiming();
        NullProgress progress;
        CompactDatabaseFile(copy, progress);
    }
}

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUnchecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchDataUnit(); // the compaction's caption reads the contacts texts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
