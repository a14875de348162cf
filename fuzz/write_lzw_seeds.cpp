// Writes the seeds of fuzz_lzw into a folder:
//   build/fuzz/bin/write_lzw_seeds fuzz/seeds/fuzz_lzw
// Each is the four header bytes fuzz_lzw reads (minimum code size, span size
// less one, index count little-endian) and the sub-blocks of an image.

#include "anigif/test_support/test_gif_writer.h"
#include "fuzz/seed_files.h"

namespace {

using anigif::test::Bytes;
using anigif::test::imageData;
using fuzzing::noise;

void save(const std::filesystem::path& dir, const char* name, std::uint8_t span, const Bytes& indices, int minCodeSize,
          const anigif::test::LzwOptions& options = {})
{
    const Bytes data = imageData(indices, minCodeSize, options);
    Bytes out{data[0], span, static_cast<std::uint8_t>(indices.size()), static_cast<std::uint8_t>(indices.size() >> 8)};
    out.insert(out.end(), data.begin() + 1, data.end());
    fuzzing::saveSeed(dir, name, out);
}

} // namespace

int main(int argc, char** argv)
{
    const auto folder = fuzzing::seedFolder(argc, argv, "write_lzw_seeds");
    if (!folder)
        return 2;
    const std::filesystem::path& dir = *folder;
    save(dir, "noise-2bit.lzw", 15, noise(256, 4, 1), 2);
    save(dir, "noise-8bit.lzw", 63, noise(4096, 256, 2), 8);
    save(dir, "runs-1bit.lzw", 6, Bytes(3000, 1), 1);
    save(dir, "full-table-kept.lzw", 99, noise(9000, 256, 3), 8, {.fullTable = anigif::FullTable::Keep});
    save(dir, "clear-every-code.lzw", 0, noise(300, 16, 4), 4, {.clearAfterEveryCode = true});
    return 0;
}
