// The library as a developer outside the project gets it: installed into a
// scratch prefix, moved elsewhere (the package must not remember where it
// was installed), then used through find_package and through pkg-config.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Finished {
    int code = -1;
    std::string out;
};

Finished run(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, process.errorString().toStdString()};
    return {process.exitCode(), process.readAll().toStdString()};
}

// What the tree's own objects were built with must reach the programs
// built on them.
QString sanitizeFlags()
{
    return ANIGIF_SANITIZE ? QStringLiteral("-fsanitize=address,undefined") : QString();
}

// The scratch prefix's libraries, found as the system's are in /usr.
QProcessEnvironment libraryEnvironment(const QString& prefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), prefix + QStringLiteral("/" ANIGIF_LIBDIR));
    return env;
}

QProcessEnvironment programEnvironment(const QString& prefix)
{
    QProcessEnvironment env = libraryEnvironment(prefix);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's font and display set-up keeps memory to the end on purpose.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

class InstalledLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        const QString staged = s_dir->filePath(QStringLiteral("staged"));
        // The runtime package's libraries and the development package's rest.
        bool installed = true;
        for (const QString& component : QStringLiteral(ANIGIF_COMPONENTS).split(QLatin1Char(','))) {
            const Finished install =
                run(QStringLiteral(ANIGIF_CMAKE),
                    {QStringLiteral("--install"), QStringLiteral(ANIGIF_BUILD_DIR), QStringLiteral("--prefix"), staged,
                     QStringLiteral("--component"), component});
            s_log += install.out;
            installed = installed && install.code == 0;
        }
        s_installed = installed && QDir().rename(staged, prefix());
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_log; }

    static QString prefix() { return s_dir->filePath(QStringLiteral("moved")); }
    static QString scratch(const QString& name) { return s_dir->filePath(name); }
    static QString testdata(const char* name)
    {
        return QDir(QStringLiteral(VEXMORO_TESTDATA_DIR)).filePath(QLatin1String(name));
    }

    // Configures and builds a CMake project against the moved prefix.
    static Finished buildProject(const QString& source, const QString& binary, const QStringList& extra = {})
    {
        QStringList configure{QStringLiteral("-S"),
                              source,
                              QStringLiteral("-B"),
                              binary,
                              QStringLiteral("-G"),
                              QStringLiteral("Ninja"),
                              QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix(),
                              QStringLiteral("-DCMAKE_CXX_COMPILER=" ANIGIF_CXX),
                              QStringLiteral("-DCMAKE_CXX_FLAGS=") + sanitizeFlags()};
        if (!QStandardPaths::findExecutable(QStringLiteral("ccache")).isEmpty())
            configure << QStringLiteral("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache");
        Finished configured = run(QStringLiteral(ANIGIF_CMAKE), configure + extra);
        if (configured.code != 0)
            return configured;
        return run(QStringLiteral(ANIGIF_CMAKE), {QStringLiteral("--build"), binary});
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline bool s_installed = false;
    static inline std::string s_log;
};

// A package file naming the build tree, the source tree or the prefix it was
// installed to breaks once the files move.
TEST_F(InstalledLibrary, PackageFilesNameNoAbsolutePath)
{
    int files = 0;
    QDirIterator it(prefix(), {QStringLiteral("*.cmake"), QStringLiteral("*.pc")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        ++files;
        for (const char* path : {ANIGIF_BUILD_DIR, VEXMORO_SOURCE_DIR, "/staged"})
            EXPECT_FALSE(text.contains(path)) << file.fileName().toStdString() << " names " << path;
    }
    EXPECT_GE(files, 6) << "config, version, two target sets, two .pc";
}

TEST_F(InstalledLibrary, DesignerPluginIsInAQtPluginFolder)
{
    const QString plugin = prefix() + QStringLiteral("/" ANIGIF_LIBDIR "/qt6/plugins/designer/libanigifplugin.so");
    ASSERT_TRUE(QFileInfo(plugin).isFile()) << plugin.toStdString();
    const Finished ldd = run(QStringLiteral("ldd"), {plugin}, libraryEnvironment(prefix()));
    EXPECT_EQ(ldd.out.find("not found"), std::string::npos) << ldd.out;
    EXPECT_NE(ldd.out.find("libanigif-qt6.so.2 => " + prefix().toStdString()), std::string::npos) << ldd.out;
    // Nothing of the control leaks into the symbols Designer's process sees.
    const Finished symbols = run(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                                        QStringLiteral("--format=just-symbols"), plugin});
    ASSERT_EQ(symbols.code, 0) << symbols.out;
    EXPECT_EQ(symbols.out, "qt_plugin_instance\nqt_plugin_query_metadata_v2\n");
}

