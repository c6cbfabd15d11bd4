/*
 * Joins a Jet error number, a sentence and the driver's diagnostics into one error. The two
 * specific failures go through JetError, where passwords are hidden once the text is complete, so
 * the sentence and the reason are covered too.
 */
#include "JetErrors.h"

#include "data/ConnectString.h"

namespace data::detail {

editors::DatabaseError JetError(long number, const std::string& sentence,
                                const std::vector<Diagnostic>& diagnostics, std::string_view connect)
{
    std::string description = sentence;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.message.empty()) continue;
        description += "\n" + diagnostic.message + " (#" + std::to_string(diagnostic.native) + ")";
    }
    return {number, HidePasswords(std::move(description), connect)};
}

editors::DatabaseError ConnectionFailed(std::string_view connect, const std::vector<Diagnostic>& diagnostics,
                                        const std::string& reason)
{
    std::string target = ConnectValue(connect, "DSN").value_or("");
    // A missing DSN and an empty one ("DSN=;") are treated alike: the message then names the
    // masked connect string instead.
    if (target.empty()) target = editors::MaskedConnectString(connect);
    std::string sentence = "ODBC--connection to '" + target + "' failed.";
    if (!reason.empty()) sentence += "\n" + reason;
    return JetError(kJetConnectionFailed, sentence, diagnostics, connect);
}

editors::DatabaseError CallFailed(const std::vector<Diagnostic>& diagnostics, std::string_view connect)
{
    return JetError(kJetCallFailed, "ODBC--call failed.", diagnostics, connect);
}

} // namespace data::detail
