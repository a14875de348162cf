// Form1 driven through its real widgets: start-up, conversion, Open, Save,
// the toggles, the boxes and the hover help.

#include "main/form1_fixture.h"

#include "charart/export_text.h"
#include "main/help_texts.h"
#include "platform/pictures/picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>

namespace vexmoro {
namespace {

// The fixture's folder holds no 1.jpg here, so start-up falls back to the bundled default picture.
TEST_F(Form1Test, StartUpWithoutThePictureConvertsTheDefaultOne)
{
    start(folder.path());
    // The only message expected is the one for the missing start picture; any further message
    // would fail the comparison.
    EXPECT_EQ(messages.shown, std::vector<Shown>{kMissingStartPicture});
    // Text2 shows the path of the missing 1.jpg anyway, joined to the start folder.
    EXPECT_EQ(text("Text2"), folder.filePath(QStringLiteral("1.jpg")));
    // No file was decoded, so the size labels keep their designed caption.
    EXPECT_EQ(caption("Label7"), QStringLiteral("总"));
    EXPECT_EQ(caption("Label8"), QStringLiteral("总"));
    const QImage defaultPicture(QStringLiteral(":/default.bmp"));
    // The default picture is 318 by 334, the same as the start values of Text3 and Text4, so the
    // box {0, 317, 0, 333} covers it exactly.
    ASSERT_EQ(defaultPicture.size(), QSize(318, 334));
    EXPECT_EQ(text1(), preview(defaultPicture, {0, 317, 0, 333}));
    // With 318 columns and 334 rows of pixels, the expected counts are 84 newlines and 159
    // characters before the first one. They fit one character per two columns and four rows,
    // rounded up: 318 / 2 = 159, and 334 / 4 = 83.5 becomes 84.
    EXPECT_EQ(text1().count(QLatin1Char('\n')), 84);
    EXPECT_EQ(text1().indexOf(QLatin1Char('\n')), 159);
    const QImage& surface = picture1()->surface();
    // The outline is drawn in kBlue at both the top-left and bottom-right corners of the converted
    // box.
    EXPECT_EQ(surface.pixel(0, 0), kBlue);
    EXPECT_EQ(surface.pixel(317, 333), kBlue);
    // Inside the box the surface keeps the picture's own pixel. It is compared in RGB32, the
    // format the surface is read in.
    EXPECT_EQ(surface.pixel(160, 160), defaultPicture.convertToFormat(QImage::Format_RGB32).pixel(160, 160));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VexmoroV2.0"));
}

TEST_F(Form1Test, StartUpWithThePictureConvertsItsTopLeftBox)
{
    // A 200 by 150 picture saved as 1.jpg is the start picture. It passes through JPEG, so its
    // pixels differ from the gradient.
    save("1.jpg", gradient(200, 150));
    start(folder.path());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(caption("Label7"), QStringLiteral("200"));
    EXPECT_EQ(caption("Label8"), QStringLiteral("150"));
    // The expected text is built from the decoded file, not from the gradient, because JPEG
    // changes the pixels.
    const platform::PictureLoad decoded = platform::loadPictureFile(folder.filePath(QStringLiteral("1.jpg")));
    ASSERT_TRUE(decoded.ok());
    // The start values 318 and 334 reach past this picture: spaces there.
    EXPECT_EQ(text1(), preview(decoded.picture, {0, 317, 0, 333}));
    // Start-up converts with the box fields as designed. It does not shrink them to the picture.
    EXPECT_EQ(text("Text3"), QStringLiteral("318"));
}

// The picture path must get exactly one separator, also for a folder that ends in one.
TEST_F(Form1Test, StartPicturePathHasOneSeparator)
{
    struct Case {
        const char* name;
        QString folder;
        QString expected;
    };
    // Each case checks one way of joining the folder and the file name. A trailing separator must
    // not double, and the root "/" yields "/1.jpg".
    const Case cases[] = {
        {"folder", folder.path(), folder.path() + QStringLiteral("/1.jpg")},
        {"folder ending in a separator", folder.path() + QLatin1Char('/'), folder.path() + QStringLiteral("/1.jpg")},
        {"root", QStringLiteral("/"), QStringLiteral("/1.jpg")},
    };
    for (const Case& c : cases) {
        // Each case starts a fresh window, so Text2 holds only this case's start path.
        start(c.folder);
        EXPECT_EQ(text("Text2"), c.expected) << c.name;
    }
}

TEST_F(Form1Test, Command4WalksTwelveBoxesThenStartsAgain)
{
    startWithoutPicture();
    // A 100 by 100 picture with 40 by 30 boxes gives 3 columns and 4 rows, twelve boxes in all.
    const QImage picture = gradient(100, 100);
    open(save("walk.png", picture));
    type("Text3", QStringLiteral("40"));
    type("Text4", QStringLiteral("30"));
    // Thirteen presses: the thirteenth, with i back to 0, shows that the walk returns to the
    // top-left box.
    for (int press = 0; press < 13; ++press) {
        const int i = press % 12;
        // The box goes left to right and then down. For example, press 5 has i = 4, so x runs 40
        // to 79 and y runs 30 to 59. The third column, 80 to 119, reaches past the 100-pixel
        // width.
        const charart::Box box{40 * (i % 3), 40 * (i % 3) + 39, 30 * (i / 3), 30 * (i / 3) + 29};
        click("Command4");
        // Computed from the clean picture: a stale outline must not reach the text.
        EXPECT_EQ(text1(), preview(picture, box)) << "press " << press + 1;
        // The outline's top-left corner sits on the box's own top-left pixel.
        EXPECT_EQ(picture1()->surface().pixel(box.x0, box.y0), kBlue) << "press " << press + 1;
    }
    EXPECT_TRUE(picture1()->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Form1Test, Command2ConvertsTheWholePictureAndHidesIt)
{
    startWithoutPicture();
    const QImage picture = gradient(100, 60);
    // Open only loads the picture; the clicks below are what convert it.
    open(save("whole.png", picture));
    // Two presses check that a second Command2 gives the same text and sizes and keeps the picture
    // hidden.
    for (int press = 0; press < 2; ++press) {
        click("Command2");
        // Command2 copies the picture's full size, 100 by 60, into the box fields.
        EXPECT_EQ(text("Text3"), QStringLiteral("100"));
        EXPECT_EQ(text("Text4"), QStringLiteral("60"));
        EXPECT_FALSE(picture1()->isVisible());
        EXPECT_EQ(text1(), preview(picture, {0, 99, 0, 59})) << "press " << press + 1;
    }
    // Command1 toggles Picture1, so one press after Command2 hid it shows it again.
    click("Command1");
    EXPECT_TRUE(picture1()->isVisible());
}

// Before any file loaded the labels hold "总", which reads as 0: no text at all.
TEST_F(Form1Test, SizesFromTheStartCaptionsConvertNothing)
{
    struct Case {
        const char* name;
        const char* button;
        bool hidesPicture;
    };
    // Command2 converts at once. Command3 only fills the fields, so that case also needs a
    // Command4 press.
    const Case cases[] = {{"Command2", "Command2", true}, {"Command3 then Command4", "Command3", false}};
    for (const Case& c : cases) {
        // Each case restarts, so that the first case's hidden picture and fields do not carry
        // over.
        startWithoutPicture();
        click(c.button);
        // The fields take the labels' "总" as text. The empty conversion shows that it reads as a
        // zero size.
        EXPECT_EQ(text("Text3"), QStringLiteral("总")) << c.name;
        EXPECT_EQ(text("Text4"), QStringLiteral("总")) << c.name;
        if (!c.hidesPicture) {
            // Command3 leaves the start-up preview in place. Only the later Command4 empties it.
            EXPECT_FALSE(text1().isEmpty()) << c.name << ": Command3 converts nothing";
            click("Command4");
        }
        EXPECT_EQ(text1(), QString()) << c.name;
        EXPECT_EQ(picture1()->isVisible(), !c.hidesPicture) << c.name;
        EXPECT_TRUE(messages.shown.empty()) << c.name;
    }
}

// How the field shows its text, against a field wide enough to show it whole:
// the same pixels, its right edge aside, when the text shows from its start.
bool showsTheStart(QLineEdit* field)
{
    // A twin field with the same font, palette, frame and alignment, so that only the width and
    // the scroll position differ.
    QLineEdit whole(field->text());
    whole.setFont(field->font());
    whole.setPalette(field->palette());
    whole.setFrame(field->hasFrame());
    whole.setAlignment(field->alignment());
    // Wider by the text's whole advance, so the twin can always show the text from its first
    // character.
    whole.resize(field->width() + field->fontMetrics().horizontalAdvance(field->text()), field->height());
    // The twin's cursor is put at the start, so it shows the text from its first character.
    whole.setCursorPosition(0);
    // The three rightmost pixels are left out, where the narrow field's edge differs from the wide
    // twin.
    const QRect compared(0, 0, field->width() - 3, field->height());
    const auto shown = [&](QWidget& widget) {
        // Both grabs are cut to the same area and set to RGB32, so the two images compare pixel
        // for pixel.
        return widget.grab().toImage().copy(compared).convertToFormat(QImage::Format_RGB32);
    };
    return shown(*field) == shown(whole);
}

// Text3 and Text4 are 25 pixels wide: Qt put the cursor after "1600" and
// showed "600"; Text2 showed the end of a long path.
TEST_F(Form1Test, TextSetByTheProgramShowsFromItsStart)
{
    // Sixty 'p' characters make a path longer than Text2's width can show.
    const QString longFolder = folder.filePath(QString(60, QLatin1Char('p')));
    ASSERT_TRUE(QDir().mkpath(longFolder));
    // A 1600 by 3 picture puts "1600" in Text3 after Command3. The tall one below does the same
    // for Text4 after Command2.
    const QString wide = save("wide.png", gradient(1600, 3));
    const QString tall = QDir(longFolder).filePath(QStringLiteral("tall.png"));
    ASSERT_TRUE(gradient(3, 1600).save(tall));
    struct Case {
        const char* name;
        QString picture;
        const char* button;
        const char* field;
        QString shown;
    };
    const Case cases[] = {
        {"Command3 with a wide picture", wide, "Command3", "Text3", QStringLiteral("1600")},
        {"Command2 with a tall picture", tall, "Command2", "Text4", QStringLiteral("1600")},
        {"Open of a long path", tall, nullptr, "Text2", QDir::toNativeSeparators(tall)},
    };
    // One window serves every case, and each case opens its own picture.
    startWithoutPicture();
    for (const Case& c : cases) {
        open(c.picture);
        if (c.button)
            click(c.button);
        QLineEdit* field = control<QLineEdit>(c.field);
        // The text must be whole; only its scrolling is under test.
        ASSERT_EQ(field->text(), c.shown) << c.name;
        EXPECT_TRUE(showsTheStart(field)) << c.name;
        // Moving the cursor to the end must scroll the view. If it did not, the field would be
        // wide enough and the check above would prove nothing.
        field->end(false);
        EXPECT_FALSE(showsTheStart(field)) << c.name << ": too short to need scrolling";
    }
    // The user's typing goes on at the cursor, after what was typed.
    type("Text3", QStringLiteral("12345"));
    EXPECT_EQ(text("Text3"), QStringLiteral("12345"));
    // Five characters typed put the cursor at position 5.
    EXPECT_EQ(control<QLineEdit>("Text3")->cursorPosition(), 5);
}

TEST_F(Form1Test, TogglesShowAndHideTheirControls)
{
    startWithoutPicture();
    struct Case {
        const char* name;
        std::function<void()> toggle;
        std::vector<const char*> controls;
    };
    // Each toggle flips all of its listed controls together. The guanca menu covers the whole
    // box-size panel, and close covers the conversion panel.
    const Case cases[] = {
        {"Command1", [this] { click("Command1"); }, {"Picture1"}},
        {"guanca", [this] { menu("guanca"); }, {"Frame1", "Text3", "Text4", "Command3", "Command4"}},
        {"close", [this] { menu("close"); }, {"Frame2", "Command1", "Command2"}},
    };
    for (const Case& c : cases) {
        // Every control starts visible, so the first toggle must hide it and the second must show
        // it again.
        for (bool visible : {false, true}) {
            c.toggle();
            for (const char* name : c.controls)
                EXPECT_EQ(control<QWidget>(name)->isVisible(), visible) << c.name << ": " << name;
        }
    }
    // The menu toggles carry no check mark; they only flip the controls' visibility.
    EXPECT_FALSE(control<QAction>("guanca")->isCheckable());
    EXPECT_FALSE(control<QAction>("close")->isCheckable());
}

TEST_F(Form1Test, AboutAndHelpShowTheirBoxes)
{
    startWithoutPicture();
    // Both boxes go through the fixture's message recorder, in the order shown.
    menu("Menu_About");
    menu("Menu_hlep");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], (Shown{QStringLiteral("VexmoroV2.0"),
                                        QStringLiteral("作者:Taskelin  QQ:10000  Email:vexmoro@example.com")}));
    EXPECT_EQ(messages.shown[1].title, QStringLiteral("Hlep"));
    // The help text uses CRLF line breaks and splits into 16 lines, the first of them empty.
    const QStringList lines = messages.shown[1].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("        VexmoroV2.0"));
    EXPECT_EQ(lines[12], QStringLiteral("请发送Email到vexmoro@example.com"));
    EXPECT_EQ(lines[14], QStringLiteral("   \u201C https://example.com/vexmoro \u201D"));
    EXPECT_EQ(lines[15], QStringLiteral("具体使用功能在跟随鼠标时提示。"));
}

