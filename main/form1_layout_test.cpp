// Form1's layout: controls at their designed places, every text whole in the
// designed font, the preview's characters one column wide.

#include "main/form1_fixture.h"

#include "main/form1.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenuBar>

namespace vexmoro {
namespace {

// The designed sizes fit a 9-point CJK font; in a larger one Label4 loses its
// last characters, the box-size fields cut their digits and the status line's
// text falls on the window's bottom edge.
TEST_F(Form1Test, EveryTextShowsWholeInItsDesignedControl)
{
    startWithoutPicture();
    struct Case {
        const char* name;
        QRect designed;
        bool sizesToText;
    };
    const Case cases[] = {
        {"Frame2", pixels(240, 6000, 3615, 2175), false},   {"Command1", pixels(960, 1560, 1455, 495), false},
        {"Command2", pixels(960, 630, 1455, 480), false},   {"Label6", pixels(240, 1290, 2880, 180), true},
        {"Label5", pixels(120, 360, 3330, 180), true},      {"Text2", pixels(600, 8460, 3975, 195), false},
        {"Frame1", pixels(8160, 6000, 3735, 2175), false},  {"Command4", pixels(360, 1440, 1095, 375), false},
        {"Command3", pixels(2160, 1440, 1335, 375), false}, {"Text4", pixels(1440, 960, 375, 270), false},
        {"Text3", pixels(1440, 600, 375, 270), false},      {"Label4", pixels(2520, 480, 975, 975), false},
        {"Label8", pixels(1920, 960, 180, 180), true},      {"Label7", pixels(1920, 600, 180, 180), true},
        {"Label3", pixels(120, 960, 1080, 180), true},      {"Label2", pixels(120, 600, 1080, 180), true},
        {"Label10", pixels(9480, 8475, 2535, 255), false},  {"Label9", pixels(4800, 8490, 4455, 255), false},
        {"Label1", pixels(120, 8475, 450, 180), true},
    };
    for (const Case& c : cases) {
        QWidget* widget = control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        // A label that sizes itself to its text fits by its own size: its designed one is the test.
        if (!c.sizesToText) {
            EXPECT_EQ(widget->geometry(), c.designed) << c.name;
        }
        EXPECT_EQ(misfit(widget, c.designed), "") << c.name;
    }
}

TEST_F(Form1Test, LayoutPlacesTheControlsAsDesigned)
{
    startWithoutPicture();
    struct Case {
        const char* name;
        QRect pixels;
    };
    const Case cases[] = {
        {"Picture1", {0, 8, 320, 336}}, {"Text1", {0, 8, 801, 385}},      {"Frame2", {16, 400, 241, 145}},
        {"Command2", {64, 42, 97, 32}}, {"Frame1", {544, 400, 249, 145}}, {"Command4", {24, 96, 73, 25}},
        {"Text3", {96, 40, 25, 18}},    {"Text2", {40, 564, 265, 13}},    {"Label9", {320, 566, 297, 17}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(control<QWidget>(c.name)->geometry(), c.pixels) << c.name;
    // Picture1 lies over Text1, so hiding it uncovers the preview.
    EXPECT_EQ(control<QWidget>("Form1")->childAt(100, 100), picture1());
    EXPECT_FALSE(control<QWidget>("HScroll2")->isVisible());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QStringList menus;
    for (QAction* action : form->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus,
              (QStringList{QStringLiteral("打开(&O)"), QStringLiteral("保存(&S)"), QStringLiteral("开启/关闭设置(&E)"),
                           QStringLiteral("关于(&A)"), QStringLiteral("帮助(&H)")}));
    EXPECT_EQ(control<QWidget>("Command2")->toolTip(),
              QStringLiteral("如果载入新图片后没有显示,刷新使更改过的设置生效"));
}

// The art lines up only when every character it can hold has one advance in
// the preview's font (a font may call itself proportional and still qualify);
// the other controls keep the user-interface font.
TEST_F(Form1Test, PreviewCharactersLineUp)
{
    startWithoutPicture();
    const QFontMetricsF metrics(control<QWidget>("Text1")->font());
    const QString characters = previewCharacters();
    ASSERT_EQ(characters.size(), 65);
    for (const QChar c : characters)
        EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance(QLatin1Char(' ')))
            << QString(c).toStdString();
    EXPECT_EQ(control<QWidget>("Command1")->font(), QApplication::font());
    EXPECT_EQ(control<QWidget>("Text3")->font(), QApplication::font());
}

} // namespace
} // namespace vexmoro
