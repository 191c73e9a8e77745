// Record lists of a 100,000-person contacts file against the same SQL run
// bare in the same program:
//  - the persons list whole (and, for comparison, its statement sorted by
//    the database) and with the name filter "an";
//  - the events list with a date window (1950-1959);
//  - the events list whole, sorted by date (newest first), and its statement
//    sorted by the database;
// each as FillItemList (query, entries, marks, sort, status) and as the
// bare statement stepped over every row with its columns read. The two
// can also be compared by their instruction counts, which the load of a
// shared machine does not blur:
//   valgrind --tool=callgrind --toggle-collect='FillItemList*' (or
//   '*stepBare*') contacts_lists_bench --benchmark_filter=BM_PersonsName
//   --benchmark_min_time=0.0001 The grid
// benchmarks add the model reset, the selection of the current row and the
// drawing of the first screen of the record grid (offscreen). The filter
// window benchmarks type into the filter window (a name of the persons, a
// date window of the events) and count until the record grid behind its
// main-window stand-in shows the first screen of the new list.
//
// The file: 100,000 persons with one natal event each (dates spread from
// 1790 to 2036, one in four written with ","), 500 places.

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "platform/SqliteDb.h"

#include "bench/contacts/BenchDataUnit.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>

namespace {

constexpr int kPersons = 100000;

const char* const kFirstNames[] = {"Ana",    "Juan",   "María",   "Pedro", "Lucía",   "Carlos",
                                   "Elena",  "Jorge",  "Sofía",   "Luis",  "Marta",   "Diego",
                                   "Isabel", "Pablo",  "Rosa",    "Tomás", "Daniela", "Andrés",
                                   "Clara",  "Felipe", "Beatriz", "Hugo",  "Inés",    "Raúl"};
const char* const kSurnames[] = {
    "García",  "López",  "Martínez", "Sánchez", "Pérez",     "Gómez",   "Ruiz",  "Díaz", "Moreno",  "Muñoz",
    "Álvarez", "Romero", "Navarro",  "Torres",  "Domínguez", "Vázquez", "Ramos", "Gil",  "Serrano", "Blanco"};

// The file, written once.
const QString& contactsFile()
{
    static const QString path = [] {
        const QString p = BenchFolder().filePath(QStringLiteral("lista.rlv"));
        CreateContactsDbFile(p);
        SqliteDb db;
        OpenContactsDb(db, p);
        SqliteTransaction transaction(db);
        std::mt19937 random(20250101);
        std::uniform_int_distribution<int> first(0, std::size(kFirstNames) - 1);
        std::uniform_int_distribution<int> surname(0, std::size(kSurnames) - 1);
        std::uniform_int_distribution<int> place(1, 500);
        std::uniform_real_distribution<double> day(-40000.0, 50000.0);
        auto person = db.prepare(
            QStringLiteral("INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Sexo, Id_EventoNatal, "
                           "Id_LugarHW_Home, Id_LugarHW_Work) VALUES (?1, ?2, ?3, ?4, ?5, ?1, -1, -1)"));
        auto event = db.prepare(QStringLiteral(
            "INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, "
            "Is_UT, Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
            "VALUES (?1, ?2, ?1, 1, 'Nacimiento', 0, 0, 0, 0, 1, 0, ?3, '0', '')"));
        for (int i = 1; i <= kPersons; ++i) {
            person.bind(1, i)
                .bind(2, QString::fromUtf8(kFirstNames[first(random)]))
                .bind(3, QString::fromUtf8(kSurnames[surname(random)]) + QLatin1Char(' ') +
                             QString::number(i % 997))
                .bind(4, i % 50 == 0 ? 1 : 0)
                .bind(5, i % 2);
            person.run();
            person.reset();
            QString date = StoredNumberText(day(random));
            if (i % 4 == 0)
                date.replace(QLatin1Char('.'), QLatin1Char(','));
            event.bind(1, i).bind(2, place(random)).bind(3, date);
            event.run();
            event.reset();
        }
        transaction.commit();
        return p;
    }();
    return path;
}

// The contacts data unit with the file open and the filter of a case.
void openWith(RecordKind kind, const std::function<void(TDM&)>& filter)
{
    TDM& dm = BenchDataUnit();
    if (!dm.ASQDataBase.isOpen())
        OpenContactsDb(dm.ASQDataBase, contactsFile());
    dm.SearchOptionsPersona = {};
    dm.SearchOptionsPersona.IsMain = 2;
    dm.SearchOptionsEvento = {};
    dm.DataSetUp.Kind = RecordKindNumber(kind);
    filter(dm);
}

void noFilter(TDM&) {}
void nameFilter(TDM& dm) { dm.SearchOptionsPersona.Nombre = QStringLiteral("an"); }
void dateWindow(TDM& dm)
{
    dm.SearchOptionsEvento.ByDate = true;
    dm.SearchOptionsEvento.DateFrom = 18264; // 1950-01-01
    dm.SearchOptionsEvento.DateTo = 21916;   // 1960-01-01
}

void runList(benchmark::State& state, RecordKind kind, void (*filter)(TDM&))
{
    openWith(kind, filter);
    int listed = 0;
    for (auto _ : state)
        listed = FillItemList(kind).Listed;
    state.counters["rows"] = listed;
}

// The list's statement, stepped over every row with each column read; a
// function of its own, so that an instruction count can be taken of it
// alone (valgrind --tool=callgrind --toggle-collect='*stepBare*').
[[gnu::noinline]] int stepBare(sqlite3* db, const QByteArray& sql, const std::vector<SqlValue>& params)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        if (const auto* n = std::get_if<int64_t>(&params[i])) {
            sqlite3_bind_int64(stmt, int(i) + 1, *n);
        } else {
            const QByteArray text = std::get<QString>(params[i]).toUtf8();
            sqlite3_bind_text(stmt, int(i) + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    int rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

void runBare(benchmark::State& state, RecordKind kind, void (*filter)(TDM&))
{
    openWith(kind, filter);
    const ItemListQuery query = BuildItemListQuery(kind);
    sqlite3* db = BenchDataUnit().ASQDataBase.handle();
    const QByteArray sql = query.sql().toUtf8();
    int rows = 0;
    for (auto _ : state)
        rows = stepBare(db, sql, query.Params);
    state.counters["rows"] = rows;
}

// The record grid refreshed, then its first screen drawn.
void runGrid(benchmark::State& state, RecordKind kind, void (*filter)(TDM&))
{
    openWith(kind, filter);
    ItemGrid grid;
    grid.resize(320, 600);
    grid.show();
    QString status;
    for (auto _ : state) {
        grid.RefreshItemList(status);
        benchmark::DoNotOptimize(grid.viewport()->grab().toImage().constBits());
    }
    state.counters["rows"] = grid.model()->rowCount();
}

// The main window as the filter window sees it: the record grid listed
// again and its first screen drawn.
class GridHost : public IRecordListHost {
public:
    explicit GridHost(ItemGrid& grid) : m_grid(grid) {}
    void updateItemActions() override
    {
        QString status;
        m_grid.RefreshItemList(status);
        benchmark::DoNotOptimize(m_grid.viewport()->grab().toImage().constBits());
    }
    void showNameFilter(const QString&) override {}
    void showPersonFilterChoices(bool, bool) override {}
    void showSlotPersonChoices(bool, const std::array<bool, kPersonSlotCount>&) override {}
    void filterWindowClosed() override {}

private:
    ItemGrid& m_grid;
};

// A change typed into the filter window, the list and its first screen.
void runFilterWindow(benchmark::State& state, RecordKind kind,
                     const std::function<void(TFormFilterData&, int)>& type)
{
    openWith(kind, noFilter);
    ItemGrid grid;
    grid.resize(320, 600);
    grid.show();
    GridHost host(grid);
    TFormFilterData window(&host);
    int round = 0;
    for (auto _ : state)
        type(window, round++);
    state.counters["rows"] = grid.model()->rowCount();
}

// "an" and "An" in turn: the same persons, found anew each time.
void BM_FilterWindowPersonsName(benchmark::State& s)
{
    runFilterWindow(s, RecordKind::Persons, [](TFormFilterData& w, int round) {
        w.EditFilterPersonaName->setText(round % 2 ? QStringLiteral("An") : QStringLiteral("an"));
    });
}
// The date window on, moved between 1950-1959 and 1960-1969 in turn (the
// first day set as code, the last as the user: one listing a round).
void BM_FilterWindowEventsDate(benchmark::State& s)
{
    runFilterWindow(s, RecordKind::Events, [](TFormFilterData& w, int round) {
        const int decade = round % 2 ? 1960 : 1950;
        if (round == 0)
            w.CBFilterDate->setChecked(true);
        DM().IsUpdating = true;
        w.PickerDateFrom->setDate(QDate(decade, 1, 1));
        DM().IsUpdating = false;
        w.PickerDateTo->setDate(QDate(decade + 9, 12, 31));
    });
}

// For comparison: a kind's unfiltered statement sorted by the database.
void runBareSortedBySql(benchmark::State& state, RecordKind kind, const char* orderBy)
{
    openWith(kind, noFilter);
    const QByteArray sql = (BuildItemListQuery(kind).sql() + QLatin1String(orderBy)).toUtf8();
    int rows = 0;
    for (auto _ : state)
        rows = stepBare(BenchDataUnit().ASQDataBase.handle(), sql, {});
    state.counters["rows"] = rows;
}

// The persons by IsMain and name (the order the entries are then sorted
// into anew by their texts); the events newest day first.
void BM_PersonsAllBareSortedBySql(benchmark::State& s)
{
    runBareSortedBySql(s, RecordKind::Persons, " ORDER BY IsMain DESC, Nombre");
}
void BM_EventsAllBareSortedBySql(benchmark::State& s)
{
    runBareSortedBySql(s, RecordKind::Events, " ORDER BY 3 DESC, Nombre");
}

void BM_PersonsAll(benchmark::State& s) { runList(s, RecordKind::Persons, noFilter); }
void BM_PersonsAllBare(benchmark::State& s) { runBare(s, RecordKind::Persons, noFilter); }
void BM_PersonsName(benchmark::State& s) { runList(s, RecordKind::Persons, nameFilter); }
void BM_PersonsNameBare(benchmark::State& s) { runBare(s, RecordKind::Persons, nameFilter); }
void BM_EventsWindow(benchmark::State& s) { runList(s, RecordKind::Events, dateWindow); }
void BM_EventsWindowBare(benchmark::State& s) { runBare(s, RecordKind::Events, dateWindow); }
void BM_EventsAll(benchmark::State& s) { runList(s, RecordKind::Events, noFilter); }
void BM_EventsAllBare(benchmark::State& s) { runBare(s, RecordKind::Events, noFilter); }
void BM_GridPersonsAll(benchmark::State& s) { runGrid(s, RecordKind::Persons, noFilter); }
void BM_GridEventsAll(benchmark::State& s) { runGrid(s, RecordKind::Events, noFilter); }

} // namespace

BENCHMARK(BM_PersonsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsAllBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsAllBareSortedBySql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsNameBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsWindowBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsAllBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsAllBareSortedBySql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPersonsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEventsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWindowPersonsName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWindowEventsDate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
