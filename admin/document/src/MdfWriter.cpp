// WriteMdf, MakeBackup and JoinSelected.

#include "document/MdfWriter.h"

#include "common/AtomicFile.h"
#include "common/IniFile.h"
#include "common/Paths.h"
#include "editors/Texts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace document {

using namespace editors;

namespace {

// SectionWriter ends each line with this pair itself, so the text does not depend on the line end
// of the platform.
constexpr const char* kEol = "\r\n";

constexpr const char* kBackupNameError = "Error in file name.  Cannot make backup MDF file.";
constexpr const char* kBackupQuestion = "Cannot overwrite existing backup file.  Continue save?";

// The groups of the file in their order, with their titles.
struct Group {
    Kind kind;
    const char* title;
};
// MdfText walks this table and nothing else, so a kind without a row here would not reach the file
// even if WriteSection had a case for it.
constexpr Group kGroups[] = {
    {Kind::DataSource, "; Data Source Connections"},
    {Kind::FeatureSet, "; Feature Sets"},
    {Kind::FeatureView, "; Feature Views"},
    {Kind::Threshold, "; Display Thresholds"},
    {Kind::DisplaySet, "; Display Sets"},
    {Kind::DisplayRule, "; Display Rules"},
    {Kind::AutoscaleRule, "; Autoscale Rules"},
};

// Appends to a string that the caller owns and that must outlive the writer. Text goes in exactly
// as given, without quoting.
class SectionWriter {
public:
    explicit SectionWriter(std::string& out) : out_(out) {}
    void line(std::string_view text)
    {
        out_ += text;
        out_ += kEol;
    }
    void key(std::string_view key, std::string_view value)
    {
        out_ += key;
        out_ += '=';
        out_ += value;
        out_ += kEol;
    }
    // Leaves the whole line out for an empty value, where key() would still write "click=" with
    // nothing behind it.
    void keyUnlessEmpty(std::string_view key, std::string_view value)
    {
        // The parameter hides the member function of the same name, hence this->.
        if (!value.empty()) this->key(key, value);
    }

private:
    std::string& out_;
};

// The name as the section shows it: data sources, feature sets and feature
// views without surrounding blanks, the other kinds as typed.
std::string SectionName(Kind kind, const std::string& name)
{
    // A feature set typed as " Roads " is headed "Roads", while a threshold typed the same way
    // keeps both blanks.
    const bool trimmed = kind == Kind::DataSource || kind == Kind::FeatureSet || kind == Kind::FeatureView;
    return trimmed ? std::string(common::TrimBlanks(name)) : name;
}

// Definitions left out of the file: those plenweb would refuse the whole
// map for (a section without a name; a data source without its required
// type), which the user never accepted.
bool LeftOut(const MdfDocument& document, Kind kind, int slot)
{
    const DefinitionEditor& definition = document.editor(kind, slot);
    // Blanks are trimmed here for every kind, so a name made of blanks counts as missing even
    // where SectionName would show it as typed.
    if (common::TrimBlanks(definition.name()).empty()) return true;
    return kind == Kind::DataSource && document.dataSource(slot).serverType().empty();
}

// The server type decides which keys follow, and a type other than these two would get no type
// line. LeftOut has already dropped sources with an empty one.
void WriteDataSource(SectionWriter& w, const frmDataSource& source)
{
    if (source.serverType() == kServerOxa) {
        w.key("type", "OXAdirect");
        w.key("dbname", source.dbname());
        w.key("ODBC", editors::StoredConnectString(source.testedConnectString()));
        w.key("seedfile", source.seedFile());
        w.key("fentity", source.entityNumberText());
    } else if (source.serverType() == kServerTalven) {
        w.key("type", "TLVdirect");
        w.key("dbname", source.dbname());
        w.key("seedfile", source.seedFile());
    }
    // Written for both server types, and written even when the name is empty.
    w.key("displayrule", source.displayRuleName());
}

void WriteFeatureSet(SectionWriter& w, const frmFeature& set)
{
    const FeatureSetValues values = set.storedValues();
    w.key("connect", values.connect);
    // No list means no class line at all, as for session markers. A list that is present but empty
    // would still give "class=".
    if (values.classList) w.key("class", *values.classList);
    // An empty value has a meaning here, namely every feature, so the line must not be dropped.
    w.key("features", values.features);
}

void WriteFeatureView(SectionWriter& w, const frmFeatView& view)
{
    w.key("featureset", view.featureSet());
    // The list entry that stands for no rule is not the name of a rule, so it must not end up in
    // the file as one.
    if (view.displayRule() != kNoneEntry) w.key("displayrule", view.displayRule());
    w.keyUnlessEmpty("click", view.click());
}

void WriteThreshold(SectionWriter& w, const frmThreshold& threshold)
{
    // An empty bound is a single blank, so both keys are always there.
    w.key("type", "PLX_" + threshold.thresholdType());
    // With no minimum and a maximum of 250 the lines are "minwidth= " and "maxwidth=250". A
    // temporary string made here lives until key() has copied its characters.
    w.key("minwidth", threshold.minimum().empty() ? " " : threshold.minimum());
    w.key("maxwidth", threshold.maximum().empty() ? " " : threshold.maximum());
}

// The threshold line is there in any case, the two view lists only when something is selected in
// them. A set with just the hotspot Trees has no display line.
void WriteDisplaySet(SectionWriter& w, const frmDisplay& set)
{
    w.key("threshold", set.threshold());
    w.keyUnlessEmpty("display", JoinSelected(set.selected(ViewList::Display)));
    w.keyUnlessEmpty("hotspot", JoinSelected(set.selected(ViewList::Hotspot)));
}

// Writes only what the user set. Text fields are unset when empty, the four lists when they stand
// on kDefaultEntry, so the two need different tests.
void WriteDisplayRule(SectionWriter& w, const frmDisplayRule& rule)
{
    w.keyUnlessEmpty("colormap", rule.colorMap());
    w.keyUnlessEmpty("fontmap", rule.fontMap());
    w.keyUnlessEmpty("font", rule.fontName());
    const struct {
        const char* key;
        RuleList list;
    } lists[] = {{"color", RuleList::Color},
                 {"fillcolor", RuleList::Fill},
                 {"style", RuleList::Style},
                 {"weight", RuleList::Weight}};
    // The test is against the default entry and not against zero: style "0" is a real choice and
    // gives "style=0". The table above fixes the order of the lines.
    for (const auto& list : lists)
        if (rule.listChoice(list.list) != kDefaultEntry) w.key(list.key, rule.listChoice(list.list));
    w.keyUnlessEmpty("charsize", rule.charSize());
    w.keyUnlessEmpty("fontchar", rule.fontChar());
}

// The one number field of the editor is stored under a key that depends on the rule type,
// rangemult or margin. The two window widths are written for both.
void WriteAutoscaleRule(SectionWriter& w, const frmAutoScale& rule)
{
    w.key("type", "PLX_" + rule.ruleType());
    if (rule.ruleType() == kRangeMult)
        w.key("rangemult", rule.number());
    else if (rule.ruleType() == kSessionFit)
        w.key("margin", rule.number());
    w.key("minwindow", rule.minimum());
    w.key("maxwindow", rule.maximum());
}

void WriteSection(SectionWriter& w, const MdfDocument& document, Kind kind, int slot)
{
    const DefinitionEditor& definition = document.editor(kind, slot);
    w.line("[" + std::string(TextsOf(kind).sectionWord) + " " + SectionName(kind, definition.name()) + "]");
    // There is no default case, so a compiler that checks enum switches can point out a kind that
    // was added without a writer.
    switch (kind) {
    case Kind::DataSource:
        WriteDataSource(w, document.dataSource(slot));
        break;
    case Kind::FeatureSet:
        WriteFeatureSet(w, document.featureSet(slot));
        break;
    case Kind::FeatureView:
        WriteFeatureView(w, document.featureView(slot));
        break;
    case Kind::Threshold:
        WriteThreshold(w, document.threshold(slot));
        break;
    case Kind::DisplaySet:
        WriteDisplaySet(w, document.displaySet(slot));
        break;
    case Kind::DisplayRule:
        WriteDisplayRule(w, document.displayRule(slot));
        break;
    case Kind::AutoscaleRule:
        WriteAutoscaleRule(w, document.autoscaleRule(slot));
        break;
    }
    // The empty line closes the section and parts it from the next heading.
    w.line("");
}

} // namespace

