// The extended properties dialog: its lists, preselection and result text.

#include "editors/frmCAD.h"

#include "common/Numbers.h"
#include "common/SplitList.h"
#include "editors/FeatureCatalogue.h"
#include "editors/frmDataSource.h"

namespace editors {

namespace {

// Composes the extended property text of a feature from a set of lists. show() fills and
// preselects the lists from the server type and the given text, select() changes a choice, and
// ok() joins the chosen values with ':'. A value's place in the text decides its list, so show()
// and ok() must agree on which of the first four lists are visible. Position 0 of a list means no
// choice, which is why searches start at 1 and return 0 when nothing matches.
constexpr std::array<const char*, frmCAD::kListCount> kLabels = {
    "Select feature:",     "Select tablename:", "Select state:", "Select component:", "Enter level:",
    "Enter element type:", "Enter weight:",     "Enter color:",  "Enter style:",      "Select property:"};

void AddNumbers(std::vector<std::string>& entries, int first, int last)
{
    // Both ends are included, so 0 to 7 adds eight entries.
    for (int i = first; i <= last; ++i) entries.push_back(std::to_string(i));
}

// The value an entry stands for in the result.
std::string EntryValue(const std::string& entry)
{
    if (HasBlankRun(entry)) {
        const std::string id = EntryIdentifier(entry);
        const std::size_t slash = id.find('/');
        // An OXA identifier is category and mslink, and only the mslink goes into the result:
        // "3/12" gives "12". An identifier without a slash is used whole.
        return slash == std::string::npos ? id : id.substr(slash + 1);
    }
    // Relies on the number that opens the entry, so " 3 Point/Line" stands for 3.
    return common::FormatNumber(common::ReadNumber(entry));
}

} // namespace

frmCAD::frmCAD(common::UserInterface& ui, DataConnections& connections) : ui_(ui), connections_(connections)
{
    // Lists 4 to 9 are filled once.
    AddNumbers(lists_[4].entries, 1, 63);
    // show() matches these entries by their opening number and ok() writes that number, so the
    // wording may change but the numbers may not.
    for (const char* type :
         {" 2 Cell", " 3 Point/Line", " 4 Line String", " 6 Shape", " 7 Text Node", "11 Curve String",
          "12 Cpx String", "14 Cpx Shape", "15 Circle", "16 Arc", "17 Text"})
        lists_[5].entries.emplace_back(type);
    AddNumbers(lists_[6].entries, 0, 31);
    AddNumbers(lists_[7].entries, 0, 255);
    AddNumbers(lists_[8].entries, 0, 7);
    lists_[9].entries.emplace_back("0 Primary elem");
    lists_[9].entries.emplace_back("1 Construction elem");
    refreshEnabling();
}

const char* frmCAD::label(int list)
{
    // at() throws for a list number out of range.
    return kLabels.at(static_cast<std::size_t>(list));
}

template <typename Predicate>
int frmCAD::find(int list, Predicate take) const
{
    const std::vector<std::string>& entries = lists_[static_cast<std::size_t>(list)].entries;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (take(entries[i])) return static_cast<int>(i);
    }
    return 0;
}

