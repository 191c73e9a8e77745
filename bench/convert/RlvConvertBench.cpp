// The whole conversion of a generated older contact file (100,000 persons
// with 3 events each) into a new contacts database: reading, renumbering and
// writing, as the converter's window runs it (without the window).
//
// Against it: the same rows bulk-inserted with bare sqlite3 statements in one
// transaction, into a new file with the same tables. The rows are those of
// the converted file, read into memory before the timing; each table's rows
// go in together, through one prepared statement with static bindings. The
// program prints how many times longer the conversion takes (goal: at most 2).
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
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace convert;

namespace {

using Clock = std::chrono::steady_clock;

// Fastest run of each side, in seconds, by persons.
std::map<int64_t, double> g_convertSeconds;
std::map<int64_t, double> g_bareSeconds;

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

// Runs work once per iteration, into a target removed before each run. Gives
// the fastest run in seconds; sets the counter of the peak memory.
template <class Work>
double TimedRuns(benchmark::State& state, const QString& target, Work work)
{
    PeakMemory memory;
    double peakAbove = 0;
    double best = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        memory.begin();
        state.ResumeTiming();
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        peakAbove = std::max(peakAbove, memory.end());
        state.ResumeTiming();
    }
    state.counters["persons"] = double(state.range(0));
    state.counters["peak_MiB"] = peakAbove;
    return best;
}

void BM_ConvertRloToRlv(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString source = GeneratedRloFile(persons);
    const QString target = ConvertedFile(persons);
    g_convertSeconds[persons] = TimedRuns(state, target, [&] { Convert(source, target); });
}

// ---- The same rows with bare sqlite3 statements ---------------------------

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct TableRows {
    std::string createSql;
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
        t.createSql = CreateTableSql(def).toStdString();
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

void BareInsert(const std::vector<TableRows>& tables, const QString& path)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (const TableRows& t : tables)
        Check(db, sqlite3_exec(db, t.createSql.c_str(), nullptr, nullptr, nullptr));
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
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

void BM_BareSqliteInsert(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString converted = ConvertedFile(persons);
    if (!QFile::exists(converted))
        Convert(GeneratedRloFile(persons), converted);
    const std::vector<TableRows> tables = ReadAllRows(converted);
    size_t rows = 0;
    for (const TableRows& t : tables)
        rows += t.values.size() / size_t(t.columns);
    const QString target = BenchFilePath(QStringLiteral("bare_%1.rlv").arg(persons));
    g_bareSeconds[persons] = TimedRuns(state, target, [&] { BareInsert(tables, target); });
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_ConvertRloToRlv)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteInsert)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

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
        if (bare == g_bareSeconds.end())
            continue;
        std::printf(
            "%lld persons: conversion %.2f s, bare sqlite3 inserts %.2f s: %.2f times (goal: at most 2)\n",
            static_cast<long long>(persons), convert, bare->second, convert / bare->second);
    }
    return 0;
}
