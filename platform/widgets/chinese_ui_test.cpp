#include "platform/widgets/chinese_ui.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace platform {
namespace {

using ChineseUiTest = ::testing::Test;

// Without the installed face Qt silently substitutes a larger one, and the
// designed captions no longer fit their controls.
TEST_F(ChineseUiTest, DesignedFontIsInstalledAtTwelvePixels)
{
    const QFontInfo font(designedFont());
    EXPECT_EQ(font.family().toStdString(), "AR PL UMing CN");
    EXPECT_EQ(font.pixelSize(), 12) << "at 96 dpi";
}

TEST_F(ChineseUiTest, StandardButtonsReadChinese)
{
    ASSERT_TRUE(installQtChineseTranslations(*QCoreApplication::instance())) << "qt6-translations-l10n is missing";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().toStdString(), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
}

} // namespace
} // namespace platform