void frmCAD::show(int featureSetSlot, const frmDataSource* source, const std::string& text)
{
    tag_ = featureSetSlot;
    result_.clear();
    // The first four lists depend on the server and are built anew. The others keep the entries
    // from the constructor and lose only their selection.
    for (int i = 0; i < 4; ++i) lists_[static_cast<std::size_t>(i)] = List{};
    for (int i = 4; i < kListCount; ++i) lists_[static_cast<std::size_t>(i)].selection = 0;

    server_ = Server::Other;
    if (source != nullptr && !source->serverType().empty()) {
        const char first = source->serverType().front();
        // The first letter alone decides. With another type, or without a source, the first four
        // lists get no entries here and the text is not used for preselection.
        if (first == 'O') server_ = Server::Oxa;
        if (first == 'T') server_ = Server::Talven;
    }
    if (server_ == Server::Oxa) {
        lists_[1].visible = true;
        lists_[2].visible = lists_[3].visible = false;
        fillOxaLists(*source);
    } else if (server_ == Server::Talven) {
        lists_[2].visible = lists_[3].visible = true;
        lists_[1].visible = false;
        for (std::string& entry : ReadTalvenCatalogue(source->dbname()).entries)
            lists_[0].entries.push_back(std::move(entry));
        AddNumbers(lists_[2].entries, 1, 6);
        AddNumbers(lists_[3].entries, 1, 12);
    }

    const std::vector<std::string> fields = common::SplitList(text, ':');
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    auto byNumber = [&](int list, const std::string& value) {
        if (value.empty()) return;
        const double wanted = common::ReadNumber(value);
        // Compares values and not text, so "3" finds " 3 Point/Line". A value with no match clears
        // the selection.
        lists_[static_cast<std::size_t>(list)].selection =
            find(list, [&](const std::string& e) { return common::ReadNumber(e) == wanted; });
    };
    auto containing = [&](int list, const std::string& value, const std::string& before,
                          const std::string& after) {
        if (value.empty()) return;
        // The characters around the value prevent partial matches: mslink 2 looks for "/2)", which
        // is in "(3/2)" but not in "(3/12)".
        const std::string needle = before + value + after;
        lists_[static_cast<std::size_t>(list)].selection =
            find(list, [&](const std::string& e) { return e.find(needle) != std::string::npos; });
    };
    if (server_ == Server::Oxa) {
        containing(0, field(0), "/", ")");
        containing(1, field(1), "(", ")");
        // Lists 2 and 3 are hidden for OXA and take no place in the text, so field 2 belongs to
        // list 4, the level, and field 7 to list 9.
        for (int i = 2; i <= 7; ++i) byNumber(i + 2, field(static_cast<std::size_t>(i)));
    } else if (server_ == Server::Talven) {
        containing(0, field(0), "(", ")");
        // Only list 1 is hidden here, so field 1 belongs to list 2, the state, and field 8 to list
        // 9.
        for (int i = 1; i <= 8; ++i) byNumber(i + 1, field(static_cast<std::size_t>(i)));
    }
    visible_ = true;
    refreshEnabling();
}

void frmCAD::select(int list, int position)
{
    List& target = lists_.at(static_cast<std::size_t>(list));
    // A position outside the list leaves the selection as it was.
    if (position >= 0 && position < static_cast<int>(target.entries.size())) target.selection = position;
    refreshEnabling();
}

void frmCAD::refreshEnabling()
{
    okEnabled_ = false;
    for (const List& list : lists_) okEnabled_ = okEnabled_ || list.selection > 0;
}

bool frmCAD::ok()
{
    refreshEnabling();
    if (!okEnabled_) {
        ui_.beep();
        return false;
    }
    std::string text;
    bool firstShown = true;
    for (int i = 0; i < 4; ++i) {
        const List& list = lists_[static_cast<std::size_t>(i)];
        if (!list.visible) continue;
        // The separator is written even when the list has no choice, so that later values keep
        // their place.
        if (!firstShown) text += ':';
        firstShown = false;
        if (list.selection > 0) text += EntryValue(list.entries[static_cast<std::size_t>(list.selection)]);
    }
    for (int i = 4; i < kListCount; ++i) {
        const List& list = lists_[static_cast<std::size_t>(i)];
        // These lists count whether or not something is chosen. For OXA, feature 12 with level 5
        // gives "12::5", where the empty middle field is the table name, once the trailing colons
        // are removed below.
        text += ':';
        if (list.selection > 0) text += EntryValue(list.entries[static_cast<std::size_t>(list.selection)]);
    }
    while (!text.empty() && text.back() == ':') text.pop_back();
    // Only the feature was chosen: the catalogue entry itself.
    if (text.find(':') == std::string::npos && lists_[0].selection > 0)
        text = lists_[0].entries[static_cast<std::size_t>(lists_[0].selection)];
    result_ = text;
    visible_ = false;
    return true;
}

void frmCAD::cancel()
{
    result_.clear();
    visible_ = false;
}

} // namespace editors
