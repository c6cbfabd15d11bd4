// The file-list file: line forms, columns, blank lines and refused lines.

#include <gtest/gtest.h>

#include <cstdio>

#include "driver/FileList.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

TEST(FileList, LineForms)
{
    struct Case {
        std::string line;
        FileListLineStatus status;
        FileListEntry entry;
    };
    const Case cases[] = {
        {"roads d:\\dgn\\r1.dgn", FileListLineStatus::Entry, {"roads", "d:\\dgn\\r1.dgn", -1, -1, -1}},
        {"d:\\dgn\\r1.dgn", FileListLineStatus::Entry, {"", "d:\\dgn\\r1.dgn", -1, -1, -1}},
        {"  parcels\t/m/p.dgn 3 17 42 99\r", FileListLineStatus::Entry, {"parcels", "/m/p.dgn", 3, 17, 42}},
        {"a b 3 x 5", FileListLineStatus::Entry, {"a", "b", 3, -1, -1}},
        {"a b -2", FileListLineStatus::Entry, {"a", "b", -2, -1, -1}},
        {" \t ", FileListLineStatus::Blank, {}},
        {"", FileListLineStatus::Blank, {}},
        {std::string(40, 's') + " p.dgn", FileListLineStatus::SourceNameTooLong, {}},
        {std::string(39, 's') + " p.dgn",
         FileListLineStatus::Entry,
         {std::string(39, 's'), "p.dgn", -1, -1, -1}},
    };
    for (const Case& c : cases) {
        FileListEntry entry;
        EXPECT_EQ(ParseFileListLine(c.line, entry), c.status) << c.line;
        if (c.status != FileListLineStatus::Entry) continue;
        EXPECT_EQ(entry.sourceName, c.entry.sourceName) << c.line;
        EXPECT_EQ(entry.path, c.entry.path) << c.line;
        EXPECT_EQ(entry.segment, c.entry.segment) << c.line;
        EXPECT_EQ(entry.sid, c.entry.sid) << c.line;
        EXPECT_EQ(entry.gid, c.entry.gid) << c.line;
    }
}

class FileListFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        path_ = dir_ / "list.txt";
        testsupport::writeFile(path_, text);
        return path_;
    }
    std::string Read(std::vector<FileListEntry>& list, bool& ok)
    {
        std::FILE* err = std::tmpfile();
        ok = ReadFileListFile(path_, list, err);
        std::rewind(err);
        char buffer[1024] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, err);
        std::fclose(err);
        return std::string(buffer, n);
    }
    testsupport::TempDir dir_{"file-list"};
    std::string path_;
};

TEST_F(FileListFile, AppendsEntriesInOrder)
{
    Write("roads /m/r.dgn 1\r\n\r\n/m/plain.dgn\nparcels /m/p.dgn 2 3 4");
    std::vector<FileListEntry> list(1);
    bool ok = false;
    EXPECT_EQ(Read(list, ok), "");
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].sourceName, "roads");
    EXPECT_EQ(list[2].path, "/m/plain.dgn");
    EXPECT_EQ(list[3].gid, 4);
}

TEST_F(FileListFile, OverlongLinesAndSourceNamesAreRefused)
{
    const std::string path = Write("roads /m/r.dgn\r\n" + std::string(249, 'p') + "\r\nroads /m/" +
                                   std::string(5000, 'x') + ".dgn\r\n");
    std::vector<FileListEntry> list;
    bool ok = true;
    EXPECT_EQ(Read(list, ok), "File list " + path + ": line 3 is longer than 249 characters\n");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(list.empty());

    Write(std::string(45, 's') + " /m/r.dgn\n");
    EXPECT_EQ(Read(list, ok), "File list " + path + ": line 1 has a source name longer than 39 characters\n");
    EXPECT_FALSE(ok);
}

TEST_F(FileListFile, MissingFile)
{
    path_ = "/nonexistent/list.txt";
    std::vector<FileListEntry> list;
    bool ok = true;
    EXPECT_EQ(Read(list, ok), " Unable to open file: /nonexistent/list.txt\n");
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace driver
