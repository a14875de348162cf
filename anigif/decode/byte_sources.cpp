#include "anigif/decode/byte_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace anigif {

SourceResult TakeFileBytes(std::string_view utf8Name, StreamBuffer& stream)
{
    try {
        const std::filesystem::path path(std::u8string(utf8Name.begin(), utf8Name.end()));
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error || size == 0)
            return SourceResult::NoneTaken;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return SourceResult::NoneTaken;
        if (size > kMaxStreamBytes || !stream.resize(static_cast<std::size_t>(size))) {
            stream.release();
            return SourceResult::Released;
        }
        const auto target = stream.bytes();
        in.read(reinterpret_cast<char*>(target.data()), static_cast<std::streamsize>(target.size()));
        if (static_cast<std::size_t>(in.gcount()) != target.size()) {
            stream.release();
            return SourceResult::Released;
        }
        return SourceResult::Taken;
    } catch (const std::exception&) {
        stream.release();
        return SourceResult::Released;
    }
}

SourceResult TakeArrayBytes(const ByteArrayView& array, StreamBuffer& stream)
{
    if (array.counts.empty() || array.counts.size() > 2)
        return SourceResult::NoneTaken;
    std::size_t count = array.counts[0];
    if (array.counts.size() == 2) {
        const std::size_t second = array.counts[1];
        if (second != 0 && count > std::numeric_limits<std::size_t>::max() / second)
            return SourceResult::Refused;
        count *= second;
    }
    if (count == 0 || count > array.data.size())
        return SourceResult::Refused;
    try {
        return stream.assign(array.data.first(count)) ? SourceResult::Taken : SourceResult::Refused;
    } catch (const std::bad_alloc&) {
        return SourceResult::Refused;
    }
}

void FillStreamBuffer(std::span<const std::uint8_t> source, std::size_t first, StreamBuffer& stream) noexcept
{
    if (first >= source.size())
        return;
    const auto from = source.subspan(first);
    const std::size_t n = std::min(from.size(), stream.size());
    std::copy_n(from.begin(), n, stream.bytes().begin());
}

} // namespace anigif
