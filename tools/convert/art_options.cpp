/*
 * Parses the words after export or play into an options struct, stopping at the first mistake with
 * a UsageError that names the option. Words walks the arguments and splits --name=value, and the
 * take helpers read an option's value, check it and store it. Both loops share the symbol options
 * through takeSymbolOption. A word that does not start with '-', or is '-' alone, is the picture,
 * and exactly one picture is required.
 */
#include "tools/convert/art_options.h"

#include "tools/printable_text.h"

#include <charconv>
#include <limits>

namespace vexmoro {
namespace {

std::string quoted(const std::string& word)
{
    // Appended piece by piece: "'" + std::string trips GCC 12's -Wrestrict.
    std::string q(1, '\'');
    q += printable(word);
    q += '\'';
    return q;
}

std::optional<std::int32_t> wholeNumber(const std::string& word, std::int32_t least, std::int32_t most)
{
    // Parsing into 64 bits lets the range check, not a wrap, reject a word past int32. from_chars
    // refuses a leading '+' or space, and stop != end rejects trailing characters as in '12x'.
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc{} || stop != end || value < least || value > most)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Walks the words: options with their values, and the one picture.
class Words {
public:
    explicit Words(const std::vector<std::string>& args)
        : m_args(args)
    {
    }

    bool done() const { return m_at >= m_args.size(); }
    // The next word; an option written --name=value is split in two.
    std::string next()
    {
        std::string word = m_args[m_at++];
        const std::size_t equals = word.find('=');
        // equals > 2 leaves '--=x' whole, and a word with one dash, such as '-o=x', is never
        // split.
        if (word.starts_with("--") && equals != std::string::npos && equals > 2) {
            m_pending = word.substr(equals + 1);
            word.resize(equals);
        }
        return word;
    }
    // The value of the option just read.
    std::optional<std::string> value()
    {
        // A value split off the option comes first. Otherwise the next word is taken whatever it
        // is, so in '--columns --invert' the word '--invert' becomes the value and gives a number
        // error.
        if (m_pending) {
            std::string v = *m_pending;
            m_pending.reset();
            return v;
        }
        if (done())
            return std::nullopt;
        return m_args[m_at++];
    }
    // The option just read came with a value (--invert=yes).
    bool strayValue() const { return m_pending.has_value(); }

private:
    const std::vector<std::string>& m_args;
    std::size_t m_at = 0;
    // Holds the value cut from --name=value until value() takes it. Each option must either call
    // value() or check strayValue, or a leftover value would go to the next option that calls
    // value().
    std::optional<std::string> m_pending;
};

// An option that takes no value but was given one (--invert=yes).
UsageError noValue(const std::string& option)
{
    return UsageError{option + " takes no value"};
}

bool isOption(const std::string& word)
{
    // '-' alone names standard input as the picture, while '-5' counts as an option and is refused
    // as unknown.
    return word.starts_with('-') && word != "-";
}

std::optional<UsageError> takeNumber(Words& words, const std::string& option, std::int32_t least, std::int32_t most,
                                     std::optional<std::int32_t>& into)
{
    const std::optional<std::string> word = words.value();
    const std::string range = std::to_string(least) + " to " + std::to_string(most);
    if (!word)
        return UsageError{option + " needs a whole number from " + range};
    // A bad word also clears into, though the error ends the parse anyway.
    into = wholeNumber(*word, least, most);
    if (!into)
        return UsageError{option + ": " + quoted(*word) + " is not a whole number from " + range};
    return std::nullopt;
}

std::optional<UsageError> takePicture(const std::string& word, std::string& into)
{
    // Only one picture is allowed; an empty word leaves into empty, so it does not count and the
    // parse goes on.
    if (!into.empty())
        return UsageError{"unexpected word " + quoted(word) + " after the picture " + quoted(into)};
    into = word;
    return std::nullopt;
}

// --size WxH: columns and lines.
std::optional<UsageError> takeSize(Words& words, ExportArtOptions& o)
{
    const std::optional<std::string> word = words.value();
    // Split at the first 'x': '80x24' gives 80 columns and 24 lines, while '80x24x3' fails on
    // '24x3'.
    const std::size_t x = word ? word->find('x') : std::string::npos;
    if (x != std::string::npos) {
        o.columns = wholeNumber(word->substr(0, x), 1, kMaxColumns);
        o.lines = wholeNumber(word->substr(x + 1), 1, kMaxLines);
        // If only one half parses, that half may stay set, but the error ends the parse.
        if (o.columns && o.lines)
            return std::nullopt;
    }
    return UsageError{"--size takes COLUMNSxLINES, from 1x1 to " + std::to_string(kMaxColumns) + "x"
                      + std::to_string(kMaxLines) + (word ? ", not " + quoted(*word) : "")};
}

// One of a few names: "--option takes a, b or c, not 'x'".
template <class Value>
std::optional<UsageError> takeName(Words& words, const std::string& option, const char* choices,
                                   std::optional<Value> (*named)(std::string_view) noexcept, Value& into)
{
    const std::optional<std::string> word = words.value();
    // A missing word gives the message without the ', not' part.
    const std::optional<Value> value = word ? named(*word) : std::nullopt;
    if (value) {
        into = *value;
        return std::nullopt;
    }
    return UsageError{option + " takes " + choices + (word ? ", not " + quoted(*word) : "")};
}

std::optional<ArtFormat> formatNamed(std::string_view name) noexcept
{
    // Names match exactly and by case, so 'PNG' is not a format.
    static constexpr std::pair<std::string_view, ArtFormat> kNames[] = {
        {"text", ArtFormat::Text}, {"html", ArtFormat::Html}, {"ansi", ArtFormat::Ansi},
        {"png", ArtFormat::Png},   {"svg", ArtFormat::Svg},   {"gif", ArtFormat::Gif}};
    for (const auto& [n, format] : kNames)
        if (n == name)
            return format;
    return std::nullopt;
}

bool symbolOption(const std::string& word)
{
    return word == "--symbols" || word == "--dither" || word == "--background" || word == "--font";
}

// --symbols, --dither, --background and --font, which export and play share.
template <class Options> std::optional<UsageError> takeSymbolOption(Words& words, const std::string& word, Options& o)
{
    // Any word other than the first three is taken as --font, so callers must check symbolOption
    // first.
    if (word == "--symbols")
        return takeName(words, word, "design, ascii, blocks or braille", charart::symbolSetNamed, o.symbols);
    if (word == "--dither")
        return takeName(words, word, "none, ordered or diffusion", charart::ditherNamed, o.dither);
    if (word == "--background") {
        // takeName needs a plain Background to deduce its type, and o.background is optional; it
        // is set even on an error, which ends the parse.
        charart::Background background{};
        std::optional<UsageError> error = takeName(words, word, "light or dark", charart::backgroundNamed, background);
        o.background = background;
        return error;
    }
    const std::optional<std::string> file = words.value();
    if (!file || file->empty())
        return UsageError{"--font needs a font file"};
    o.font = *file;
    return std::nullopt;
}

UsageError unknown(const std::string& word)
{
    return UsageError{"unknown option " + quoted(word)};
}

} // namespace

std::variant<ExportArtOptions, UsageError> parseExportArt(const std::vector<std::string>& args)
{
    ExportArtOptions o;
    Words words(args);
    bool outputGiven = false;
    while (!words.done()) {
        const std::string word = words.next();
        std::optional<UsageError> error;
        if (word == "-o") {
            const std::optional<std::string> file = words.value();
            // The value is read before the duplicate check, so a second -o uses up its file name,
            // and outputGiven is set even after an error.
            if (outputGiven)
                error = UsageError{"-o given twice"};
            else if (!file || file->empty())
                error = UsageError{"-o needs a file name"};
            else
                o.output = *file;
            outputGiven = true;
        } else if (word == "--columns") {
            // Later options win: --size followed by --columns keeps the size's lines and takes the
            // new columns.
            error = takeNumber(words, word, 1, kMaxColumns, o.columns);
        } else if (word == "--height") {
            error = takeNumber(words, word, 1, kMaxLines, o.lines);
        } else if (word == "--size") {
            error = takeSize(words, o);
        } else if (word == "--frame") {
            error = takeNumber(words, word, 1, std::numeric_limits<std::int32_t>::max(), o.frame);
        } else if (word == "--invert") {
            o.invert = true;
            if (words.strayValue())
                error = noValue(word);
        } else if (word == "--format") {
            error = takeName(words, word, "text, html, ansi, png, svg or gif", formatNamed, o.format);
        } else if (symbolOption(word)) {
            error = takeSymbolOption(words, word, o);
        } else if (word == "--font-size") {
            std::optional<std::int32_t> size;
            // fontSize is not optional, so the number goes through a local and the default of 12
            // stays when no valid number came.
            error = takeNumber(words, word, 1, kMaxFontSize, size);
            o.fontSize = size.value_or(o.fontSize);
        } else if (isOption(word)) {
            error = unknown(word);
        } else {
            error = takePicture(word, o.image);
        }
        if (error)
            return *error;
    }
    // Options with no picture are an error.
    if (o.image.empty())
        return UsageError{"export needs a picture: IMAGE, or - for standard input"};
    return o;
}

std::variant<PlayOptions, UsageError> parsePlay(const std::vector<std::string>& args)
{
    PlayOptions o;
    Words words(args);
    while (!words.done()) {
        const std::string word = words.next();
        std::optional<UsageError> error;
        if (word == "--columns") {
            error = takeNumber(words, word, 1, kMaxColumns, o.columns);
        } else if (word == "--loops") {
            // --loops 0 is accepted; without --loops the GIF's own count is used.
            error = takeNumber(words, word, 0, std::numeric_limits<std::int32_t>::max(), o.loops);
        } else if (word == "--invert" || word == "--color" || word == "--colour") {
            (word == "--invert" ? o.invert : o.colour) = true;
            if (words.strayValue())
                error = noValue(word);
        } else if (symbolOption(word)) {
            error = takeSymbolOption(words, word, o);
        } else if (isOption(word)) {
            error = unknown(word);
        } else {
            error = takePicture(word, o.gif);
        }
        if (error)
            return *error;
    }
    if (o.gif.empty())
        return UsageError{"play needs a GIF: a file, or - for standard input"};
    return o;
}

} // namespace vexmoro
