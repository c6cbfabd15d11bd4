// How fast a dump is converted, and how much of that is the dump reading.
//
//   trx_bench [rows] [folder] [keep]
//
// Writes a dump of one table with rows rows (six columns of every common
// kind) to folder (the system's temp folder by default) and times
//   1. reading and converting the dump into an engine that discards every
//      value: the translator's own cost;
//   2. the same rows appended straight through the engine's record set,
//      without any dump: the engine's cost;
//   3. the whole conversion into a new database.
// and prints rows per second for each.
#include <trx/Converter.h>

#include <jet/Database.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* kCreate =
    "create table parcels (mslink integer not null, owner char(40), area_m2 double, landuse smallint, "
    "surveyed datetime, note char(30))";

// The field texts of row i, as the dump holds them and as the engine gets them.
void rowTexts(long i, std::string out[6])
{
    char buf[64];
    out[0] = std::to_string(i);
    std::snprintf(buf, sizeof buf, "Owner %07ld", i % 9999991);
    out[1] = buf;
    std::snprintf(buf, sizeof buf, "%ld.%02ld", (i * 37) % 100000, i % 100);
    out[2] = buf;
    out[3] = std::to_string(i % 17);
    std::snprintf(buf, sizeof buf, "%02ld/%02ld/19%02ld:%02ld:%02ld:00", i % 12 + 1, i % 28 + 1, 70 + i % 29,
                  i % 24, i % 60);
    out[4] = buf;
    out[5] = i % 3 ? "" : "checked";
}

void writeDump(const std::string& path, long rows)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(f, "%s\ninsert into parcels (mslink, owner, area_m2, landuse, surveyed, note) values\n",
                 kCreate);
    std::fprintf(f, "mslink 1 10 owner 12 51 area_m2 53 66 landuse 68 73 surveyed 75 94 note 96 125\n");
    std::string v[6];
    for (long i = 1; i <= rows; ++i) {
        rowTexts(i, v);
        std::fprintf(f, "%10s %-40s %14s %6s %-20s %s\n", v[0].c_str(), v[1].c_str(), v[2].c_str(),
                     v[3].c_str(), v[4].c_str(), v[5].c_str());
    }
    std::fprintf(f, "End of Table\ncreate unique index parcels_mslink on parcels (mslink)\n");
    std::fclose(f);
}

// An engine that accepts every statement and value and keeps nothing.
class DiscardingRecordset : public jet::Recordset {
public:
    jet::Status addNew() override { return {}; }
    jet::Status setField(std::string_view, std::string_view v) override
    {
        bytes += v.size();
        return {};
    }
    jet::Status setNull(std::string_view) override { return {}; }
    jet::Status update() override { return {}; }
    jet::Status close() override { return {}; }
    std::size_t bytes = 0;
};

class DiscardingDatabase : public jet::Database {
public:
    jet::Status execute(std::string_view) override { return {}; }
    jet::Status tableDef(std::string_view, jet::TableDef& out) const override
    {
        using T = jet::FieldType;
        out.name = "parcels";
        out.fields = {{"mslink", T::Long, 4, true},        {"owner", T::Text, 40, false},
                      {"area_m2", T::Double, 8, false},    {"landuse", T::Integer, 2, false},
                      {"surveyed", T::DateTime, 8, false}, {"note", T::Text, 30, false}};
        return {};
    }
    jet::Status setFieldRequired(std::string_view, int, bool) override { return {}; }
    jet::Status openAppendRecordset(std::string_view, std::unique_ptr<jet::Recordset>& out) override
    {
        out = std::make_unique<DiscardingRecordset>();
        return {};
    }
    jet::Status createQuery(std::string_view, std::string_view) override { return {}; }
    jet::Status setQuerySql(std::string_view, std::string_view) override { return {}; }
    jet::Status querySql(std::string_view, std::string& out) const override
    {
        out.clear();
        return {};
    }
    jet::Status executeQuery(std::string_view) override { return {}; }
    jet::Status deleteQuery(std::string_view) override { return {}; }
    jet::Status close() override { return {}; }
};

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void report(const char* what, long rows, double s)
{
    std::printf("%-44s %8.3f s  %12.0f rows/s\n", what, s, rows / s);
}

