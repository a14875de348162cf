/*
 * Implements the QML AniGif item's properties and methods over the ucAniGIF control held by the
 * private part d. Playback setters store the wanted state in d and act on the control only once
 * d->settled() holds, meaning a frame is shown and no load is running. Each of them ends with
 * d->announceChanges(), which compares current values with those last announced and emits the
 * notifications that differ. Setters of values the control may clamp go through
 * changeControlValue. Changes to how frames look are wrapped in a LookChange, so kept frame
 * pictures are dropped and the next redraw paints the whole frame.
 */
#include "quick/ani_gif_item.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/encode/export_frame.h"
#include "core/files/posix_file.h"
#include "quick/ani_gif_item_p.h"
#include "quick/frame_node.h"
#include "quick/frame_placement.h"

#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQuickWindow>

#include <functional>
#include <vector>

namespace anigif {
namespace {

// Bits of the control's Mirrored() value; only these two are read or kept by the item.
constexpr int kMirrorLeftRight = 1;
constexpr int kMirrorTopBottom = 2;

// Sets one mirror style of the control, keeping the other.
template <int Style> void withMirrorStyle(ucAniGIF& control, bool on)
{
    // Clears any other bits and the style being set, then ORs the style back in when on: with
    // Mirrored() 3 and Style 1 turned off, (3 & 3 & ~1) | 0 gives 2.
    control.setMirrored((control.Mirrored() & (kMirrorLeftRight | kMirrorTopBottom) & ~Style) | (on ? Style : 0));
}

// A change to what the frames look like, for as long as this lives.
class LookChange {
public:
    // Calls beginLookChange on construction and endLookChange on destruction, so the pair stays
    // balanced even when the guarded code returns early, as setPaletteColor can.
    explicit LookChange(AniGifItemPrivate& d)
        : m_d(d)
    {
        m_d.beginLookChange();
    }
    ~LookChange() { m_d.endLookChange(); }
    LookChange(const LookChange&) = delete;
    LookChange& operator=(const LookChange&) = delete;

private:
    AniGifItemPrivate& m_d;
};

} // namespace

// Hands a value to the control and announces it when the control took a
// new one (it clamps some).
template <class T, class Write>
void changeControlValue(AniGifItem& item, T (AniGifItem::*read)() const, Write write, T value,
                        void (AniGifItem::*changed)())
{
    // Compares the getter's value before and after the write rather than the value passed, so if
    // the control keeps 10 when given 5, no signal is emitted.
    const T before = (item.*read)();
    std::invoke(write, item.d->control(), value);
    if ((item.*read)() != before)
        emit(item.*changed)();
}

AniGifItem::AniGifItem(QQuickItem* parent)
    : QQuickItem(parent)
    , d(std::make_unique<AniGifItemPrivate>(*this))
{
    // ItemHasContents makes Qt Quick call updatePaintNode; only left presses reach the mouse
    // handlers.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
}

// Defined here, where AniGifItemPrivate is complete, so the unique_ptr can delete it.
AniGifItem::~AniGifItem() = default;

QUrl AniGifItem::source() const
{
    return d->source;
}

void AniGifItem::setSource(const QUrl& source)
{
    // Compares the URL as given, not as resolved, so setting the same relative path again does not
    // reload.
    if (source == d->source)
        return;
    d->source = source;
    emit sourceChanged();
    // A relative address is taken from the QML file, as Qt's Image takes it.
    const QQmlContext* context = qmlContext(this);
    // An empty source goes to load() unresolved, so load() sees it empty and sets status Null.
    d->load(context && !source.isEmpty() ? context->resolvedUrl(source) : source);
}

AniGifItem::Status AniGifItem::status() const
{
    return d->status;
}

QString AniGifItem::errorString() const
{
    return d->errorString;
}

bool AniGifItem::playing() const
{
    // Until a load settles the wanted state is reported; afterControlCall applies it once the load
    // is Ready.
    if (!d->settled())
        return d->wantPlaying;
    return d->control().Action() != static_cast<std::int32_t>(PlayState::Stopped);
}

void AniGifItem::setPlaying(bool playing)
{
    // Stored in every case, so the next load's afterControlCall applies it too.
    d->wantPlaying = playing;
    if (d->settled()) {
        if (!playing)
            d->control().setAction(ActionCommand::Stop);
        else if (d->control().Action() == static_cast<std::int32_t>(PlayState::Stopped)) {
            // Only a stopped animation is restarted, from frame 1 with the loop count applied; a
            // wanted pause is applied again, so playing true with paused true ends paused.
            d->restartPlayback();
            if (d->wantPaused)
                d->control().setAction(ActionCommand::Pause);
        }
    }
    // Runs even when unsettled, so the wanted values that the getters report are announced.
    d->announceChanges();
}

bool AniGifItem::paused() const
{
    if (!d->settled())
        return d->wantPaused;
    return d->control().Action() == static_cast<std::int32_t>(PlayState::Paused);
}

void AniGifItem::setPaused(bool paused)
{
    d->wantPaused = paused;
    if (d->settled()) {
        const auto action = static_cast<PlayState>(d->control().Action());
        // Only Playing to Paused and Paused to Playing are made; a stopped animation stays
        // stopped, and the wish waits for the next play.
        if (paused && action == PlayState::Playing)
            d->control().setAction(ActionCommand::Pause);
        else if (!paused && action == PlayState::Paused)
            d->control().setAction(ActionCommand::Play);
    }
    d->announceChanges();
}

int AniGifItem::currentFrame() const
{
    return d->control().CurrentFrame();
}

void AniGifItem::setCurrentFrame(int frame)
{
    // frameCount() is 0 without a GIF, so every frame fails the range check then.
    if (!d->settled() || frame < 1 || frame > frameCount() || frame == currentFrame())
        return;
    // Frames are composed one on the other: the control steps to the frame
    // asked for, and plays on from there if it was playing.
    ucAniGIF& control = d->control();
    const bool wasPlaying = control.Action() == static_cast<std::int32_t>(PlayState::Playing);
    // Steps one frame at a time, going to frame 1 after the last: from frame 5 of 8 to frame 2
    // takes the steps 6, 7, 8, 1, 2.
    while (control.CurrentFrame() != frame)
        control.setAction(ActionCommand::Step);
    if (wasPlaying)
        control.setAction(ActionCommand::Play);
    d->announceChanges();
}

int AniGifItem::frameCount() const
{
    // CurrentFrame 0 means no GIF is loaded, so the count is reported as 0 then.
    return d->control().CurrentFrame() == 0 ? 0 : d->control().FrameCount();
}

qreal AniGifItem::speed() const
{
    return d->clock().speed();
}

void AniGifItem::setSpeed(qreal speed)
{
    // Written as !(speed > 0) so that NaN is refused along with zero and negatives.
    if (!(speed > 0)) {
        qmlWarning(this) << "speed must be above 0";
        return;
    }
    if (speed == d->clock().speed())
        return;
    d->clock().setSpeed(speed);
    emit speedChanged();
}

int AniGifItem::loops() const
{
    return d->loops;
}

void AniGifItem::setLoops(int loops)
{
    if (loops == d->loops)
        return;
    // Any negative count is stored as Infinite, so -5 reads back as -1; restartPlayback reads it
    // at the next load or restart().
    d->loops = loops < 0 ? Infinite : loops;
    emit loopsChanged();
}

int AniGifItem::minFrameDelay() const
{
    return d->control().MinFrameDelay();
}

void AniGifItem::setMinFrameDelay(int ms)
{
    changeControlValue(*this, &AniGifItem::minFrameDelay, &ucAniGIF::setMinFrameDelay, ms,
                       &AniGifItem::minFrameDelayChanged);
}

int AniGifItem::steppedDelay() const
{
    return d->control().SteppedDelay();
}

void AniGifItem::setSteppedDelay(int ms)
{
    changeControlValue(*this, &AniGifItem::steppedDelay, &ucAniGIF::setSteppedDelay, ms,
                       &AniGifItem::steppedDelayChanged);
}

AniGifItem::FillMode AniGifItem::fillMode() const
{
    return d->fillMode;
}

void AniGifItem::setFillMode(FillMode mode)
{
    if (mode == d->fillMode)
        return;
    d->fillMode = mode;
    // Only schedules updatePaintNode, which places the same picture by the new mode; nothing is
    // redrawn by the control.
    update();
    emit fillModeChanged();
}

bool AniGifItem::mirror() const
{
    return (d->control().Mirrored() & kMirrorLeftRight) != 0;
}

void AniGifItem::setMirror(bool mirror)
{
    // The guard spans the control call: kept pictures go before it and a whole redraw is forced
    // after it.
    const LookChange change(*d);
    changeControlValue(*this, &AniGifItem::mirror, withMirrorStyle<kMirrorLeftRight>, mirror,
                       &AniGifItem::mirrorChanged);
}

bool AniGifItem::mirrorVertically() const
{
    return (d->control().Mirrored() & kMirrorTopBottom) != 0;
}

void AniGifItem::setMirrorVertically(bool mirror)
{
    const LookChange change(*d);
    changeControlValue(*this, &AniGifItem::mirrorVertically, withMirrorStyle<kMirrorTopBottom>, mirror,
                       &AniGifItem::mirrorVerticallyChanged);
}

QColor AniGifItem::backgroundColor() const
{
    return d->backgroundColor;
}

void AniGifItem::setBackgroundColor(const QColor& color)
{
    // Only RGB is compared and stored, so a half-transparent red equals opaque red and emits
    // nothing.
    const QColor opaque = color.toRgb();
    if (opaque.rgb() == d->backgroundColor.rgb())
        return;
    {
        const LookChange change(*d);
        d->backgroundColor = QColor(opaque.rgb());
        // Repaints while the change is still open, so a picture drawn for it is not stored as
        // kept.
        d->refresh();
    }
    emit backgroundColorChanged();
}

QSize AniGifItem::sourceSize() const
{
    if (d->control().CurrentFrame() == 0)
        return {};
    // loadedGif is reached only once CurrentFrame is non-zero, that is with a GIF loaded.
    const GifMetrics& metrics = loadedGif(d->control()).gif.metrics;
    return {metrics.extentWidth, metrics.extentHeight};
}

void AniGifItem::step()
{
    if (d->settled())
        d->control().setAction(ActionCommand::Step);
    d->announceChanges();
}

void AniGifItem::restart()
{
    if (d->settled())
        d->restartPlayback();
    d->announceChanges();
}

QColor AniGifItem::paletteColor(int index, int frame) const
{
    std::vector<std::int32_t> entries;
    // A negative index is refused before the size_t cast would turn it into a huge value; a false
    // GetPalette means no such table for that frame.
    if (index < 0 || !d->control().GetPalette(frame, entries) || static_cast<std::size_t>(index) >= entries.size())
        return {};
    // Colour-table entries are 0x00RRGGBB.
    return QColor::fromRgb(static_cast<QRgb>(entries[static_cast<std::size_t>(index)]) | 0xFF000000u);
}

bool AniGifItem::setPaletteColor(int index, const QColor& color, int frame)
{
    std::vector<std::int32_t> entries;
    if (index < 0 || !d->control().GetPalette(frame, entries) || static_cast<std::size_t>(index) >= entries.size())
        return false;
    // Alpha is dropped to keep the 0x00RRGGBB form of the entries.
    entries[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(color.rgb() & 0xFFFFFF);
    // Opened before SetPalette, so pictures kept with the old colours are dropped, and held over
    // Refresh so that its redraw is whole.
    const LookChange change(*d);
    ucAniGIF& control = d->control();
    if (!control.SetPalette(frame, entries))
        return false;
    // The control applies a table to its frames when it changes to another;
    // putting the tables back as they now are makes the next paint apply it,
    // so the change shows at once, also while playing.
    if (control.CacheColorTables())
        control.RestoreColorTables(true);
    control.Refresh();
    return true;
}

bool AniGifItem::saveFrame(int frame, const QUrl& file) const
{
    // Only local files; without a GIF there is nothing to export.
    if (!file.isLocalFile() || d->control().CurrentFrame() == 0)
        return false;
    const std::optional<GifPicture> picture = ExportFrame(loadedGif(d->control()), frame);
    if (!picture)
        return false;
    // The negation makes a false value from writeWholeFile count as success.
    return !core::writeWholeFile(file.toLocalFile().toStdString(), picture->encoded());
}

QSGNode* AniGifItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<FrameNode*>(oldNode);
    const QImage& frame = d->frame();
    const FramePlacement placed = placeFrame(d->fillMode, size(), frame.size());
    // Deleting and returning nullptr drops the old node from the scene, for example before any
    // frame or when the item is 0 wide.
    if (frame.isNull() || placed.target.isEmpty()) {
        delete node;
        return nullptr;
    }
    // Made once for the item from its window, then reused on every later update.
    if (!node)
        node = new FrameNode(*window());
    node->show(frame, d->frameKeeping(), d->look());
    node->place(placed.target, placed.source);
    return node;
}

void AniGifItem::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press is what makes Qt Quick deliver its release to this item.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AniGifItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the item, after dragging off it, is not a click.
    if (event->button() == Qt::LeftButton && contains(event->position()))
        d->control().Click();
}

void AniGifItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    // A hidden item's animation rests, as the control rests in a hidden window.
    if (change == ItemVisibleHasChanged && d->settled()) {
        // Show or Hide can lead to emitted signals whose handlers may destroy the item, so it is
        // checked before d is used again.
        const QPointer<AniGifItem> alive(this);
        if (value.boolValue)
            d->control().Show();
        else
            d->control().Hide();
        if (alive)
            d->announceChanges();
    }
    QQuickItem::itemChange(change, value);
}

} // namespace anigif
