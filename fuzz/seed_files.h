#pragma once
// What the seed writers of the fuzz targets share: the folder from the
// command line, seeded noise, and writing one seed file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace fuzzing {

// The one argument, a folder; nothing, after printing the usage, otherwise.
inline std::optional<std::filesystem::path> seedFolder(int argc, char** argv, const char* usage)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", usage);
        return std::nullopt;
    }
    return std::filesystem::path(argv[1]);
}

// n values below limit, the same for the same seed on every run.
inline std::vector<std::uint8_t> noise(std::size_t n, unsigned limit, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(random() % limit);
    return out;
}

inline void saveSeed(const std::filesystem::path& dir, const char* name, std::span<const std::uint8_t> bytes)
{
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzzing
