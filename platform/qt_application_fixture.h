#pragma once
// A Qt application object for each platform test that needs one: QApplication
// for widgets, QCoreApplication for the event loop alone.

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace platform {

template <class Application>
class WithQtApplication : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "platform_test";
    char* argv[2] = {name, nullptr};
    Application app{argc, argv};
};

using WidgetsTest = WithQtApplication<QApplication>;

} // namespace platform
