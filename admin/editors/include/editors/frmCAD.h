// The extended properties dialog ("Extended Properties"): narrows a feature
// of the catalogue, or all features, to the design-file elements with given
// properties. Ten lists (cmbProperty 0 to 9); its result is one text of
// numbers separated by ':' (trailing empty fields left out), or the chosen
// catalogue entry itself when only a feature was chosen:
//
//   OXA Direct     mslink:entity:level:type:weight:colour:style:property
//   TALVEN Direct  feature:state:component:level:type:weight:colour:style:property
//
// One instance per document, shown modally by the feature set editor.
#pragma once

#include "common/UserInterface.h"

#include <array>
#include <string>
#include <vector>

namespace editors {

class DataConnections;
class frmDataSource;

inline constexpr const char* kAllEntry = "-- All --";
inline constexpr const char* kCadCaption = "Extended Properties";

class frmCAD {
public:
    static constexpr int kListCount = 10;

    frmCAD(common::UserInterface& ui, DataConnections& connections);

    // lblProperty(i)'s caption.
    static const char* label(int list);

    const std::vector<std::string>& entries(int list) const { return lists_.at(list).entries; }
    // The chosen entry's position; 0 is "-- All --".
    int selection(int list) const { return lists_.at(list).selection; }
    bool listVisible(int list) const { return lists_.at(list).visible; }
    bool okEnabled() const { return okEnabled_; }
    bool visible() const { return visible_; }
    // The slot of the feature set that showed the dialog.
    int tag() const { return tag_; }

    // Each showing: the lists of the calling feature set's data source
    // (null when it has none) filled, and the entries of `text` preselected.
    void show(int featureSetSlot, const frmDataSource* source, const std::string& text);
    // A choice in a list, by position.
    void select(int list, int position);
    // cmdOK: false (a beep) while every list is on "-- All --".
    bool ok();
    void cancel();
    // What the dialog returned: empty when it was cancelled.
    const std::string& result() const { return result_; }

private:
    struct List {
        std::vector<std::string> entries{kAllEntry};
        int selection = 0;
        bool visible = true;
    };
    enum class Server { Other, Oxa, Talven };

    void fillOxaLists(const frmDataSource& source);
    void refreshEnabling();
    // The first entry after "-- All --" the predicate takes, or 0.
    template <typename Predicate>
    int find(int list, Predicate take) const;

    common::UserInterface& ui_;
    DataConnections& connections_;
    std::array<List, kListCount> lists_;
    Server server_ = Server::Other;
    bool okEnabled_ = false;
    bool visible_ = false;
    int tag_ = 0;
    std::string result_;
};

} // namespace editors
