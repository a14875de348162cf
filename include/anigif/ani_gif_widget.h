#pragma once
// anigif::AniGifWidget: the ucAniGIF control as a Qt widget for any Qt 6
// program. The widget owns the control, its timers and its message boxes; the
// parent owns the widget, as Qt's do.

#include <anigif/uc_ani_gif.h>

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class QByteArray;
class QUrl;

namespace anigif {

class AniGifWidgetPrivate;

/**
 * \brief Plays an animated GIF in a Qt window through the ucAniGIF control.
 *
 * A Qt-style face of the control: every property of ucAniGIF is a Q_PROPERTY
 * with a NOTIFY signal, the playback commands are slots, and the control's
 * eight events are signals with their arguments. It works in layouts and
 * scroll areas, hidden and shown, and in any number of windows at once.
 *
 * The GIF is drawn from the widget's top left corner. The control fits its
 * drawing area to the widget by #stretch: it may take less than the widget's
 * rectangle, and only that part takes the mouse and shows the mouse pointer;
 * the rest shows the parent's background. #sizeHint is the GIF's extent.
 *
 * \code
 * auto* gif = new anigif::AniGifWidget(window);
 * gif->loadFile(QStringLiteral("spinner.gif")); // plays at once
 * connect(gif, &anigif::AniGifWidget::loopsEnded, window, &QWidget::close);
 * \endcode
 *
 * Everything the Qt properties leave out (palette access, the frame export,
 * saved settings, the mouse pointer) is on control().
 */
class ANIGIF_EXPORT AniGifWidget : public QWidget {
    Q_OBJECT
    /// A GIF file loaded by assigning its path (as loadFile()), kept with a
    /// form designed in Qt Designer: the .ui file keeps the path, which
    /// Designer's "Choose GIF File..." sets. Empty unless set; loadFile() and
    /// the other loads leave it alone.
    Q_PROPERTY(QString gifFile READ gifFile WRITE setGifFile NOTIFY gifFileChanged)
    /// Frames of the GIF; 0 without one.
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameCountChanged STORED false)
    /// The frame shown, from 1; 0 without a GIF.
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged STORED false)
    /// Loops still to play; 2147483647 while #loops is 0 (endless), 0 without a GIF.
    Q_PROPERTY(int loopsRemaining READ loopsRemaining NOTIFY loopsRemainingChanged STORED false)
    /// Stopped, playing or paused; assigning one is the matching command.
    Q_PROPERTY(PlayState action READ action WRITE setAction NOTIFY actionChanged STORED false DESIGNABLE false)
    /// How the GIF is sized to the widget; Proportional unless set.
    Q_PROPERTY(StretchMode stretch READ stretch WRITE setStretch NOTIFY stretchChanged)
    /// Left-right and top-bottom mirroring of every frame.
    Q_PROPERTY(MirrorStyle mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    /// Milliseconds no frame is shown for less than, 10..32700 (values clamp); 50 unless set.
    Q_PROPERTY(int minFrameDelay READ minFrameDelay WRITE setMinFrameDelay NOTIFY minFrameDelayChanged)
    /// Milliseconds every frame is shown instead of its own delay, at least
    /// 10 (values from 1 are raised); 0 or less = off.
    Q_PROPERTY(int steppedDelay READ steppedDelay WRITE setSteppedDelay NOTIFY steppedDelayChanged)
    /// Passes through all frames before playback stops; 0 = endless. Every load
    /// takes the file's count, so assign it after loading.
    Q_PROPERTY(int loops READ loops WRITE setLoops NOTIFY loopsChanged)
    /// How the next load decodes and starts: 0 every frame first, then play;
    /// 1 (default) frame 1 at once, the rest 20 ms later, playing; 2 and 3 as
    /// 1 without playing.
    Q_PROPERTY(int delayAnimation READ delayAnimation WRITE setDelayAnimation NOTIFY delayAnimationChanged)
    /// Pixels added to the left edge of the drawn frame.
    Q_PROPERTY(int offsetX READ offsetX WRITE setOffsetX NOTIFY offsetXChanged)
    /// Pixels added to the top edge of the drawn frame.
    Q_PROPERTY(int offsetY READ offsetY WRITE setOffsetY NOTIFY offsetYChanged)
    /// The colour transparent parts are drawn over while #solidBkgColorUsed.
    Q_PROPERTY(QColor solidBkgColor READ solidBkgColor WRITE setSolidBkgColor NOTIFY solidBkgColorChanged)
    /// Fill the drawn area with #solidBkgColor before each frame.
    Q_PROPERTY(bool solidBkgColorUsed READ solidBkgColorUsed WRITE setSolidBkgColorUsed NOTIFY solidBkgColorUsedChanged)

public:
    // Unscoped, as Qt's own widgets declare theirs, so that code uic writes
    // from a .ui file (anigif::AniGifWidget::Fill) compiles.

    /// Playback states (the control's Action).
    enum PlayState { Stopped = 0, Playing = 1, Paused = 2 };
    Q_ENUM(PlayState)
    /// Sizing modes (the control's Stretch).
    enum StretchMode {
        Clip = 0,         ///< 1:1, cut to the widget
        Proportional = 1, ///< one scale for both axes, to fit the widget
        Fill = 2,         ///< each axis fills the widget
        ShrinkOnly = 3,   ///< as Proportional, but never larger than 1:1
        Natural = 4,      ///< 1:1, the drawing area takes the GIF's extent
    };
    Q_ENUM(StretchMode)
    /// Mirror styles (the control's Mirrored).
    enum MirrorStyle { NotMirrored = 0, MirrorLeftRight = 1, MirrorTopBottom = 2, MirrorBoth = 3 };
    Q_ENUM(MirrorStyle)

    /// A widget at run time with its timers on Qt's event loop and Qt's
    /// message boxes.
    explicit AniGifWidget(QWidget* parent = nullptr);
    ~AniGifWidget() override;

    /// The whole designed surface of the control: palette access
    /// (GetPalette, SetPalette, CacheColorTables, RestoreColorTables), the
    /// frame export (AnimatedGIF), saved settings (WriteProperties,
    /// ReadProperties), the mouse pointer. Changes made through it reach the
    /// NOTIFY signals at the next event or command.
    ucAniGIF& control() noexcept;
    const ucAniGIF& control() const noexcept;

    QString gifFile() const;
    void setGifFile(const QString& path);
    int frameCount() const;
    int currentFrame() const;
    int loopsRemaining() const;
    PlayState action() const;
    void setAction(PlayState state);
    StretchMode stretch() const;
    void setStretch(StretchMode mode);
    MirrorStyle mirrored() const;
    void setMirrored(MirrorStyle style);
    int minFrameDelay() const;
    void setMinFrameDelay(int ms);
    int steppedDelay() const;
    void setSteppedDelay(int ms);
    int loops() const;
    void setLoops(int count);
    int delayAnimation() const;
    void setDelayAnimation(int mode);
    int offsetX() const;
    void setOffsetX(int pixels);
    int offsetY() const;
    void setOffsetY(int pixels);
    /// A system colour chosen through control() reads as the palette gives it.
    QColor solidBkgColor() const;
    void setSolidBkgColor(const QColor& color);
    bool solidBkgColorUsed() const;
    void setSolidBkgColorUsed(bool used);

    /// The GIF's extent in pixels; a small square without a GIF.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    /// Loads a GIF file, or a GIF in Qt's resources (":/..."); a relative path
    /// is taken from the working directory. False, with the widget left
    /// empty, when it is not a GIF the control reads.
    bool loadFile(const QString& path);
    /// Loads a GIF from memory; false as loadFile().
    bool loadData(const QByteArray& bytes);
    /// Reads an http(s) or file: address in the background; the outcome
    /// arrives as remoteLoadComplete() (then the GIF loads unless cancelled)
    /// or remoteLoadFailure(). The GIF shown plays on meanwhile. A load of an
    /// address still running ends first, with remoteLoadFailure().
    void loadUrl(const QUrl& url);
    /// Plays from the frame shown; nothing for a single frame.
    void play();
    /// Holds the frame shown; a stopped widget stays stopped.
    void pause();
    /// Stops on frame 1 and resets #loopsRemaining.
    void stop();
    /// Shows the next frame (frame 1 after the last) and pauses.
    void step();
    /// stop(), then play().
    void restart();

signals:
    void gifFileChanged(const QString& path);
    void frameCountChanged(int frameCount);
    void currentFrameChanged(int frame);
    void loopsRemainingChanged(int loopsRemaining);
    void actionChanged(anigif::AniGifWidget::PlayState state);
    void stretchChanged(anigif::AniGifWidget::StretchMode mode);
    void mirroredChanged(anigif::AniGifWidget::MirrorStyle style);
    void minFrameDelayChanged(int ms);
    void steppedDelayChanged(int ms);
    void loopsChanged(int count);
    void delayAnimationChanged(int mode);
    void offsetXChanged(int pixels);
    void offsetYChanged(int pixels);
    void solidBkgColorChanged(const QColor& color);
    void solidBkgColorUsedChanged(bool used);

    /// The control's Click: a left press and release inside the drawn area.
    void clicked();
    /// The control's mouse events: button (left 1, right 2, middle 4), shift
    /// (Shift 1, Ctrl 2, Alt 4), and the position in twips from the drawn
    /// area's top left corner.
    void mouseDown(qint16 button, qint16 shift, float x, float y);
    void mouseUp(qint16 button, qint16 shift, float x, float y);
    void mouseMove(qint16 button, qint16 shift, float x, float y);
    /// Playback ended by itself after the last loop.
    void loopsEnded();
    /// A frame was drawn: by the animation timer (viaTimer true, frameIndex
    /// the frame shown until then), by a command, or after a load (frame 1).
    void frameChanged(int frameIndex, bool viaTimer);
    /// A remote read brought a GIF of gifWidth x gifHeight twips. Connect
    /// directly: setting cancel keeps the GIF shown before.
    void remoteLoadComplete(float gifWidth, float gifHeight, bool& cancel);
    /// A remote read failed or brought no GIF; reason says why in the
    /// reader's words (an HTTP status, a refused redirect), empty where the
    /// bytes read are no GIF.
    void remoteLoadFailure(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class AniGifWidgetPrivate;
    AniGifWidget(std::unique_ptr<AniGifWidgetPrivate> dd, QWidget* parent);

    std::unique_ptr<AniGifWidgetPrivate> const d;
};

} // namespace anigif
