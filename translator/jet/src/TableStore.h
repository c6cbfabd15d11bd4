// The stored contents of one table while the database is open: its data
// pages, long values, index entries and the counts its definition records.
// Data and long-value pages are written out as they fill; index pages and
// the table definition are written when the database is closed, the index
// entries waiting for them in bounded memory (IndexEntries).
#pragma once

#include "DataPage.h"
#include "IndexEntries.h"
#include "PageFile.h"
#include "Schema.h"
#include "ValueConvert.h"
#include "jet/index/Index.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct StoredIndex {
    IndexEntries entries; // until its pages are built
    std::uint32_t rootPage = 0;
    std::uint32_t uniqueKeys = 0;
    std::vector<std::uint32_t> pages; // its index pages, once built
};

struct LongValueColumn {
    int column = 0;
    DataPage page; // shared page for values of one page or less
    std::uint32_t pageNumber = 0;
    bool open = false;
    std::vector<std::uint32_t> pages;
};

class TableStore {
public:
    // indexBudget: the memory each index's entries may take before they go
    // out to runs (IndexEntries).
    TableStore(TableSchema schema, std::uint32_t tdefPage,
               std::size_t indexBudget = IndexEntries::kDefaultBudget);

    // A table already in the file: its columns keep their stored layout, its
    // pages stay as they are and new rows go onto new pages. rows and
    // positions are its stored rows, for its index entries.
    TableStore(TableSchema schema, std::uint32_t tdefPage, std::vector<std::uint32_t> tdefPages,
               std::vector<std::uint32_t> dataPages,
               const std::vector<std::pair<int, std::vector<std::uint32_t>>>& longValuePages);
    Status indexStoredRows(const std::vector<std::vector<Cell>>& rows,
                           const std::vector<std::pair<std::uint32_t, std::uint8_t>>& positions,
                           const PageFile& file);
    const std::vector<std::uint32_t>& tdefPages() const { return tdefPages_; }

    const TableSchema& schema() const { return schema_; }
    TableSchema& schema() { return schema_; }
    std::uint32_t tdefPage() const { return tdefPage_; }
    std::uint32_t rowCount() const { return rowCount_; }

    // Checks required fields and unique indexes, then stores the row.
    Status appendRow(const std::vector<Cell>& cells, PageFile& file);

    // Adds an index to the definition and indexes the rows stored so far.
    Status addIndex(IndexDef def, PageFile& file);

    // Writes the pages still being filled. Index pages are built by
    // buildIndexes(); afterwards the table takes no more rows.
    Status flush(PageFile& file);
    Status buildIndexes(PageFile& file);

    const std::vector<std::uint32_t>& dataPages() const { return dataPages_; }
    std::uint32_t lastDataPage() const { return dataPages_.empty() ? 0 : dataPages_.back(); }
    const std::vector<StoredIndex>& indexes() const { return indexes_; }
    const std::vector<LongValueColumn>& longValueColumns() const { return longValues_; }

private:
    Status storeLongValue(LongValueColumn& lv, const std::string& value, bool allowInline, PageFile& file,
                          std::string& header);
    std::string keyFor(const IndexDef& def, const std::vector<Cell>& cells, bool& anyNull,
                       bool& allNull) const;
    bool nullsRefused(const IndexDef& def) const;
    // Decodes row number row of a data page of this table.
    // A row that the page does not hold whole is damage to the file at path.
    // sortedStarts: the page's row starts in ascending order, when known.
    Status rowFromPage(const format::PageBuffer& page, std::uint8_t row, std::vector<Cell>& cells,
                       const std::string& path,
                       const std::vector<std::uint16_t>* sortedStarts = nullptr) const;

    TableSchema schema_;
    std::uint32_t tdefPage_;
    std::vector<std::uint32_t> tdefPages_; // the definition's pages as stored (first one included)
    std::uint32_t rowCount_ = 0;
    DataPage current_;
    std::uint32_t currentPage_ = 0;
    bool currentOpen_ = false;
    std::vector<std::uint32_t> dataPages_;
    std::vector<StoredIndex> indexes_;
    std::size_t indexBudget_ = IndexEntries::kDefaultBudget;
    std::vector<LongValueColumn> longValues_;
    // Scratch buffers reused from row to row.
    std::string row_;
    std::vector<std::string> lvHeaders_;
    std::vector<std::string_view> varData_;
    std::vector<std::string> keys_;
    std::vector<char> anyNull_;
};

} // namespace jet
