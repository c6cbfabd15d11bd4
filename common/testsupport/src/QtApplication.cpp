#include "testsupport/QtApplication.h"

#include "testsupport/TempDir.h"

#include <cstdlib>

namespace testsupport {

QApplication& qtApplication()
{
    static QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Without a runtime folder Qt makes one in the temporary folder and
        // leaves it there; the test program's own is removed at its exit.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
            static const TempDir folder("runtime");
            ::setenv("XDG_RUNTIME_DIR", folder.str().c_str(), 1);
        }
        static int argc = 1;
        static char name[] = "plenvia-window-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}

} // namespace testsupport
