// Bad requests through nginx: each a 4xx with a short text; nothing created
// anywhere (not in the cache either), no generator started.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

#include "ServiceFixture.h"
#include "testsupport/Files.h"

using namespace servicetest;

namespace {

// Every file of the fixture but the servers' own logs and nginx's folder:
// path -> size and modification time.
std::map<std::string, std::string> Files(const ServiceFixture& service)
{
    // Keyed by path, so two snapshots can be compared whole. The modification time reveals a file
    // rewritten at the same size, and a folder's time reveals a file created in it and deleted
    // again.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(service.dir().path())) {
        const std::string path = entry.path().string();
        // These change with every request, even a refused one, and would make the snapshots
        // differ.
        if (path.find("/nginx/") != std::string::npos || path.find("plenmapd-") != std::string::npos)
            continue;
        std::string stamp = entry.is_directory() ? "folder" : std::to_string(entry.file_size());
        stamp += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
        files[path] = stamp;
    }
    return files;
}

// One request that must be refused; what names it in the messages of a failed check.
struct Bad {
    const char* what;
    std::string target;
    int status; // 0: any 4xx (nginx may answer before the service does)
    std::string method = "GET";
};

} // namespace

TEST(BadRequests, EachIsRefusedAndLeavesNothingBehind)
{
    // Declared before the fixture and so destroyed after it: the folder is still there while the
    // service shuts down.
    testsupport::TempDir counter("counter");
    ServiceSetup setup = ServiceFixture::countingSetup(counter);
    // Limits a window to 250000 units. The reversed and partly outside windows below stay within
    // 200000 by 150000, so their size is not what gets them refused; "wider than the limit" spans
    // 300000.
    setup.maxSize = "250000";
    ServiceFixture service(setup);
    // Taken once the fixture is up, so what start-up itself creates is not counted as a trace of a
    // bad request.
    const std::map<std::string, std::string> before = Files(service);

    // A valid window, added to most cases so that a request has just one thing wrong with it. The
    // last test here shows that it is served on its own.
    const std::string detail = std::string("bbox=") + kDetailWindow;
    const std::vector<Bad> cases = {
        {"unknown map", "/maps/nowhere.cgm?" + detail, 404},
        {"unknown map, valid form", "/maps/Millbrook.cgm?" + detail, 404},
        {"../ in a name", "/maps/../maps/millbrook.cgm", 0},
        {"escaped ../", "/maps/..%2Fmillbrook.cgm?" + detail, 0},
        {"escaped ../ twice", "/maps/%2e%2e%2fmaps%2fmillbrook.cgm", 0},
        {"a path below /maps", "/maps/x/millbrook.cgm", 404},
        {"NUL in a name", "/maps/millbrook%00.cgm", 0},
        {"unknown format", "/maps/millbrook.exe?" + detail, 404},
        {"NaN", "/maps/millbrook.cgm?bbox=nan,20100000,10250000,20250000", 400},
        {"infinite", "/maps/millbrook.cgm?bbox=10050000,20100000,inf,20250000", 400},
        {"overflowing to infinity", "/maps/millbrook.cgm?bbox=10050000,20100000,1e400,20250000", 400},
        {"reversed x", "/maps/millbrook.cgm?bbox=10250000,20100000,10050000,20250000", 400},
        {"reversed y", "/maps/millbrook.cgm?bbox=10050000,20250000,10250000,20100000", 400},
        {"empty window", "/maps/millbrook.cgm?bbox=10050000,20100000,10050000,20250000", 400},
        {"three numbers", "/maps/millbrook.cgm?bbox=10050000,20100000,10250000", 400},
        {"outside the map", "/maps/millbrook.cgm?bbox=0,0,100000,100000", 400},
        {"partly outside", "/maps/millbrook.cgm?bbox=10350000,20100000,10450000,20250000", 400},
        {"wider than the limit", "/maps/millbrook.cgm?bbox=10000000,20000000,10300000,20100000", 400},
        {"no bbox, the extent is over the limit", "/maps/millbrook.cgm", 400},
        {"unknown parameter", "/maps/millbrook.cgm?" + detail + "&format=png", 400},
        {"parameter in upper case", "/maps/millbrook.cgm?BBOX=" + std::string(kDetailWindow), 400},
        {"bbox twice", "/maps/millbrook.cgm?" + detail + "&" + detail, 400},
        {"session with a path", "/maps/millbrook.cgm?" + detail + "&session=..%2Fs1", 400},
        {"session with a slash", "/maps/millbrook.cgm?" + detail + "&session=a/b", 400},
        {"bad escape", "/maps/millbrook.cgm?" + detail + "%G0", 400},
        {"over-long query (service)", "/maps/millbrook.cgm?" + detail + "&pad=" + std::string(1500, 'x'),
         414},
        {"over-long query (nginx)", "/maps/millbrook.cgm?" + detail + "&pad=" + std::string(20000, 'x'), 0},
        {"POST", "/maps/millbrook.cgm?" + detail, 405, "POST"},
        {"DELETE", "/maps/millbrook.cgm?" + detail, 405, "DELETE"},
    };
    for (const Bad& bad : cases) {
        const HttpReply reply = service.get(bad.target, {}, bad.method);
        // With status 0 nginx may be the one that answers, so only the 4xx range and a loose size
        // limit are checked.
        if (bad.status != 0) {
            EXPECT_EQ(reply.status, bad.status) << bad.what << ": " << reply.body;
        }
        EXPECT_GE(reply.status, 400) << bad.what;
        EXPECT_LT(reply.status, 500) << bad.what;
        EXPECT_LT(reply.body.size(), 400u) << bad.what;
        // An exact status means the service itself answered: then the reply must be plain text
        // without markup and under 100 bytes.
        if (bad.status != 0) {
            EXPECT_EQ(reply.header("content-type"), "text/plain; charset=utf-8") << bad.what;
            EXPECT_EQ(reply.body.find("<"), std::string::npos) << bad.what;
            EXPECT_LT(reply.body.size(), 100u) << bad.what;
        }
    }
    // Compared before the good request below, which may well fill the cache.
    EXPECT_EQ(Files(service), before);
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 0);

    // The service still serves a good request afterwards.
    EXPECT_EQ(service.get("/maps/millbrook.cgm?" + detail).status, 200);
    // Exactly one run for the good request also proves that the counter works, so the 0 above
    // means something.
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 1);
}

