// Jet 3 reader: pages, usage maps, TDEFs, rows and long values.
//
// Every number read from a page (page numbers, row counts and offsets,
// column numbers, lengths) is checked against what holds it before it is
// used, whatever a damaged file says: damage ends the operation with the
// engine's error for a damaged database (3343), never a read outside what
// was read.
#include "jet/FileReader.h"

#include "common/Cp1252.h"
#include "Errors.h"
#include "Format.h"
#include "HeaderPage.h"
#include "RowDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

using namespace format;

// The test lets a reader whose file never opened be destroyed too. The early returns in open
// depend on this destructor to close the descriptor.
FileReader::~FileReader()
{
    if (fd_ >= 0) ::close(fd_);
}

// Builds the reader in a local pointer and hands it over only at the end, so on any failure the
// caller's pointer is untouched. The order matters: readPage needs the descriptor and the page
// count, and the catalogue is then read with the same readTable and readRows that serve other
// tables.
Status FileReader::open(const std::string& path, std::unique_ptr<FileReader>& out)
{
    std::unique_ptr<FileReader> r(new FileReader);
    r->path_ = path;
    r->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (r->fd_ < 0)
        return errno == ENOENT ? makeError(kErrFileNotFound, path) : makeError(kErrCannotOpen, path);
    // Three pages are the least that can hold the catalogue's definition on page 2. The upper
    // limit comes from row pointers, which keep the page number in their upper 24 bits: UINT32_MAX
    // >> 8 is 16777215. The division rounds down, so an incomplete page at the end isn't counted.
    struct stat st {};
    if (::fstat(r->fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(3 * kPageSize) ||
        st.st_size / off_t(kPageSize) > off_t(UINT32_MAX >> 8))
        return makeError(kErrUnrecognizedFormat, path);
    r->pageCount_ = std::uint32_t(st.st_size / off_t(kPageSize));
    std::vector<std::uint8_t> p0;
    if (Status s = r->readPage(0, p0); !s) return s;
    // The signature is compared on the page as stored, before unmasking. Fifteen characters are
    // compared, without a terminator.
    if (p0[0] != 0 || std::memcmp(p0.data() + 4, "Standard Jet DB", 15) != 0)
        return makeError(kErrUnrecognizedFormat, path);
    PageBuffer header;
    std::copy(p0.begin(), p0.end(), header.begin());
    header = unmaskHeaderPage(header);
    // These fields are meaningful only in the unmasked copy. Any version but 0 ends the opening
    // here, while the sort order and code page are merely recorded: Engine::open decides whether
    // it can append to such a file.
    r->version_ = header[0x14];
    if (r->version_ != 0) return makeError(kErrUnrecognizedFormat, path);
    r->sortOrder_ = get16(header.data() + 0x3A);
    r->codePage_ = get16(header.data() + 0x3C);
    r->key_ = get32(header.data() + 0x3E);

    // ---- the catalogue: MSysObjects, whose definition is always on page 2
    ReadTable objects;
    if (Status s = r->readTable(kMSysObjectsPage, "MSysObjects", objects); !s) return s;
    std::vector<std::vector<ReadValue>> rows;
    if (Status s = r->readRows(objects, rows); !s) return s;
    // A row holds one value per column, in the definition's order.
    auto col = [&](const char* n) {
        // The position found here also indexes a row's values. A missing column gives -1, which
        // must be ruled out before the casts to size_t below.
        for (std::size_t i = 0; i < objects.columns.size(); ++i)
            if (objects.columns[i].name == n) return int(i);
        return -1;
    };
    const int id = col("Id"), parent = col("ParentId"), name = col("Name"), type = col("Type"),
              flags = col("Flags");
    if (id < 0 || parent < 0 || name < 0 || type < 0 || flags < 0)
        return makeError(kErrUnrecognizedFormat, path);
    // Objects of every type are kept, queries and containers included; table() does the filtering.
    for (const auto& row : rows) {
        CatalogEntry e;
        e.id = std::int32_t(row[std::size_t(id)].integer);
        e.parentId = std::int32_t(row[std::size_t(parent)].integer);
        e.name = row[std::size_t(name)].bytes;
        e.type = int(row[std::size_t(type)].integer);
        e.flags = std::int32_t(row[std::size_t(flags)].integer);
        r->catalog_.push_back(e);
    }
    out = std::move(r);
    return success();
}

Status FileReader::damaged() const
{
    return makeError(kErrUnrecognizedFormat, path_);
}

// Each successful call leaves exactly one full page in the buffer, so callers may index anywhere
// within kPageSize without checking. The offset is computed in off_t, since a 32-bit product could
// wrap in a large file. A page past the end counts as damage, a short read as a disk error.
Status FileReader::readPage(std::uint32_t page, std::vector<std::uint8_t>& out) const
{
    if (page >= pageCount_) return damaged();
    out.resize(kPageSize);
    const ssize_t n = ::pread(fd_, out.data(), kPageSize, off_t(page) * off_t(kPageSize));
    return n == ssize_t(kPageSize) ? success() : makeError(kErrDiskIoRead);
}

// Turns a usage map into page numbers. The first byte selects the form: 0 is a start page followed
// by bits in the row itself, 1 is a list of pages that hold the bits. In the first form, with
// start page 100, a byte 0x05 at index 6 has bits 0 and 2 set and lists pages 108 and 110.
Status FileReader::pagesOfMap(std::uint32_t pointer, std::vector<std::uint32_t>& pages) const
{
    pages.clear();
    std::string map;
    if (Status s = rowAt(pointer, map); !s) return s;
    if (map.empty()) return damaged();
    const auto* m = reinterpret_cast<const std::uint8_t*>(map.data());
    // A map may list pages past the file's end (the free-page map lists
    // pages the file may grow into); reading one is damage. A page number
    // that does not fit 32 bits is damage at once, rather than wrapped.
    auto add = [&](std::uint64_t page) {
        if (page > UINT32_MAX) return false;
        pages.push_back(std::uint32_t(page));
        return true;
    };
    if (m[0] == 0) {
        if (map.size() < 5) return damaged();
        const std::uint32_t start = get32(m + 1);
        for (std::size_t i = 5; i < map.size(); ++i)
            for (int b = 0; b < 8; ++b)
                if (m[i] >> b & 1 && !add(std::uint64_t(start) + (i - 5) * 8 + std::size_t(b)))
                    return damaged();
        return success();
    }
    if (m[0] != 1) return damaged();
    // The bound admits whole four-byte entries only: a row of 9 bytes has two, and leftover bytes
    // are ignored.
    for (std::size_t k = 0; 1 + 4 * k + 4 <= map.size(); ++k) {
        const std::uint32_t mapPage = get32(m + 1 + 4 * k);
        // An empty entry stands for a range without any page listed. It still uses up its k,
        // because an entry's place decides which pages its bits mean.
        if (mapPage == 0) continue;
        std::vector<std::uint8_t> p;
        if (Status s = readPage(mapPage, p); !s) return s;
        if (p[0] != kPageUsageMap) return damaged();
        // The bits start after a four-byte header. Bit 3 of byte 5 in entry 2 is page 2 *
        // kPagesPerMapPage + 11.
        for (std::size_t i = 4; i < kPageSize; ++i)
            for (int b = 0; b < 8; ++b)
                if (p[i] >> b & 1 && !add(std::uint64_t(k) * kPagesPerMapPage + (i - 4) * 8 + std::size_t(b)))
                    return damaged();
    }
    return success();
}

// Collects the pages a map is stored on, not those it lists. It appends, so readTable can gather
// several maps in one list, where a page may then occur more than once. An unreadable map adds
// nothing and raises no error.
void FileReader::mapHolders(std::uint32_t pointer, std::vector<std::uint32_t>& pages) const
{
    // A pointer to page 0 means there is no map; page 0 is the file header.
    if ((pointer >> 8) == 0) return;
    std::string map;
    if (!rowAt(pointer, map) || map.empty()) return;
    pages.push_back(pointer >> 8);
    const auto* m = reinterpret_cast<const std::uint8_t*>(map.data());
    if (m[0] != 1) return;
    for (std::size_t k = 0; 1 + 4 * k + 4 <= map.size(); ++k)
        if (const std::uint32_t mapPage = get32(m + 1 + 4 * k); mapPage != 0) pages.push_back(mapPage);
}

Status FileReader::freePages(std::vector<std::uint32_t>& pages, std::vector<std::uint32_t>* bitmapPages) const
{
    if (Status s = pagesOfMap(rowPointer(kGlobalMapPage, 0), pages); !s) return s;
    if (bitmapPages) {
        // The page with the map's own row is taken out again, which leaves the separate bitmap
        // pages.
        mapHolders(rowPointer(kGlobalMapPage, 0), *bitmapPages);
        bitmapPages->erase(std::remove(bitmapPages->begin(), bitmapPages->end(), kGlobalMapPage),
                           bitmapPages->end());
    }
    // Past its end the map lists pages the file may grow into.
    pages.erase(std::remove_if(pages.begin(), pages.end(),
                               [this](std::uint32_t p) { return p < 2 || p >= pageCount_; }),
                pages.end());
    return success();
}

// Fetches one row by pointer: the low 8 bits are the row number, the rest the page, so 0x1203 is
// row 3 on page 0x12. Row offsets stand in a table after the page header, while the rows
// themselves are laid down from the page's end towards it.
Status FileReader::rowAt(std::uint32_t pointer, std::string& row, int depth) const
{
    const std::uint32_t page = pointer >> 8;
    const std::uint32_t number = pointer & 0xFF;
    std::vector<std::uint8_t> p;
    if (Status s = readPage(page, p); !s) return s;
    if (p[0] != kPageData) return damaged();
    const std::uint16_t rows = get16(p.data() + kDataRowCountOffset);
    if (number >= rows || kDataHeaderSize + 2 * std::size_t(rows) > kPageSize) return damaged();
    // The low 13 bits are the offset and the upper bits are flags: 0x47F0 is a moved row whose
    // pointer lies at 0x7F0.
    const std::uint16_t raw = get16(p.data() + kDataHeaderSize + 2 * number);
    const std::size_t start = raw & 0x1FFF;
    std::size_t end = kPageSize;
    // A row ends where the nearest row stored above it begins.
    for (std::uint16_t k = 0; k < rows; ++k) {
        // The flags are masked off because deleted and moved rows still bound their neighbours.
        // With offsets 2000, 1950 and 1900, row 1 runs from 1950 to 2000, and row 0 to the page's
        // end.
        const std::size_t o = get16(p.data() + kDataHeaderSize + 2 * k) & 0x1FFF;
        if (o > start && o < end) end = o;
    }
    if (start < kDataHeaderSize || start > end) return damaged();
    if (raw & 0x4000) { // the row moved: here is only a pointer to it
        // At most five moves are followed, so pointers that lead back to each other end as damage
        // instead of endless recursion.
        if (end - start < 4 || depth > 4) return damaged();
        return rowAt(get32(p.data() + start), row, depth + 1);
    }
    row.assign(reinterpret_cast<const char*>(p.data()) + start, end - start);
    // A deleted row is empty, except the target of a moved row, which is
    // flagged so that a scan of its page passes it by.
    if ((raw & 0x8000) && depth == 0) row.clear();
    return success();
}

// Resolves the header kept in a Memo or LongBinary field: three bytes of length, one of kind, then
// a pointer for values stored outside the row. The length is an upper limit throughout; stored
// data that is shorter gives a shorter value, not an error.
Status FileReader::longValue(const std::string& header, std::string& value) const
{
    value.clear();
    if (header.size() < kLongValueHeaderSize) return damaged();
    const auto* h = reinterpret_cast<const std::uint8_t*>(header.data());
    const std::uint32_t length = get24(h);
    const std::uint8_t kind = h[3];
    if (kind == kLongValueInline) {
        value = header.substr(kLongValueHeaderSize, length);
        return success();
    }
    std::uint32_t pointer = get32(h + 4);
    if (kind == kLongValueSinglePage) {
        if (Status s = rowAt(pointer, value); !s) return s;
        // Taking the smaller size means resize can only cut, never pad with zero bytes.
        value.resize(std::min<std::size_t>(value.size(), length));
        return success();
    }
    // A part visited twice means the chain loops: damage.
    std::string part;
    std::set<std::uint32_t> visited;
    // Each part starts with the pointer to the next. For a length of 5000 and parts of 2004 bytes,
    // three parts bring 6000 bytes, the loop stops without following the third pointer, and the
    // value is cut to 5000.
    while (pointer != 0 && value.size() < length) {
        if (!visited.insert(pointer).second) return damaged();
        if (Status s = rowAt(pointer, part); !s) return s;
        // This also catches a deleted part, which rowAt returns as an empty row.
        if (part.size() < 4) return damaged();
        pointer = get32(reinterpret_cast<const std::uint8_t*>(part.data()));
        value.append(part, 4);
    }
    value.resize(std::min<std::size_t>(value.size(), length));
    return success();
}

// Joins the definition's pages into one string and walks it with a single cursor. The sections
// have no directory: each begins where the one before ended, so every section must be stepped over
// in full, even where its content isn't wanted.
Status FileReader::readTable(std::uint32_t tdefPage, const std::string& name, ReadTable& out) const
{
    out = ReadTable{};
    out.name = name;
    out.tdefPage = tdefPage;
    // ---- the definition, continuation pages appended without their headers
    std::string t;
    // The limit of 64 pages ends a chain that loops back on itself.
    for (std::uint32_t page = tdefPage; page != 0 && out.tdefPages.size() < 64;) {
        std::vector<std::uint8_t> p;
        if (Status s = readPage(page, p); !s) return s;
        if (p[0] != kPageTdef) return damaged();
        out.tdefPages.push_back(page);
        t.append(reinterpret_cast<const char*>(p.data()) + (t.empty() ? 0 : kTdefHeaderSize),
                 t.empty() ? kPageSize : kPageSize - kTdefHeaderSize);
        page = get32(p.data() + 4);
    }
    // This points into the joined string, which must not change from here on.
    const auto* b = reinterpret_cast<const std::uint8_t*>(t.data());
    std::size_t at = 0;
    // Checks from the cursor's current position, so it has to be asked before each read and again
    // after the cursor moves.
    auto need = [&](std::size_t n) { return at + n <= t.size(); };
    if (!need(kTdefBlockSize)) return damaged();
    out.rowCount = get32(b + 12);
    out.system = b[20] == kTableTypeSystem;
    out.maxColumns = get16(b + 21);
    const int columnCount = get16(b + 25);
    const std::uint32_t logical = get32(b + 27), real = get32(b + 31);
    const std::uint32_t usedMap = get32(b + 35);
    mapHolders(usedMap, out.mapPages);
    mapHolders(get32(b + 39), out.mapPages);
    // Bounding both counts first keeps the cursor arithmetic and the loops below small.
    if (real > 1000 || logical > 1000) return damaged();
    // The per-index counts are skipped unread; the check on the next line covers this jump as
    // well.
    at = kTdefBlockSize + kRealIndexCountSize * real;
    if (!need(kColumnDescSize * std::size_t(columnCount))) return damaged();
    for (int i = 0; i < columnCount; ++i, at += kColumnDescSize) {
        ReadColumn c;
        c.type = FieldType(b[at]);
        c.number = get16(b + at + 1);
        c.varIndex = get16(b + at + 3);
        c.flags = b[at + 13];
        c.fixedOffset = get16(b + at + 14);
        c.length = get16(b + at + 16);
        // Columns are numbered below the count a row may have.
        if (c.number >= out.maxColumns) return damaged();
        out.columns.push_back(c);
    }
    // The names follow after all the column descriptions, in the same order. The first check
    // allows the length byte to be read, the second the characters it announces.
    for (auto& c : out.columns) {
        if (!need(1) || !need(1 + std::size_t(b[at]))) return damaged();
        c.name = common::Cp1252ToUtf8(t.substr(at + 1, b[at]));
        at += 1 + std::size_t(b[at]);
    }
    // An index as stored. The named indexes below refer to these by number, and two names may
    // share one.
    struct Real {
        std::vector<std::pair<int, bool>> cols;
        std::uint32_t root;
        std::uint8_t flags;
        std::uint32_t used;
    };
    std::vector<Real> reals;
    for (std::uint32_t i = 0; i < real; ++i, at += kRealIndexDescSize) {
        if (!need(kRealIndexDescSize)) return damaged();
        Real r;
        // The column slots are fixed in number, and 0xFFFF marks an unused one. The flag kept with
        // a column means descending, so a third byte of 0 gives true: the bytes 02 00 01 are
        // column 2, ascending.
        for (std::size_t k = 0; k < kMaxIndexColumns; ++k) {
            const std::uint16_t cn = get16(b + at + 3 * k);
            if (cn != 0xFFFF) r.cols.emplace_back(cn, b[at + 3 * k + 2] == 0);
        }
        r.used = get32(b + at + 30);
        mapHolders(r.used, out.mapPages);
        r.root = get32(b + at + 34);
        r.flags = b[at + 38];
        reals.push_back(r);
    }
    std::vector<std::pair<std::uint32_t, bool>> logicals;
    for (std::uint32_t i = 0; i < logical; ++i, at += kLogicalIndexDescSize) {
        if (!need(kLogicalIndexDescSize)) return damaged();
        logicals.emplace_back(get32(b + at + 4), b[at + 19] == 1);
    }
    for (const auto& [realNumber, primary] : logicals) {
        if (!need(1) || !need(1 + std::size_t(b[at]))) return damaged();
        ReadIndex idx;
        idx.name = common::Cp1252ToUtf8(t.substr(at + 1, b[at]));
        at += 1 + std::size_t(b[at]);
        idx.primary = primary;
        // An index whose number points nowhere stays in the list with its name but without columns
        // or pages.
        if (realNumber < reals.size()) {
            idx.columns = reals[realNumber].cols;
            idx.flags = reals[realNumber].flags;
            idx.rootPage = reals[realNumber].root;
            // A missing or damaged index map leaves the list empty.
            if (!pagesOfMap(reals[realNumber].used, idx.pages)) idx.pages.clear();
        }
        out.indexes.push_back(idx);
    }
    // ---- long-value columns and their usage maps, up to 0xFFFF
    while (need(2) && get16(b + at) != 0xFFFF) {
        if (!need(10)) return damaged();
        std::vector<std::uint32_t> pages;
        // Unlike an index map, an unreadable long-value map fails the whole table.
        if (Status s = pagesOfMap(get32(b + at + 2), pages); !s) return s;
        out.longValuePages.emplace_back(get16(b + at), std::move(pages));
        mapHolders(get32(b + at + 2), out.mapPages);
        mapHolders(get32(b + at + 6), out.mapPages);
        at += 10;
    }
    if (Status s = pagesOfMap(usedMap, out.dataPages); !s) return s;
    return success();
}

// Reads the live rows in page order. With rawText, Text and Memo stay in code page 1252 as stored,
// which Engine::open needs because it writes such rows back; otherwise they become UTF-8.
// Positions, when asked for, match the rows one to one.
Status FileReader::readRows(const ReadTable& table, std::vector<std::vector<ReadValue>>& rows, bool rawText,
                            std::vector<RowPosition>* positions) const
{
    rows.clear();
    if (positions) positions->clear();
    // The row decoder works on the engine's schema: rebuild it from the definition.
    TableSchema schema;
    for (const ReadColumn& rc : table.columns) {
        Column c;
        c.name = rc.name;
        c.type = rc.type;
        c.number = rc.number;
        c.fixed = rc.flags & kColumnFixed;
        c.fixedOffset = std::uint16_t(rc.fixedOffset);
        c.varIndex = std::uint16_t(rc.varIndex);
        if (!c.fixed) ++schema.varCount;
        schema.columns.push_back(c);
    }
    std::vector<Cell> cells;
    std::string row;
    for (std::uint32_t page : table.dataPages) {
        std::vector<std::uint8_t> p;
        if (Status s = readPage(page, p); !s) return s;
        // A listed page that isn't a data page of this table is passed over, not treated as
        // damage.
        if (p[0] != kPageData || get32(p.data() + kDataTdefOffset) != table.tdefPage) continue;
        const std::uint16_t count = get16(p.data() + kDataRowCountOffset);
        // Row numbers are narrowed to one byte below, so the count must be limited first.
        if (count > kMaxRowsPerPage || kDataHeaderSize + 2 * std::size_t(count) > kPageSize) return damaged();
        for (std::uint16_t r = 0; r < count; ++r) {
            const std::uint16_t raw = get16(p.data() + kDataHeaderSize + 2 * r);
            // This also skips the target of a moved row. That row is read through the pointer in
            // its old place, so it appears once, under its old position.
            if (raw & 0x8000) continue; // deleted
            if (Status s = rowAt(rowPointer(page, std::uint8_t(r)), row); !s) return s;
            if (!decodeRow(schema, row, cells)) return damaged();
            std::vector<ReadValue> values(table.columns.size());
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                // Cells are found by column number, values by place in the definition. After a
                // deletion leaves columns 0, 2 and 3, values[1] comes from cells[2].
                const Cell& c = cells[std::size_t(table.columns[i].number)];
                ReadValue& v = values[i];
                v.null = c.null;
                v.integer = c.integer;
                v.real = c.real;
                // Leaving here keeps a null Memo from reaching longValue, which would report its
                // empty header as damage.
                if (c.null) continue;
                switch (table.columns[i].type) {
                case FieldType::Text:
                    v.bytes = rawText ? c.bytes : common::Cp1252ToUtf8(c.bytes);
                    break;
                case FieldType::Memo: {
                    std::string lv;
                    if (Status s = longValue(c.bytes, lv); !s) return s;
                    v.bytes = rawText ? lv : common::Cp1252ToUtf8(lv);
                    break;
                }
                case FieldType::LongBinary:
                    if (Status s = longValue(c.bytes, v.bytes); !s) return s;
                    break;
                default:
                    v.bytes = c.bytes;
                    break;
                }
            }
            rows.push_back(std::move(values));
            if (positions) positions->push_back(RowPosition{page, std::uint8_t(r)});
        }
    }
    return success();
}

// Searches the catalogue that open filled. An object's id doubles as the page of its definition,
// and the result carries the name as the catalogue spells it, not as the caller did.
Status FileReader::table(const std::string& name, ReadTable& out) const
{
    for (const CatalogEntry& e : catalog_)
        if (e.type == 1 && sameName(e.name, name) && e.parentId == kIdTablesContainer)
            return readTable(std::uint32_t(e.id), e.name, out);
    return makeError(kErrInputTableNotFound, name);
}

} // namespace jet
