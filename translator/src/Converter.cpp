// The conversion of a TRX dump into a new Jet 3.0 database.
//
// One Conversion object lives for one call. The statement loop reads the dump
// line by line and hands each statement to its handler; the handlers report
// engine errors to one of the two error handlings, which log them, ask the
// user (or answer Yes when unattended) and say how the loop goes on.
//
// The database is built under a temporary name beside its path and renamed
// over it only after it was written out and closed without an error, so the
// path holds the previous database (or none) until then: a killed or failed
// conversion, a full disk, never leaves a half-written file there. The log
// is written line by line as the conversion goes and shows how far it came.
#include "trx/Converter.h"

#include "trx/ConversionLog.h"
#include "trx/DumpText.h"
#include "trx/LineReader.h"
#include "trx/Version.h"

#include <common/Paths.h>
#include <jet/Database.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace trx {

namespace {

// How the statement loop goes on after a handler.
enum class Flow {
    Next,   // read the next line
    Finish, // stop reading, finish as after the dump's last line
    Abort,  // the user ended the conversion after an insert error
};

// Errors that this side raises itself, numbered as the engine numbers them:
// a layout line with fewer entries than the table has fields, and a field
// (by name or number) that the table does not have.
const jet::Status kLayoutTooShort{9, "Subscript out of range"};
const jet::Status kLayoutOverflow{6, "Overflow"};
const jet::Status kNoSuchField{3265, "Item not found in this collection."};
constexpr long kDatabaseExists = 3204;

std::string errorNumberText(long number)
{
    return std::to_string(number);
}

// Field names are matched as the engine matches them, in any case.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && findNoCase(a, b) == 0;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ".<name>.XXXXXX" beside path, the form every file we replace whole is
// written under first.
std::string temporaryNameFor(const std::string& path, std::mt19937& random)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t slash = path.rfind('/');
    std::string name = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                       path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

// The engine names the file it was given; the person at the screen named
// the database's own path.
jet::Status describedFor(jet::Status status, const std::string& used, const std::string& named)
{
    for (std::size_t at = 0; (at = status.description.find(used, at)) != std::string::npos;
         at += named.size())
        status.description.replace(at, used.size(), named);
    return status;
}

class Conversion {
public:
    Conversion(UserInterface* ui, const ConversionRequest& request, const Converter::Clock& clock,
               const Converter::DatabaseFactory& factory)
        : ui_(request.interactive ? ui : nullptr), request_(request), clock_(clock), factory_(factory)
    {}
    ~Conversion()
    {
        db_.reset();
        discardStaged();
    }

    ConversionResult run();

private:
    // --- front-end channel (silent when unattended)
    void status(std::string_view text)
    {
        if (ui_) ui_->setStatus(text);
    }
    void message(std::string_view text, std::string_view title)
    {
        if (ui_) ui_->showMessage(text, title, MessageIcon::Warning);
    }

    bool prepare(ConversionResult& result);
    void writeHeader();
    bool replaceDatabase();
    jet::Status createStaged();
    void discardStaged();
    Flow statementLoop();
    bool finish(bool completeStatus);
    bool closeDatabase();
    bool logFailed();

    // --- statements
    Flow createTable(std::string_view line);
    Flow insertInto(std::string_view line);
    Flow createIndex(std::string_view line);
    void grant(std::string_view line);
    Flow loadRows(const std::string& table, std::string_view insertLine);

    // --- error handlings
    bool askToContinue(const jet::Status& error, const std::string& title);
    // A statement or one row's insertion failed: logs the error and the
    // record, and asks whether to go on. Going on reads the next statement
    // or row; ending finishes the conversion after a failed statement and
    // abandons it after a failed row.
    enum class FailedStep { Statement, Row };
    Flow errorAnswered(const jet::Status& error, const std::string& record, FailedStep step);
    Flow statementError(const jet::Status& error, std::string_view line)
    {
        return errorAnswered(error, "Record: " + std::string(line), FailedStep::Statement);
    }
    Flow insertError(const jet::Status& error, const std::string& where)
    {
        return errorAnswered(error, where, FailedStep::Row);
    }