// Date and user are filled in independently. Where one cannot be had, the stamp keeps the value
// WriteStamp starts with.
WriteStamp CurrentStamp()
{
    WriteStamp stamp;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    // The buffer has no defined content when strftime returns 0, so it is copied only after
    // success. "%x" is the date form of the current locale.
    if (std::strftime(date, sizeof date, "%x", &local) > 0) stamp.date = date;
    // getenv gives null for a variable that is not set, and a string must not be assigned from
    // null.
    if (const char* user = std::getenv("USERNAME")) stamp.user = user;
    return stamp;
}

// Builds the complete file in memory. Date and user come in with the stamp instead of being read
// here, so a caller can pass fixed ones and get a predictable head line.
std::string MdfText(const MdfDocument& document, const WriteStamp& stamp)
{
    std::string out;
    SectionWriter w(out);
    w.line(";" + std::string(64, '='));
    w.line("; Plenvia Web Map - MDF File.  Created " + stamp.date + " by " + stamp.user);
    w.line("");

    const frmLayout& layout = document.layout();
    w.line("[PLX_MAPTYPE]");
    w.key("name", layout.name());
    w.key("description", layout.description());
    // Both colours are optional, and one that is not set gets no line.
    if (layout.frameColor()) w.key("framecolor", *layout.frameColor());
    if (layout.borderColor()) w.key("bordercolor", *layout.borderColor());
    w.line("");

    // The title is written before any slot is looked at, so a group without definitions still
    // shows its heading.
    for (const Group& group : kGroups) {
        w.line("");
        w.line(";" + std::string(32, '='));
        w.line(group.title);
        w.line("");
        // Slots count from 1 up to and including slotCount.
        for (int slot = 1; slot <= document.slotCount(group.kind); ++slot) {
            if (!document.editor(group.kind, slot).live() || LeftOut(document, group.kind, slot)) continue;
            WriteSection(w, document, group.kind, slot);
        }
    }
    return out;
}

