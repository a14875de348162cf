#pragma once
// In Qt Designer only: a dashed outline and the class name over an
// anigif::AniGifWidget that has no GIF yet, which would otherwise be an empty
// box nobody finds on the form once it is deselected. The placeholder is a
// child of the widget, lets every click through and hides once a GIF shows.

#include <QWidget>

namespace anigif {

class AniGifWidget;

class DesignerPlaceholder final : public QWidget {
public:
    explicit DesignerPlaceholder(AniGifWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(int frameCount);

    AniGifWidget* m_widget;
};

} // namespace anigif