    UserInterface* ui_;
    const ConversionRequest& request_;
    const Converter::Clock& clock_;
    const Converter::DatabaseFactory& factory_;

    LineReader dump_;
    ConversionLog log_;
    std::unique_ptr<jet::Database> db_;
    std::string stagedPath_; // the database as it is built, until renamed over its path
    std::string failure_;    // why the conversion failed, for an unattended caller
    std::chrono::system_clock::time_point start_;
    std::int64_t linesRead_ = 0;
    bool userEnded_ = false;
};

ConversionResult Conversion::run()
{
    ConversionResult result;
    if (!prepare(result)) return result;

    Flow flow = statementLoop();
    if (flow == Flow::Abort) {
        // Ended by the user after an insert error: everything stored so far
        // is kept; nothing more is read or logged.
        dump_.close();
        closeDatabase();
        log_.close();
        result.failureText = failure_;
        return result;
    }
    bool written = finish(flow == Flow::Next);
    if (!log_.healthy() && failure_.empty()) failure_ = log_.failure();
    result.success = written && log_.healthy() && !userEnded_;
    result.failureText = failure_;
    return result;
}

// Opens the dump, creates the log with its header and the new database with
// its temporary query. False when the conversion cannot start.
bool Conversion::prepare(ConversionResult& result)
{
    status("Opening TRX DMP file...");
    if (!dump_.open(request_.dumpPath)) {
        result.failureText = "Cannot open TRX Dump File " + request_.dumpPath + ".";
        message(result.failureText, "ERROR");
        return false;
    }
    // The log or the database on the dump itself would destroy the input,
    // and the log and the database as one file each other.
    for (const std::string* output : {&request_.logPath, &request_.databasePath}) {
        if (common::NameSameFile(request_.dumpPath, *output)) {
            result.failureText =
                "The TRX Dump File " + request_.dumpPath + " cannot also be the output file " + *output + ".";
            message(result.failureText, "ERROR");
            dump_.close();
            return false;
        }
    }
    if (common::NameSameFile(request_.logPath, request_.databasePath)) {
        result.failureText = "The log file " + request_.logPath + " cannot also be the output database " +
                             request_.databasePath + ".";
        message(result.failureText, "ERROR");
        dump_.close();
        return false;
    }
    if (!log_.create(request_.logPath)) {
        result.failureText = "Cannot create log file " + request_.logPath + ".";
        message(result.failureText, "ERROR");
        dump_.close();
        return false;
    }
    start_ = clock_();
    writeHeader();
    if (logFailed()) {
        result.failureText = failure_;
        log_.close();
        dump_.close();
        return false;
    }

    status("Creating new MDB database...");
    if (!replaceDatabase()) {
        result.failureText = "File protection error.  Cannot replace existing database.";
        message(result.failureText, "ERROR");
        log_.line(result.failureText);
        log_.line("Process Terminated.");
        log_.close();
        dump_.close();
        return false;
    }

    // Every failure to create the database ends the conversion: without a
    // database no statement could be carried out.
    jet::Status created = createStaged();
    if (!created) {
        result.failureText = "Create Database Error:  " + created.description;
        message(created.description, "Create Database Error " + errorNumberText(created.number));
        log_.line(result.failureText);
        log_.line("Process Terminated.");
        log_.close();
        dump_.close();
        db_.reset();
        return false;
    }

    jet::Status query = db_->createQuery(kIndexQueryName, "");
    if (!query &&
        statementError(query, std::string("Create stored query ") + kIndexQueryName) != Flow::Next) {
        // The user chose to end here: finish as after the dump's last line.
        finish(false);
        return false;
    }
    return true;
}

void Conversion::writeHeader()
{
    log_.line(std::string(kProductName) + " V" + std::to_string(kVersionMajor) + "." +
              std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision));
    log_.line(kLegalNotice);
    log_.line();
    log_.line("TRX Conversion Process Started on " + formatGeneralDate(start_));
    log_.line("TRX Dump File " + request_.dumpPath + " opened.");
    log_.line("TRX Dump File Size : " + std::to_string(dump_.size()) + " bytes.");
    log_.line("Logging progress to " + request_.logPath);
    log_.line();
}

