#pragma once
// Puts anigif::AniGifWidget into Qt Designer's widget box. Designer owns the
// plugin object and every widget it asks for.

#include <QObject>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class QAction;

namespace anigif {

class AniGifDesignerPlugin final : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit AniGifDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override;
    QString domXml() const override;
    // Adds "Choose GIF File..." to the widget's context menu in Designer.
    void initialize(QDesignerFormEditorInterface* core) override;
    bool isInitialized() const override { return m_initialized; }

private:
    bool m_initialized = false;
    QDesignerFormEditorInterface* m_core = nullptr;
};

class AniGifWidget;

// The context-menu entry that picks gifFile with a file dialog, through the
// form window so that the change can be undone and is saved with the form.
class ChooseGifFileTaskMenu final : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    ChooseGifFileTaskMenu(AniGifWidget* widget, QObject* parent);

    QAction* preferredEditAction() const override { return m_choose; }
    QList<QAction*> taskActions() const override { return {m_choose}; }

private:
    void choose();

    AniGifWidget* m_widget;
    QAction* m_choose;
};

class ChooseGifFileTaskMenuFactory final : public QExtensionFactory {
    Q_OBJECT

public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

} // namespace anigif
