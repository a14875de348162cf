#pragma once
// For tests that read files: a fresh temporary folder, removed with the
// object, and a way to write a file into it under a UTF-8 name.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace anigif::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "anigif-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes the file and gives its full path as UTF-8.
    std::string write(const std::u8string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const auto file = m_path / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::u8string utf8 = file.u8string();
        return {utf8.begin(), utf8.end()};
    }

private:
    std::filesystem::path m_path;
};

} // namespace anigif::test