// Passes no error string on, so a caller of this form learns only that the write failed, not why.
bool WriteMdf(const MdfDocument& document, const std::string& path)
{
    return WriteMdf(document, path, CurrentStamp());
}

bool WriteMdf(const MdfDocument& document, const std::string& path, const WriteStamp& stamp,
              std::string* error)
{
    const std::string native = common::NativePath(path);
    // An existing file that may not be written stays as it is, although its
    // folder would let a new file take its name.
    if (::access(native.c_str(), F_OK) == 0 && ::access(native.c_str(), W_OK) != 0) {
        if (error) *error = native + ": " + std::strerror(errno);
        return false;
    }
    // The text is complete before the write begins, as it is an argument of the call.
    return common::WriteFileAtomically(native, MdfText(document, stamp), common::Durability::Sync, error);
}

// The result says whether the save may go on, not whether a backup was made. It is true after a
// copy, when there is nothing to copy, and when the user agrees to continue.
bool MakeBackup(const std::string& path, common::UserInterface& ui)
{
    // Five characters are the shortest name with a dot and a three-letter suffix, such as "a.mdf".
    // The check also keeps the subtraction below from going under zero.
    if (path.size() < 5) {
        ui.showMessage(kBackupNameError, kTitleError, common::MessageIcon::Exclamation);
        return false;
    }
    // The last three characters are replaced whatever they are: "map.mdf" has 7, the first 4 stay,
    // and the result is "map.BAK".
    const std::string backup = path.substr(0, path.size() - 3) + "BAK";
    // A document named like its own backup has none: nothing to copy onto itself.
    if (backup == path) return true;
    if (!common::FileExists(path)) return true;

    std::string error;
    // Binary mode hands the bytes over without any conversion of line ends.
    std::ifstream in(common::NativePath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    bool copied = false;
    if (!in.bad()) {
        copied = common::WriteFileAtomically(common::NativePath(backup), bytes.str(),
                                             common::Durability::Sync, &error);
    } else {
        error = std::strerror(errno);
    }
    if (copied) return true;
    // The reason stands above the question. Yes lets the save go on without a new backup, no stops
    // it.
    return ui.askYesNo(error + "\n" + kBackupQuestion, kTitleWarning, common::MessageIcon::Question);
}

// Commas stand only between entries. An empty selection gives an empty string, which makes
// keyUnlessEmpty drop the line.
std::string JoinSelected(const Selection& selected)
{
    std::string joined;
    // A flag is used instead of testing whether the result is still empty, so an empty first entry
    // also gets its comma: "" and "a" give ",a".
    bool first = true;
    for (const std::string& entry : selected) {
        if (!first) joined += ',';
        joined += entry;
        first = false;
    }
    return joined;
}

// Here the marks belong to the entries by position, and the shorter of the two lists ends the
// walk. Entries A, B, C marked yes, no, yes give "A,C".
std::string JoinSelected(const std::vector<std::string>& entries, const std::vector<bool>& selected)
{
    std::string joined;
    bool first = true;
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i) {
        if (!selected[i]) continue;
        if (!first) joined += ',';
        joined += entries[i];
        first = false;
    }
    return joined;
}

} // namespace document
