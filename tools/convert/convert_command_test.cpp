#include "tools/convert/convert_command.h"

#include "tools/captured_run.h"

#include "charart/export_text.h"
#include "platform/pictures/image_pixels.h"
#include "platform/pictures/picture_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace vexmoro {
namespace {

CapturedRun run(const QByteArrayList& args)
{
    std::vector<std::string> words;
    for (const QByteArray& a : args)
        words.push_back(a.toStdString());
    return captureRun([&](std::FILE* out, std::FILE* err) { return runConvert(words, stdin, out, err); });
}

// The words as the system's names for files: what a shell hands the program.
CapturedRun run(const QStringList& args)
{
    QByteArrayList bytes;
    for (const QString& a : args)
        bytes << QFile::encodeName(a);
    return run(bytes);
}

class ConvertCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 4 x 3 greys, saved losslessly so every brightness is exact.
        const int greys[3][4] = {{0, 100, 200, 255}, {0, 0, 128, 255}, {50, 255, 0, 128}};
        QImage image(4, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, qRgb(greys[y][x], greys[y][x], greys[y][x]));
        m_picture = m_dir.filePath("small.png");
        ASSERT_TRUE(image.save(m_picture));
    }
    QTemporaryDir m_dir;
    QString m_picture;
};

TEST_F(ConvertCommand, ExportWritesTheSaveTextToStandardOutputOrAFile)
{
    // Rows 0 and 2, columns 0..4; column 4 lies outside, and row 2 has no row below.
    const std::string expected = "&Mt  \r\n' T` \r\n";
    const CapturedRun toStdout = run({"export", m_picture});
    EXPECT_EQ(toStdout.code, ExitCode::Ok);
    EXPECT_EQ(toStdout.out, expected);

    const QString file = m_dir.filePath("art.txt");
    const CapturedRun toFile = run({"export", m_picture, "-o", file});
    EXPECT_EQ(toFile.code, ExitCode::Ok);
    EXPECT_EQ(toFile.out, "");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), expected);
}

TEST_F(ConvertCommand, PreviewConvertsOneBox)
{
    struct Case {
        const char* name;
        QStringList extra;
        std::string expected;
    };
    const Case cases[] = {
        {"whole picture by default", {}, "&t\r\n"},
        {"box 2 x 2 at 1 0", {"--box", "2", "2", "--at", "1", "0"}, "t\r\n"},
        {"box past the picture", {"--box", "2", "5", "--at", "0", "1"}, " \r\n \r\n"},
        {"empty box", {"--box", "0", "0"}, ""},
    };
    for (const Case& c : cases) {
        const CapturedRun r = run(QStringList{"preview", m_picture} + c.extra);
        EXPECT_EQ(r.code, ExitCode::Ok) << c.name << r.err;
        EXPECT_EQ(r.out, c.expected) << c.name;
    }
}

TEST_F(ConvertCommand, RefusesBadUsageAndNamesUnreadablePictures)
{
    struct Case {
        const char* name;
        QStringList args;
        ExitCode code;
    };
    const Case cases[] = {
        {"no arguments", {}, ExitCode::Usage},
        {"unknown command", {"draw", m_picture}, ExitCode::Usage},
        {"box without sizes", {"preview", m_picture, "--box", "3"}, ExitCode::Usage},
        {"box not a number", {"preview", m_picture, "--box", "a", "3"}, ExitCode::Usage},
        {"negative cursor", {"preview", m_picture, "--at", "-1", "0"}, ExitCode::Usage},
        {"box leaving 32 bits", {"preview", m_picture, "--box", "2000000000", "1", "--at", "2", "0"}, ExitCode::Usage},
        {"absurd text", {"preview", m_picture, "--box", "2000000000", "2000000000"}, ExitCode::Usage},
        {"-o on preview", {"preview", m_picture, "-o", "x"}, ExitCode::Usage},
        {"-o with an empty name", {"export", m_picture, "-o", ""}, ExitCode::Usage},
        {"missing picture", {"export", m_dir.filePath("absent.jpg")}, ExitCode::InputUnreadable},
        {"unwritable output", {"export", m_picture, "-o", m_dir.filePath("no/dir/a.txt")}, ExitCode::WriteFailed},
        {"output onto a folder", {"export", m_picture, "-o", m_dir.path()}, ExitCode::WriteFailed},
        {"a FIFO as the picture", {"export", m_dir.filePath("fifo.png")}, ExitCode::InputUnreadable},
        {"a device as the picture", {"export", "/dev/zero"}, ExitCode::InputUnreadable},
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir.filePath("fifo.png")).constData(), 0600), 0);
    for (const Case& c : cases) {
        const CapturedRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_FALSE(r.err.empty()) << c.name;
    }
    const CapturedRun missing = run({"export", m_dir.filePath("absent.jpg")});
    EXPECT_NE(missing.err.find("absent.jpg"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("file not found"), std::string::npos) << missing.err;
}