TEST_F(Form1Test, HoverHelpFollowsTheMouse)
{
    // Hovering a control sets Label9's caption; a control with no text of its own leaves the
    // caption as it was.
    startWithoutPicture();
    // Qt drops a move to where the mouse already is (a click of an earlier
    // test may have left it there), so each move comes from a pixel away.
    const auto over = [](QWidget* widget, QPoint at = {}) {
        // With no point given, the widget's centre is used. A null QPoint cannot be passed as the
        // target.
        const QPoint point = at.isNull() ? widget->rect().center() : at;
        // The first move lands one pixel off, so the second is a real move that Qt delivers.
        QTest::mouseMove(widget, point + QPoint(1, 1));
        QTest::mouseMove(widget, point);
    };
    auto* text1 = control<QPlainTextEdit>("Text1");
    struct Case {
        const char* name;
        std::function<void()> move;
        const char* shows;
    };
    // The order matters. The cases without a text rely on Command1's text from the first case
    // still being on the line.
    const Case cases[] = {
        {"Command1", [&] { over(control<QWidget>("Command1")); }, "显示和关闭载入的原始图片"},
        // The controls without a text leave the line as it was.
        {"Text3", [&] { over(control<QWidget>("Text3")); }, "显示和关闭载入的原始图片"},
        {"Text4", [&] { over(control<QWidget>("Text4")); }, "显示和关闭载入的原始图片"},
        {"Label2 in Frame1", [&] { over(control<QWidget>("Label2")); }, "显示和关闭载入的原始图片"},
        {"Label7 in Frame1", [&] { over(control<QWidget>("Label7")); }, "显示和关闭载入的原始图片"},
        {"Label5 in Frame2", [&] { over(control<QWidget>("Label5")); }, "显示和关闭载入的原始图片"},
        {"Label1", [&] { over(control<QWidget>("Label1")); }, "显示和关闭载入的原始图片"},
        {"Label9", [&] { over(control<QWidget>("Label9")); }, "显示和关闭载入的原始图片"},
        {"Command2", [&] { over(control<QWidget>("Command2")); }, "刷新使更改过的设置生效"},
        {"Command3", [&] { over(control<QWidget>("Command3")); }, "将观察框的大小达到最佳。"},
        {"Command4", [&] { over(control<QWidget>("Command4")); }, "确认并提交输入的数据。"},
        {"Frame1",
         [&] {
             // Near the frame's left edge, below the buttons and labels, so the move reaches the
             // frame itself.
             over(control<QWidget>("Frame1"), {5, 130});
         },
         "对图片外的蓝色观察框大小设置"},
        {"Frame2",
         [&] {
             over(control<QWidget>("Frame2"), {5, 130});
         },
         "图片转化简要功能。"},
        {"Picture1", [&] { over(picture1()); }, "图片显示区,蓝色边框为图片观察框。"},
        // Right of the picture, where Text1 is not covered.
        {"Text1",
         [&] {
             // At x 600 the viewport lies right of the 320-pixel-wide Picture1, which covers the
             // preview's left part.
             over(text1->viewport(), {600, 100});
         },
         "转化后的图片将以字符的形式在这里出现。"},
        {"Text2", [&] { over(control<QWidget>("Text2")); }, "图片文件的路径。"},
        {"Label10", [&] { over(control<QWidget>("Label10")); }, "VexmoroV2.0      作者：Taskelin "},
        {"the window's free area",
         [&] {
             // Right of Text1, which ends at x 801, and above the two frames, which start at y
             // 400, so only the window's client area is under the mouse.
             over(control<QWidget>("Form1"), {805, 395});
         },
         "帮助信息"},
    };
    for (const Case& c : cases) {
        c.move();
        // The caption must change to the expected text, and not just be present somewhere.
        EXPECT_EQ(caption("Label9"), QString::fromUtf8(c.shows)) << c.name;
        // Even the longest help text must fit Label9's designed place.
        EXPECT_EQ(misfit(control<QWidget>("Label9"), pixels(4800, 8490, 4455, 255)), "") << c.name;
    }
}

