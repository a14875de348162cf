// The item's private part: the control's host and its events' listener.

#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/opaque_words.h"
#include "anigif/render/raster_ops.h"
#include "quick/ani_gif_item_p.h"
#include "tools/gif_load_reason.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <array>

namespace anigif {
namespace {

// Category under which showCriticalMessage logs the control's messages.
Q_LOGGING_CATEGORY(lcAniGif, "anigif.quick")

QString reasonText(const LoadResult& result)
{
    return QString::fromStdString(vexmoro::gifLoadReason(result));
}

} // namespace

AniGifItemPrivate::AniGifItemPrivate(AniGifItem& item)
    : q(item)
    , m_timers(m_clock, [this] { afterControlCall(); })
    , m_reads(
          [this](const AsyncProperty& notice) {
              // While the control handles the arrived bytes, m_arrived lets RemoteLoadFailure tell
              // bytes that are no GIF from none, and RemoteLoadComplete sets m_accepted; only then
              // are the bytes loaded here, after the control's call returned.
              m_arrived = &notice.value;
              m_accepted = false;
              m_control->AsyncReadComplete(notice);
              m_arrived = nullptr;
              if (std::exchange(m_accepted, false))
                  loadBytes(notice.value);
          },
          [this](const std::string&, const AsyncProperty& notice, const QString& reason) {
              // The reader's reason is held only for the span of the progress call, where
              // RemoteLoadFailure picks it up.
              m_readFailure = reason;
              m_control->AsyncReadProgress(notice);
              m_readFailure.reset();
          })
    , m_control(std::make_unique<ucAniGIF>(*this))
{
    m_control->setEventListener(this);
    // The control's client area takes the GIF's extent; the scene graph
    // scales the frame. The last phase of a load only tells, so the item
    // decides whether it plays.
    m_control->setStretch(static_cast<std::int32_t>(StretchMode::Natural));
    m_control->setDelayAnimation(static_cast<std::int32_t>(DelayMode::FirstThenStop));
}

AniGifItemPrivate::~AniGifItemPrivate()
{
    // The control's Terminate kills its timer and read through this host, so
    // it goes while the host is whole.
    m_control.reset();
}

bool AniGifItemPrivate::settled() const
{
    // A frame 1 shown early while still Loading does not count as settled.
    return m_control->CurrentFrame() != 0 && !m_loading;
}

void AniGifItemPrivate::load(const QUrl& url)
{
    // The counter lets a queued qrc load from an earlier source see it is stale and do nothing.
    const quint64 load = ++m_loads;
    resolvedSource = url;
    // Every load first ends the control's previous one and drops the picture, the kept frames and
    // the client size, so an empty or failed load shows nothing.
    m_control->Terminate();
    m_loading = false;
    m_lastPhaseRan = false;
    m_client = {};
    m_surface.reset();
    m_frame = QImage();
    m_kept.clear();
    q.update();
    if (url.isEmpty()) {
        setStatus(AniGifItem::Null, {});
        announceChanges();
        return;
    }
    m_loading = true;
    setStatus(AniGifItem::Loading, {});
    announceChanges();
    if (url.scheme() == QLatin1String("qrc")) {
        // Resources are in memory already; the load still comes from the
        // event loop, as every other does.
        QFile resource(QLatin1Char(':') + url.path());
        // An unreadable resource passes empty bytes on to loadBytes.
        const QByteArray bytes = resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
        QMetaObject::invokeMethod(
            &q,
            [this, load, bytes] {
                if (load == m_loads)
                    loadBytes({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size())});
            },
            Qt::QueuedConnection);
        return;
    }
    // Local files go as paths and anything else as the encoded URL string, both through the
    // control's remote load; RemoteLoadFailure reports what fails there.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    m_control->LoadAnimatedGIF_Remote(target.toStdString());
}

void AniGifItemPrivate::loadBytes(std::span<const std::uint8_t> bytes)
{
    // The control takes a list of chunk sizes along with the bytes; here one chunk holds them all.
    const std::array<std::size_t, 1> counts{bytes.size()};
    const QPointer<AniGifItem> alive(&q);
    const LoadResult result = m_control->loadArray({counts, bytes});
    // loadArray may emit through the listener, and a handler may delete the item; nothing is
    // touched then.
    if (!alive)
        return;
    if (!result) {
        m_control->Terminate();
        fail(reasonText(result));
        return;
    }
    afterControlCall();
}

