// Symbol art of a JPEG or PNG on the engine alone, for bench/fidelity and the
// whole-program timings while the converter's options are being built:
//   bench_symbol_art FILE COLUMNS LINES ascii|blocks|braille [light|dark] [none|ordered|diffusion] [pair]
// writes the text to standard output: monochrome, or with pair each cell in
// its colour pair as 24-bit terminal sequences. The picture streams
// through: one decoded row and one line of samples at a time.
#include "charart/cell_matcher.h"
#include "core/fonts/glyph_font.h"
#include "core/pictures/picture_decoder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // At least the file, the columns, the lines and the symbol set must be given; the page
    // background and the dither after them are optional.
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: bench_symbol_art FILE COLUMNS LINES ascii|blocks|braille [light|dark] [dither] [pair]\n");
        return 2;
    }
    charart::MatchStyle style;
    const std::optional<charart::SymbolSet> symbols = charart::symbolSetNamed(argv[4]);
    // Missing optional arguments fall back to a light page and no dither before their names are
    // looked up, so a word that is given but not recognised is still an error.
    const std::optional<charart::Background> background = charart::backgroundNamed(argc > 5 ? argv[5] : "light");
    const std::optional<charart::Dither> dither = charart::ditherNamed(argc > 6 ? argv[6] : "none");
    // atoi gives 0 for text that is not a number, which the check below rejects along with the
    // other bad arguments.
    const int columns = std::atoi(argv[2]);
    const int lines = std::atoi(argv[3]);
    // The design set is refused, since it stands apart from the shape matching that CellMatcher
    // does here.
    if (!symbols || *symbols == charart::SymbolSet::Design || !background || !dither || columns < 1 || lines < 1) {
        std::fprintf(stderr, "bench_symbol_art: bad arguments\n");
        return 2;
    }
    style.symbols = *symbols;
    style.background = *background;
    style.dither = *dither;
    // pair is only read in the eighth place, so the background and the dither must be spelt out
    // before it.
    if (argc > 7 && std::string_view(argv[7]) == "pair")
        style.colouring = charart::Colouring::Pair;

    std::vector<charart::GlyphShape> ascii;
    if (style.symbols == charart::SymbolSet::Ascii) {
        // Only the ASCII set draws its glyph shapes from a font; for the other sets the shape list
        // stays empty.
        auto made = core::asciiShapes(core::GlyphFont::defaultPath().value_or(""));
        if (!std::holds_alternative<std::vector<charart::GlyphShape>>(made)) {
            std::fprintf(stderr, "bench_symbol_art: no DejaVu Sans Mono\n");
            return 1;
        }
        ascii = std::get<std::vector<charart::GlyphShape>>(std::move(made));
    }

    std::ifstream file(argv[1], std::ios::binary);
    // The whole file is read at once; a file that cannot be opened yields an empty byte vector
    // rather than an error here.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    core::PictureOpen opened = core::openPicture(bytes, core::kWhiteBackground, nullptr);
    if (!std::holds_alternative<std::unique_ptr<core::PictureRows>>(opened)) {
        std::fprintf(stderr, "bench_symbol_art: %s\n", std::get<core::PictureFailure>(opened).reason.c_str());
        return 1;
    }
    core::PictureRows& rows = *std::get<std::unique_ptr<core::PictureRows>>(opened);
    // The sampler reduces the picture's width x height pixels to columns x lines cells, reading
    // the pixels in ARGB order.
    charart::CellSampler sampler(rows.width(), rows.height(), columns, lines, charart::PixelOrder::Argb);
    charart::CellMatcher matcher(style, ascii, columns);
    const charart::RowReader read = [&rows](std::span<std::uint32_t> row) { return rows.readRow(row); };
    charart::SampleLine samples;
    std::vector<charart::MatchedCell> cells(static_cast<std::size_t>(columns));
    std::string text;
    for (int line = 0; line < lines; ++line) {
        // A false return means a row could not be decoded; the picture rows then hold the reason.
        if (!sampler.nextLine(read, samples)) {
            std::fprintf(stderr, "bench_symbol_art: %s\n", rows.failure().reason.c_str());
            return 1;
        }
        matcher.matchLine(samples, cells);
        text.clear();
        for (const charart::MatchedCell& cell : cells) {
            if (style.colouring == charart::Colouring::Pair) {
                // Colours are 0x00BBGGRR, with red in the low byte: 0x00336699 gives
                // ESC[38;2;153;102;51m.
                const auto f = static_cast<std::uint32_t>(cell.foreground);
                const auto b = static_cast<std::uint32_t>(cell.background);
                text += "\x1b[38;2;" + std::to_string(f & 0xFF) + ';' + std::to_string((f >> 8) & 0xFF) + ';'
                        + std::to_string(f >> 16) + "m\x1b[48;2;" + std::to_string(b & 0xFF) + ';'
                        + std::to_string((b >> 8) & 0xFF) + ';' + std::to_string(b >> 16) + 'm';
            }
            // The glyph is written as UTF-8, which the block and braille characters need.
            charart::appendUtf8(text, cell.glyph);
        }
        // The reset ends each coloured line so that its last colours do not run on past the line
        // feed.
        text += style.colouring == charart::Colouring::Pair ? "\x1b[0m\n" : "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
}
