#include "tools/convert/convert_command.h"

#include "charart/box_cursor.h"
#include "charart/box_text.h"
#include "charart/export_text.h"
#include "platform/files/atomic_file.h"
#include "platform/pictures/image_pixels.h"
#include "platform/pictures/picture_file.h"
#include "tools/convert/art_options.h"
#include "tools/convert/export_art.h"
#include "tools/convert/play_command.h"
#include "tools/printable_qstring.h"
#include "tools/standard_output.h"

#include <optional>
#include <string>

namespace vexmoro {
namespace {

constexpr const char* kUsage =
    "usage: vexmoro-convert export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi] [--frame K]\n"
    "       vexmoro-convert preview IMAGE [--box W H] [--at COL ROW]\n"
    "       vexmoro-convert play GIF|- [--columns N] [--invert] [--color] [--loops N]\n"
    "       vexmoro-convert [COMMAND] --help\n";

// On standard output for --help; the manual page is rendered from these.
constexpr const char* kProgramHelp =
    "usage: vexmoro-convert export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi]\n"
    "                              [--frame K]\n"
    "       vexmoro-convert preview IMAGE [--box W H] [--at COL ROW]\n"
    "       vexmoro-convert play GIF|- [--columns N] [--invert] [--color] [--loops N]\n"
    "       vexmoro-convert [COMMAND] --help\n"
    "Character art of a picture without a window. vexmoro-convert COMMAND --help tells more.\n";

constexpr const char* kExportHelp =
    "usage: vexmoro-convert export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi]\n"
    "                              [--frame K]\n"
    "Writes the character art of a picture: a character for every pixel column and a line for\n"
    "every second pixel row. Without options it is the text that Save writes (CR LF line ends).\n"
    "  IMAGE            a picture file (JPEG, PNG, BMP, GIF, ...); - reads it from standard input\n"
    "  -o FILE          write FILE (replaced whole) instead of standard output\n"
    "  --columns N      resize the picture to N pixels wide (1..32767) and proportionally high,\n"
    "                   averaging areas in linear light: lines of exactly N characters\n"
    "  --invert         light characters for dark places, for light text on a dark background\n"
    "  --format text    plain text, CR LF line ends (the default)\n"
    "  --format html    a standalone HTML page, every character in its cell's colour\n"
    "  --format ansi    the text with 24-bit terminal colours, LF line ends\n"
    "  --frame K        frame K (from 1) of an animated GIF as the GIF control composes it,\n"
    "                   instead of the first frame\n"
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
    "Plays an animated GIF in the terminal as character art, every frame as the GIF control\n"
    "draws it and at its timing (the GIF's delays, at least 50 ms a frame, and its loop count).\n"
    "Keys: q quits (so does Ctrl+C). Standard output must be a terminal.\n"
    "  GIF              a GIF file; - reads it from standard input\n"
    "  --columns N      N characters wide (1..32767); default: the GIF's width, or the\n"
    "                   terminal's when the GIF is wider (followed when the terminal is resized)\n"
    "  --invert         light characters for dark places, for a dark terminal\n"
    "  --color          colour every character with 24-bit terminal colours\n"
    "  --loops N        stop after N passes (0: endless); default: the GIF's own count\n"
    "Exit codes: 0 done, 2 usage error (or no terminal), 3 GIF not readable.\n";

bool isHelpRequest(const QByteArrayList& words)
{
    return words.contains("--help") || words.contains("-h");
}

const char* helpOf(const QByteArray& command)
{
    if (command == "export")
        return kExportHelp;
    if (command == "preview")
        return kPreviewHelp;
    if (command == "play")
        return kPlayHelp;
    return kProgramHelp;
}

// Largest text the tool builds: a box past this is a typing slip, not art.
constexpr std::int64_t kMaxTextBytes = 256 * 1024 * 1024;

// Names stay the command line's bytes all the way to the system, which need
// not be UTF-8; only messages show them as text.
struct Options {
    QByteArray command;
    QByteArray image;
    QByteArray output;
    std::optional<std::pair<std::int32_t, std::int32_t>> box;
    std::pair<std::int32_t, std::int32_t> at{0, 0};
};

std::optional<std::int32_t> parseInt(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Reads the two numbers after a flag; false when they are missing or not numbers.
bool takePair(const QByteArrayList& args, qsizetype& i, std::pair<std::int32_t, std::int32_t>& into)
{
    if (i + 2 >= args.size())
        return false;
    const auto a = parseInt(args[i + 1]);
    const auto b = parseInt(args[i + 2]);
    if (!a || !b)
        return false;
    into = {*a, *b};
    i += 2;
    return true;
}

std::optional<Options> parse(const QByteArrayList& args)
{
    if (args.size() < 2 || (args[0] != "export" && args[0] != "preview"))
        return std::nullopt;
    Options o{args[0], args[1], {}, {}, {}};
    const bool isExport = o.command == "export";
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (isExport && args[i] == "-o" && i + 1 < args.size() && o.output.isEmpty()) {
            o.output = args[++i];
            if (o.output.isEmpty())
                return std::nullopt; // an empty name names no file, not standard output
        } else if (!isExport && args[i] == "--box") {
            std::pair<std::int32_t, std::int32_t> box;
            if (!takePair(args, i, box))
                return std::nullopt;
            o.box = box;
        } else if (!isExport && args[i] == "--at") {
            if (!takePair(args, i, o.at) || o.at.first < 0 || o.at.second < 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// Bytes that are not UTF-8 show as replacement characters, control
// characters escaped.
QString displayName(const QByteArray& nativeName)
{
    return QString::fromStdString(printable(nativeName.toStdString()));
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The preview text of the box at the cursor (COL, ROW), or empty with a message.
std::optional<std::string> previewText(const Options& o, const platform::ImagePixels& pixels, std::FILE* err)
{
    const auto [w, h] = o.box.value_or(std::pair{pixels.width(), pixels.height()});
    const std::optional<charart::Box> box = charart::BoxCursor(o.at.first, o.at.second).box(w, h);
    if (!box || charart::boxTextLength(*box, 1) > kMaxTextBytes) {
        print(err, QStringLiteral("vexmoro-convert: box %1 x %2 at %3 %4 is out of range\n")
                       .arg(w).arg(h).arg(o.at.first).arg(o.at.second));
        return std::nullopt;
    }
    return charart::convertBoxText(pixels, *box, 1);
}

ExitCode convert(const QByteArrayList& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace

ExitCode runConvert(const QByteArrayList& arguments, std::FILE* out, std::FILE* err)
{
    return runConvert(arguments, stdin, out, err);
}

ExitCode runConvert(const QByteArrayList& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    // Whatever the command, text lost on standard output is a failure.
    return finishStandardOutput(convert(arguments, in, out, err), out, err, "vexmoro-convert");
}

namespace {

ExitCode convert(const QByteArrayList& arguments, std::FILE* in, std::FILE* out, std::FILE* err)
{
    if (isHelpRequest(arguments)) {
        std::fputs(helpOf(arguments.value(0)), out);
        return ExitCode::Ok;
    }
    const QByteArray command = arguments.value(0);
    if (command == "play")
        return runPlay(arguments.mid(1), in, out, err);
    if (command == "export" && needsArtExport(arguments.mid(1)))
        return runExportArt(arguments.mid(1), in, out, err);
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        std::fputs(kUsage, err);
        return ExitCode::Usage;
    }

    const platform::PictureLoad load = platform::loadPictureFile(options->image);
    if (!load.ok()) {
        print(err, QStringLiteral("vexmoro-convert: cannot read %1: %2 (error %3)\n")
                       .arg(displayName(options->image), printable(load.reason))
                       .arg(load.errorNumber()));
        return ExitCode::InputUnreadable;
    }
    const platform::ImagePixels pixels(load.picture);

    std::string text;
    if (options->command == "export") {
        text = charart::exportText(pixels, pixels.width(), pixels.height(), 1);
    } else {
        std::optional<std::string> preview = previewText(*options, pixels, err);
        if (!preview)
            return ExitCode::Usage;
        text = std::move(*preview);
    }

    if (options->output.isEmpty())
        return writeStandardOutput(text, out, err, "vexmoro-convert");
    // The text as it stands, not a second copy of it.
    const QByteArray content = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    if (const auto failure = platform::writeFileAtomically(options->output, content)) {
        print(err, QStringLiteral("vexmoro-convert: cannot write %1: %2\n").arg(displayName(options->output), *failure));
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

} // namespace

} // namespace vexmoro
