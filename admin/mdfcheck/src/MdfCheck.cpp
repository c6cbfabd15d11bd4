// mdfcheck over the document, the reader and the writer.

#include "mdfcheck/MdfCheck.h"

#include "common/Paths.h"
#include "document/MdfDocument.h"
#include "document/MdfReader.h"
#include "document/MdfWriter.h"
#include "document/SaveChecks.h"
#include "editors/Texts.h"

namespace mdfcheck {

namespace {

constexpr const char* kUsage = "usage: mdfcheck FILE.mdf [--write OUT.mdf] [--answer yes|no]\n";
constexpr const char* kNoSuchFile = "MDF File does not exist.";
constexpr const char* kCannotWrite = "Cannot write output file.";

struct Options {
    std::string input;
    std::string output;
    bool answerYes = true;
};

// Reads the arguments from left to right and gives false for a wrong command line; options may
// then be partly filled. Options and input file can come in any order.
bool Parse(const std::vector<std::string>& arguments, Options& options)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The next argument is taken as the file name whatever it looks like. Without one, or with
        // an output already set, the branch is skipped and the leading '-' leads to the refusal
        // below. A repeated --answer is accepted, and the last one counts.
        if (argument == "--write" && i + 1 < arguments.size() && options.output.empty()) {
            options.output = arguments[++i];
        } else if (argument == "--answer" && i + 1 < arguments.size()) {
            const std::string& answer = arguments[++i];
            if (answer != "yes" && answer != "no") return false;
            options.answerYes = answer == "yes";
        } else if (!argument.empty() && argument.front() != '-' && options.input.empty()) {
            options.input = argument;
        } else {
            return false;
        }
    }
    return !options.input.empty();
}

} // namespace

// Counts and prints every box, questions included, then answers from the fixed choice. YesNoCancel
// is never answered with Cancel: "no" gives No.
common::Answer ConsoleUi::messageBox(const common::MessageBoxRequest& request)
{
    ++shown_;
    out_ << request.title << ": " << request.text << '\n';
    out_.flush();
    switch (request.buttons) {
    case common::MessageButtons::Ok:
        return common::Answer::Ok;
    case common::MessageButtons::OkCancel:
        return yes_ ? common::Answer::Ok : common::Answer::Cancel;
    case common::MessageButtons::YesNo:
    case common::MessageButtons::YesNoCancel:
        break;
    }
    return yes_ ? common::Answer::Yes : common::Answer::No;
}

std::optional<std::string> ConsoleUi::inputBox(std::string_view prompt, std::string_view title,
                                               std::string_view)
{
    ++shown_;
    out_ << title << ": " << prompt << '\n';
    return std::nullopt;
}

// Declaration order matters: the connections use ui and the document uses both, so they are
// destroyed in reverse, the document first.
int Run(const std::vector<std::string>& arguments, std::ostream& err, const ConnectionsFactory& connections)
{
    Options options;
    if (!Parse(arguments, options)) {
        err << kUsage;
        return kEndedEarly;
    }
    ConsoleUi ui(err, options.answerYes);
    if (!common::FileExists(options.input)) {
        ui.showMessage(kNoSuchFile, editors::kTitleError, common::MessageIcon::Exclamation);
        return kEndedEarly;
    }

    const std::unique_ptr<editors::DataConnections> databases = connections(ui);
    document::MdfDocument document(ui, *databases);
    document.setPath(options.input);
    const bool complete = document::ReadMdf(document, options.input);
    // Taken before the save checks, whose own messages must not change the status. A file that
    // reads without a message but draws a warning on saving still ends with 0.
    const int reading = !complete ? kEndedEarly : ui.shown() > 0 ? kMessages : kClean;
    if (options.output.empty() || !complete) return reading;

    // As Save does, without the backup: the checks, then the file.
    if (!document::CheckBeforeSave(document)) return kNotWritten;
    if (!document::WriteMdf(document, options.output)) {
        ui.showMessage(kCannotWrite, editors::kTitleError, common::MessageIcon::Exclamation);
        return kNotWritten;
    }
    return reading;
}

} // namespace mdfcheck