void AniGifItemPrivate::afterControlCall()
{
    // FrameChanged sets m_lastPhaseRan on the last decoding phase; exchange clears it so Ready is
    // reached once per load. With the control set to FirstThenStop, the wishes apply here:
    // restart, then stop or pause.
    if (m_loading && std::exchange(m_lastPhaseRan, false)) {
        m_loading = false;
        setStatus(AniGifItem::Ready, {});
        restartPlayback();
        if (!wantPlaying)
            m_control->setAction(ActionCommand::Stop);
        else if (wantPaused)
            m_control->setAction(ActionCommand::Pause);
    }
    announceChanges();
}

void AniGifItemPrivate::restartPlayback()
{
    // Every load takes the GIF's own count; the control counts 0 as endless.
    if (loops != 0)
        m_control->setLoops(loops < 0 ? 0 : loops);
    m_control->setAction(ActionCommand::Restart);
}

void AniGifItemPrivate::setStatus(AniGifItem::Status newStatus, const QString& error)
{
    // exchange stores and compares at once; errorStringChanged goes first so a handler of the
    // Error status reads the new reason.
    const bool statusChanged = std::exchange(status, newStatus) != newStatus;
    const bool errorChanged = std::exchange(errorString, error) != error;
    if (errorChanged)
        emit q.errorStringChanged();
    if (statusChanged)
        emit q.statusChanged();
}

void AniGifItemPrivate::fail(const QString& reason)
{
    m_loading = false;
    setStatus(AniGifItem::Error, reason);
    announceChanges();
}

void AniGifItemPrivate::announceChanges()
{
    const QPointer<AniGifItem> alive(&q);
    // Compares each announced field with its current value and emits only on a difference; it
    // stops once the item is gone, since any emit may delete it.
    const auto announce = [&]<class T>(T Announced::*field, const T& now, void (AniGifItem::*signal)()) {
        if (!alive || m_announced.*field == now)
            return;
        m_announced.*field = now;
        emit(q.*signal)();
    };
    const QSize extent = q.sourceSize();
    // Taken before the announce below stores the new size.
    const bool newExtent = m_announced.sourceSize != extent;
    announce(&Announced::frameCount, q.frameCount(), &AniGifItem::frameCountChanged);
    announce(&Announced::sourceSize, extent, &AniGifItem::sourceSizeChanged);
    if (alive && newExtent) {
        // The implicit size follows the GIF's extent: a 64 by 48 GIF gives implicitWidth 64 and
        // implicitHeight 48.
        q.setImplicitSize(extent.width(), extent.height());
        q.update();
    }
    announce(&Announced::currentFrame, q.currentFrame(), &AniGifItem::currentFrameChanged);
    announce(&Announced::playing, q.playing(), &AniGifItem::playingChanged);
    announce(&Announced::paused, q.paused(), &AniGifItem::pausedChanged);
}

void AniGifItemPrivate::resizeClient(ClientSize size)
{
    m_client = size;
    // The control sets its client area itself; Resize lets it react to the new size before the
    // repaint.
    m_control->Resize();
    // A host repaints what it resized.
    refresh();
}

bool AniGifItemPrivate::fitSurface()
{
    // Any other size drops the picture and kept frames, which have the old size.
    if (m_surface && m_surface->width() == m_client.width && m_surface->height() == m_client.height)
        return true;
    m_surface.reset();
    m_frame = QImage();
    m_kept.clear();
    // With no client area there is no surface, and redraw then does nothing.
    if (m_client.width <= 0 || m_client.height <= 0)
        return false;
    // Three bytes a pixel, as the row offset 3 * left in redraw assumes.
    m_surface = Surface::create(24, m_client.width, m_client.height);
    if (!m_surface)
        return false;
    // RGB32 gives each pixel one 32-bit word for toOpaqueWords to write.
    m_frame = QImage(m_client.width, m_client.height, QImage::Format_RGB32);
    return !m_frame.isNull();
}

void AniGifItemPrivate::beginLookChange()
{
    // Changes nest by count; kept pictures drawn with the old look are dropped at once.
    ++m_lookChanges;
    m_kept.clear();
    m_frameKept = false;
}

void AniGifItemPrivate::endLookChange()
{
    --m_lookChanges;
    // The next redraw ignores the changed rectangle and paints the whole client area.
    m_redrawWhole = true;
}

