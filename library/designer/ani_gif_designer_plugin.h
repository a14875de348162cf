#pragma once
// Puts anigif::AniGifWidget into Qt Designer's widget box. Designer owns the
// plugin object and every widget it asks for.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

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
};

} // namespace anigif