// The engine alone: the same table, rows and index, with no dump. The values
// are made before the clock starts.
double engineOnly(const std::string& mdb, long rows)
{
    std::filesystem::remove(mdb);
    std::vector<std::array<std::string, 6>> values(static_cast<std::size_t>(rows));
    for (long i = 1; i <= rows; ++i) {
        rowTexts(i, values[static_cast<std::size_t>(i - 1)].data());
        std::string& date = values[static_cast<std::size_t>(i - 1)][4];
        date[date.find(':')] = ' ';
    }
    auto t0 = Clock::now();
    std::unique_ptr<jet::Database> db;
    jet::Status st = jet::createDatabase(mdb, trx::kDatabaseLocale, db);
    if (!st) {
        std::printf("engine: %ld %s\n", st.number, st.description.c_str());
        return -1;
    }
    db->execute(kCreate);
    db->setFieldRequired("parcels", 0, true);
    std::unique_ptr<jet::Recordset> rs;
    db->openAppendRecordset("parcels", rs);
    static const char* names[6] = {"mslink", "owner", "area_m2", "landuse", "surveyed", "note"};
    for (const auto& v : values) {
        rs->addNew();
        for (int f = 0; f < 6; ++f) {
            if (v[f].empty() && f != 1 && f != 5)
                rs->setNull(names[f]);
            else
                rs->setField(names[f], v[f]);
        }
        rs->update();
    }
    rs->close();
    db->createQuery(trx::kIndexQueryName, "");
    db->setQuerySql(trx::kIndexQueryName, "create unique index parcels_mslink on parcels (mslink)");
    db->executeQuery(trx::kIndexQueryName);
    db->deleteQuery(trx::kIndexQueryName);
    db->close();
    return seconds(t0, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    std::string base = folder + "/trx_bench_" + std::to_string(getpid());
    std::string dump = base + ".dmp", mdb = base + ".mdb", log = base + ".log";

    auto t0 = Clock::now();
    writeDump(dump, rows);
    std::printf("dump of %ld rows: %.1f MB, written in %.3f s\n", rows,
                std::filesystem::file_size(dump) / 1e6, seconds(t0, Clock::now()));

    trx::Converter discarding(nullptr);
    discarding.setDatabaseFactory(
        [](const std::string&, std::string_view, std::unique_ptr<jet::Database>& out) {
            out = std::make_unique<DiscardingDatabase>();
            return jet::Status{};
        });
    t0 = Clock::now();
    bool ok = discarding.convert({dump, mdb, log, false}).success;
    double readOnly = seconds(t0, Clock::now());
    report("1. dump reading, engine discarding", rows, readOnly);

    double engine = engineOnly(mdb, rows);
    if (engine > 0) report("2. engine alone (same rows, no dump)", rows, engine);

    std::filesystem::remove(mdb);
    trx::Converter converter(nullptr);
    t0 = Clock::now();
    ok = converter.convert({dump, mdb, log, false}).success && ok;
    double full = seconds(t0, Clock::now());
    report("3. whole conversion", rows, full);
    if (engine > 0) std::printf("whole conversion / engine alone: %.2f\n", full / engine);
    if (std::filesystem::exists(mdb))
        std::printf("database: %.1f MB\n", std::filesystem::file_size(mdb) / 1e6);

    std::filesystem::remove(dump);
    if (argc > 3 && std::string(argv[3]) == "keep")
        std::printf("kept %s and %s\n", mdb.c_str(), log.c_str());
    else
        std::filesystem::remove(mdb);
    if (argc <= 3) std::filesystem::remove(log);
    return ok ? 0 : 1;
}
