// ReadMdf: the passes over a file's sections and the keys of each kind.

#include "document/MdfReader.h"

#include "common/IniFile.h"
#include "common/Numbers.h"
#include "common/Paths.h"
#include "common/SplitList.h"
#include "editors/Texts.h"

#include <algorithm>
#include <optional>

namespace document {

using namespace editors;

namespace {

constexpr const char* kTitleErrorInMdf = "ERROR in MDF";
constexpr const char* kTitleInternal = "Internal Error";
constexpr const char* kBufferWarning = "Insufficitnt buffer space to read MDF file";
constexpr const char* kMapQuestion = "Cannot load map properties form.  Continue reading?";
constexpr const char* kMapSection = "PLX_MAPTYPE";

// The map values arrive through fixed buffers: 31 and 95 characters.
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kValueLength = 95;

// End travels from a key through readSection to run(), which turns it into the false that ReadMdf
// returns.
enum class Step { Continue, End };
// What a kind made of one key.
enum class Key { Applied, Unknown, End };

// The texts of one kind in the reader.
struct KindReading {
    Kind kind;
    const char* word;         // the leading characters of its sections
    const char* unrecognized; // the opening of "Unrecognized ... symbol '"
    const char* question;     // when its OK rule does not allow OK
};

// The order here is the order of the passes, and a kind must stand after the kinds it refers to:
// display sets choose thresholds and feature views, so they come after both. As words are matched
// as prefixes, no word may begin another; "DISPLAYRULE" and "DISPLAYSET" part at their eighth
// letter.
constexpr KindReading kPasses[] = {
    {Kind::DisplayRule, "DISPLAYRULE", "Unrecognized DISPLAY RULE symbol '",
     "Cannot load display rule form.  Continue reading?"},
    {Kind::DataSource, "DATASOURCE", "Unrecognized DATA SOURCE symbol '",
     "Cannot load data source form.  Continue reading?"},
    {Kind::FeatureSet, "FEATURESET", "Unrecognized FEATURE SET symbol '",
     "Cannot load feature set form.  Continue reading?"},
    {Kind::FeatureView, "FEATUREVIEW", "Unrecognized FEATURE VIEW symbol '",
     "Cannot load feature view form.  Continue reading?"},
    {Kind::Threshold, "THRESHOLD", "Unrecognized THRESHOLD symbol '",
     "Cannot load threshold form.  Continue reading?"},
    {Kind::DisplaySet, "DISPLAYSET", "Unrecognized DISPLAY SET symbol '",
     "Cannot load display set form.  Continue reading?"},
    {Kind::AutoscaleRule, "AUTOSCALE", "Unrecognized AUTOSCALE RULE symbol '",
     "Cannot load autoscale rule form.  Continue reading?"},
};

// Changes just the letters A to Z, whatever the locale; other bytes, such as accented letters,
// pass unchanged.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length) text.resize(length);
    return text;
}

// The section names as a profile reader lists them: each followed by a
// NUL, the list by one more. An empty name would end the list there and
// hide every section after it; it names no definition and is left out.
std::string SectionNameList(const common::IniFile& file)
{
    std::string list;
    for (const std::string& name : file.SectionNames()) {
        if (name.empty()) continue;
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

// Each line brings its own NUL and the last one makes the closing pair at which SplitNulList
// stops. A section without lines gives a single NUL, which splits into no entries.
std::string SectionLineList(const common::IniFile& file, const std::string& section)
{
    std::string list;
    for (const std::string& line : file.SectionLines(section)) {
        list += line;
        list += '\0';
    }
    list += '\0';
    return list;
}

// One reading: the document, its user interface and the file.
class Reader {
public:
    Reader(MdfDocument& document, const common::IniFile& file)
        : doc_(document), ui_(document.ui()), file_(file)
    {}

    bool run();

private:
    bool readMap();
    Step readSection(const KindReading& kind, const std::string& section);
    Step applyKey(const KindReading& kind, DefinitionEditor& editor, const std::string& key,
                  const std::string& value);

    Key displayRuleKey(frmDisplayRule& rule, const std::string& key, const std::string& value);
    Key dataSourceKey(frmDataSource& source, const std::string& key, const std::string& value);
    Key featureSetKey(frmFeature& set, const std::string& key, const std::string& value);
    Key featureViewKey(frmFeatView& view, const std::string& key, const std::string& value);
    Key thresholdKey(frmThreshold& threshold, const std::string& key, const std::string& value);
    Key displaySetKey(frmDisplay& set, const std::string& key, const std::string& value);
    Key autoscaleKey(frmAutoScale& rule, const std::string& key, const std::string& value);

    // The reading goes on after these...
    void warn(const std::string& text)
    {
        ui_.showMessage(text, kTitleWarning, common::MessageIcon::Exclamation);
    }
    void unrecognized(const KindReading& kind, const std::string& key)
    {
        ui_.showMessage(std::string(kind.unrecognized) + key + "' in MDF file.", kTitleWarning,
                        common::MessageIcon::Information);
    }
    // ...and ends after this one.
    Key fail(const std::string& text)
    {
        ui_.showMessage(text, kTitleError, common::MessageIcon::Exclamation);
        return Key::End;
    }

    MdfDocument& doc_;
    common::UserInterface& ui_;
    const common::IniFile& file_;
};

// The layout is reset first, so values of an earlier map do not stay behind. ok() is called just
// when the layout's own rule holds; if it does not, the person may still go on, with the values
// set but not confirmed.
bool Reader::readMap()
{
    frmLayout& layout = doc_.layout();
    layout.reset();
    // The buffer cuts the value first; cleaning it then takes off the
    // blanks a cut may leave at its end.
    auto value = [&](const char* key, const char* fallback, std::size_t length) {
        // A name of 40 characters keeps its first 31; if the 31st is a blank, 30 remain. Cleaning
        // before the cut could leave that blank in place.
        return CleanProfileValue(Cut(file_.Value(kMapSection, key).value_or(fallback), length));
    };
    layout.setName(value("name", "", kNameLength));
    layout.setDescription(value("description", "", kValueLength));
    layout.setColors(value("framecolor", "#000000", kValueLength),
                     value("bordercolor", "#000000", kValueLength));
    if (layout.okRuleHolds()) {
        layout.ok();
        return true;
    }
    return ui_.askYesNo(kMapQuestion, kTitleErrorInMdf, common::MessageIcon::Exclamation);
}

// The outer loop goes over the kinds and the inner one over all sections, so a feature set may
// stand before its data source in the file and still find it. A section that fits no kind, such as
// the map's own, is passed over without a message.
bool Reader::run()
{
    const std::vector<std::string> sections = SplitNulList(SectionNameList(file_), ui_);
    if (!readMap()) return false;
    for (const KindReading& kind : kPasses) {
        for (const std::string& section : sections) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" test. "DISPLAYRULE Red" passes; "displayrule Red" does not.
            if (section.rfind(kind.word, 0) != 0) continue;
            if (readSection(kind, section) == Step::End) return false;
        }
    }
    // Reached only when every pass has finished. A reading that ends early does not clear the
    // flag.
    doc_.setChanged(false);
    return true;
}

// The definition is added before its keys are read, so it stays in the document even when one of
// them ends the reading or its OK rule fails.
Step Reader::readSection(const KindReading& kind, const std::string& section)
{
    DefinitionEditor& editor = doc_.add(kind.kind);
    const std::size_t blank = section.find(' ');
    // "DATASOURCE City Parks" gives "City Parks", since only the first blank divides. A section
    // without a blank gives its whole name, here "DATASOURCE".
    editor.setName(blank == std::string::npos ? section : section.substr(blank + 1));

    // Keys are applied in file order and a repeated key is applied again, so for a plain field the
    // last value is the one that is set last. Some keys depend on an earlier one, as in
    // autoscaleKey.
    for (const std::string& line : SplitNulList(SectionLineList(file_, section), ui_)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            // A line without "=" has no key: the whole line is reported as one.
            unrecognized(kind, line);
            continue;
        }
        // Only the first "=" divides, so values may contain more: "odbc=DSN=roads;UID=web" gives
        // the key "odbc" and the value "DSN=roads;UID=web". Neither part is trimmed here.
        if (applyKey(kind, editor, line.substr(0, equals), line.substr(equals + 1)) == Step::End)
            return Step::End;
    }

    // The rule is worked out afresh once all keys are in, as it depends on the fields together.
    // When the person chooses to go on after a failure, the definition stays without its OK being
    // pressed.
    if (editor.refreshOk()) {
        editor.ok();
        return Step::Continue;
    }
    return ui_.askYesNo(kind.question, kTitleErrorInMdf, common::MessageIcon::Exclamation) ? Step::Continue
                                                                                           : Step::End;
}

// The casts hold because readSection got the editor from add() for this same kind. A kind's method
// only sorts its key into applied, unknown or end; unknown keys are reported here, in one place.
Step Reader::applyKey(const KindReading& kind, DefinitionEditor& editor, const std::string& key,
                      const std::string& value)
{
    // Keys are compared in lower case; values are used as they stand.
    const std::string lower = Lower(key);
    Key result = Key::Unknown;
    switch (kind.kind) {
    case Kind::DisplayRule:
        result = displayRuleKey(static_cast<frmDisplayRule&>(editor), lower, value);
        break;
    case Kind::DataSource:
        result = dataSourceKey(static_cast<frmDataSource&>(editor), lower, value);
        break;
    case Kind::FeatureSet:
        result = featureSetKey(static_cast<frmFeature&>(editor), lower, value);
        break;
    case Kind::FeatureView:
        result = featureViewKey(static_cast<frmFeatView&>(editor), lower, value);
        break;
    case Kind::Threshold:
        result = thresholdKey(static_cast<frmThreshold&>(editor), lower, value);
        break;
    case Kind::DisplaySet:
        result = displaySetKey(static_cast<frmDisplay&>(editor), lower, value);
        break;
    case Kind::AutoscaleRule:
        result = autoscaleKey(static_cast<frmAutoScale&>(editor), lower, value);
        break;
    }
    // Reports the key as the file spells it, not the lower case form used for comparing.
    if (result == Key::Unknown) unrecognized(kind, key);
    return result == Key::End ? Step::End : Step::Continue;
}

// Four keys choose from lists and can be refused; the others set their text without a check here.
// "font" and "charsize" are accepted as second spellings of "fontname" and "fontsize".
Key Reader::displayRuleKey(frmDisplayRule& rule, const std::string& key, const std::string& value)
{
    static const struct {
        const char* key;
        RuleList list;
    } kLists[] = {{"color", RuleList::Color},
                  {"fillcolor", RuleList::Fill},
                  {"weight", RuleList::Weight},
                  {"style", RuleList::Style}};
    if (key == "colormap")
        rule.setColorMap(value);
    else if (key == "fontmap")
        rule.setFontMap(value);
    else if (key == "fontname" || key == "font")
        rule.setFontName(value);
    else if (key == "fontsize" || key == "charsize")
        rule.setCharSize(value);
    else if (key == "fontchar")
        rule.setFontChar(value);
    else {
        for (const auto& list : kLists) {
            if (key != list.key) continue;
            // The list takes the text of the value's number ("12abc" is 12);
            // a number the list does not offer (256, 2.5, -1) is reported
            // and the list keeps its choice.
            if (!rule.chooseListEntry(list.list, common::NormaliseNumber(value)))
                ui_.showMessage("Unrecognized DISPLAY RULE value '" + key + "=" + value + "' in MDF file.",
                                kTitleWarning, common::MessageIcon::Information);
            // A refused value still counts as applied: it has had its own message, and Unknown
            // would bring a second one about the key.
            return Key::Applied;
        }
        return Key::Unknown;
    }
    return Key::Applied;
}

// A server type, database file or connect string that cannot be found ends the whole reading,
// while a missing seed file or display rule only brings a warning.
Key Reader::dataSourceKey(frmDataSource& source, const std::string& key, const std::string& value)
{
    if (key == "type") {
        if (!source.loadServerType(value)) return fail("Server Not Found");
    } else if (key == "pdxserver") {
        // The PDX server list is never filled: no value can be in it.
        return fail("Invalid PDX Server");
    } else if (key == "dbname") {
        // The name is set before the file is looked for, so it remains in the editor even when the
        // reading ends here.
        source.setDbname(value);
        if (!common::FileExists(value)) return fail("File '" + value + "' does not exist.");
    } else if (key == "odbc") {
        if (!source.loadConnectString(value)) return fail("ODBC Data Source Not Found");
    } else if (key == "seedfile") {
        source.setSeedFile(value);
        // Matched only so that the key is not reported as unrecognized; its value is dropped.
        if (!common::FileExists(value)) warn("Seed file '" + value + "' does not exist.");
    } else if (key == "fentity") {
        // The connection test at OK finds the entity number again.
    } else if (key == "displayrule") {
        // Display rules are read in the first pass, so a rule missing here is not in the file
        // under that name, wherever its section stands.
        if (doc_.liveDisplayRuleNamed(value))
            source.setDisplayRuleName(value);
        else
            warn("Display Rule '" + value + "' not found.");
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

// Each value is also kept as read, before it is used, so the text from the file stays with the
// feature set even when its data source is not found.
Key Reader::featureSetKey(frmFeature& set, const std::string& key, const std::string& value)
{
    if (key == "connect") {
        set.keepReadValue("connect", value);
        // The session markers have one text in the file and another as a source name, so the value
        // is translated for the choice. The warning below still quotes the file's text.
        const std::string source = value == kSessionMarkersConnect ? std::string(kSessionMarkers) : value;
        if (!set.chooseSource(source)) warn("Data Source '" + value + "' not found.");
    } else if (key == "class") {
        set.keepReadValue("class", value);
        set.setClassOverride(value);
    } else if (key == "features") {
        set.keepReadValue("features", value);
        set.loadFeatures(value);
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

// References to a feature set or display rule that cannot be chosen are reported and the reading
// goes on; whether the view can do without them is left to its OK rule in readSection.
Key Reader::featureViewKey(frmFeatView& view, const std::string& key, const std::string& value)
{
    if (key == "featureset") {
        if (!view.chooseFeatureSet(value)) warn("Feature '" + value + "' is invalid.");
    } else if (key == "displayrule") {
        if (!view.chooseDisplayRule(value)) warn("Display Rule '" + value + "' is invalid.");
    } else if (key == "click") {
        view.setClick(value);
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

Key Reader::thresholdKey(frmThreshold& threshold, const std::string& key, const std::string& value)
{
    if (key == "type") {
        // "PLX_" first in the files the administrator writes.
        if (!threshold.chooseType(value.size() > 4 ? value.substr(4) : std::string()))
            warn("Invalid Threshold Type");
    } else if (key == "minwidth") {
        threshold.setMinimum(value);
    } else if (key == "maxwidth") {
        threshold.setMaximum(value);
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

Key Reader::displaySetKey(frmDisplay& set, const std::string& key, const std::string& value)
{
    if (key == "threshold") {
        if (!set.chooseThreshold(value)) warn("Threshold '" + value + "' not found.");
    } else if (key == "display") {
        // Each view is looked up by itself: for "Roads,Lakes" with no view "Lakes", "Roads" is
        // selected and one warning names "Lakes". Entries are only ever switched on here, so a
        // second "display" line adds to the first.
        for (const std::string& view : common::SplitList(value, ','))
            if (!set.setSelected(ViewList::Display, view, true))
                warn("Feature View '" + view + "' not found.");
    } else if (key == "hotspot") {
        for (const std::string& view : common::SplitList(value, ','))
            if (!set.setSelected(ViewList::Hotspot, view, true))
                warn("Feature View hotspot '" + view + "' not found.");
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

// "rangemult" and "margin" fill the same number field, and the rule type in force at that moment
// decides which one is accepted. "type" must therefore stand before them in the section; otherwise
// they are judged by the type the editor started with.
Key Reader::autoscaleKey(frmAutoScale& rule, const std::string& key, const std::string& value)
{
    if (key == "type") {
        if (value.rfind("PLX_", 0) != 0) {
            warn("Unrecognized Autoscale Rule");
        } else {
            // The prefix has been tested, so taking off four characters leaves the bare type; the
            // warning quotes it in that form.
            const std::string rest = value.substr(4);
            if (!rule.chooseRuleType(rest)) warn("Autoscale Rule '" + rest + "' is invalid.");
        }
    } else if (key == "rangemult") {
        if (rule.ruleType() == kRangeMult)
            rule.setNumber(value);
        else
            warn("Error in Autoscale Rule\nCannot combine 'SESSION_FIT' rule with a range multiplier.");
    } else if (key == "margin") {
        if (rule.ruleType() == kSessionFit)
            rule.setNumber(value);
        else
            warn("Error in Autoscale Rule\nCannot combine 'RANGE_MULT' rule with a margin value.");
    } else if (key == "minwindow") {
        rule.setMinimum(value);
    } else if (key == "maxwindow") {
        rule.setMaximum(value);
    } else {
        return Key::Unknown;
    }
    return Key::Applied;
}

} // namespace

// A path that cannot be read raises no error here: the passes find no sections, the map takes its
// default values, and the result depends on the layout's OK rule or the person's answer.
bool ReadMdf(MdfDocument& document, const std::string& path)
{
    // A file that cannot be read has no sections, as an empty one.
    const common::IniFile file =
        common::IniFile::Load(common::NativePath(path)).value_or(common::IniFile::FromText(""));
    // The feature sets of one data source share the catalogue loaded first.
    struct ReadingScope {
        MdfDocument& document;
        // The destructor switches reading mode off on every way out, also when an exception leaves
        // run(). Without that, catalogueOfReading would go on handing out kept catalogues after
        // the reading.
        ~ReadingScope() { document.setReading(false); }
    } scope{document};
    document.setReading(true);
    return Reader(document, file).run();
}

std::vector<std::string> SplitNulList(std::string_view text, common::UserInterface& ui,
                                      std::size_t bufferSize)
{
    // A list that filled its buffer (no room left for one more entry and the
    // closing NULs) may have been cut short.
    if (bufferSize > 0 && text.size() + 2 >= bufferSize)
        ui.showMessage(kBufferWarning, kTitleInternal, common::MessageIcon::Exclamation);
    // The length of 2 is given because a plain literal would end at its first NUL and be empty.
    // "A", NUL, "B", NUL, NUL is cut to "A", NUL, "B" and gives two entries.
    const std::size_t end = text.find(std::string_view("\0\0", 2));
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::vector<std::string> entries;
    // The loop would turn either of these into one empty entry. A lone NUL is what the list
    // builders give for a file without sections or a section without lines.
    if (text.empty() || text == std::string_view("\0", 1)) return entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = text.find('\0', start);
        if (nul == std::string_view::npos) {
            entries.emplace_back(text.substr(start));
            break;
        }
        entries.emplace_back(text.substr(start, nul - start));
        start = nul + 1;
        // A text that ends in a single NUL stops here; going round again would add an empty entry
        // after the last one.
        if (start == text.size()) break;
    }
    return entries;
}

// The cut comes before the trimming, so blanks just before the NUL go too: "ab ", NUL, "cd" gives
// "ab".
std::string CleanProfileValue(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return std::string(common::TrimBlanks(text));
}

} // namespace document
