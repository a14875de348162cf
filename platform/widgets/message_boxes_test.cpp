#include "platform/widgets/message_boxes.h"

#include <QFontMetrics>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace platform {
namespace {

using MessageBoxTest = ::testing::Test;

// Qt sizes a box by its text: "完成" alone makes a box so narrow that a
// window manager drops the title to fit its own buttons.
TEST_F(MessageBoxTest, ShortTextLeavesRoomForTheTitle)
{
    struct Case {
        const char* title;
        const char* text;
    };
    const Case cases[] = {{"提示", "完成"}, {"VexmoroV2.0", "x"}, {"无效", "图片大小超出范围"}};
    for (const Case& c : cases) {
        const auto box = makeMessageBox(nullptr, QString::fromUtf8(c.title), QString::fromUtf8(c.text));
        box->show(); // sizes itself here
        const int titleWidth = box->fontMetrics().horizontalAdvance(QString::fromUtf8(c.title));
        EXPECT_GE(box->width(), titleWidth + kTitleBarRoom) << c.title;
        EXPECT_EQ(box->windowTitle().toStdString(), c.title);
        EXPECT_EQ(box->buttons().size(), 1u) << "OK only";
    }
}

TEST_F(MessageBoxTest, LinesEndInCrLfShowWithoutTheCr)
{
    const auto box = makeMessageBox(nullptr, QStringLiteral("提示"), QStringLiteral("错误:53\r\n无效图片"));
    EXPECT_EQ(box->text().toStdString(), "错误:53\n无效图片");
}

} // namespace
} // namespace platform
