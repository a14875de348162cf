// The build tree installed into a clean prefix, as a package installs it: the
// programs run from there, the window program finds its start-up picture
// beside its real file, and the desktop entry and metainfo pass their
// validators (desktop-file-utils, appstream).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Finished {
    int code = -1;
    std::string out;
    std::string err;
};

Finished run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString().toStdString()};
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

class InstallTest : public ::testing::Test {
protected:
    // One install per test program run: it copies every program.
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        const Finished install =
            run(QStringLiteral(VEXMORO_CMAKE), {QStringLiteral("--install"), QStringLiteral(VEXMORO_BUILD_DIR),
                                                 QStringLiteral("--prefix"), s_prefix->path()});
        s_installed = install.code == 0;
        if (!s_installed)
            s_installLog = install.out + install.err;
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog; }

    static QString installed(const QString& relative) { return QDir(s_prefix->path()).filePath(relative); }
    static QString programDir() { return installed(QStringLiteral(VEXMORO_PROGRAM_DIR)); }
    static QString desktopEntry() { return installed(QStringLiteral("share/applications/" VEXMORO_APP_ID ".desktop")); }
    static QString metainfo() { return installed(QStringLiteral("share/metainfo/" VEXMORO_APP_ID ".metainfo.xml")); }

    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline bool s_installed = false;
    static inline std::string s_installLog;
};

// The window program reads 1.jpg from the folder of its real file; the
// command on the PATH must lead there.
TEST_F(InstallTest, CommandOnThePathLeadsToTheProgramBesideItsStartPicture)
{
    const QFileInfo command(installed(QStringLiteral("bin/vexmoro")));
    ASSERT_TRUE(command.isSymLink());
    EXPECT_EQ(command.canonicalFilePath(), QFileInfo(programDir() + QStringLiteral("/vexmoro")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(command.canonicalPath() + QStringLiteral("/1.jpg")).isFile());
    for (const char* tool : {"bin/vexmoro-convert", "bin/anigif"})
        EXPECT_TRUE(QFileInfo(installed(QLatin1String(tool))).isExecutable()) << tool;
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators)
{
    const Finished desktop = run(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(desktop.code, 0) << desktop.err;
    EXPECT_EQ(desktop.out, "") << "hints and warnings count too";
    const Finished appstream = run(QStringLiteral("appstreamcli"),
                                   {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                                    metainfo()});
    EXPECT_EQ(appstream.code, 0) << appstream.out << appstream.err;
}

// The validators read the entry alone; that its command and icon exist is
// the install's to show.
TEST_F(InstallTest, DesktopEntryNamesAnInstalledCommandAndIcon)
{
    QFile entry(desktopEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString command = QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
                                .match(text).captured(1);
    const QString icon = QRegularExpression(QStringLiteral("^Icon=(\\S+)$"), QRegularExpression::MultilineOption)
                             .match(text).captured(1);
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/") + command)).isExecutable()) << command.toStdString();
    for (const int size : {VEXMORO_ICON_SIZES}) {
        const QString png = QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon);
        EXPECT_TRUE(QFileInfo(installed(png)).isFile()) << png.toStdString();
    }
}

TEST_F(InstallTest, HeadlessProgramsRunFromThePrefix)
{
    const Finished preview = run(installed(QStringLiteral("bin/vexmoro-convert")),
                                 {QStringLiteral("preview"), programDir() + QStringLiteral("/1.jpg"),
                                  QStringLiteral("--box"), QStringLiteral("318"), QStringLiteral("334")});
    EXPECT_EQ(preview.code, 0) << preview.err;
    EXPECT_EQ(QByteArray::fromStdString(preview.out).count("\r\n"), 84) << "one line for every 4 rows of 334";

    // The smallest GIF: one black pixel.
    const std::array<std::uint8_t, 35> gif{
        'G', 'I', 'F', '8', '9', 'a',
        0x01, 0x00, 0x01, 0x00, // logical screen 1 x 1
        0x80, 0x00, 0x00,       // global colour table of 2 entries, background 0, no aspect
        0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, // black, white
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, // image 1 x 1 at 0, 0
        0x02, 0x02, 0x44, 0x01, 0x00, // LZW minimum code size 2: clear, 0, end
        0x3B,                         // trailer
    };
    const QString path = s_prefix->filePath(QStringLiteral("dot.gif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(gif.data()), gif.size());
    file.close();
    const Finished info = run(installed(QStringLiteral("bin/anigif")), {QStringLiteral("info"), path});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("\"frameCount\": 1"), std::string::npos) << info.out;

    // A BMP has no reader in the converter itself: Qt's comes from the
    // module it finds in the program folder. One black pixel, bottom-up rows of 4 bytes.
    const QByteArray bmp = QByteArray("BM\x3A\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14)
                           + QByteArray("\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00", 16)
                           + QByteArray(24, '\0') + QByteArray(4, '\0');
    const QString bmpPath = s_prefix->filePath(QStringLiteral("dot.bmp"));
    QFile bmpFile(bmpPath);
    ASSERT_TRUE(bmpFile.open(QIODevice::WriteOnly));
    bmpFile.write(bmp);
    bmpFile.close();
    const Finished art = run(installed(QStringLiteral("bin/vexmoro-convert")), {QStringLiteral("export"), bmpPath});
    EXPECT_EQ(art.code, 0) << art.err;
    EXPECT_EQ(art.out, "T \r\n");
}

} // namespace
