// The QML module as a program gets it: the qml component installed into a
// scratch prefix, found there by the QML engine (and nowhere else: this
// program loads no other copy), playing a GIF.

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(QmlModuleInstallTest, TheEngineFindsTheModuleInQtsQmlFolderUnderThePrefix)
{
    anigif::test::TempDir prefix;
    QProcess install;
    // Merged channels put the install's errors and output in one stream, which the exit-code check
    // prints when it fails.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ANIGIF_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(ANIGIF_BUILD_DIR), QStringLiteral("--prefix"),
                   QString::fromStdString(prefix.path().string()), QStringLiteral("--component"),
                   QStringLiteral("qml")});
    // Waits up to 120 seconds for cmake to install only the qml component.
    ASSERT_TRUE(install.waitForFinished(120'000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    // ANIGIF_QML_DIR is joined to the prefix, so the files checked next must sit in its AniGif
    // subfolder.
    const std::filesystem::path qml = prefix.path() / ANIGIF_QML_DIR;
    for (const char* file : {"AniGif/qmldir", "AniGif/libanigif_quick.so", "AniGif/anigif_quick.qmltypes"})
        EXPECT_TRUE(std::filesystem::is_regular_file(qml / file)) << file;

    anigif::test::GifWriter w;
    // The GIF has two frames of one 3 x 2 image each, which matches the size and frame count
    // checked at the end.
    w.header(3, 2, 0x80).table(2).loops(0);
    for (std::uint8_t k = 0; k < 2; ++k)
        w.graphicControl(1, 5).image(0, 0, 3, 2, k);
    const std::string gif = prefix.write(u8"two.gif", w.trailer().bytes());

    QQmlEngine engine;
    engine.addImportPath(QString::fromStdString(qml.string()));
    QQmlComponent component(&engine);
    // The component's text imports the module by name, so the engine can only find it under the
    // import path added above.
    component.setData("import AniGif 2.0\nAniGif { source: '"
                          + QUrl::fromLocalFile(QString::fromStdString(gif)).toEncoded() + "' }",
                      QUrl());
    const std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    // Status 1 is the item's Ready, as the failure message says; the wait lasts up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->property("status").toInt() == 1; }, 10'000)) << "Ready";
    EXPECT_EQ(item->property("frameCount").toInt(), 2);
    EXPECT_EQ(item->property("sourceSize").toSize(), QSize(3, 2));
}

} // namespace