void AniGifItemPrivate::redraw(const std::optional<Rect>& changed)
{
    if (!fitSurface())
        return;
    const std::int32_t k = m_control->CurrentFrame();
    // A load's frames may still change as it decodes on, and a change of
    // look may repaint between its steps.
    const bool keeping = !m_loading && m_lookChanges == 0;
    if (const QImage kept = keeping ? m_kept.find(k) : QImage(); !kept.isNull()) {
        // Drawn before as it looks now. The control still composes it
        // (drawing nothing), so that the frames after it find the composite
        // as a repaint leaves it.
        m_control->Paint(*m_surface, Rect{});
        m_frame = kept;
        m_frameKept = true;
        q.update();
        return;
    }
    // m_redrawWhole is used up by this redraw; otherwise only the changed rectangle is painted.
    const std::optional<Rect> area = std::exchange(m_redrawWhole, false) ? std::nullopt : changed;
    const int left = area ? std::clamp(area->x, 0, m_client.width) : 0;
    const int top = area ? std::clamp(area->y, 0, m_client.height) : 0;
    // Clipped to the client area, with right and bottom never before left and top: x -10 with
    // width 30 on a 16-wide client gives left 0 and right 16.
    const int right = area ? std::clamp(area->x + area->width, left, m_client.width) : m_client.width;
    const int bottom = area ? std::clamp(area->y + area->height, top, m_client.height) : m_client.height;
    // A rectangle wholly outside gives an empty span, and nothing is painted.
    if (left == right || top == bottom)
        return;
    // The background goes under the control's paint, so transparent pixels show it.
    FillRect(*m_surface, left, top, right, bottom, backgroundColor.rgb() & kWhite);
    m_control->Paint(*m_surface, area);
    // Converts the span of each row from three-byte pixels into the picture's 32-bit words.
    for (int y = top; y < bottom; ++y)
        toOpaqueWords(std::as_const(*m_surface).row(y) + 3 * left,
                      reinterpret_cast<std::uint32_t*>(m_frame.scanLine(y)) + left, right - left);
    // True only when the cache takes the picture; keep may refuse it, since the kept pictures are
    // bounded.
    m_frameKept = keeping && m_kept.keep(k, m_frame);
    q.update();
}

bool AniGifItemPrivate::enabled() const
{
    return q.isEnabled();
}

void AniGifItemPrivate::setEnabled(bool enabled)
{
    q.setEnabled(enabled);
}

std::optional<WindowHandle> AniGifItemPrivate::containerWindow() const
{
    // Any non-zero value of the item's own: the item is its timers' window.
    return reinterpret_cast<WindowHandle>(&q);
}

bool AniGifItemPrivate::setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc)
{
    return m_timers.set(window, key, intervalMs, proc);
}

void AniGifItemPrivate::killTimer(WindowHandle window, TimerKey key)
{
    m_timers.kill(window, key);
}

bool AniGifItemPrivate::asyncRead(std::string_view target, std::string_view name)
{
    return m_reads.start(target, name);
}

void AniGifItemPrivate::cancelAsyncRead(std::string_view name)
{
    m_reads.cancel(name);
}

void AniGifItemPrivate::showCriticalMessage(std::string_view title, std::string_view text)
{
    // The %.*s form prints the string_views, which need not end in a null.
    qCCritical(lcAniGif, "%.*s: %.*s", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
               text.data());
}

void AniGifItemPrivate::Click()
{
    emit q.clicked(m_control->CurrentFrame());
}

void AniGifItemPrivate::LoopsEnded()
{
    const QPointer<AniGifItem> alive(&q);
    announceChanges();
    // finished follows the announcements, unless a handler of one destroyed the item.
    if (alive)
        emit q.finished();
}

void AniGifItemPrivate::FrameChanged(std::int32_t frameIndex, bool viaTimer)
{
    // The last decoding phase of a load tells with frame 1, not by a timer.
    if (m_loading && frameIndex == 1 && !viaTimer)
        m_lastPhaseRan = true;
    // During a load, afterControlCall announces instead, after each control call.
    if (!m_loading)
        announceChanges();
}

void AniGifItemPrivate::RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel)
{
    // The item loads the data itself, so that it can tell why a load fails.
    cancel = true;
    // Setting cancel stops the control loading the bytes itself; m_accepted makes the read
    // callback hand them to loadBytes.
    m_accepted = true;
    emit q.remoteLoadComplete(static_cast<int>(gifWidth), static_cast<int>(gifHeight));
}

void AniGifItemPrivate::RemoteLoadFailure()
{
    QString reason;
    // Reasons are chosen in order: the reader's failure, bytes that arrived but are no GIF, a file
    // that gave nothing, then any other address.
    if (m_readFailure)
        reason = *m_readFailure;
    else if (m_arrived)
        reason = reasonText(LoadResult{LoadFailure::NotAGif});
    else if (resolvedSource.isLocalFile() || resolvedSource.isRelative())
        reason = reasonText(LoadResult{LoadFailure::NoBytes});
    else
        reason = QStringLiteral("not a file, qrc: or http(s) address");
    const QPointer<AniGifItem> alive(&q);
    fail(reason);
    if (alive)
        emit q.remoteLoadFailure(reason);
}

} // namespace anigif