TEST(BadRequests, ASessionOnAMapWithoutSessionsIsRefused)
{
    ServiceFixture service;
    // The fixture has no map of this name yet, so the 404 shows that the later 200 comes from the
    // file written below.
    EXPECT_EQ(service.get(std::string("/maps/plain.cgm?bbox=") + kDetailWindow).status, 404);
    // A map added while the service runs is served after SIGHUP.
    testsupport::writeFile(service.mapsFolder() + "/plain.map",
                           "[map]\ndirectory=" + service.siteFolder() +
                               "\nmdf=samples/project/millbrook.mdf\nfiles=samples/project/filelist.txt\n"
                               "extent=10000000,20000000,10400000,20300000\n");
    service.signalInstance(0, SIGHUP);
    // The signal is handled in the service's own loop, some time after it was sent, so the test
    // asks again every 50 ms. After 100 tries, about 5 seconds of waiting, it gives up and the
    // check below fails.
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = service.get(std::string("/maps/plain.cgm?bbox=") + kDetailWindow).status;
    }
    EXPECT_EQ(status, 200);
    // The same request that was just served, plus a session, so the session alone causes the 400.
    const HttpReply reply = service.get(std::string("/maps/plain.cgm?bbox=") + kDetailWindow + "&session=s1");
    EXPECT_EQ(reply.status, 400);
    // The text is compared in full, newline included, so a change of wording in the service has to
    // be made here too.
    EXPECT_EQ(reply.body, "400 Bad Request: this map has no sessions\n");
}
