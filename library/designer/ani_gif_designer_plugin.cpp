#include "library/designer/ani_gif_designer_plugin.h"

#include <anigif/ani_gif_widget.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>

namespace anigif {

AniGifDesignerPlugin::AniGifDesignerPlugin(QObject* parent)
    : QObject(parent)
{
}

QString AniGifDesignerPlugin::name() const
{
    return QStringLiteral("anigif::AniGifWidget");
}

QString AniGifDesignerPlugin::group() const
{
    return QStringLiteral("Vexmoro");
}

QString AniGifDesignerPlugin::toolTip() const
{
    return QStringLiteral("Animated GIF (ucAniGIF)");
}

QString AniGifDesignerPlugin::whatsThis() const
{
    return QStringLiteral("Plays an animated GIF: stretch and mirror modes, loop count, minimum and fixed frame "
                          "delays, palette access and remote loading. Set gifFile to the GIF to show.");
}

QString AniGifDesignerPlugin::includeFile() const
{
    return QStringLiteral("anigif/ani_gif_widget.h");
}

QIcon AniGifDesignerPlugin::icon() const
{
    // Three frames of a film strip.
    QPixmap strip(22, 22);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setPen(Qt::NoPen);
    const QColor frames[] = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40), QColor(0x40, 0x60, 0xE0)};
    for (int k = 0; k < 3; ++k) {
        painter.setBrush(frames[k]);
        painter.drawRect(1 + 7 * k, 5, 6, 12);
    }
    return QIcon(strip);
}

QWidget* AniGifDesignerPlugin::createWidget(QWidget* parent)
{
    return new AniGifWidget(parent);
}

QString AniGifDesignerPlugin::domXml() const
{
    // gifFile is a path, never translated.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="anigif::AniGifWidget" name="aniGifWidget">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>100</width><height>100</height></rect>
  </property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>anigif::AniGifWidget</class>
   <propertyspecifications>
    <stringpropertyspecification name="gifFile" notr="true" type="singleline"/>
   </propertyspecifications>
  </customwidget>
 </customwidgets>
</ui>
)");
}

void AniGifDesignerPlugin::initialize(QDesignerFormEditorInterface* core)
{
    if (m_initialized)
        return;
    if (QExtensionManager* manager = core ? core->extensionManager() : nullptr)
        manager->registerExtensions(new ChooseGifFileTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
    m_initialized = true;
}

ChooseGifFileTaskMenu::ChooseGifFileTaskMenu(AniGifWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
    , m_choose(new QAction(QStringLiteral("Choose GIF File..."), this))
{
    connect(m_choose, &QAction::triggered, this, &ChooseGifFileTaskMenu::choose);
}

void ChooseGifFileTaskMenu::choose()
{
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(m_widget);
    const QString formDir = form && !form->fileName().isEmpty() ? QFileInfo(form->fileName()).absolutePath() : QString();
    const QString current = m_widget->gifFile();
    const QString chosen = QFileDialog::getOpenFileName(m_widget->window(), QStringLiteral("Choose GIF File"),
                                                        current.isEmpty() ? formDir : current,
                                                        QStringLiteral("GIF images (*.gif);;All files (*)"));
    if (chosen.isEmpty())
        return;
    // Through the form's cursor, so the change is undoable and marks the form modified.
    if (form)
        form->cursor()->setProperty(QStringLiteral("gifFile"), chosen);
    else
        m_widget->setGifFile(chosen);
}

QObject* ChooseGifFileTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    auto* widget = qobject_cast<AniGifWidget*>(object);
    if (widget == nullptr || iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    return new ChooseGifFileTaskMenu(widget, parent);
}

} // namespace anigif
