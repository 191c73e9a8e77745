// Another program on the same database file, for the tests of whole-file
// operations: it uses the library alone, as any program would, and tells on
// its standard output what the library told it.
//
//   sqlite_peer write <db> <id>   waits until the file's rollback journal
//                                 appears (another connection is writing),
//                                 then inserts the person group <id> and
//                                 commits; prints "OK" or "BUSY" (refused
//                                 for a lock) or "ERROR <text>".
//   sqlite_peer try <db> <id>     inserts the person group <id> at once,
//                                 without waiting for a lock; prints "OK" or
//                                 "BUSY" or "ERROR <text>".
//   sqlite_peer read <db>         waits for the journal, then reads every
//                                 row of every table until the journal is
//                                 gone; prints "OK" or "ERROR <text>".
//
// write and read print "READY" once they watch for the journal, and give up after 20
// seconds without one ("NOJOURNAL").

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool waitForJournal(const std::string& journal)
{
    std::printf("READY\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!exists(journal)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
    }
    return true;
}

int report(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        std::printf("OK\n");
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        std::printf("BUSY\n");
    else
        std::printf("ERROR %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 0;
}

int write(const std::string& path, const std::string& id)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return report(db, sqlite3_errcode(db));
    sqlite3_busy_timeout(db, 2000);
    if (!waitForJournal(path + "-journal")) {
        std::printf("NOJOURNAL\n");
        return 0;
    }
    const std::string sql =
        "INSERT INTO GruposPersonas VALUES (" + std::to_string(std::atoi(id.c_str())) + ", 'Otro programa')";
    return report(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

int tryWrite(const std::string& path, const std::string& id)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return report(db, sqlite3_errcode(db));
    const std::string sql =
        "INSERT INTO GruposPersonas VALUES (" + std::to_string(std::atoi(id.c_str())) + ", 'Otro programa')";
    return report(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

int read(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return report(db, sqlite3_errcode(db));
    sqlite3_busy_timeout(db, 2000);
    const std::string journal = path + "-journal";
    if (!waitForJournal(journal)) {
        std::printf("NOJOURNAL\n");
        return 0;
    }
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_exec(db,
                          "SELECT count(*) FROM Personas; SELECT count(*) FROM Eventos; "
                          "SELECT count(*) FROM GruposPersonas",
                          nullptr, nullptr, nullptr);
    } while (rc == SQLITE_OK && exists(journal));
    return report(db, rc);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4)
        return write(argv[2], argv[3]);
    if (mode == "try" && argc == 4)
        return tryWrite(argv[2], argv[3]);
    if (mode == "read" && argc == 3)
        return read(argv[2]);
    std::fprintf(stderr, "usage: sqlite_peer write <db> <id> | read <db>\n");
    return 2;
}
