// The one QApplication of a window test program, on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QApplication>

namespace testsupport {

// Created on first use and never destroyed: tearing a QApplication down among
// the other static objects at exit crashes in Qt's input-device cleanup.
QApplication& qtApplication();

} // namespace testsupport