// Checks that an existing database file can be replaced: it stays until the
// new database is complete and renamed over it. False when it exists and
// cannot be replaced (also when the name is taken by a folder, which is
// never removed).
bool Conversion::replaceDatabase()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::symlink_status(request_.databasePath, ec);
    if (ec || !fs::exists(st)) return true;
    log_.line("Overwriting existing database " + request_.databasePath + ".");
    if (fs::is_directory(st)) return false;
    return ::access(folderOf(request_.databasePath).c_str(), W_OK | X_OK) == 0;
}

// Creates the new database under a temporary name of its own beside its
// path; the engine creates it exclusively, so a name that is taken is tried
// again with another.
jet::Status Conversion::createStaged()
{
    std::mt19937 random(std::random_device{}());
    jet::Status created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string staged = temporaryNameFor(request_.databasePath, random);
        created = factory_(staged, kDatabaseLocale, db_);
        if (created) {
            stagedPath_ = staged;
            return created;
        }
        created = describedFor(created, staged, request_.databasePath);
        if (created.number != kDatabaseExists) break;
    }
    return created;
}

void Conversion::discardStaged()
{
    if (!stagedPath_.empty()) std::remove(stagedPath_.c_str());
    stagedPath_.clear();
}

Flow Conversion::statementLoop()
{
    std::string_view raw;
    std::string utf8;
    while (dump_.next(raw)) {
        ++linesRead_;
        StatementKind kind = classifyLine(raw);
        if (kind == StatementKind::None) continue;
        // Statements are handled, logged and handed to the engine in UTF-8.
        std::string_view line = cp1252ToUtf8(raw, utf8) ? std::string_view(utf8) : raw;
        Flow flow = Flow::Next;
        switch (kind) {
        case StatementKind::CreateTable:
            flow = createTable(line);
            break;
        case StatementKind::InsertInto:
            flow = insertInto(line);
            break;
        case StatementKind::CreateIndex:
            flow = createIndex(line);
            break;
        case StatementKind::Grant:
            grant(line);
            break;
        case StatementKind::None:
            break;
        }
        if (flow != Flow::Next) return flow;
        if (logFailed()) return Flow::Finish;
    }
    return Flow::Next;
}

// A log that cannot be written ends the conversion: going on would lose
// what the log must show. The database is then not put in place.
bool Conversion::logFailed()
{
    if (log_.healthy()) return false;
    if (failure_.empty()) {
        failure_ = log_.failure();
        message(failure_, "ERROR");
    }
    return true;
}

// Closes everything and logs the end with the elapsed time. False when the
// database could not be written out (the rows are then not in the file).
bool Conversion::finish(bool completeStatus)
{
    if (completeStatus) status("TRX to MDB conversion complete.");
    dump_.close();
    bool written = closeDatabase();
    auto end = clock_();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::floor<std::chrono::seconds>(end) - std::chrono::floor<std::chrono::seconds>(start_));
    log_.line();
    log_.line("Conversion Process Completed on " + formatGeneralDate(end));
    log_.line("Conversion Process Elapsed Time : " + formatElapsed(seconds.count()));
    log_.close();
    return written;
}

// Deletes the temporary query, writes the database out and renames it over
// its path. A failure to write (a full disk, say) is logged and shown: it
// must not pass for success, and the path keeps what it held.
bool Conversion::closeDatabase()
{
    if (!db_) return true;
    db_->deleteQuery(kIndexQueryName);
    jet::Status closed = db_->close();
    db_.reset();
    if (!closed) {
        closed = describedFor(closed, stagedPath_, request_.databasePath);
        discardStaged();
        message(closed.description, "Close Database Error " + errorNumberText(closed.number));
        log_.line("Close Database Error:  " + closed.description);
        if (failure_.empty()) failure_ = "Close Database Error:  " + closed.description;
        return false;
    }
    if (logFailed()) {
        discardStaged();
        return false;
    }
    if (!stagedPath_.empty() && std::rename(stagedPath_.c_str(), request_.databasePath.c_str()) != 0) {
        discardStaged();
        const std::string text = "File protection error.  Cannot replace existing database.";
        message(text, "ERROR");
        log_.line(text);
        if (failure_.empty()) failure_ = text;
        return false;
    }
    stagedPath_.clear();
    return true;
}

