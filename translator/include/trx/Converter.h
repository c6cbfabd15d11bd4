// The conversion of one TRX dump file into a new Jet 3.0 (Access 97)
// database, with its progress log.
#pragma once

#include "trx/UserInterface.h"

#include <jet/Database.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace trx {

struct ConversionRequest {
    std::string dumpPath;
    std::string databasePath;
    std::string logPath;
    // True when called from the window: status texts are shown and errors
    // are asked about. False for the command line: no status, no messages,
    // every error question is answered Yes.
    bool interactive = false;
};

struct ConversionResult {
    bool success = false;
    // Set when the conversion failed before the log could take the reason
    // (dump not readable, log not creatable), so that an unattended caller
    // can still report it.
    std::string failureText;
};

// The locale string every created database gets.
inline constexpr const char* kDatabaseLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// The name of the stored query that carries the index statements while a
// conversion runs.
inline constexpr const char* kIndexQueryName = "Append TRX Data";

class Converter {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using DatabaseFactory = std::function<jet::Status(const std::string& path, std::string_view locale,
                                                      std::unique_ptr<jet::Database>& out)>;

    // ui may be null in non-interactive mode (it is never used then).
    explicit Converter(UserInterface* ui);

    // Replaces the clock the start and end times are taken from.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Replaces jet::createDatabase, the engine the database is created with.
    void setDatabaseFactory(DatabaseFactory factory) { factory_ = std::move(factory); }

    ConversionResult convert(const ConversionRequest& request);

private:
    UserInterface* ui_;
    Clock clock_;
    DatabaseFactory factory_;
};

} // namespace trx