// The art written to /dev/full was lost while the tool exited 0. A text
// larger than the stream's buffer fails in the write, a small one in the
// final flush: either way the system's reason.
TEST_F(ConvertCommand, FailsWhenStandardOutputFails)
{
    for (const bool buffered : {true, false}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        if (!buffered)
            std::setvbuf(full, nullptr, _IONBF, 0);
        const CapturedRun r = captureRun([&](std::FILE*, std::FILE* err) {
            return runConvert({"export", QFile::encodeName(m_picture).toStdString()}, full, err);
        });
        std::fclose(full);
        EXPECT_EQ(r.code, ExitCode::WriteFailed) << buffered;
        EXPECT_EQ(r.err, "vexmoro-convert: standard output: No space left on device\n") << buffered;
    }
}

// A name that is not UTF-8 reaches the system as it was typed, and shows
// with replacement characters only in the message.
TEST_F(ConvertCommand, KeepsTheBytesOfANameThatIsNotUtf8)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray picture = folder + "/pic-\xFF.png";
    ASSERT_TRUE(QFile::copy(m_picture, m_dir.filePath("plain.png")));
    ASSERT_EQ(::rename(QFile::encodeName(m_dir.filePath("plain.png")).constData(), picture.constData()), 0);

    const QByteArray art = folder + "/art-\xFE.txt";
    const CapturedRun found = run(QByteArrayList{"export", picture, "-o", art});
    EXPECT_EQ(found.code, ExitCode::Ok) << found.err;
    struct stat st {};
    EXPECT_EQ(::stat(art.constData(), &st), 0) << "the output keeps its name's bytes too";

    const CapturedRun missing = run(QByteArrayList{"export", folder + "/gone-\xFF.png"});
    EXPECT_EQ(missing.code, ExitCode::InputUnreadable);
    EXPECT_NE(missing.err.find("gone-\xEF\xBF\xBD.png: file not found"), std::string::npos) << missing.err;
}

// The window and the converter share one picture loader, and the converter
// makes its text as the picture decodes, two rows at a time: for every kind
// of picture (JPEG, PNG, GIF and the formats read through Qt, transparent
// ones included) its text is the window's Save text of the same file.
TEST(ConvertExport, MakesTheWindowsTextOfEveryKindOfPicture)
{
    QDir kinds(QStringLiteral(VEXMORO_SOURCE_DIR "/platform/pictures/testdata/kinds"));
    QStringList files;
    for (const QString& name : kinds.entryList(QDir::Files, QDir::Name))
        files << kinds.filePath(name);
    files << QStringLiteral(VEXMORO_SOURCE_DIR "/platform/pictures/testdata/alpha-grey.png")
          << QStringLiteral(VEXMORO_SOURCE_DIR "/assets/icons/48x48.png")
          << QStringLiteral(VEXMORO_SOURCE_DIR "/assets/popup.gif");
    ASSERT_GE(files.size(), 28);
    for (const QString& file : files) {
        const platform::PictureLoad load = platform::loadPictureFile(file);
        ASSERT_TRUE(load.ok()) << file.toStdString() << ": " << load.reason.toStdString();
        const platform::ImagePixels pixels(load.picture);
        const CapturedRun r = run(QStringList{"export", file});
        EXPECT_EQ(r.code, ExitCode::Ok) << file.toStdString() << r.err;
        EXPECT_EQ(r.out, charart::exportText(pixels, pixels.width(), pixels.height(), 1)) << file.toStdString();
    }
}

// A picture that stops decoding part way is refused with its number, and a
// file of -o is not replaced by the text made before the stop.
TEST_F(ConvertCommand, APictureCutShortLeavesTheOutputFileAlone)
{
    QFile whole(QStringLiteral(VEXMORO_SOURCE_DIR "/platform/pictures/testdata/kinds/rgb8.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = m_dir.filePath("cut.png");
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole.readAll().chopped(300));
    out.close();
    const QString art = m_dir.filePath("art.txt");
    QFile old(art);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old art\r\n");
    old.close();

    const CapturedRun r = run({"export", cut, "-o", art});
    EXPECT_EQ(r.code, ExitCode::InputUnreadable);
    EXPECT_NE(r.err.find("(error 481)"), std::string::npos) << r.err;
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old art\r\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left";
}

// Help is what was asked for: standard output, exit 0, and the command's own
// text when a command is named, wherever the word stands.
TEST(ConvertHelp, GoesToStandardOutputForTheNamedCommand)
{
    struct Case {
        const char* name;
        QByteArrayList words;
        std::string start;
    };
    for (const Case& c : {
             Case{"program", {"--help"}, "usage: vexmoro-convert export "},
             Case{"short", {"-h"}, "usage: vexmoro-convert export "},
             Case{"export", {"export", "--help"}, "usage: vexmoro-convert export "},
             Case{"preview after its picture", {"preview", "missing.png", "--help"}, "usage: vexmoro-convert preview "},
         }) {
        SCOPED_TRACE(c.name);
        const CapturedRun r = run(c.words);
        EXPECT_EQ(r.code, ExitCode::Ok);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
    }
    EXPECT_NE(run(QByteArrayList{"--help"}).out.find("\n       vexmoro-convert preview "), std::string::npos)
        << "the program's help gives every command a usage line";
    EXPECT_NE(run(QByteArrayList{"preview", "--help"}).out.find("  --box W H "), std::string::npos);
}

} // namespace
} // namespace vexmoro