// Enter refits the window and is swallowed; it converts nothing.
TEST_F(Form1Test, EnterInABoxSizeFieldRefitsTheWindow)
{
    // Each field gets a fresh window, so the first field's refit cannot hide the second field's
    // result.
    for (const char* field : {"Text3", "Text4"}) {
        startWithoutPicture();
        const int before = outerHeight();
        // A 2000-row picture makes Picture1 2002 pixels tall, as the other tests' 50 by 40 picture
        // gives 52 by 42.
        open(save("tall.png", gradient(300, 2000)));
        const QString preview = text1();
        // Opening a picture must not change the window's height; only Enter refits.
        EXPECT_EQ(outerHeight(), before) << field << ": Open does not refit";
        QTest::keyClick(control<QLineEdit>(field), Qt::Key_Return);
        // The expected height is Picture1's top at 8 pixels (120 twips at 15 per pixel), plus its
        // 2002-pixel height, plus 50.
        EXPECT_EQ(outerHeight(), 8 + 2002 + 50) << field;
        // Enter keeps the box fields as they were.
        EXPECT_EQ(text("Text3"), QStringLiteral("318")) << field;
        EXPECT_EQ(text("Text4"), QStringLiteral("334")) << field;
        // Enter converts nothing, so the preview is the one from before the key.
        EXPECT_EQ(text1(), preview) << field;
        // The keypad's Enter key must act like Return.
        QTest::keyClick(control<QLineEdit>(field), Qt::Key_Enter);
        EXPECT_EQ(outerHeight(), 8 + 2002 + 50) << field;
    }
}

