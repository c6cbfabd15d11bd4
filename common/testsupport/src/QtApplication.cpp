#include "testsupport/QtApplication.h"

#include <cstdlib>

namespace testsupport {

QApplication& qtApplication()
{
    static QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "plenvia-window-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}

} // namespace testsupport
