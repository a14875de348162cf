// anigif-player: opens a GIF file or address in anigif::AniGifWidget, with
// play, pause and step, the stretch and mirror choices, and a palette swap.
// Keys: Space play/pause, N step, R restart, C swap red and blue in the
// palette, O the original palette.

#include <anigif/ani_gif_widget.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

// Swaps red and blue in every colour table: frame 0 names the global table.
void swapPalette(anigif::AniGifWidget& gif)
{
    anigif::ucAniGIF& control = gif.control();
    control.CacheColorTables(); // kept from the first swap on, for O
    std::vector<std::int32_t> entries;
    for (int table = 0; table <= gif.frameCount(); ++table) {
        if (!control.GetPalette(table, entries))
            continue;
        for (std::int32_t& rgb : entries)
            rgb = (rgb & 0x00FF00) | (rgb >> 16 & 0xFF) | (rgb & 0xFF) << 16;
        control.SetPalette(table, entries);
    }
}

void open(anigif::AniGifWidget& gif, const QString& where)
{
    if (where.contains(QLatin1String("://")))
        gif.loadUrl(QUrl(where));
    else
        gif.loadFile(where);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("AniGif player"));

    auto* address = new QLineEdit;
    address->setPlaceholderText(QStringLiteral("GIF file or http(s) address"));
    auto* browse = new QPushButton(QStringLiteral("Open…"));
    auto* gif = new anigif::AniGifWidget;
    gif->setStretch(anigif::AniGifWidget::ShrinkOnly);

    auto* play = new QPushButton(QStringLiteral("Play"));
    auto* pause = new QPushButton(QStringLiteral("Pause"));
    auto* step = new QPushButton(QStringLiteral("Step"));
    auto* stretch = new QComboBox;
    stretch->addItems({QStringLiteral("Clip"), QStringLiteral("Proportional"), QStringLiteral("Fill"),
                       QStringLiteral("Shrink only"), QStringLiteral("Natural")});
    stretch->setCurrentIndex(gif->stretch());
    auto* mirror = new QComboBox;
    mirror->addItems({QStringLiteral("Not mirrored"), QStringLiteral("Left-right"), QStringLiteral("Top-bottom"),
                      QStringLiteral("Both")});
    auto* status = new QLabel;

    auto* top = new QHBoxLayout;
    top->addWidget(address, 1);
    top->addWidget(browse);
    auto* controls = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{play, pause, step, stretch, mirror})
        controls->addWidget(w);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(top);
    layout->addWidget(gif, 1);
    layout->addLayout(controls);
    layout->addWidget(status);

    // The keys below go to whatever has the focus unless it types letters, as
    // the address field does: the picture holds the focus from the start and
    // takes it back once an address is opened.
    gif->setFocusPolicy(Qt::StrongFocus);
    gif->setFocus();
    QObject::connect(address, &QLineEdit::returnPressed, gif, [=] {
        open(*gif, address->text());
        gif->setFocus();
    });
    QObject::connect(browse, &QPushButton::clicked, gif, [=, &window] {
        const QString file = QFileDialog::getOpenFileName(&window, QString(), QString(), QStringLiteral("GIF (*.gif)"));
        if (!file.isEmpty()) {
            address->setText(file);
            open(*gif, file);
        }
    });
    QObject::connect(play, &QPushButton::clicked, gif, &anigif::AniGifWidget::play);
    QObject::connect(pause, &QPushButton::clicked, gif, &anigif::AniGifWidget::pause);
    QObject::connect(step, &QPushButton::clicked, gif, &anigif::AniGifWidget::step);
    QObject::connect(stretch, &QComboBox::currentIndexChanged, gif,
                     [=](int mode) { gif->setStretch(anigif::AniGifWidget::StretchMode(mode)); });
    QObject::connect(mirror, &QComboBox::currentIndexChanged, gif,
                     [=](int style) { gif->setMirrored(anigif::AniGifWidget::MirrorStyle(style)); });
    QObject::connect(gif, &anigif::AniGifWidget::remoteLoadFailure, status, [=](const QString& reason) {
        status->setText(reason.isEmpty() ? QStringLiteral("The address brought no GIF")
                                         : QStringLiteral("Could not read the address: ") + reason);
    });
    QObject::connect(gif, &anigif::AniGifWidget::currentFrameChanged, status, [=](int frame) {
        status->setText(QStringLiteral("Frame %1 of %2").arg(frame).arg(gif->frameCount()));
    });

    new QShortcut(Qt::Key_Space, &window, [=] { gif->action() == gif->Playing ? gif->pause() : gif->play(); });
    new QShortcut(Qt::Key_N, &window, gif, &anigif::AniGifWidget::step);
    new QShortcut(Qt::Key_R, &window, gif, &anigif::AniGifWidget::restart);
    new QShortcut(Qt::Key_C, &window, [=] { swapPalette(*gif); });
    new QShortcut(Qt::Key_O, &window, [=] {
        gif->control().RestoreColorTables(false);
        gif->control().Refresh();
    });

    if (argc > 1) {
        address->setText(QString::fromLocal8Bit(argv[1]));
        open(*gif, address->text());
    }
    window.resize(480, 400);
    window.show();
    return app.exec();
}