TEST_F(Form1Test, FitWindowGrowsForATallStartPicture)
{
    save("1.jpg", gradient(300, 2000));
    // No message box stops start-up here; the window fits itself to the tall start picture.
    start(folder.path());
    EXPECT_EQ(outerHeight(), 8 + 2002 + 50);
}

// With the designed sizes and the default picture nothing needs to grow.
TEST_F(Form1Test, StartUpKeepsTheDesignedSize)
{
    startWithoutPicture();
    // The designed client area is 12135 by 8700 twips, which is 809 by 580 pixels at the fixture's
    // 15 twips per pixel.
    EXPECT_EQ(control<QWidget>("Form1")->size(), QSize(809, 580));
}

// A window manager frames a window when it maps it; a fit made before then
// takes the outer size for the inner one and widens the window by the frame.
TEST_F(Form1Test, StartUpFitWaitsUntilTheWindowIsOnTheScreen)
{
    save("1.jpg", gradient(300, 2000));
    // The window is built and loaded by hand without being shown, so the test can look at it
    // before it appears on the screen.
    form = std::make_unique<Form1>(Form1Services{scheduler, messages, dialogs, {}}, folder.path());
    form->Load();
    // The test needs a window that is not yet exposed; otherwise the early state below could not
    // be checked.
    ASSERT_FALSE(form->windowHandle()->isExposed());
    const int designed = outerHeight();
    // Before exposure the window still has its designed height, under the fitted 2060.
    EXPECT_LT(designed, 2060);
    // Once the window is exposed, the deferred fit must have run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(outerHeight(), 8 + 2002 + 50);
}