Flow Conversion::createTable(std::string_view rawLine)
{
    std::string_view line = trim(rawLine);
    std::string name = tableNameOf(line, StatementKind::CreateTable);
    status("Creating table " + name);
    log_.line("Creating table " + name);

    jet::Status st = db_->execute(rewriteCreateTable(line));
    if (!st) return statementError(st, rawLine);

    if (findNoCase(line, "not null") != std::string_view::npos) {
        std::vector<std::string> columns = columnDefinitions(line);
        jet::TableDef def;
        st = db_->tableDef(name, def);
        if (!st) return statementError(st, rawLine);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (findNoCase(columns[i], "not null") == std::string_view::npos) continue;
            if (i >= def.fields.size()) return statementError(kNoSuchField, rawLine);
            st = db_->setFieldRequired(name, static_cast<int>(i), true);
            if (!st) return statementError(st, rawLine);
            log_.line("Set Field Name " + def.fields[i].name +
                      " Required attribute to 'True' - as per 'not null' requirement in TRX File");
        }
    }
    log_.line("Table " + name + " created.");
    log_.line();
    return Flow::Next;
}

Flow Conversion::insertInto(std::string_view rawLine)
{
    std::string name = tableNameOf(trim(rawLine), StatementKind::InsertInto);
    return loadRows(name, std::string(rawLine));
}

// Reads the layout line and the data lines of one table up to "End of Table".
// insertLine is a copy of the statement's line: reading on overwrites the
// reader's buffer.
Flow Conversion::loadRows(const std::string& table, std::string_view insertLine)
{
    // --- set-up: errors here are statement errors
    jet::TableDef def;
    jet::Status st = db_->tableDef(table, def);
    if (!st) return statementError(st, insertLine);
    std::unique_ptr<jet::Recordset> rs;
    st = db_->openAppendRecordset(table, rs);
    if (!st) return statementError(st, insertLine);
    // The record set is closed on every way out, the user's end included.
    struct CloseOnExit {
        std::unique_ptr<jet::Recordset>& rs;
        ~CloseOnExit() { rs->close(); }
    } closer{rs};
    status("Inserting data into " + table);

    std::string_view line;
    std::vector<FieldLayout> layout;
    std::vector<jet::FieldType> types;
    bool endOfTable = false;
    std::int64_t rowNumber = 0;
    std::int64_t stored = 0;
    std::int64_t refused = 0; // rows that failed to store

    if (dump_.next(line)) {
        ++linesRead_;
        if (line.find("End of Table") != std::string_view::npos) {
            endOfTable = true; // no layout and no rows
        } else {
            std::string layoutLine;
            if (!cp1252ToUtf8(line, layoutLine)) layoutLine.assign(line);
            switch (parseLayoutLine(layoutLine, def.fields.size(), layout)) {
            case LayoutParse::Ok:
                break;
            case LayoutParse::TooShort:
                return statementError(kLayoutTooShort, insertLine);
            case LayoutParse::Overflow:
                return statementError(kLayoutOverflow, insertLine);
            }
            for (const FieldLayout& field : layout) {
                const jet::FieldDef* found = nullptr;
                for (const jet::FieldDef& f : def.fields)
                    if (equalNoCase(f.name, field.name)) found = &f;
                if (!found) return statementError(kNoSuchField, insertLine);
                types.push_back(found->type);
            }
        }
    }

    // --- the rows: errors here are insert errors
    std::string scratch, utf8Field;
    // The second log line of an insert error: "Error N in Row R, " + what.
    auto rowError = [&rowNumber](const jet::Status& error, const std::string& what) {
        return "Error " + errorNumberText(error.number) + " in Row " + std::to_string(rowNumber) + ", " +
               what;
    };
    auto recordText = [](std::string_view dataLine) {
        std::string converted;
        return "Record = " +
               (cp1252ToUtf8(trim(dataLine), converted) ? converted : std::string(trim(dataLine)));
    };
    while (!endOfTable && dump_.next(line)) {
        ++linesRead_;
        if (line.find("End of Table") != std::string_view::npos) {
            endOfTable = true;
            break;
        }
        ++rowNumber;
        st = rs->addNew();
        if (!st) {
            ++refused;
            Flow flow = insertError(st, rowError(st, recordText(line)));
            if (flow != Flow::Next) return flow;
            continue; // the row is dropped
        }
        for (std::size_t f = 0; f < layout.size(); ++f) {
            // Positions count the dump's own (code page 1252) characters:
            // cut first, then convert.
            std::string_view text = cutField(line, layout[f]);
            if (cp1252ToUtf8(text, utf8Field)) text = utf8Field;
            std::string_view value;
            bool hasValue = convertValue(types[f], text, scratch, value);
            st = hasValue ? rs->setField(layout[f].name, value) : rs->setNull(layout[f].name);
            if (!st) {
                Flow flow =
                    insertError(st, rowError(st, "Field " + layout[f].name + " of type " +
                                                     std::to_string(static_cast<int>(types[f])) +
                                                     " Value = " + std::string(hasValue ? value : text)));
                if (flow != Flow::Next) return flow;
                // the field stays unset and the row goes on
            }
        }
        st = rs->update();
        if (st) {
            ++stored;
        } else {
            // A record the engine refuses (a required field left empty, a
            // duplicate key) has no single field to name: the line is shown.
            ++refused;
            Flow flow = insertError(st, rowError(st, recordText(line)));
            if (flow != Flow::Next) return flow;
        }
        if (rowNumber % 100 == 0) status("Inserting data:  " + table + " - " + std::to_string(rowNumber));
        if (logFailed()) return Flow::Finish;
    }
    if (!endOfTable)
        log_.line("TRX Dump File ended before \"End of Table\" of table " + table +
                  "; the records read so far are kept.");
    log_.line("Loaded " + std::to_string(stored) + " records into table " + table);
    if (refused > 0) log_.line("Failed to store " + std::to_string(refused) + " records into table " + table);
    if (rowNumber == 0) log_.line("Source data contained no records.");
    log_.line();
    return Flow::Next;
}

