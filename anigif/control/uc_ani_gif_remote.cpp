// ucAniGIF's remote loading: the background read under the name
// "remoteGIF", the checks of what it brings, and the events that report it.

#include "anigif/control/uc_ani_gif_p.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string_view>

namespace anigif {
namespace {

// Shorter data cannot hold a GIF's header and one block.
constexpr std::size_t kShortestGif = 15;

bool hasGifSignature(std::span<const std::uint8_t> data)
{
    std::string signature(data.begin(), data.begin() + 6);
    std::transform(signature.begin(), signature.end(), signature.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return signature == "gif89a" || signature == "gif87a";
}

} // namespace

void ucAniGIF::LoadAnimatedGIF_Remote(std::string_view remotePath)
{
    if (remotePath.empty())
        return;
    // A read still running ends as a failure when this one starts, and a
    // handler of that failure may delete the control.
    const std::weak_ptr<const bool> life = d->m_life;
    if (!d->m_host.asyncRead(remotePath, kRemoteReadName) && !life.expired())
        (void)raise(&ControlEvents::RemoteLoadFailure);
}

void ucAniGIF::AsyncReadProgress(const AsyncProperty& property)
{
    if (property.statusCode != kAsyncReadFailed)
        return; // the control shows no progress
    d->m_host.cancelAsyncRead(property.propertyName);
    (void)raise(&ControlEvents::RemoteLoadFailure);
}

void ucAniGIF::AsyncReadComplete(const AsyncProperty& property)
{
    const std::span<const std::uint8_t> data = property.value;
    if (data.size() < kShortestGif || !hasGifSignature(data)) {
        (void)raise(&ControlEvents::RemoteLoadFailure);
        return;
    }
    // The header's logical screen, which may differ from the frames' extent.
    const auto word = [&](std::size_t i) { return static_cast<double>(data[i] | data[i + 1] << 8); };
    const auto width = static_cast<float>(std::floor(d->m_host.scaleX(word(6), HostUnits::Size)));
    const auto height = static_cast<float>(std::floor(d->m_host.scaleY(word(8), HostUnits::Size)));
    bool cancel = false;
    if (!raise(&ControlEvents::RemoteLoadComplete, width, height, std::ref(cancel)) || cancel)
        return;
    if (!d->m_stream.assign(data))
        d->m_stream.release();
    (void)loadAndFit({});
}

} // namespace anigif
