// Texts of the editors that more than one editor shows: the life cycle's
// messages and the titles of the message boxes. Each editor's own texts
// (labels, list entries, its check messages) are constants in its header.
#pragma once

namespace editors {

// Titles of message boxes.
inline constexpr const char* kTitleError = "ERROR";
inline constexpr const char* kTitleWarning = "Warning";
inline constexpr const char* kTitleAreYouSure = "Are you sure?";
inline constexpr const char* kTitleDeleteInterrupted = "DELETE INTERRUPTED";
inline constexpr const char* kTitleInternalError = "INTERNAL ERROR";
// The input box's title, the application's.
inline constexpr const char* kApplicationTitle = "Plenvia Web Map Administrator";

// NameCheck.
inline constexpr const char* kNameFirstLetter = "The first letter of the name must be a letter from A to Z.";
inline constexpr const char* kNameCharacters =
    "A name can contain only numbers, letters, spaces, and underbars.";
inline constexpr const char* kNameEndsWithSpace = "A name cannot end with a space.";
inline constexpr const char* kDuplicateNameOpening = "Duplicate name in ";
inline constexpr const char* kDuplicateNameClosing = " form.";

// The close request.
inline constexpr const char* kConfirmRemove = "Remove this form and all associated data?";
inline constexpr const char* kCannotDeleteDefault = "You cannot delete the default display rule.";
inline constexpr const char* kShowRelatedData = "Show related data?";

// Files named in fields.
inline constexpr const char* kFileOpening = "File ";
inline constexpr const char* kDoesNotExistClosing = " does not exist.";

// The name of the default display rule.
inline constexpr const char* kDefaultRuleName = "DEFAULT";

} // namespace editors
