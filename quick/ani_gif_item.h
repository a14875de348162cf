#pragma once
// anigif::AniGifItem, the QML type AniGif (import AniGif 2.0): the ucAniGIF
// control as a Qt Quick item drawn through the scene graph. The item owns the
// control and everything it needs (its timers on Qt's event loop, its
// background reads); the scene owns the item, as Qt Quick's do.

#include <QColor>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace anigif {

class AniGifItemPrivate;

/**
 * \brief Plays an animated GIF in a Qt Quick scene through the ucAniGIF control.
 *
 * \code
 * import AniGif 2.0
 * AniGif { source: "spinner.gif"; fillMode: AniGif.PreserveAspectFit; onFinished: console.log("done") }
 * \endcode
 *
 * A new frame is drawn by the control into a picture of the GIF's own size
 * and uploaded as a texture only when it changes; the scene graph places it
 * by #fillMode. The pictures and textures of the frames shown stay (up to
 * 128 MiB of pictures) until the GIF, #mirror, #mirrorVertically, a palette
 * colour or #backgroundColor changes, so a frame shown again is neither
 * drawn nor uploaded. Every load reads in the background, so a scene never waits
 * for one; frame 1 shows as soon as it is decoded, the rest are decoded a
 * moment later.
 */
class AniGifItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AniGif)
    /// The GIF: a file (a path relative to the QML file, or a file: URL), a
    /// qrc: resource, or an http(s) address read with the control's remote
    /// load and its bounds (size, time, redirects). Setting it starts a load;
    /// "" empties the item.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    /// Null without a source, Loading while it is read and decoded (frame 1
    /// shows as soon as it is), Ready once every frame is decoded and the
    /// playback properties and methods take effect, Error when it did not
    /// load (#errorString says why).
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    /// Why the last load failed: the reader's words for a file or address that
    /// could not be read, the control's for bytes that are no GIF it shows
    /// (as the anigif tool prints them); "" otherwise.
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    /// True while the animation runs or is paused; false once stopped or after
    /// the last loop. True unless set: a GIF plays as soon as it loads.
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    /// Holds the frame shown while playing; false resumes.
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    /// The frame shown, from 1 (0 without a GIF); setting it (once Ready)
    /// shows that frame, and playback goes on from there.
    Q_PROPERTY(int currentFrame READ currentFrame WRITE setCurrentFrame NOTIFY currentFrameChanged)
    /// Frames of the GIF; 0 without one.
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameCountChanged)
    /// A factor on every delay the control counts (the GIF's own, the
    /// minimum delay, the stepped delay): 2 plays twice as fast. Above 0; 1 unless set.
    Q_PROPERTY(qreal speed READ speed WRITE setSpeed NOTIFY speedChanged)
    /// Passes through all frames before playback stops: 0 (unless set) keeps the
    /// GIF's own count, AniGif.Infinite plays on without end. Applies from the next load
    /// or restart().
    Q_PROPERTY(int loops READ loops WRITE setLoops NOTIFY loopsChanged)
    /// Milliseconds no frame is shown for less than, 10..32700; 50 unless set.
    Q_PROPERTY(int minFrameDelay READ minFrameDelay WRITE setMinFrameDelay NOTIFY minFrameDelayChanged)
    /// Milliseconds every frame is shown instead of its own delay, at least 10;
    /// 0 (unless set) = each frame's own.
    Q_PROPERTY(int steppedDelay READ steppedDelay WRITE setSteppedDelay NOTIFY steppedDelayChanged)
    /// How the frame is placed in the item; PreserveAspectFit unless set.
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    /// Every frame drawn mirrored left to right.
    Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
    /// Every frame drawn mirrored top to bottom.
    Q_PROPERTY(bool mirrorVertically READ mirrorVertically WRITE setMirrorVertically NOTIFY mirrorVerticallyChanged)
    /// The colour the GIF's transparent pixels show (opaque; its alpha is
    /// ignored); white unless set.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    /// The GIF's extent in pixels; an empty size without one. Also the item's
    /// implicit size.
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY sourceSizeChanged)

public:
    // The values of Qt's Image.Status, so that code written for one reads the other.
    enum Status { Null = 0, Ready = 1, Loading = 2, Error = 3 };
    Q_ENUM(Status)
    /// Stretch, PreserveAspectFit, PreserveAspectCrop and Pad as Qt's Image
    /// places its picture (centred); ShrinkOnly, the control's own mode: as
    /// PreserveAspectFit, but never larger than the GIF's own size.
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop, Pad, ShrinkOnly };
    Q_ENUM(FillMode)
    enum LoopCount { Infinite = -1 };
    Q_ENUM(LoopCount)

    explicit AniGifItem(QQuickItem* parent = nullptr);
    ~AniGifItem() override;

    QUrl source() const;
    void setSource(const QUrl& source);
    Status status() const;
    QString errorString() const;
    bool playing() const;
    void setPlaying(bool playing);
    bool paused() const;
    void setPaused(bool paused);
    int currentFrame() const;
    void setCurrentFrame(int frame);
    int frameCount() const;
    qreal speed() const;
    void setSpeed(qreal speed);
    int loops() const;
    void setLoops(int loops);
    int minFrameDelay() const;
    void setMinFrameDelay(int ms);
    int steppedDelay() const;
    void setSteppedDelay(int ms);
    FillMode fillMode() const;
    void setFillMode(FillMode mode);
    bool mirror() const;
    void setMirror(bool mirror);
    bool mirrorVertically() const;
    void setMirrorVertically(bool mirror);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    QSize sourceSize() const;

    /// Shows the next frame (frame 1 after the last) and pauses.
    Q_INVOKABLE void step();
    /// Plays from frame 1 with the loops counted afresh.
    Q_INVOKABLE void restart();
    /// Entry index of a colour table as it now stands: frame 0 (unless given)
    /// names the global table, 1..frameCount a frame's own. An invalid colour
    /// where there is no such entry.
    Q_INVOKABLE QColor paletteColor(int index, int frame = 0) const;
    /// Replaces that entry and redraws the frame shown with it; false where
    /// there is no such entry.
    Q_INVOKABLE bool setPaletteColor(int index, const QColor& color, int frame = 0);
    /// Writes frame 1..frameCount as a one-frame GIF (its own pixels and
    /// colour table as now held) to a local file; false when it cannot.
    Q_INVOKABLE bool saveFrame(int frame, const QUrl& file) const;

signals:
    void sourceChanged();
    void statusChanged();
    void errorStringChanged();
    void playingChanged();
    void pausedChanged();
    void currentFrameChanged();
    void frameCountChanged();
    void speedChanged();
    void loopsChanged();
    void minFrameDelayChanged();
    void steppedDelayChanged();
    void fillModeChanged();
    void mirrorChanged();
    void mirrorVerticallyChanged();
    void backgroundColorChanged();
    void sourceSizeChanged();
    /// Playback ended by itself after the last loop.
    void finished();
    /// A left press and release inside the item, with the frame shown.
    void clicked(int frame);
    /// A read of an address (or a file) brought data that begins like a GIF
    /// of width x height pixels; it loads next.
    void remoteLoadComplete(int width, int height);
    /// A read failed or brought no GIF; reason says why.
    void remoteLoadFailure(const QString& reason);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    friend class AniGifItemPrivate;
    template <class T, class Write>
    friend void changeControlValue(AniGifItem& item, T (AniGifItem::*read)() const, Write write, T value,
                                   void (AniGifItem::*changed)());
    std::unique_ptr<AniGifItemPrivate> d;
};

} // namespace anigif
