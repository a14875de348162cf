// One file built with `pkg-config --cflags --libs anigif-qt6`: a widget made
// with only a parent plays FILE; prints the frame count and exits 0 once the
// frame shown has moved on, 1 when it does not within five seconds.
#include <anigif/ani_gif_widget.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QWidget window;
    auto* gif = new anigif::AniGifWidget(&window);
    if (!gif->loadFile(QString::fromLocal8Bit(argv[1])))
        return 3;
    std::printf("frameCount %d\n", gif->frameCount());
    const int first = gif->currentFrame();
    QObject::connect(gif, &anigif::AniGifWidget::currentFrameChanged, &app, [&](int frame) {
        if (frame != first)
            app.exit(0);
    });
    QTimer::singleShot(5000, &app, [&] { app.exit(1); });
    window.show();
    return app.exec();
}
