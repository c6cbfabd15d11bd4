// The administrator's program around its QApplication: one copy per user,
// the installation directory, the document, the settings, the main window
// placed on the screen, and the event loop until the window closes.
#pragma once

class QApplication;

namespace app::view {

// What main() runs; the exit status (1 when another copy runs).
int RunAdministrator(QApplication& application);

} // namespace app::view
