// Appends rows of 8 columns to a table with two indexes (one unique) through
// the engine's append-only record set, once with the indexes made before the
// rows and once after them (as the translator does), imports the same rows
// into an indexed SQLite table with the sqlite3 program, and reports rows
// per second and peak memory of each.
//   jet_append_bench [rows] [work folder]
#include "jet/Database.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Row {
    std::string values[8];
};

// Row i as texts, the way the translator hands them over.
void makeRow(long i, Row& r)
{
    r.values[0] = std::to_string(i);
    r.values[1] = "C" + std::to_string((i * 7919) % 100000);
    r.values[2] = "Name of row " + std::to_string(i);
    r.values[3] = std::to_string(i % 30000);
    r.values[4] = std::to_string(i / 100) + "." + std::to_string(i % 100);
    r.values[5] = std::to_string(i % 1000) + ".25";
    r.values[6] = "1997-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28) +
                  " 10:" + std::to_string(i % 60) + ":00";
    r.values[7] = (i % 2) ? "1" : "0";
}

const char* const kFields[8] = {"id", "code", "name", "qty", "price", "amount", "day", "flag"};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs argv, waits, returns the child's peak memory in KB (-1 on failure).
long runChild(const std::vector<std::string>& argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage u {};
    wait4(pid, &status, 0, &u);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? u.ru_maxrss : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::stol(argv[1]) : 1000000;
    const std::filesystem::path dir =
        argc > 2 ? argv[2] : std::filesystem::temp_directory_path() / "jet-bench";
    std::filesystem::create_directories(dir);
    const std::string mdb = (dir / "bench.mdb").string();
    const std::string sqlite = (dir / "bench.sqlite").string();
    const std::string csv = (dir / "bench.csv").string();
    std::filesystem::remove(mdb);
    std::filesystem::remove(sqlite);

    // ---- the engine, in a child process each way so that each peak memory is its own
    auto jetRun = [&](bool indexesFirst) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            std::filesystem::remove(mdb);
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<jet::Database> db;
            auto check = [](const jet::Status& s) {
                if (!s) {
                    std::fprintf(stderr, "error %ld: %s\n", s.number, s.description.c_str());
                    std::_Exit(1);
                }
            };
            check(jet::createDatabase(mdb, ";LANGID=0x0409;CP=1252;COUNTRY=0", db));
            check(db->execute(
                "CREATE TABLE Bench (id long, code text(10), name text(40), qty short, price double, "
                "amount currency, day datetime, flag yesno)"));
            if (indexesFirst) {
                check(db->execute("CREATE UNIQUE INDEX ById ON Bench (id)"));
                check(db->execute("CREATE INDEX ByCode ON Bench (code)"));
            }
            std::unique_ptr<jet::Recordset> rs;
            check(db->openAppendRecordset("Bench", rs));
            Row row;
            for (long i = 0; i < rows; ++i) {
                makeRow(i, row);
                check(rs->addNew());
                for (int f = 0; f < 8; ++f) check(rs->setField(kFields[f], row.values[f]));
                check(rs->update());
            }
            check(rs->close());
            if (!indexesFirst) {
                check(db->execute("CREATE UNIQUE INDEX ById ON Bench (id)"));
                check(db->execute("CREATE INDEX ByCode ON Bench (code)"));
            }
            const double appendSeconds = seconds(start);
            check(db->close());
            const double total = seconds(start);
            std::printf(
                "jet (indexes %s the rows): %.2f s (%.2f s, then %.2f s closing with the index build), %.0f rows/s, "
                "file %.1f MB",
                indexesFirst ? "before" : "after", total, appendSeconds, total - appendSeconds,
                double(rows) / total, double(std::filesystem::file_size(mdb)) / 1e6);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        struct rusage u {};
        wait4(pid, &status, 0, &u);
        std::printf(", peak memory %ld MB\n", u.ru_maxrss / 1024);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    };
    std::printf("rows: %ld (8 columns, 2 indexes, one unique)\n", rows);
    jetRun(true);
    jetRun(false);

    // ---- sqlite3 importing the same rows into an indexed table
    Row row;
    {
        std::ofstream out(csv);
        for (long i = 0; i < rows; ++i) {
            makeRow(i, row);
            for (int f = 0; f < 8; ++f) out << (f ? "," : "") << row.values[f];
            out << '\n';
        }
    }
    if (runChild(
            {"sqlite3", sqlite,
             "CREATE TABLE Bench (id INTEGER, code TEXT, name TEXT, qty INTEGER, price REAL, amount NUMERIC, "
             "day TEXT, flag INTEGER); CREATE UNIQUE INDEX ById ON Bench (id); CREATE INDEX ByCode ON Bench (code);"}) <
        0) {
        std::fprintf(stderr, "sqlite3 failed\n");
        return 1;
    }
    const auto sqliteStart = std::chrono::steady_clock::now();
    const long sqlitePeak = runChild({"sqlite3", sqlite, "-cmd", ".mode csv", ".import " + csv + " Bench"});
    const double sqliteSeconds = seconds(sqliteStart);

    std::printf("sqlite3: %.2f s, %.0f rows/s, peak memory %ld MB, file %.1f MB\n", sqliteSeconds,
                double(rows) / sqliteSeconds, sqlitePeak / 1024,
                double(std::filesystem::file_size(sqlite)) / 1e6);
    return 0;
}
