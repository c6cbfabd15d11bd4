// Page 0, the database definition page.
#pragma once

#include "Format.h"

namespace jet {

// The header of a new Jet 3.0 database: version 3, General sort order
// (0x0409), code page 1252, no database key, no password. Part of it is
// masked with RC4 as the engine expects.
format::PageBuffer buildHeaderPage();

// Undoes the mask on a copy of page 0 (for readers).
format::PageBuffer unmaskHeaderPage(const format::PageBuffer& page);

} // namespace jet
