/*
 * Runs the vexmoro-convert command line. A help word anywhere prints the named command's help to
 * standard output. The export and play commands go to runArtCommand, and preview is parsed and run
 * here. Preview reads the whole picture file, decodes it, picks one box by size and cursor,
 * converts that box to text and writes it. Every path ends in finishStandardOutput, so text lost
 * on standard output turns any result into a write failure. Exit codes are 2 for usage and
 * out-of-range boxes, and 3 for files that cannot be read or decoded.
 */
#include "tools/convert/convert_command.h"

#include "charart/box_cursor.h"
#include "charart/box_text.h"
#include "core/files/posix_file.h"
#include "core/pictures/picture_decoder.h"
#include "core/pictures/picture_file_failure.h"
#include "core/pictures/picture_module.h"
#include "core/pictures/picture_pixels.h"
#include "tools/convert/art_command.h"
#include "tools/convert/art_input.h"
#include "tools/printable_text.h"
#include "tools/standard_output.h"

#include <algorithm>
#include <charconv>

#include <optional>
#include <string>
#include <variant>

namespace vexmoro {
namespace {

// Goes to the error stream when the preview words do not parse. Together with kProgramAbout, it is
// also the help for no command or an unknown one.
constexpr const char* kUsage =
    "usage: vexmoro-convert export IMAGE|- [-o FILE] [--columns N] [--height N] [--size WxH] [--invert]\n"
    "                              [--format text|html|ansi|png|svg|gif] [--frame K]\n"
    "                              [--symbols design|ascii|blocks|braille] [--dither none|ordered|diffusion]\n"
    "                              [--background light|dark] [--font FILE] [--font-size N]\n"
    "       vexmoro-convert preview IMAGE [--box W H] [--at COL ROW]\n"
    "       vexmoro-convert play GIF|- [--columns N] [--invert] [--color] [--loops N]\n"
    "                            [--symbols design|ascii|blocks|braille] [--dither none|ordered|diffusion]\n"
    "                            [--background light|dark] [--font FILE]\n"
    "       vexmoro-convert [COMMAND] --help\n";

// On standard output for --help, after the usage; the manual page is rendered from these.
constexpr const char* kProgramAbout =
    "Character art of a picture without a window. vexmoro-convert COMMAND --help tells more.\n";

// Printed only when the first word is "export" and a help word appears anywhere on the line.
constexpr const char* kExportHelp =
    "usage: vexmoro-convert export IMAGE|- [-o FILE] [--columns N] [--height N] [--size WxH] [--invert]\n"
    "                              [--format text|html|ansi|png|svg|gif] [--frame K]\n"
    "                              [--symbols design|ascii|blocks|braille] [--dither none|ordered|diffusion]\n"
    "                              [--background light|dark] [--font FILE] [--font-size N]\n"
    "Writes the character art of a picture: a character for every pixel column and a line for\n"
    "every second pixel row. Without options it is the text that Save writes (CR LF line ends);\n"
    "on a terminal, text and ansi art too wide or too tall for it is shrunk to fit both ways,\n"
    "keeping proportions (a cell is about twice as tall as wide).\n"
    "  IMAGE            a picture file (JPEG, PNG, BMP, GIF, ...); - reads it from standard input\n"
    "  -o FILE          write FILE (replaced whole) instead of standard output\n"
    "  --columns N      resize the picture to N pixels wide (1..32767) and proportionally high,\n"
    "                   averaging areas in linear light: lines of exactly N characters\n"
    "  --height N       N lines (1..16383), the picture 2N pixels high and proportionally wide\n"
    "  --size WxH       W columns and H lines, the picture stretched to them\n"
    "  --invert         light characters for dark places, for light text on a dark background\n"
    "  --format text    plain text, CR LF line ends (the default)\n"
    "  --format html    a standalone HTML page, every character in its cell's colour\n"
    "  --format ansi    the text with 24-bit terminal colours, LF line ends\n"
    "  --format png     the art drawn with the font, as a PNG picture (never to a terminal)\n"
    "  --format svg     the art drawn with the font, as an SVG picture (a <text> per run)\n"
    "  --format gif     the art drawn with the font as a GIF: of a GIF, every frame as the GIF\n"
    "                   control composes it, with its delays and loop count (never to a terminal)\n"
    "  --frame K        frame K (from 1) of an animated GIF as the GIF control composes it,\n"
    "                   instead of the first frame\n"
    "  --symbols design the design's characters and cell rule (the default)\n"
    "  --symbols ascii  every printable ASCII character, chosen by the shape of each cell\n"
    "  --symbols blocks the block elements (halves, quadrants, eighths, shades), by shape\n"
    "  --symbols braille  braille patterns, 2 x 4 dots a cell\n"
    "                   With symbols other than design, ansi, html, png, svg and gif give each\n"
    "                   cell a foreground and a background colour.\n"
    "  --dither none|ordered|diffusion  how a cell's error reaches its neighbours (default none)\n"
    "  --background light|dark  the page the art is for: light (dark ink, the default) or dark\n"
    "                   (light ink; the default for ansi symbols on a terminal); with design,\n"
    "                   dark chooses the characters as --invert does\n"
    "  --font FILE      the monospace font that ascii matches against and png, svg and gif are\n"
    "                   drawn with (default DejaVu Sans Mono)\n"
    "  --font-size N    pixels to the em for png, svg and gif (1..256, default 12)\n"
    "Exit codes: 0 done, 1 output not written, 2 usage error, 3 picture not readable.\n";

constexpr const char* kPreviewHelp =
    "usage: vexmoro-convert preview IMAGE [--box W H] [--at COL ROW]\n"
    "Writes the preview text of one observation box: a character for every second pixel column\n"
    "and a line for every fourth pixel row, CR LF line ends.\n"
    "  --box W H        the box's width and height in pixels (default: the whole picture)\n"
    "  --at COL ROW     the box's place, counted in boxes from the top left (default: 0 0)\n"
    "Exit codes: 0 done, 1 output not written, 2 usage error, 3 picture not readable.\n";

constexpr const char* kPlayHelp =
    "usage: vexmoro-convert play GIF|- [--columns N] [--invert] [--color] [--loops N]\n"
    "                            [--symbols design|ascii|blocks|braille] [--dither none|ordered|diffusion]\n"
    "                            [--background light|dark] [--font FILE]\n"
    "Plays an animated GIF in the terminal as character art, every frame as the GIF control\n"
    "draws it and at its timing (the GIF's delays, at least 50 ms a frame, and its loop count).\n"
    "Keys: q quits (so does Ctrl+C). Standard output must be a terminal.\n"
    "  GIF              a GIF file; - reads it from standard input\n"
    "  --columns N      N characters wide (1..32767); default: the GIF's width, shrunk to fit the\n"
    "                   terminal's width and height (followed when the terminal is resized)\n"
    "  --invert         light characters for dark places, for a dark terminal\n"
    "  --color          colour every character with 24-bit terminal colours; with symbols other\n"
    "                   than design, each cell a foreground and a background colour\n"
    "  --loops N        stop after N passes (0: endless); default: the GIF's own count\n"
    "  --symbols design the design's characters and cell rule (the default)\n"
    "  --symbols ascii  every printable ASCII character, chosen by the shape of each cell\n"
    "  --symbols blocks the block elements (halves, quadrants, eighths, shades), by shape\n"
    "  --symbols braille  braille patterns, 2 x 4 dots a cell\n"
    "  --dither none|ordered|diffusion  how a cell's error reaches its neighbours (default none)\n"
    "  --background light|dark  the screen the art is for: dark (light ink, the default for\n"
    "                   symbols other than design) or light (dark ink); with design, dark\n"
    "                   chooses the characters as --invert does\n"
    "  --font FILE      the monospace font that ascii matches against (default DejaVu Sans Mono)\n"
    "Exit codes: 0 done, 2 usage error (or no terminal), 3 GIF not readable.\n";

// Any word equal to --help or -h counts, wherever it stands, so "preview missing.png --help"
// prints help without touching the picture.
bool isHelpRequest(const std::vector<std::string>& words)
{
    return std::ranges::find(words, "--help") != words.end() || std::ranges::find(words, "-h") != words.end();
}

// An empty or unknown command is not an error here: it gets the general usage followed by
// kProgramAbout.
std::string helpOf(const std::string& command)
{
    if (command == "export")
        return kExportHelp;
    if (command == "preview")
        return kPreviewHelp;
    if (command == "play")
        return kPlayHelp;
    return std::string(kUsage) + kProgramAbout;
}

// Largest text the tool builds: a box past this is a typing slip, not art.
constexpr std::int64_t kMaxTextBytes = 256 * 1024 * 1024;

// Names stay the command line's bytes all the way to the system, which need
// not be UTF-8; only messages show them as text.
struct Options {
    // The picture's path exactly as typed; readWholeRegularFile receives it unchanged.
    std::string image;
    // Empty means the whole picture (see previewText). Sizes are not range-checked in parse: zero,
    // negative or huge values are left to BoxCursor::box and the text-length limit.
    std::optional<std::pair<std::int32_t, std::int32_t>> box;
    // The cursor counts boxes, not pixels; parse refuses negative values.
    std::pair<std::int32_t, std::int32_t> at{0, 0};
};

// A decimal number, with spaces around it and a sign allowed.
std::optional<std::int32_t> parseInt(const std::string& text)
{
    // Trims whitespace on both sides and skips one leading '+', because from_chars accepts '-' but
    // not '+'. For example, "  +12 " parses between '1' and '2' and gives 12.
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    // Empty or all-whitespace text has no number.
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + first + (text[first] == '+' ? 1 : 0);
    const char* end = text.data() + last + 1;
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing junk such as "12a" stops before end and is refused. A value outside int32, such as
    // "3000000000", comes back as result_out_of_range and is refused too.
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

// Reads the two numbers after a flag; false when they are missing or not numbers.
bool takePair(const std::vector<std::string>& args, std::size_t& i, std::pair<std::int32_t, std::int32_t>& into)
{
    // Both words after the flag must exist: with 5 words and the flag at index 3, index 5 is
    // missing and false is returned.
    if (i + 2 >= args.size())
        return false;
    const auto a = parseInt(args[i + 1]);
    const auto b = parseInt(args[i + 2]);
    if (!a || !b)
        return false;
    into = {*a, *b};
    // Skips the two numbers only on success, so the caller's ++i lands on the next flag. On
    // failure, into is left untouched.
    i += 2;
    return true;
}

// The words of preview.
std::optional<Options> parse(const std::vector<std::string>& args)
{
    // Needs "preview" and a picture word. Any other word, -o included, rejects the whole line and
    // the caller prints kUsage.
    if (args.size() < 2 || args[0] != "preview")
        return std::nullopt;
    Options o{args[1], {}, {}};
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--box") {
            std::pair<std::int32_t, std::int32_t> box;
            if (!takePair(args, i, box))
                return std::nullopt;
            o.box = box;
        } else if (args[i] == "--at") {
            // A negative cursor is refused, but a negative box size is not checked here.
            if (!takePair(args, i, o.at) || o.at.first < 0 || o.at.second < 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// Writes the bytes as they are, with no format string, so a '%' or a stray byte in a name passes
// through unchanged.
void print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The preview text of the box at the cursor (COL, ROW), or empty with a message.
std::optional<std::string> previewText(const Options& o, const core::PicturePixels& pixels, std::FILE* err)
{
    // With no --box, the box is the picture itself; a 4 x 3 picture gives a 4 x 3 box at cursor 0
    // 0.
    const auto [w, h] = o.box.value_or(std::pair{pixels.width(), pixels.height()});
    // Both an empty box from BoxCursor and a text longer than kMaxTextBytes count as out of range.
    const std::optional<charart::Box> box = charart::BoxCursor(o.at.first, o.at.second).box(w, h);
    // The length is checked before convertBoxText, so something like "--box 2000000000 2000000000"
    // fails with exit 2 instead of building a huge string.
    if (!box || charart::boxTextLength(*box, 1) > kMaxTextBytes) {
        print(err, "vexmoro-convert: box " + std::to_string(w) + " x " + std::to_string(h) + " at "
                       + std::to_string(o.at.first) + " " + std::to_string(o.at.second) + " is out of range\n");
        return std::nullopt;
    }
    // Uses the same last argument, 1, as the length check above, so the checked length matches the
    // text actually built.
    return charart::convertBoxText(pixels, *box, 1);
}

// Names the picture and its failure on the error stream and maps every decode or file failure to
// exit 3.
ExitCode unreadable(const Options& o, const core::PictureFailure& failure, std::FILE* err)
{
    printPictureFailure(err, o.image, failure);
    return ExitCode::InputUnreadable;
}

// Declared ahead so runConvert, which sits outside the anonymous namespace, can call convert,
// defined further down.
ExitCode convert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace

// Supplies stdin as the stream that "-" reads from.
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err)
{
    return runConvert(arguments, stdin, out, err);
}

// Help, usage errors and successful runs all pass through finishStandardOutput. An Ok whose text
// could not be flushed, for example to /dev/full, becomes a write failure.
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    // Whatever the command, text lost on standard output is a failure.
    return finishStandardOutput(convert(arguments, in, out, err), out, err, "vexmoro-convert");
}

namespace {

ExitCode convert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    // Help is checked before anything else, so it wins over missing pictures and bad words and
    // always exits 0.
    if (isHelpRequest(arguments)) {
        std::fputs(helpOf(arguments.empty() ? std::string() : arguments[0]).c_str(), out);
        return ExitCode::Ok;
    }
    // With no words, the command is empty; it falls through to parse, which fails with a usage
    // error.
    const std::string command = arguments.empty() ? std::string() : arguments[0];
    // Export and play parse and check their own words; their help was already handled above.
    if (command == "play" || command == "export")
        return runArtCommand(arguments, in, out, err);
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        std::fputs(kUsage, err);
        return ExitCode::Usage;
    }

    // The file is read whole, up to kMaxPictureFileBytes, before any decoding starts.
    const std::variant<std::vector<std::uint8_t>, core::FileFailure> file =
        core::readWholeRegularFile(options->image, core::kMaxPictureFileBytes);
    if (const auto* failed = std::get_if<core::FileFailure>(&file))
        return unreadable(*options, core::pictureFileFailure(*failed), err);
    std::variant<core::Picture, core::PictureFailure> read =
        core::readPicture(std::get<std::vector<std::uint8_t>>(file), core::kWhiteBackground, core::readWithQtModule);
    if (const auto* failed = std::get_if<core::PictureFailure>(&read))
        return unreadable(*options, *failed, err);
    const core::PicturePixels pixels(std::get<core::Picture>(read));
    std::optional<std::string> preview = previewText(*options, pixels, err);
    // The picture was readable, so an impossible box is a usage error (2) rather than 3.
    if (!preview)
        return ExitCode::Usage;
    // The result depends on whether the preview text could be written to out.
    return writeStandardOutput(*preview, out, err, "vexmoro-convert");
}

} // namespace

} // namespace vexmoro
