/*
 * Makes AniGifWidget available in Qt Designer: the plugin describes the widget for the widget box
 * and its new-form XML, and creates instances. When initialize gets a non-null core, it stores
 * that core and registers a task-menu factory with Designer's extension manager. That factory
 * gives any AniGifWidget a ChooseGifFileTaskMenu whose one action opens a GIF file dialog and
 * writes the chosen path to gifFile. createWidget adds the placeholder only once initialize has
 * stored a core.
 */
#include "library/designer/ani_gif_designer_plugin.h"
#include "library/designer/designer_placeholder.h"
#include "platform/widgets/file_dialogs.h"

#include <anigif/ani_gif_widget.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>

#include <memory>

namespace anigif {
namespace {

// Returns an owned dialog that has not been shown yet. start is the folder or file it opens at,
// and the GIF filter comes first, so it is the default.
std::unique_ptr<QFileDialog> makeGifFileDialog(QWidget* parent, const QString& start)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Choose GIF File"), start,
                                                QStringLiteral("GIF images (*.gif);;All files (*)"));
    // Only one existing file can be picked, so selectedFiles holds at most one path.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    // Qt's own dialog, whose columns are fitted: as it came, it cut the date
    // column ("13 Dec…:16:32").
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    platform::keepDetailColumnsWhole(*dialog);
    return dialog;
}

} // namespace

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
    // The program's own icon, drawn for each size the widget box may show.
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/anigif_designer/icons/%1x%1.png").arg(size));
    return icon;
}

QWidget* AniGifDesignerPlugin::createWidget(QWidget* parent)
{
    auto* widget = new AniGifWidget(parent);
    // m_core is set only by initialize with a non-null core. Under QUiLoader it stays null and no
    // placeholder is added. The placeholder is the widget's child, so it is deleted with the
    // widget.
    if (m_core != nullptr)
        new DesignerPlaceholder(widget);
    return widget;
}

// The default geometry gives a 100x100 widget when it is dropped on a form.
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
    // Any later call returns here, so the factory is registered once and m_core keeps its first
    // value.
    if (m_initialized)
        return;
    // Only Designer hands in its core; QUiLoader, which makes the widgets of
    // a running program through the same plugin, does not.
    m_core = core;
    // A null core skips registration. The factory is constructed with the manager as its QObject
    // parent, so the manager owns it.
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
    // An unsaved form has no file name, and then formDir stays empty.
    const QString formDir =
        form && !form->fileName().isEmpty() ? QFileInfo(form->fileName()).absolutePath() : QString();
    const QString current = m_widget->gifFile();
    // Opens at the current gifFile if one is set, otherwise at the form's folder.
    const std::unique_ptr<QFileDialog> dialog =
        makeGifFileDialog(m_widget->window(), current.isEmpty() ? formDir : current);
    // Cancelling, or accepting with nothing selected, leaves gifFile unchanged.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // Because of ExistingFile, this is the one picked path.
    const QString chosen = dialog->selectedFiles().front();
    // Through the form's cursor, so the change is undoable and marks the form modified.
    if (form)
        form->cursor()->setProperty(QStringLiteral("gifFile"), chosen);
    else
        m_widget->setGifFile(chosen);
}

QObject* ChooseGifFileTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    // Any other object, such as the form itself, gets no task menu, and neither does any other
    // interface id.
    auto* widget = qobject_cast<AniGifWidget*>(object);
    if (widget == nullptr || iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    return new ChooseGifFileTaskMenu(widget, parent);
}

} // namespace anigif
