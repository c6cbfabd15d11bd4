// What the design-file pass and the session-marker pass share: the run's
// options turned into the element translation's settings, and the map
// definition's selection turned into the pass's hooks.
#pragma once

#include "driver/RunOptions.h"
#include "elements/DesignFilePass.h"

namespace driver {

// The translation settings of the run (units, clip, colour table, font
// lists, error text and report lines).
elements::TranslationSettings TranslationSettingsOf(RunOptions& options);

// Hooks over options.mapDefinition: the selection is kept in
// options.currentSelection while a file is read. `paintSpecs` says whether
// paint specification overrides apply (not to session markers).
elements::PassHooks SelectionHooksOf(RunOptions& options, bool paintSpecs);

} // namespace driver

namespace driver {

// Runs the session-marker pass over options.markerStream. Returns 0.
int RunSessionMarkerPass(RunOptions& options);

} // namespace driver
