// The build tree installed into a clean prefix, as a package installs it: the
// programs run from there, the window program finds its start-up picture
// beside its real file, the desktop entry and metainfo pass their validators
// (desktop-file-utils, appstream), and the manual pages say what --help says
// and format without a warning.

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
#include <set>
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
    const Finished appstream =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo()});
    EXPECT_EQ(appstream.code, 0) << appstream.out << appstream.err;
}

// The validators read the entry alone; that its command and icon exist is
// the install's to show.
TEST_F(InstallTest, DesktopEntryNamesAnInstalledCommandAndIcon)
{
    QFile entry(desktopEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString command =
        QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption).match(text).captured(1);
    const QString icon = QRegularExpression(QStringLiteral("^Icon=(\\S+)$"), QRegularExpression::MultilineOption)
                             .match(text)
                             .captured(1);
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
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, // logical screen 1 x 1
        0x80, 0x00, 0x00,                   // global colour table of 2 entries, background 0, no aspect
        0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, // black, white
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, // image 1 x 1 at 0, 0
        0x02, 0x02, 0x44, 0x01, 0x00,                               // LZW minimum code size 2: clear, 0, end
        0x3B,                                                       // trailer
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

    // An address is read by anigif-qt, which anigif finds in the program folder.
    const Finished played =
        run(installed(QStringLiteral("bin/anigif")), {QStringLiteral("play"), QStringLiteral("file://") + path,
                                                      QStringLiteral("--seconds"), QStringLiteral("0")});
    EXPECT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.out, "0 RemoteLoadComplete 15 15\n0 FrameChanged 1 false\n") << played.err;
    EXPECT_TRUE(QFileInfo(programDir() + QStringLiteral("/anigif-qt")).isExecutable());
}

// The options a help text names, and the commands its usage lines give.
std::set<QString> optionsIn(const QString& help)
{
    std::set<QString> options;
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    for (const QRegularExpressionMatch& m : option.globalMatch(help))
        options.insert(m.captured());
    return options;
}

QStringList commandsIn(const QString& help, const QString& program)
{
    QStringList commands;
    const QRegularExpression usage(QStringLiteral("^(?:usage:| +) *%1 ([a-z][a-z-]*)\\b").arg(program),
                                   QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : usage.globalMatch(help)) {
        if (!commands.contains(m.captured(1)))
            commands << m.captured(1);
    }
    return commands;
}

// The page is rendered from the programs' --help at build time; a page left
// from an older build, or a renderer dropping lines, shows here.
TEST_F(InstallTest, ManualPagesNameEveryOptionAndCommandOfTheHelp)
{
    const QStringList programs{QStringLiteral("vexmoro"), QStringLiteral("vexmoro-convert"), QStringLiteral("anigif")};
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        const QString page = installed(QStringLiteral(VEXMORO_MAN_DIR "/man1/%1.1.gz").arg(program));
        const Finished roff = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), page});
        ASSERT_EQ(roff.code, 0) << roff.err;
        const QString text = QString::fromStdString(roff.out)
                                 .replace(QStringLiteral("\\-"), QStringLiteral("-"))
                                 .remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
        EXPECT_TRUE(text.contains(QStringLiteral(".SH NAME\n%1 - ").arg(program))) << "the name line whatis reads";
        // The other programs, each with its section, as man shows references.
        QStringList others;
        for (const QString& other : programs) {
            if (other != program)
                others << other + QStringLiteral("(1)");
        }
        EXPECT_TRUE(text.contains(QStringLiteral(".SH \"SEE ALSO\"\n") + others.join(QStringLiteral(", ")) + u'\n'))
            << text.mid(text.indexOf(QStringLiteral(".SH \"SEE ALSO\""))).toStdString();

        const Finished help = run(installed(QStringLiteral("bin/") + program), {QStringLiteral("--help")});
        ASSERT_EQ(help.code, 0) << help.err;
        QString helps = QString::fromStdString(help.out);
        for (const QString& command : commandsIn(helps, program)) {
            EXPECT_TRUE(text.contains(QStringLiteral(".SS \"%1 %2\"").arg(program, command))) << command.toStdString();
            const Finished commandHelp =
                run(installed(QStringLiteral("bin/") + program), {command, QStringLiteral("--help")});
            EXPECT_EQ(commandHelp.code, 0) << command.toStdString();
            helps += QString::fromStdString(commandHelp.out);
        }
        for (const QString& option : optionsIn(helps))
            EXPECT_TRUE(optionsIn(text).count(option)) << option.toStdString() << " is in --help but not in the page";

        // What lintian asks of a page: man formats it without a warning.
        const Finished formatted =
            run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                        QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page});
        EXPECT_EQ(formatted.code, 0) << formatted.err;
        EXPECT_EQ(formatted.err, "");
    }
}

TEST_F(InstallTest, LicenceAndChangelogAreInTheDocumentationFolder)
{
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("share/doc/vexmoro/copyright"))).isFile());
    const Finished changelog = run(
        QStringLiteral("gzip"), {QStringLiteral("-dc"), installed(QStringLiteral("share/doc/vexmoro/changelog.gz"))});
    EXPECT_EQ(changelog.code, 0) << changelog.err;
    EXPECT_EQ(changelog.out.rfind("vexmoro (", 0), 0u) << changelog.out;
}

} // namespace
