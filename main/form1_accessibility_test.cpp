// Form1 as a screen reader and a keyboard user meet it: every control's role,
// name (its caption, or the label beside a text box) and description (its hover
// help), the order Tab walks, and every command reached without the mouse.

#include "main/form1_fixture.h"

#include <QAccessible>
#include <QMenuBar>

namespace vexmoro {
namespace {

struct Spoken {
    QAccessible::Role role;
    QString name;
    QString description;
};

Spoken spoken(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr)
        return {QAccessible::NoRole, QStringLiteral("(no interface)"), QString()};
    return {face->role(), face->text(QAccessible::Name), face->text(QAccessible::Description)};
}

TEST_F(Form1Test, EveryControlHasItsRoleNameAndHoverHelpForAScreenReader)
{
    startWithoutPicture();
    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description; // the hover help; none for controls without one
    };
    const Case cases[] = {
        {"Command1", QAccessible::Button, "关闭/显示图片显示框", "显示和关闭载入的原始图片"},
        {"Command2", QAccessible::Button, "转化(刷新)", "刷新使更改过的设置生效"},
        {"Command3", QAccessible::Button, "最佳设置", "将观察框的大小达到最佳。"},
        {"Command4", QAccessible::Button, "确认设置", "确认并提交输入的数据。"},
        // Text boxes are named by the label beside them.
        {"Text2", QAccessible::EditableText, "路径:", "图片文件的路径。"},
        {"Text3", QAccessible::EditableText, "观察框宽度：", ""},
        {"Text4", QAccessible::EditableText, "观察框高度：", ""},
        {"Text1", QAccessible::EditableText, "字符图片", "转化后的图片将以字符的形式在这里出现。"},
        {"Frame1", QAccessible::Grouping, "观察框大小设置", "对图片外的蓝色观察框大小设置"},
        {"Frame2", QAccessible::Grouping, "图片转化", "图片转化简要功能。"},
        {"Picture1", QAccessible::Client, "图片显示区", "图片显示区,蓝色边框为图片观察框。"},
        {"Label10", QAccessible::StaticText, "VexmoroV2.0", "VexmoroV2.0      作者：Taskelin "},
        {"Label9", QAccessible::StaticText, "帮助信息", ""},
        {"Label4", QAccessible::StaticText, "可以通过改变观察框大小，来转化图片部分区域。", ""},
    };
    for (const Case& c : cases) {
        const Spoken heard = spoken(control<QWidget>(c.control));
        EXPECT_EQ(heard.role, c.role) << c.control;
        EXPECT_EQ(heard.name, QString::fromUtf8(c.name)) << c.control;
        EXPECT_EQ(heard.description, QString::fromUtf8(c.description)) << c.control;
    }
}

TEST_F(Form1Test, MenusAreReadByTheirCaptions)
{
    startWithoutPicture();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->menuBar());
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) {
        EXPECT_EQ(bar->child(i)->role(), QAccessible::MenuItem) << i;
        names << bar->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("打开(O)"), QStringLiteral("保存(S)"), QStringLiteral("开启/关闭设置(E)"),
                           QStringLiteral("关于(A)"), QStringLiteral("帮助(H)")}));
}

// Tab walks the preview, the conversion panel, the box-size panel and the
// path, and comes back; the preview does not swallow Tab as a character.
TEST_F(Form1Test, TabWalksTheDesignedOrder)
{
    startWithoutPicture();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    control<QWidget>("Text1")->setFocus();
    const QString before = text1();
    QStringList walked{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, (QStringList{"Text1", "Command2", "Command1", "Text3", "Text4", "Command4", "Command3", "Text2",
                                   "Text1"}));
    EXPECT_EQ(text1(), before);
}

// The buttons answer Space once Tab has reached them, the menus their access
// keys: nothing needs the mouse.
TEST_F(Form1Test, EveryCommandIsReachedFromTheKeyboard)
{
    startWithoutPicture();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    control<QWidget>("Command1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(picture1()->isVisible()) << "Command1 by Space";

    dialogs.nextAnswer.clear(); // the dialog is cancelled
    QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(dialogs.openCount, 1) << "Alt+O opens";
    QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(dialogs.saveCount, 1) << "Alt+S saves";
    for (const QAction* action : form->menuBar()->actions())
        EXPECT_TRUE(action->text().contains(QLatin1Char('&'))) << action->text().toStdString();
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Text1", "Text2", "Text3", "Text4"})
        EXPECT_TRUE(control<QWidget>(name)->focusPolicy() & Qt::TabFocus) << name;
}

} // namespace
} // namespace vexmoro