// The index statement goes to the engine as the dump has it.
Flow Conversion::createIndex(std::string_view line)
{
    status("Creating indexes...");
    jet::Status st = db_->setQuerySql(kIndexQueryName, line);
    if (st) st = db_->executeQuery(kIndexQueryName);
    std::string sql;
    if (st) st = db_->querySql(kIndexQueryName, sql);
    if (!st) return statementError(st, line);
    log_.line("Created Index: " + sql);
    return Flow::Next;
}

void Conversion::grant(std::string_view line)
{
    log_.line("Ingored grant statement: " + std::string(line) + ". (Software is functioning as designed).");
}

bool Conversion::askToContinue(const jet::Status& error, const std::string& title)
{
    if (!ui_) return true;
    return ui_->askYesNo(error.description + "\r Would you like to attempt to continue ?", title,
                         MessageIcon::Critical, true);
}

Flow Conversion::errorAnswered(const jet::Status& error, const std::string& record, FailedStep step)
{
    const bool row = step == FailedStep::Row;
    const std::string number = errorNumberText(error.number);
    log_.line("Error  " + number + "  -- Description: " + error.description);
    log_.line(record);
    if (askToContinue(error, (row ? "INSERT ERROR " : "ERROR ") + number)) {
        status("Resuming operations...");
        log_.line("User selected to attempt to continue.");
        log_.line();
        return Flow::Next;
    }
    status("Process terminated by user.");
    log_.line("User selected to end process due to error " + number + "(" + error.description + ")");
    if (!row) log_.line("Process terminated.");
    log_.line();
    userEnded_ = true;
    return row ? Flow::Abort : Flow::Finish;
}

} // namespace

Converter::Converter(UserInterface* ui)
    : ui_(ui), clock_([] { return std::chrono::system_clock::now(); }), factory_(jet::createDatabase)
{}

ConversionResult Converter::convert(const ConversionRequest& request)
{
    Conversion conversion(ui_, request, clock_, factory_);
    return conversion.run();
}

} // namespace trx
