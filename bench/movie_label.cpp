// The peer of `anigif view`: a QLabel playing a GIF through a QMovie, at the
// GIF's own size and delays, as a plain Qt program does.
//   bench_movie_label GIF

#include <QApplication>
#include <QLabel>
#include <QMovie>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_movie_label GIF\n");
        return 2;
    }
    QMovie movie(QString::fromLocal8Bit(argv[1]));
    if (!movie.isValid()) {
        std::fprintf(stderr, "bench_movie_label: %s: QMovie cannot read it\n", argv[1]);
        return 3;
    }
    QLabel label;
    label.setMovie(&movie);
    movie.start();
    label.resize(movie.currentImage().size());
    label.show();
    return app.exec();
}