TEST_F(Form1Test, RestoringRefitsAndMinimisingDoesNot)
{
    startWithoutPicture();
    const int before = outerHeight();
    open(save("tall.png", gradient(300, 2000)));
    // A minimised window keeps its height.
    form->showMinimized();
    EXPECT_EQ(outerHeight(), before);
    // Restoring the window applies the fit that opening the tall picture made due.
    form->showNormal();
    EXPECT_EQ(outerHeight(), 8 + 2002 + 50);
}

// A dropped file goes through Open's own steps: the same limit, the same
// messages, nothing converted.
TEST_F(Form1Test, OpenAndDropRefusePicturesWiderThan798)
{
    struct Case {
        const char* name;
        Opening way;
        int width;
        bool accepted;
    };
    const Case cases[] = {
        {"Open, 798 wide", Opening::Menu, 798, true},
        {"Open, 799 wide", Opening::Menu, 799, false},
        {"drop, 798 wide", Opening::Drop, 798, true},
        {"drop, 799 wide", Opening::Drop, 799, false},
    };
    for (const Case& c : cases) {
        startWithoutPicture();
        click("Command2"); // hides the picture: Open shows it again
        const QString preview = text1();
        const QString path = save("wide.png", gradient(c.width, 10));
        // Menu and Drop must behave the same, so one check covers both ways.
        openBy(c.way, path);
        EXPECT_EQ(text("Text2"), path) << c.name;
        // Even a refused picture writes its size into the labels.
        EXPECT_EQ(caption("Label7"), QString::number(c.width)) << c.name;
        EXPECT_EQ(caption("Label8"), QStringLiteral("10")) << c.name;
        EXPECT_TRUE(picture1()->isVisible()) << c.name;
        EXPECT_EQ(text1(), preview) << c.name << ": Open converts nothing";
        EXPECT_EQ(text("Text3"), QStringLiteral("总")) << c.name << ": Open keeps the box size";
        if (c.accepted) {
            // An accepted picture makes Picture1 one pixel larger on each side: 798 by 10 gives
            // 800 by 12.
            EXPECT_EQ(picture1()->size(), QSize(c.width + 2, 12)) << c.name;
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        } else {
            // A refused picture leaves Picture1 at the size it already had.
            EXPECT_EQ(picture1()->size(), QSize(334, 318)) << c.name;
            EXPECT_EQ(messages.shown,
                      (std::vector<Shown>{{QStringLiteral("无效"), QStringLiteral("图片大小超出范围")}}))
                << c.name;
            // The labels still give the refused size, and the box converted is empty.
            click("Command2");
            EXPECT_EQ(text("Text3"), QStringLiteral("799")) << c.name;
            // A 799 by 10 box gives 400 columns (799 / 2 rounded up) and 3 rows (10 / 4 rounded
            // up), all spaces.
            EXPECT_EQ(text1(), QString(400, QLatin1Char(' ')).append(QLatin1Char('\n')).repeated(3)) << c.name;
        }
    }
}

