// The map properties window (design caption "Map Layout"): the map's name
// and description, and the values no control shows: the frame and border
// colours read from the file and the projection, scale bar, north arrow,
// legend and map grid boxes that are never shown nor written. One per
// document, always live (slot tag -1), never deleted by the user.
#pragma once

#include "editors/EditorHost.h"
#include "editors/DefinitionEditor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace editors {

class frmLayout {
public:
    explicit frmLayout(EditorHost& host) : host_(host) {}

    static constexpr int kTag = -1;

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    // "#rrggbb"; unset for a document made with New.
    const std::optional<std::string>& frameColor() const { return frameColor_; }
    const std::optional<std::string>& borderColor() const { return borderColor_; }
    const std::string& projection() const { return projection_; }
    bool scaleBar() const { return scaleBar_; }
    bool northArrow() const { return northArrow_; }
    bool legend() const { return legend_; }
    bool mapGrid() const { return mapGrid_; }

    void setName(const std::string& text);
    void setDescription(const std::string& text);
    void setColors(const std::string& frame, const std::string& border);
    void setHiddenValues(const std::string& projection, bool scaleBar, bool northArrow, bool legend,
                         bool mapGrid);

    const std::string& caption() const { return caption_; }
    WindowState windowState() const { return windowState_; }
    // When the window was last shown (reset or restore), in the host's order.
    std::uint64_t showOrder() const { return showOrder_; }
    bool nameEnabled() const { return nameEnabled_; }
    bool okEnabled() const { return okEnabled_; }
    const std::string& acceptedName() const { return accepted_.name; }
    std::string takeFocusRequest();

    // New and the start of a reading: empty values, caption "Map Properties",
    // window shown, the document open.
    void reset();
    bool okRuleHolds() const { return !name_.empty() && !description_.empty(); }
    // cmdOK: the character rules of NameCheck on the map name.
    bool ok();
    // cmdCancel: back to the accepted values, or, before the first OK,
    // abandoning the new map.
    void cancel();
    // The close box: back to the accepted values, then minimised.
    void closeBox();
    void restore();
    void minimize();
    // The document closes it.
    void close() { windowState_ = WindowState::Hidden; }
    void activated();

private:
    struct Values {
        std::string name, description, projection;
        bool scaleBar = false, northArrow = false, legend = false, mapGrid = false;
    };
    Values current() const;
    void putBack(const Values& values);

    EditorHost& host_;
    std::string name_, description_, projection_;
    bool scaleBar_ = false, northArrow_ = false, legend_ = false, mapGrid_ = false;
    std::optional<std::string> frameColor_, borderColor_;
    std::string caption_ = "Map Layout";
    WindowState windowState_ = WindowState::Hidden;
    std::uint64_t showOrder_ = 0;
    bool nameEnabled_ = true;
    bool okEnabled_ = false;
    std::string focus_;
    Values accepted_;
};

} // namespace editors
