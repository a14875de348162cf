#pragma once
// The command lines of the character-art options: export with --columns,
// --invert, --format and --frame, and play. A word that is not an option, or
// a value out of range, gives a message that names the option.

#include "tools/convert/art_format.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vexmoro {

// The picture named "-": standard input.
inline bool namesStandardInput(const QByteArray& name)
{
    return name == "-";
}

struct ExportArtOptions {
    QByteArray image; // native bytes, or "-"
    QByteArray output; // empty: standard output
    std::optional<std::int32_t> columns;
    bool invert = false;
    ArtFormat format = ArtFormat::Text;
    std::optional<std::int32_t> frame;
};

struct PlayOptions {
    QByteArray gif;
    std::optional<std::int32_t> columns;
    bool invert = false;
    bool colour = false;
    std::optional<std::int32_t> loops; // empty: the GIF's own count
};

// Largest number of columns: a picture's largest side.
inline constexpr std::int32_t kMaxColumns = 32767;

struct UsageError {
    std::string message; // one line, without the program's name
};

// args: the words after "export" / "play".
std::variant<ExportArtOptions, UsageError> parseExportArt(const QByteArrayList& args);
std::variant<PlayOptions, UsageError> parsePlay(const QByteArrayList& args);

// Whether an export command line needs more than the plain export: a word
// other than IMAGE and -o FILE, or the picture on standard input.
bool needsArtExport(const QByteArrayList& args);

} // namespace vexmoro
