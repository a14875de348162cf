#pragma once
// The file reader and output writer without Qt, for programs that link none:
// names are the system's bytes (std::string), contents std::vector bytes, and
// reasons the system's words. regular_file.h and atomic_file.h wrap them for
// the Qt side, so every program reads and writes files by one set of rules.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace core {

struct FileFailure {
    enum class Kind { Missing, Unreadable, Folder, NotAFile, TooLarge };
    Kind kind;
    std::string reason; // the system's words for Missing and Unreadable
};

// A regular file opened for reading, for a reader that holds the bytes in
// memory of its own: only a regular file claiming at most maxBytes, opened
// without blocking (a FIFO put in its place cannot hang the program). The
// reader owns the descriptor.
class RegularFileReader {
public:
    static std::variant<RegularFileReader, FileFailure> open(const std::string& nativePath, std::int64_t maxBytes);
    ~RegularFileReader();
    RegularFileReader(RegularFileReader&& other) noexcept;
    RegularFileReader& operator=(RegularFileReader&&) = delete;

    // The size the file claimed when opened (/dev/zero would claim 0).
    std::int64_t claimedSize() const noexcept { return m_claimedSize; }
    // Reads on from where the last read stopped until into is full or the
    // file ends: how many bytes came.
    std::variant<std::size_t, FileFailure> read(std::span<std::uint8_t> into);

private:
    RegularFileReader(int fd, std::int64_t claimedSize) noexcept;

    int m_fd;
    std::int64_t m_claimedSize;
};

// The whole of a regular file of at most maxBytes, opened as above; whatever
// size it claims, no more than the limit is read.
std::variant<std::vector<std::uint8_t>, FileFailure> readWholeRegularFile(const std::string& nativePath,
                                                                          std::int64_t maxBytes);

// A regular file or a new name is replaced atomically: the content goes to a
// temporary file beside it, renamed over it once complete. A character device
// or a FIFO is written straight through, never replaced; a folder, a socket
// or a block device is refused. A name of the file standard output already
// is (/dev/stdout redirected to a file) is written through that descriptor,
// at its offset, appending when it was opened for appending, never replaced.
// Symbolic links are followed; a hard link is
// not (the name gets a new file). A file the user may not write is refused,
// as cp refuses it (for root: one without any write permission bit).
class OutputFile {
public:
    explicit OutputFile(std::string nativePath);
    // Removes the temporary file of a write that was not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty when the file is ready for writing, otherwise the reason it is not.
    std::optional<std::string> open();
    // False once a write has failed; commit() then gives the reason.
    bool write(const void* data, std::size_t size);
    // Finishes the file: empty on success, otherwise the reason.
    std::optional<std::string> commit();

private:
    std::string m_path;
    std::string m_temporary; // empty when written straight through
    int m_fd = -1;
    int m_error = 0; // errno of the first failed write
};

// Writes content as the file nativePath, through OutputFile: empty on
// success, otherwise the reason.
std::optional<std::string> writeWholeFile(const std::string& nativePath, std::span<const std::uint8_t> content);

} // namespace core
