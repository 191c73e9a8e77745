// The whole conversion of a generated older contact file (100,000 persons
// with 3 events each) into a new contacts database: reading, renumbering and
// writing, as the converter's window runs it (without the window).
//
// Against it, a fair baseline: the least any converter of this file must do,
// written with bare sqlite3 calls. It reads the same file whole and cuts it
// into its lines, fields, sub-fields and parts (nothing decoded); it creates
// the same tables, fills them with the rows of the converted file (read into
// memory before the timing, each table's rows through one prepared statement
// with static bindings, in one transaction) and makes the same link-column
// indexes once the rows are in. Both sides run with the same settings of the
// library (its defaults).
//
// Run the two interleaved, so that the load of a shared machine falls on
// both alike; the program prints the median of each side and their ratio
// (goal: at most 1.5):
//   convert_bench --benchmark_filter='Convert|Bare' --benchmark_repetitions=7
//   --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// Counters: rows written, and the peak resident memory of one run above what
// the process held before it.
#include "bench/convert/BenchSupport.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "convert/RloReader.h"
#include "convert/RloRenumber.h"
#include "convert/RlvWriter.h"
#include "platform/Progress.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace convert;

namespace {

using Clock = std::chrono::steady_clock;

// Every run of each side, in seconds, by persons.
std::map<int64_t, std::vector<double>> g_convertSeconds;
std::map<int64_t, std::vector<double>> g_bareSeconds;

QString ConvertedFile(int persons) { return BenchFilePath(QStringLiteral("converted_%1.rlv").arg(persons)); }

void Convert(const QString& source, const QString& target)
{
    RloLists lists;
    RloReport report;
    ReadRLOFile(source, lists, report);
    RenumberAllIds(lists, report);
    NullProgress progress;
    WriteRlvFile(lists, target, QStringLiteral("Nacimiento"), progress);
}

// Runs work once per iteration, into a target removed before each run, and
// appends each run's seconds to seconds; sets the counter of the peak memory.
template <class Work>
void TimedRuns(benchmark::State& state, const QString& target, std::vector<double>& seconds, Work work)
{
    PeakMemory memory;
    double peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        memory.begin();
        state.ResumeTiming();
        const auto start = Clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        peakAbove = std::max(peakAbove, memory.end());
        state.ResumeTiming();
    }
    state.counters["persons"] = double(state.range(0));
    state.counters["peak_MiB"] = peakAbove;
}

void BM_ConvertRloToRlv(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString source = GeneratedRloFile(persons);
    const QString target = ConvertedFile(persons);
    TimedRuns(state, target, g_convertSeconds[persons], [&] { Convert(source, target); });
}

// ---- The fair baseline ------------------------------------------------------

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct TableRows {
    std::string insertSql;
    int columns = 0;
    std::vector<Value> values; // row after row
};

void Check(sqlite3* db, int rc, int expected = SQLITE_OK)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Every row of every table of a converted file, in key order.
std::vector<TableRows> ReadAllRows(const QString& path)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    std::vector<TableRows> tables;
    for (const TableDef& def : ContactsDbTables()) {
        TableRows t;
        t.columns = int(def.columns.size());
        std::string marks;
        for (int c = 0; c < t.columns; ++c)
            marks += c ? ", ?" : "?";
        t.insertSql = std::string("INSERT INTO ") + def.name + " VALUES (" + marks + ")";
        sqlite3_stmt* select = nullptr;
        Check(db,
              sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + def.name + " ORDER BY rowid").c_str(),
                                 -1, &select, nullptr));
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < t.columns; ++c) {
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER: t.values.emplace_back(sqlite3_column_int64(select, c)); break;
                case SQLITE_FLOAT: t.values.emplace_back(sqlite3_column_double(select, c)); break;
                case SQLITE_NULL: t.values.emplace_back(std::monostate()); break;
                default:
                    t.values.emplace_back(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                    size_t(sqlite3_column_bytes(select, c))));
                }
            }
        }
        sqlite3_finalize(select);
        tables.push_back(std::move(t));
    }
    sqlite3_close(db);
    return tables;
}

// The older file read whole and cut at its separators (line ends, then the
// field, sub-field and part bytes): the pieces' count, so that the cutting
// cannot be left out.
size_t CutOlderFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the older file");
    const QByteArray bytes = file.readAll();
    size_t pieces = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = eol ? eol : end;
        for (const char* c = p; c < lineEnd; ++c)
            pieces += *c == '\xE2' || *c == '\xDF' || *c == '\xEA';
        p = lineEnd + 1;
    }
    return pieces;
}

void BareLoad(const QString& source, const std::vector<TableRows>& tables, const QString& path)
{
    benchmark::DoNotOptimize(CutOlderFile(source));
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (const TableDef& def : ContactsDbTables())
        Check(db, sqlite3_exec(db, CreateTableSql(def).toUtf8().constData(), nullptr, nullptr, nullptr));
    for (const TableRows& t : tables) {
        sqlite3_stmt* insert = nullptr;
        Check(db, sqlite3_prepare_v2(db, t.insertSql.c_str(), -1, &insert, nullptr));
        for (size_t i = 0; i < t.values.size(); i += size_t(t.columns)) {
            for (int c = 0; c < t.columns; ++c) {
                const Value& v = t.values[i + size_t(c)];
                if (const auto* n = std::get_if<sqlite3_int64>(&v))
                    sqlite3_bind_int64(insert, c + 1, *n);
                else if (const auto* d = std::get_if<double>(&v))
                    sqlite3_bind_double(insert, c + 1, *d);
                else if (const auto* s = std::get_if<std::string>(&v))
                    sqlite3_bind_text(insert, c + 1, s->data(), int(s->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, c + 1);
            }
            Check(db, sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    for (const IndexDef& index : ContactsDbIndexes()) {
        const std::string sql =
            std::string("CREATE INDEX ") + index.name + " ON " + index.table + " (" + index.column + ")";
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    }
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

void BM_BareBulkLoad(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString source = GeneratedRloFile(persons);
    const QString converted = ConvertedFile(persons);
    if (!QFile::exists(converted))
        Convert(source, converted);
    const std::vector<TableRows> tables = ReadAllRows(converted);
    size_t rows = 0;
    for (const TableRows& t : tables)
        rows += t.values.size() / size_t(t.columns);
    const QString target = BenchFilePath(QStringLiteral("bare_%1.rlv").arg(persons));
    TimedRuns(state, target, g_bareSeconds[persons], [&] { BareLoad(source, tables, target); });
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_ConvertRloToRlv)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulkLoad)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [persons, convert] : g_convertSeconds) {
        const auto bare = g_bareSeconds.find(persons);
        if (bare == g_bareSeconds.end() || convert.empty() || bare->second.empty())
            continue;
        const double c = Median(convert);
        const double b = Median(bare->second);
        std::printf("%lld persons, medians of %zu and %zu runs: conversion %.2f s, bare bulk load %.2f s: "
                    "%.2f times (goal: at most 1.5)\n",
                    static_cast<long long>(persons), convert.size(), bare->second.size(), c, b, c / b);
    }
    return 0;
}
