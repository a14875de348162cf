// The widget as Qt Designer and its form loaders meet it: the plugin loads
// and describes the widget, and a form designed with it plays, whether uic
// compiled the form or QUiLoader reads it at run time.

#include <anigif/ani_gif_widget.h>

#include "ui_form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

namespace anigif {
namespace {

// Forms name their GIF relative to the folder they are loaded in.
class InFormFolder : public ::testing::Test {
protected:
    InFormFolder() { QDir::setCurrent(QStringLiteral(VEXMORO_TESTDATA_DIR)); }
    ~InFormFolder() override { QDir::setCurrent(m_before); }

    static void expectSpinnerAsDesigned(QObject& spinner)
    {
        EXPECT_EQ(spinner.property("frameCount").toInt(), 3);
        EXPECT_EQ(spinner.property("loops").toInt(), 2) << "set after the file's own count";
        // By number: a widget the plugin made has the plugin's own copy of the type.
        EXPECT_EQ(spinner.property("stretch").toInt(), int{AniGifWidget::Fill});
        EXPECT_EQ(spinner.property("minFrameDelay").toInt(), 10);
    }

private:
    QString m_before = QDir::currentPath();
};

TEST(DesignerPlugin, LoadsAndDescribesTheWidget)
{
    QPluginLoader loader(QStringLiteral(ANIGIF_DESIGNER_PLUGIN));
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), QStringLiteral("anigif::AniGifWidget"));
    EXPECT_EQ(plugin->group(), QStringLiteral("Vexmoro"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("anigif/ani_gif_widget.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());

    QXmlStreamReader xml(plugin->domXml());
    QString widgetClass;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget")) {
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
            break;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(widgetClass, plugin->name());

    QWidget form;
    const std::unique_ptr<QWidget> made(plugin->createWidget(&form));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "anigif::AniGifWidget");
    // Outside Designer (QUiLoader in a running program) there is no placeholder.
    EXPECT_EQ(made->findChild<QWidget*>(QStringLiteral("designerPlaceholder")), nullptr);
    for (const char* property : {"gifFile", "stretch", "mirrored", "loops", "solidBkgColor", "frameCount"})
        EXPECT_GE(made->metaObject()->indexOfProperty(property), 0) << property;
}

// In Designer the widget's context menu picks the GIF file.
TEST(DesignerPlugin, OffersToChooseTheGifFile)
{
    QPluginLoader loader(QStringLiteral(ANIGIF_DESIGNER_PLUGIN));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    // Designer's core, as far as a plugin's extensions reach it.
    class Core final : public QDesignerFormEditorInterface {
    public:
        Core() { setExtensionManager(new QExtensionManager(this)); }
    } core;
    plugin->initialize(&core);
    EXPECT_TRUE(plugin->isInitialized());
    QWidget form;
    QWidget* made = plugin->createWidget(&form);
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), made);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->taskActions().size(), 1);
    EXPECT_EQ(menu->preferredEditAction(), menu->taskActions().front());
    EXPECT_EQ(menu->preferredEditAction()->text(), QStringLiteral("Choose GIF File..."));
    EXPECT_EQ(qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), &form), nullptr)
        << "only the GIF widget has the entry";
}

// Deselected in Designer, a widget without a GIF was an empty grey box: there
// it carries a dashed outline with its class name until a GIF shows (a
// running program's widgets never do: see LoadsAndDescribesTheWidget).
TEST_F(InFormFolder, InDesignerOnlyAWidgetWithoutAGifShowsAPlaceholder)
{
    QPluginLoader loader(QStringLiteral(ANIGIF_DESIGNER_PLUGIN));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    QWidget form;
    class Core final : public QDesignerFormEditorInterface {
    public:
        Core() { setExtensionManager(new QExtensionManager(this)); }
    } core;
    plugin->initialize(&core);
    // The plugin carries its own copy of the class: the widget is reached by its properties.
    QWidget* designed = plugin->createWidget(&form);
    ASSERT_NE(designed, nullptr);
    designed->resize(120, 90);
    form.show();
    auto* placeholder = designed->findChild<QWidget*>(QStringLiteral("designerPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->geometry(), designed->rect());
    EXPECT_TRUE(placeholder->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the widget";
    const QImage drawn = designed->grab().toImage();
    EXPECT_NE(drawn.pixel(0, 0), drawn.pixel(60, 3)) << "a dashed line along the top edge";

    designed->setProperty("gifFile", QStringLiteral("spin.gif"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return designed->property("frameCount").toInt() > 0; }, 5000));
    EXPECT_FALSE(placeholder->isVisible());
}

TEST_F(InFormFolder, AFormCompiledByUicPlays)
{
    QWidget form;
    Ui::Form ui;
    ui.setupUi(&form);
    expectSpinnerAsDesigned(*ui.spinner);
    form.show();
    QSignalSpy frames(ui.spinner, &AniGifWidget::currentFrameChanged);
    EXPECT_TRUE(frames.wait(5000));
}

TEST_F(InFormFolder, AFormReadByQUiLoaderPlaysThroughThePlugin)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(QStringLiteral(ANIGIF_DESIGNER_PLUGIN)).absolutePath());
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("anigif::AniGifWidget")));
    QFile file(QStringLiteral("form.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    QWidget* spinner = form->findChild<QWidget*>(QStringLiteral("spinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_STREQ(spinner->metaObject()->className(), "anigif::AniGifWidget");
    expectSpinnerAsDesigned(*spinner);
    form->show();
    const int before = spinner->property("currentFrame").toInt();
    QSignalSpy frames(spinner, SIGNAL(currentFrameChanged(int)));
    ASSERT_TRUE(frames.wait(5000));
    EXPECT_NE(spinner->property("currentFrame").toInt(), before);
}

} // namespace
} // namespace anigif