TEST_F(InstalledLibrary, ExamplePlayerBuildsWithFindPackage)
{
    const Finished built =
        buildProject(QStringLiteral(VEXMORO_SOURCE_DIR "/examples/player"), scratch(QStringLiteral("player")));
    ASSERT_EQ(built.code, 0) << built.out;
    EXPECT_TRUE(QFileInfo(scratch(QStringLiteral("player/anigif-player"))).isExecutable());
}

// A program of the control alone is found without Qt, links no Qt, and plays.
TEST_F(InstalledLibrary, ControlAloneNeedsNoQt)
{
    const QString binary = scratch(QStringLiteral("control-only"));
    const Finished built =
        buildProject(testdata("control_only"), binary, {QStringLiteral("-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON")});
    ASSERT_EQ(built.code, 0) << built.out;
    const QString program = binary + QStringLiteral("/control-only");
    const Finished ldd = run(QStringLiteral("ldd"), {program});
    ASSERT_EQ(ldd.code, 0) << ldd.out;
    EXPECT_EQ(ldd.out.find("Qt"), std::string::npos) << ldd.out;
    EXPECT_NE(ldd.out.find("libanigif.so.2"), std::string::npos) << ldd.out;
    const Finished played = run(program, {testdata("spin.gif")}, programEnvironment(prefix()));
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_EQ(played.out.substr(0, 2), "3 ") << played.out;
}

// What a developer outside the project does: one file, pkg-config, a widget made with
// only a parent that loads a GIF, counts its frames and plays.
TEST_F(InstalledLibrary, OneFileProgramBuildsWithPkgConfigAndPlays)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PKG_CONFIG_PATH"), prefix() + QStringLiteral("/" ANIGIF_LIBDIR "/pkgconfig"));
    const Finished version =
        run(QStringLiteral("pkg-config"), {QStringLiteral("--modversion"), QStringLiteral("anigif-qt6")}, env);
    EXPECT_EQ(version.out, "2.0\n");
    const Finished controlFlags =
        run(QStringLiteral("pkg-config"),
            {QStringLiteral("--cflags"), QStringLiteral("--libs"), QStringLiteral("anigif")}, env);
    EXPECT_EQ(controlFlags.out.find("Qt"), std::string::npos) << controlFlags.out;

    const QString program = scratch(QStringLiteral("one-file"));
    const QString command =
        QStringLiteral("%1 -std=c++20 %2 %3 -o %4 $(pkg-config --cflags --libs anigif-qt6)")
            .arg(QStringLiteral(ANIGIF_CXX), sanitizeFlags(), testdata("pkg_config_program.cpp"), program);
    const Finished built = run(QStringLiteral("sh"), {QStringLiteral("-c"), command}, env);
    ASSERT_EQ(built.code, 0) << command.toStdString() << "\n" << built.out;
    const Finished played = run(program, {testdata("spin.gif")}, programEnvironment(prefix()));
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("frameCount 3"), std::string::npos) << played.out;
}

// A program built against 2.0 keeps running on every 2.x: the SONAME names
// the major version, and the link a build reads leads to the library.
TEST_F(InstalledLibrary, SharedLibrariesNameTheirMajorVersion)
{
    for (const char* library : {"libanigif", "libanigif-qt6"}) {
        const QString lib = prefix() + QStringLiteral("/" ANIGIF_LIBDIR "/") + QLatin1String(library);
        const Finished dynamic =
            run(QStringLiteral("readelf"), {QStringLiteral("-d"), lib + QStringLiteral(".so.2.0.0")});
        EXPECT_NE(dynamic.out.find(std::string("Library soname: [") + library + ".so.2]"), std::string::npos)
            << dynamic.out;
        EXPECT_EQ(QFileInfo(lib + QStringLiteral(".so")).canonicalFilePath(), lib + QStringLiteral(".so.2.0.0"))
            << library;
    }
}

// Only the public face is installed, flat in one folder: a header of the
// tree there would tie every private change to the libraries' interface.
TEST_F(InstalledLibrary, HeadersAreThePublicListOnly)
{
    QStringList headers;
    QDirIterator it(prefix() + QStringLiteral("/include"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        headers << QDir(prefix() + QStringLiteral("/include")).relativeFilePath(it.next());
    headers.sort();
    EXPECT_EQ(headers.join(QLatin1Char(' ')).toStdString(),
              "anigif anigif/ani_gif_widget.h anigif/anigif_export.h anigif/control_events.h anigif/control_host.h "
              "anigif/control_types.h anigif/memory_host.h anigif/uc_ani_gif.h");
}

} // namespace