TEST_F(Form1Test, OpenOrDropOfANonPictureKeepsTheOldPicture)
{
    for (const Opening way : {Opening::Menu, Opening::Drop}) {
        startWithoutPicture();
        // A valid 50 by 40 picture is loaded first, so the test can check that it stays.
        openBy(way, save("good.png", gradient(50, 40)));
        QFile notes(folder.filePath(QStringLiteral("notes.jpg")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        // A text file with a .jpg name, so that only decoding can reject it.
        notes.write("just text\r\n");
        notes.close();

        openBy(way, notes.fileName());
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{QStringLiteral("提示"),
                                                       QStringLiteral("错误:481\r\n无效图片,请放入正确的图片文件")}}));
        // Picture1 keeps the 50 by 40 picture's size plus its border.
        EXPECT_EQ(picture1()->size(), QSize(52, 42));
        EXPECT_EQ(caption("Label7"), QStringLiteral("50"));
        // Text2 does take the rejected file's path, even though the picture stays.
        EXPECT_EQ(text("Text2"), notes.fileName());
    }
}

TEST_F(Form1Test, CancelledOpenChangesNothing)
{
    startWithoutPicture();
    const QString before = text("Text2");
    // An empty answer means the dialog was cancelled.
    open(QString());
    EXPECT_EQ(text("Text2"), before);
    EXPECT_EQ(dialogs.lastFilter, QString());
    EXPECT_TRUE(messages.shown.empty());
}

