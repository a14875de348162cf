#pragma once
// A QApplication for the platform tests that make widgets, made for each test.

#include <QApplication>

#include <gtest/gtest.h>

namespace platform {

class WidgetsTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "platform_test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

} // namespace platform
