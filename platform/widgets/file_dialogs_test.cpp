/*
 * Tests how pipe-separated filters become Qt filter strings, and tests the dialogs makeFileDialog
 * builds. The dialog test fills a temporary directory with a folder, a PNG and a text file. It
 * then opens each kind of dialog there and waits for the background file model to fill the detail
 * view. Finally it compares each row's size, type and date cells with Chinese-locale expectations
 * and checks that every column is at least as wide as its widest cell.
 */
#include "platform/widgets/file_dialogs.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(QtFileFilter, TurnsDescriptionPatternPairsIntoQtEntries)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* expected;
    };
    // "(*.TXT)|*.txt" keeps only its description, because "(*.TXT)" already ends with "(*.txt)"
    // when case is ignored. "Lonely" splits into one part, so the loop's i + 1 < 1 never holds and
    // nothing is listed.
    const Case cases[] = {
        {"empty lists every file", "", ""},
        {"the Save filter, whose description shows its pattern", "(*.TXT)|*.txt", "(*.TXT)"},
        {"a description naming other patterns", "Text (*.doc)|*.txt", "Text (*.doc) (*.txt)"},
        {"several patterns and entries", "Pictures|*.jpg;*.bmp|All|*.*", "Pictures (*.jpg *.bmp);;All (*.*)"},
        {"a description without pattern is dropped", "Lonely", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.filter)).toStdString(), c.expected) << c.name;
}

// The Open and Save dialogs were Chinese but for what Qt words by the system's
// language, whatever the translations: "Folder", "PNG image", "277 bytes" and
// English dates; and the size, type and date columns cut their contents
// ("52···iB", "13 Dec···") at the 9-point font.
TEST(FileDialog, DetailColumnsAreChineseAndShowTheirContentsWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder1")));
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("a picture.png"))));
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 123456 bytes is 123456 / 1024 = 120.5625 KiB, which the Chinese locale shows with two
    // decimals as "120.56 KiB".
    text.write(QByteArray(123456, 'x'));
    text.close();
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const auto modified = [&](const char* name) {
        return chinese.toString(QFileInfo(dir.filePath(QLatin1String(name))).lastModified(), QLocale::ShortFormat)
            .toStdString();
    };
    using Row = std::vector<std::string>; // size, type, date, as UTF-8 so a failure reads
    // Expected cells keyed by file name. The PNG's size is read back from the file, since the
    // encoder fixes its length. Dates use the same locale and short format as the dialog's proxy.
    const std::map<QString, Row> all{
        {QStringLiteral("folder1"), {"", "文件夹", modified("folder1")}},
        {QStringLiteral("a picture.png"),
         {chinese.formattedDataSize(QFileInfo(dir.filePath(QStringLiteral("a picture.png"))).size()).toStdString(),
          "PNG 图像", modified("a picture.png")}},
        {QStringLiteral("notes.txt"), {"120.56 KiB", "纯文本文档", modified("notes.txt")}},
    };
    struct Case {
        const char* name;
        FileDialogKind kind;
        const char* filter;
        std::vector<QString> listed;
    };
    const Case cases[] = {
        {"Open",
         FileDialogKind::Open,
         "",
         {QStringLiteral("folder1"), QStringLiteral("a picture.png"), QStringLiteral("notes.txt")}},
        {"Save", FileDialogKind::Save, "(*.TXT)|*.txt", {QStringLiteral("folder1"), QStringLiteral("notes.txt")}},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh parentless dialog, which its unique_ptr deletes at the end of
        // the iteration.
        const auto dialog = makeFileDialog(nullptr, QString::fromUtf8(c.filter), c.kind);
        dialog->setDirectory(dir.path());
        dialog->show();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr) << c.name;
        // The view's own model, so each cell read here passes through the dialog's proxy, not the
        // raw file model.
        const QAbstractItemModel* model = view->model();
        // The file model reads the folder, and then the files' details, in the background.
        const auto rows = [&] {
            std::map<QString, Row> shown;
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                const auto cell = [&](int column) {
                    return model->index(r, column, view->rootIndex()).data().toString();
                };
                // Column 0 is the name and becomes the key; columns 1 to 3 are size, type and
                // date.
                shown[cell(0)] = {cell(1).toStdString(), cell(2).toStdString(), cell(3).toStdString()};
            }
            return shown;
        };
        // Names appear before details, so the wait lasts until the row count matches and notes.txt
        // has a type, for at most 5 seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto shown = rows();
                return shown.size() == c.listed.size() && shown.count(QStringLiteral("notes.txt"))
                       && !shown.at(QStringLiteral("notes.txt"))[1].empty();
            },
            5000))
            << c.name;
        QTest::qWait(50); // the columns are fitted once the folder is read
        const auto shown = rows();
        for (const QString& name : c.listed)
            EXPECT_EQ(shown.at(name), all.at(name)) << c.name << ": " << name.toStdString();
        const QAbstractItemView* items = view; // where the widest cell's width is public
        // All four columns are checked, the stretched name column included, against the width of
        // the widest cell each holds.
        for (int column = 0; column < 4; ++column)
            EXPECT_GE(view->header()->sectionSize(column), items->sizeHintForColumn(column))
                << c.name << ": column " << column;
        // The proxy and the column fitting apply only to Qt's own dialog, so a native one would
        // bypass everything checked above.
        EXPECT_EQ(dialog->testOption(QFileDialog::DontUseNativeDialog), true) << c.name;
    }
}

} // namespace
} // namespace platform