// The text fields would take a dropped file as text; over every control the
// window takes it and opens it.
TEST_F(Form1Test, DropOpensThePictureWhereverItLands)
{
    startWithoutPicture();
    const QString path = save("dropped.png", gradient(60, 30));
    // The case list needs Text1's viewport to place one drop beside the picture.
    auto* text1 = control<QPlainTextEdit>("Text1");
    struct Case {
        const char* name;
        QPoint at;
    };
    const Case cases[] = {
        {"Picture1", centreOf("Picture1")},
        {"Text1 beside the picture", text1->viewport()->mapTo(form.get(), QPoint(600, 100))},
        {"Text2", centreOf("Text2")},
        {"Text3", centreOf("Text3")},
        {"Command2", centreOf("Command2")},
        {"Label9", centreOf("Label9")},
        {"the menu bar", QPoint(400, 5)},
    };
    for (const Case& c : cases) {
        // A drop only opens the picture, so the preview and the box field must not change.
        const QString preview = text1->toPlainText();
        const QString field = text("Text3");
        // The drop helper's return value shows whether the window accepted the drop.
        EXPECT_TRUE(drop(path, c.at)) << c.name;
        EXPECT_EQ(text("Text2"), path) << c.name;
        EXPECT_EQ(caption("Label7"), QStringLiteral("60")) << c.name;
        EXPECT_EQ(text1->toPlainText(), preview) << c.name;
        EXPECT_EQ(text("Text3"), field) << c.name;
        // Another picture is loaded, so the next drop changes Text2 and Label7 back and the checks
        // can tell that it worked.
        open(save("other.png", gradient(20, 20))); // the next drop must change something
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Only one local file is something Open could have chosen, and it is taken as
// a copy: a file manager asked to move it would delete the user's file.
TEST_F(Form1Test, DragIsTakenOnlyAsACopyOfOneLocalFile)
{
    startWithoutPicture();
    const QUrl picture = QUrl::fromLocalFile(save("a.png", gradient(5, 5)));
    struct Case {
        const char* name;
        QList<QUrl> urls;
        Qt::DropActions possible;
        bool taken;
    };
    // Only a single local file offered for copying is taken. Move-only offers, several files, web
    // addresses and empty lists are all refused.
    const Case cases[] = {
        {"one file, offered for a move", {picture}, Qt::CopyAction | Qt::MoveAction, true},
        {"one file that can only be moved", {picture}, Qt::MoveAction, false},
        {"two files", {picture, QUrl::fromLocalFile(save("b.png", gradient(5, 5)))}, Qt::CopyAction, false},
        {"a web address", {QUrl(QStringLiteral("https://example.com/a.png"))}, Qt::CopyAction, false},
        {"no address at all", {}, Qt::CopyAction, false},
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setUrls(c.urls);
        QDragEnterEvent enter(QPoint(100, 100), c.possible, &data, Qt::LeftButton, Qt::NoModifier);
        // Move is proposed on purpose; a taken drag must come back as Copy.
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(form.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << c.name;
        }
        // The drop itself is checked too, because refusing only the enter step is not enough.
        QDropEvent dropped(QPointF(100, 100), c.possible, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(Qt::MoveAction);
        // The drop goes to the window itself, which takes drops for all of its controls.
        QApplication::sendEvent(form.get(), &dropped);
        scheduler.advance(0ms);
        EXPECT_EQ(dropped.isAccepted(), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(dropped.dropAction(), Qt::CopyAction) << c.name;
        }
    }
    // The dragged file must still exist after every case.
    EXPECT_TRUE(QFile::exists(picture.toLocalFile()));
}

// "vexmoro FILE": the named picture takes the place of 1.jpg and opens as Open
// opens it; the first box of it is converted.
TEST_F(Form1Test, StartUpOpensThePictureNamedOnTheCommandLine)
{
    // A 1.jpg exists too, so the test shows that the named picture wins over it.
    save("1.jpg", gradient(100, 100));
    const QImage named = gradient(70, 50);
    const QString path = save("named.png", named);
    start(folder.path(), path);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(text("Text2"), path);
    EXPECT_EQ(caption("Label7"), QStringLiteral("70"));
    // The first box converted uses the start values 318 and 334, even though the named picture is
    // smaller.
    EXPECT_EQ(text1(), preview(named, {0, 317, 0, 333}));
}

TEST_F(Form1Test, StartUpWithAnUnusablePictureNamedKeepsTheDefaultOne)
{
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just text");
    notes.close();
    struct Case {
        const char* name;
        QString path;
        Shown message;
    };
    // A picture that cannot be read and one that is too wide each show their own Open message.
    const Case cases[] = {
        {"not a picture",
         notes.fileName(),
         {QStringLiteral("提示"), QStringLiteral("错误:481\r\n无效图片,请放入正确的图片文件")}},
        {"too wide", save("wide.png", gradient(900, 10)), {QStringLiteral("无效"), QStringLiteral("图片大小超出范围")}},
    };
    const QImage defaultPicture(QStringLiteral(":/default.bmp"));
    for (const Case& c : cases) {
        start(folder.path(), c.path);
        EXPECT_EQ(messages.shown, std::vector<Shown>{c.message}) << c.name;
        // Text2 shows the named path even when the picture was not used.
        EXPECT_EQ(text("Text2"), c.path) << c.name;
        // Only the unreadable case also checks the text. The two cases differ in what happens
        // after their message, so the too-wide case does not get this check.
        if (c.name == std::string("not a picture")) {
            EXPECT_EQ(text1(), preview(defaultPicture, {0, 317, 0, 333})) << c.name;
        }
    }
}

// A relative name is the shell's: it is read from the folder the program was started in.
TEST_F(Form1Test, StartUpPictureNameIsResolvedFromTheCurrentFolder)
{
    const QString path = save("here.png", gradient(30, 20));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The start folder does not exist, so only the current folder can resolve the relative name.
    start(QStringLiteral("/nonexistent"), QStringLiteral("here.png"));
    // The current folder is set back before the checks, so a failure cannot leave it changed for
    // later tests.
    QDir::setCurrent(before);
    EXPECT_EQ(text("Text2"), path);
    EXPECT_EQ(caption("Label7"), QStringLiteral("30"));
}

TEST_F(Form1Test, SaveWritesTheWholePictureWithoutTheOutline)
{
    startWithoutPicture();
    const QImage picture = gradient(100, 60);
    open(save("art.png", picture));
    // Command4 draws the blue outline on the surface; the saved text must come from the picture
    // without it.
    click("Command4"); // draws an outline that must not get into the file
    const QString target = folder.filePath(QStringLiteral("art.txt"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is much longer than the new text, so leftover bytes would show if Save did not
    // truncate it.
    old.write(QByteArray(100000, 'x'));
    old.close();
    bool cleanAtYield = false;
    // The hook runs when Save yields, and records whether the surface then matches the clean
    // picture.
    scheduler.setYieldHook([&] { cleanAtYield = picture1()->surface() == picture; });

    dialogs.nextAnswer = target;
    menu("Menu_Save");
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("(*.TXT)|*.txt"));
    // Save yields exactly once, and at that point the outline has been removed.
    EXPECT_EQ(scheduler.yieldCount(), 1);
    EXPECT_TRUE(cleanAtYield);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file must equal the whole picture's export. The box of 40 by 30 or 318 by 334 does not
    // limit what is saved.
    EXPECT_EQ(written.readAll().toStdString(), charart::exportText(platform::ImagePixels(picture), 100, 60, 1));
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{QStringLiteral("提示"), QStringLiteral("完成")}}));
}

TEST_F(Form1Test, CancelledSaveWritesNothingAndKeepsTheOutline)
{
    startWithoutPicture();
    // No answer is queued, so the save dialog comes back cancelled.
    menu("Menu_Save");
    EXPECT_EQ(dialogs.saveCount, 1);
    // A cancelled save leaves the outline in place.
    EXPECT_EQ(picture1()->surface().pixel(0, 0), kBlue);
    // No yield means the save never reached the writing step.
    EXPECT_EQ(scheduler.yieldCount(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// The message names the file and gives the reason in Chinese: the system
// words it in English ("Not a directory") unless the user's language is Chinese.
TEST_F(Form1Test, SaveThatCannotWriteNamesTheFileAndTheReasonInChinese)
{
    // An existing plain file serves as a path component in the second case.
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        const char* name;
        QString target;
        QString reason;
    };
    // Each target fails in its own way, and each way must give its own Chinese reason.
    const Case cases[] = {
        {"a missing folder", folder.filePath(QStringLiteral("no such folder/art.txt")),
         QStringLiteral("文件无法写入(文件夹不存在)")},
        {"below a plain file", plain.fileName() + QStringLiteral("/art.txt"),
         QStringLiteral("文件无法写入(路径中有一项不是文件夹)")},
        {"a folder", folder.path(), QStringLiteral("文件无法写入(这是文件夹,不是文件)")},
    };
    for (const Case& c : cases) {
        startWithoutPicture();
        dialogs.nextAnswer = c.target;
        menu("Menu_Save");
        EXPECT_EQ(messages.shown,
                  (std::vector<Shown>{
                      {QStringLiteral("提示"), QStringLiteral("无法保存文件 %1\r\n%2").arg(c.target, c.reason)}}))
            << c.name;
        // Nothing may be created at the target.
        EXPECT_FALSE(QFileInfo(c.target).isFile()) << c.name;
    }
}

// A box whose text would not fit in memory, or whose size leaves 32 bits, is
// refused with a message before anything changes.
TEST_F(Form1Test, AbsurdBoxSizesAreRefused)
{
    struct Case {
        const char* name;
        const char* width;
        const char* height;
    };
    // Numbers in floating-point form and sizes whose product overflows are refused like sizes that
    // are simply too large.
    const Case cases[] = {
        {"a hundred thousand square", "100000", "100000"},
        {"width beyond 32 bits", "3e9", "10"},
        {"height beyond 32 bits", "10", "-3e9"},
        {"a product beyond 32 bits", "2147483647", "2"},
    };
    startWithoutPicture();
    // The preview and the surface are taken once; no refused case may change them.
    const QString preview = text1();
    const QImage surface = picture1()->surface();
    for (const Case& c : cases) {
        type("Text3", QString::fromLatin1(c.width));
        type("Text4", QString::fromLatin1(c.height));
        click("Command4");
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{QStringLiteral("无效"),
                                                       QStringLiteral("观察框大小超出范围,请输入较小的宽度和高度")}}))
            << c.name;
        EXPECT_EQ(text1(), preview) << c.name;
        EXPECT_EQ(picture1()->surface(), surface) << c.name;
        // The recorded messages are cleared, so each case is checked on its own.
        messages.shown.clear();
    }
}

TEST_F(Form1Test, Timer2AsksForThePopupOnceAtFiveSeconds)
{
    startWithoutPicture();
    // One millisecond short of five seconds, no popup has been asked for yet.
    scheduler.advance(4999ms);
    EXPECT_EQ(popups, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(popups, 1);
    // A further minute brings no second popup, and no timer is left running.
    scheduler.advance(60000ms);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(scheduler.activeTimers(), 0u);
}

// A window gone before five seconds must not leave a timer that calls into it.
TEST_F(Form1Test, WindowGoneBeforeFiveSecondsOpensNoPopup)
{
    startWithoutPicture();
    // Destroying the window must cancel its pending timer.
    form.reset();
    scheduler.advance(10000ms);
    EXPECT_EQ(popups, 0);
}

} // namespace
} // namespace vexmoro
