// The entries of a places combo box (ReadComboItems): 2,000 places, one of
// them with a name of range(0) characters, read and sorted by their
// upper-cased names. The time grows with the length of the names, not with
// its product with the number of comparisons.
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_TableItems.h"
#include "platform/SqliteDb.h"

#include "BenchDataUnit.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlaces = 2000;

void BM_ReadComboItemsWithALongName(benchmark::State& state)
{
    const QString path = BenchFolder().filePath(QStringLiteral("lugares_%1.rlv").arg(state.range(0)));
    CreateContactsDbFile(path);
    SqliteDb db;
    OpenContactsDb(db, path);
    {
        SqliteTransaction transaction(db);
        auto insert =
            db.prepare(QStringLiteral("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) "
                                      "VALUES (?1, 1, ?2, '0', '0', '0')"));
        for (int i = 1; i <= kPlaces; ++i) {
            const QString name = i == kPlaces / 2 ? QString(qsizetype(state.range(0)), QLatin1Char('m'))
                                                  : QStringLiteral("Lugar %1").arg((i * 7919) % kPlaces);
            insert.bind(1, i).bind(2, name).run();
            insert.reset();
        }
        transaction.commit();
    }
    const TableFilter filter{QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"), QString(), QString(),
                             -1};
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadComboItems(db, filter, -1).size());
    state.counters["name_chars"] = double(state.range(0));
}
BENCHMARK(BM_ReadComboItemsWithALongName)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
