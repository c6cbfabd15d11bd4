// Saving a document as an MDF file, and the backup of the previous version.
//
// The file is written whole or not at all: into a temporary file created
// exclusively beside the target, renamed over it after a successful close
// (plenweb reads the file on every map request; a failed write leaves the
// previous file in place). Lines end in CR LF; the layout is:
//
//   ;================================================================
//   ; Plenvia Web Map - MDF File.  Created 12/23/97 by webadmin
//
//   [PLX_MAPTYPE]                     name, description, framecolor, bordercolor
//   (blank)
//   then per group: blank, ";" + 32 "=", the group's title, blank, and each
//   live definition of the kind in slot order as its section and one blank
//   line. Groups: Data Source Connections, Feature Sets, Feature Views,
//   Display Thresholds, Display Sets, Display Rules, Autoscale Rules.
#pragma once

#include "common/UserInterface.h"
#include "document/MdfDocument.h"
#include "editors/frmDisplay.h"

#include <string>
#include <vector>

namespace document {

// The date and user of the header line.
struct WriteStamp {
    std::string date;
    std::string user;
};

// Today in the system's short date form (the C library's "%x" in the
// current locale: "12/23/97" in the C locale) and the environment variable
// USERNAME (empty when unset).
WriteStamp CurrentStamp();

// The bytes WriteMdf writes for the document.
std::string MdfText(const MdfDocument& document, const WriteStamp& stamp);

// Writes the document to path. False when the file cannot be written (its
// folder is missing, the target exists and is not writable, a write or the
// rename fails); the previous file is then untouched. The caller reports
// "Cannot write output file.".
bool WriteMdf(const MdfDocument& document, const std::string& path);
bool WriteMdf(const MdfDocument& document, const std::string& path, const WriteStamp& stamp,
              std::string* error = nullptr);

// The backup before a save: the file at path copied over the path without
// its last three characters + "BAK". True when saving may go on.
bool MakeBackup(const std::string& path, common::UserInterface& ui);

// The selected entries of a list, in list order, joined by "," with no
// blanks; empty when none is selected.
std::string JoinSelected(const editors::Selection& selected);
std::string JoinSelected(const std::vector<std::string>& entries, const std::vector<bool>& selected);

} // namespace document
