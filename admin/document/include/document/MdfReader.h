// Reading an MDF file into an empty document the way a user would build it:
// for every section, Add a definition of its kind, fill its editor's fields
// from the section's keys, and press OK when the editor's OK rule allows it.
// All validation of a loaded file is therefore the editors' own; every key
// it does not know, every reference it cannot resolve and every value it
// cannot use is reported through the document's user interface, and some
// problems end the reading early.
//
// Passes, one per kind, so that every reference points backwards: display
// rules, data sources, feature sets, feature views, thresholds, display
// sets, autoscale rules; within a pass sections are taken in file order.
// A section belongs to a kind when its name begins, case included, with the
// kind's word ("DISPLAYRULE", "DATASOURCE", ...); its definition's name is
// everything after the first blank.
#pragma once

#include "common/UserInterface.h"
#include "document/MdfDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace document {

// Reads the file at path into the document, which must be empty (just
// closed) with its path set. True when the reading went to the end (then
// `changed` is cleared); false when it ended early (what was read stays).
bool ReadMdf(MdfDocument& document, const std::string& path);

// The texts of a list of NUL-terminated texts (the form profile readers
// return): cut before its first pair of NULs, split at every NUL. When the
// list filled a buffer of bufferSize characters (0: no buffer limit), the
// "Insufficitnt buffer space to read MDF file" warning comes first. An
// empty list gives no entries.
std::vector<std::string> SplitNulList(std::string_view text, common::UserInterface& ui,
                                      std::size_t bufferSize = 0);

// The text before its first NUL, without surrounding blanks.
std::string CleanProfileValue(std::string_view text);

} // namespace document
