// Symbol art through the export: glyphs chosen by shape on small pictures
// whose right answer is known, the same glyph grid in every text format, and
// a colour pair per cell where the format has colours.

#include "tools/convert/convert_command.h"

#include "core/fonts/glyph_font.h"
#include "tools/captured_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

namespace vexmoro {
namespace {

// Runs the convert command on these words with captured output and error streams; the result's
// code, out and err are what the tests check.
CapturedRun run(const std::vector<std::string>& words)
{
    return captureRun([&](std::FILE* out, std::FILE* err) { return runConvert(words, stdin, out, err); });
}

// Returns each piece that ends with the separator: "a\r\nb\r\n" gives {"a", "b"}, text after the
// last separator is dropped, and empty text gives no lines.
std::vector<std::string> split(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// The glyphs of the art, line by line, read back from what the format wrote.
std::vector<std::string> glyphGrid(const std::string& format, const std::string& out)
{
    // The text format ends its lines with \r\n.
    if (format == "text")
        return split(out, "\r\n");
    // Strips colour sequences of the form ESC [ digits and semicolons m, so the grid compares
    // glyphs alone.
    if (format == "ansi")
        return split(std::regex_replace(out, std::regex("\x1b\\[[0-9;]*m"), ""), "\n");
    // Any other format is read as XML, keeping the character data inside pre elements.
    QXmlStreamReader xml(QByteArray::fromStdString(out));
    std::string text;
    bool inPre = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // A pre start element turns collecting on and a pre end element turns it off; other
        // elements keep the state.
        if (xml.isStartElement() || xml.isEndElement())
            inPre = xml.isStartElement() ? inPre || xml.name() == QStringLiteral("pre")
                                         : inPre && xml.name() != QStringLiteral("pre");
        else if (inPre && xml.isCharacters())
            text += xml.text().toString().toStdString();
    }
    // A parse error fails the test, but the text read so far is still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return split(text, "\n");
}

class SymbolExport : public ::testing::Test {
protected:
    // A grey picture drawn by shade(x, y) 0..255, saved losslessly.
    std::string picture(const char* name, int width, int height, const std::function<int(int, int)>& shade)
    {
        // Each pixel gets the same shade in all three channels; shade is called three times a
        // pixel, so it must give the same value each time.
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(shade(x, y), shade(x, y), shade(x, y)));
        const QString path = m_dir.filePath(name);
        // The suffix of the name chooses the format QImage saves in.
        EXPECT_TRUE(image.save(path));
        // Passed on as local file name bytes, the form the command line carries.
        return QFile::encodeName(path).toStdString();
    }

    // The pictures live here and are removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(SymbolExport, GlyphsFollowTheCellsShapeInEveryTextFormat)
{
    // One cell each: 16 x 32 pixels, or 2 x 4 for one pixel a braille dot.
    const std::string left = picture("left.png", 16, 32, [](int x, int) { return x < 8 ? 0 : 255; });
    // Dark where x + y is even, one pixel per dot of a single braille cell.
    const std::string checker = picture("checker.png", 2, 4, [](int x, int y) { return (x + y) % 2 == 0 ? 0 : 255; });
    const std::string white = picture("white.png", 16, 32, [](int, int) { return 255; });
    const std::string black = picture("black.png", 16, 32, [](int, int) { return 0; });

    struct Case {
        const char* name;
        std::string picture;
        const char* symbols;
        const char* background;
        std::string glyph;
    };
    const Case cases[] = {
        {"dark left half: the left half block", left, "blocks", "light", "▌"},
        {"on a dark page the light half is the ink", left, "blocks", "dark", "▐"},
        {"dark left half: the left column of dots", left, "braille", "light", "⡇"},
        {"on a dark page the right column", left, "braille", "dark", "⢸"},
        {"dots follow a checkerboard", checker, "braille", "light", "⢕"},
        {"and its other squares on a dark page", checker, "braille", "dark", "⡪"},
        {"uniform white on a light page: blank", white, "blocks", "light", " "},
        {"uniform black on a light page: full", black, "blocks", "light", "█"},
        {"uniform white on a dark page: full", white, "blocks", "dark", "█"},
        {"uniform black on a dark page: blank", black, "braille", "dark", "⠀"},
        {"uniform white in ascii: a space", white, "ascii", "light", " "},
    };
    // Each case runs through all three text formats with --size 1x1, one cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> grids;
        for (const std::string format : {"text", "ansi", "html"}) {
            const CapturedRun r = run({"export", c.picture, "--symbols", c.symbols, "--background", c.background,
                                       "--size", "1x1", "--format", format});
            // ASSERT ends the test at the first failing run, so a later format is not read from a
            // failed one.
            ASSERT_EQ(r.code, ExitCode::Ok) << format << ": " << r.err;
            grids.push_back(glyphGrid(format, r.out));
        }
        // Only the plain text is held to the expected glyph, since it has no colours to swap.
        EXPECT_EQ(grids[0], std::vector<std::string>{c.glyph}) << "text: ink on the page";
        // With a colour pair a glyph and its complement in swapped colours are the same
        // picture, so the coloured formats may choose either; both choose alike.
        EXPECT_EQ(grids[1], grids[2]) << "ansi and html";
        // Together with the equality above, html also yields a single line.
        EXPECT_EQ(grids[1].size(), 1u);
    }
    // A left-heavy shape in ascii: a bar on the left side of the cell.
    const std::string ascii = run({"export", left, "--symbols", "ascii", "--size", "1x1"}).out;
    // Takes the first byte of the output and accepts any of these left-heavy characters.
    EXPECT_NE(std::string("[|L({").find(ascii.substr(0, 1)), std::string::npos) << ascii;
}

TEST_F(SymbolExport, ColouredFormatsGiveEachCellItsForegroundAndBackground)
{
    const std::string left = picture("left.png", 16, 32, [](int x, int) { return x < 8 ? 0 : 255; });
    const std::vector<std::string> words{"export", left, "--symbols", "blocks", "--size", "1x1", "--format"};
    std::vector<std::string> ansi = words, html = words;
    ansi.push_back("ansi");
    html.push_back("html");
    // Black ink on a white page: foreground 0,0,0, background 255,255,255, then the reset and a
    // newline.
    EXPECT_EQ(run(ansi).out, "\x1b[38;2;0;0;0m\x1b[48;2;255;255;255m▌\x1b[0m\n");
    EXPECT_NE(run(html).out.find("<span style=\"color:#000000;background:#ffffff\">▌\n</span>"), std::string::npos);
}

TEST_F(SymbolExport, DitherSpreadsAMidGreyOverTheDots)
{
    // Mid grey: without dither every cell is the same; with it about half the dots are set.
    const std::string grey = picture("grey.png", 64, 32, [](int, int) { return 128; });
    for (const char* dither : {"none", "ordered", "diffusion"}) {
        SCOPED_TRACE(dither);
        // 64 x 32 pixels into 8 x 2 cells: 16 braille cells of 8 dots each, 128 dots in all.
        const CapturedRun r = run({"export", grey, "--symbols", "braille", "--size", "8x2", "--dither", dither});
        ASSERT_EQ(r.code, ExitCode::Ok) << r.err;
        std::size_t dots = 0;
        std::vector<std::string> cells;
        for (const std::string& line : split(r.out, "\r\n"))
            for (std::size_t at = 0; at + 3 <= line.size(); at += 3) {
                cells.push_back(line.substr(at, 3));
                // U+2800 + bits: E2 A0..A3 xx in UTF-8.
                const unsigned bits = ((static_cast<unsigned char>(line[at + 1]) & 3u) << 6)
                                      | (static_cast<unsigned char>(line[at + 2]) & 0x3Fu);
                // popcount of the eight pattern bits gives the cell's raised dots.
                dots += static_cast<std::size_t>(std::popcount(bits));
            }
        ASSERT_EQ(cells.size(), 16u);
        if (std::string(dither) == "none") {
            // Without dither the uniform grey gives 16 identical cells.
            EXPECT_EQ(std::count(cells.begin(), cells.end(), cells.front()), 16);
        } else {
            // With dither between a quarter and three quarters of the 128 dots, 32 to 96, must be
            // set.
            EXPECT_GE(dots, 16u * 8u / 4u);
            EXPECT_LE(dots, 16u * 8u * 3u / 4u);
        }
    }
}

// Art drawn as a picture: cells of the font's size, each its background with
// its glyph in its foreground; read back as a picture and as SVG's texts.
TEST_F(SymbolExport, PngAndSvgDrawTheCellsWithTheFont)
{
    // Repeats every 16 pixels, so at 2x1 both cells get a dark left half.
    const std::string left = picture("left.png", 32, 32, [](int x, int) { return x % 16 < 8 ? 0 : 255; });
    // A missing default path becomes an empty one and fails to open; the variant then holds no
    // GlyphFont and the assertion stops the test.
    const auto font = core::GlyphFont::open(core::GlyphFont::defaultPath().value_or(""), 12);
    ASSERT_TRUE(std::holds_alternative<core::GlyphFont>(font));
    const int cellWidth = std::get<core::GlyphFont>(font).cellWidth();
    const int cellHeight = std::get<core::GlyphFont>(font).cellHeight();

    struct Case {
        const char* name;
        std::vector<std::string> options;
        int columns, lines;
    };
    const Case cases[] = {
        {"blocks: two left halves dark", {"--symbols", "blocks", "--size", "2x1"}, 2, 1},
        {"braille on a dark page", {"--symbols", "braille", "--size", "2x1", "--background", "dark"}, 2, 1},
        {"design: the export's grid, 33 x 17", {}, 33, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words{"export", left, "--format", "png"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CapturedRun png = run(words);
        ASSERT_EQ(png.code, ExitCode::Ok) << png.err;
        const QImage drawn = QImage::fromData(QByteArray::fromStdString(png.out), "PNG");
        ASSERT_FALSE(drawn.isNull());
        // The picture is exactly columns x lines cells of the font's size.
        EXPECT_EQ(drawn.width(), c.columns * cellWidth);
        EXPECT_EQ(drawn.height(), c.lines * cellHeight);
        // Only the blocks case has its pixels checked; the size check comes first because the
        // design case has no options to index.
        if (c.options.size() > 0 && c.options[1] == "blocks") {
            for (int cell = 0; cell < c.columns; ++cell) {
                // One pixel in from each cell's left edge, at mid height, is dark; the cell's last
                // column is light.
                EXPECT_EQ(qGray(drawn.pixel(cell * cellWidth + 1, cellHeight / 2)), 0) << "the dark half";
                EXPECT_EQ(qGray(drawn.pixel(cell * cellWidth + cellWidth - 1, cellHeight / 2)), 255)
                    << "the light half";
            }
        }

        // words[3] is the value after --format, so the same options are rerun as SVG and then as
        // ANSI.
        words[3] = "svg";
        const CapturedRun svg = run(words);
        ASSERT_EQ(svg.code, ExitCode::Ok) << svg.err;
        words[3] = "ansi";
        // The ANSI glyph grid serves as the reference the SVG's texts must match.
        const std::vector<std::string> grid = glyphGrid("ansi", run(words).out);
        QXmlStreamReader xml(QByteArray::fromStdString(svg.out));
        // One entry per line of the grid; .at throws if a text's y falls past the last line.
        std::vector<std::string> texts(grid.size());
        int line = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QStringLiteral("text")) {
                const int y = xml.attributes().value("y").toInt();
                // A text's line is its y divided by the cell height, so y must lie within that
                // line's cell band.
                line = y / cellHeight;
                // readElementText consumes up to the end element, and texts on the same line are
                // joined in order.
                texts.at(static_cast<std::size_t>(line)) += xml.readElementText().toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(texts, grid) << "the SVG's texts are the art's glyphs, line by line";
    }
}

TEST_F(SymbolExport, APngIsNotWrittenToATerminal)
{
    const std::string white = picture("white.png", 4, 4, [](int, int) { return 255; });
    int master = -1, slave = -1;
    // The pseudo-terminal's slave side becomes the output stream, so the command sees a terminal.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::FILE* terminal = ::fdopen(slave, "w");
    std::FILE* err = std::tmpfile();
    // PNG bytes bound for a terminal are refused as a usage error, and the message names -o FILE.
    EXPECT_EQ(runConvert({"export", white, "--format", "png"}, stdin, terminal, err), ExitCode::Usage);
    EXPECT_NE(drainFile(err).find("-o FILE"), std::string::npos);
    std::fclose(err);
    // Closing the stream closes the slave descriptor; the master is closed on its own below.
    std::fclose(terminal);
    ::close(master);
}

TEST_F(SymbolExport, BadValuesNameTheOption)
{
    const std::string white = picture("white.png", 4, 4, [](int, int) { return 255; });
    QFile notAFont(m_dir.filePath("font.ttf"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    // A file of plain text with a font's suffix, for the case where --font names something that is
    // not a font.
    notAFont.write("not a font at all");
    notAFont.close();
    // play shares the symbol options; --font-size is export's alone.
    struct Case {
        std::vector<std::string> options;
        std::string says;
        // Most options are shared with play, so a case runs there too unless this is false.
        bool playToo = true;
    };
    const Case cases[] = {
        {{"--symbols", "emoji"}, "--symbols takes design, ascii, blocks or braille, not 'emoji'"},
        {{"--dither", "floyd"}, "--dither takes none, ordered or diffusion, not 'floyd'"},
        {{"--background", "grey"}, "--background takes light or dark, not 'grey'"},
        {{"--symbols", "ascii", "--font", QFile::encodeName(notAFont.fileName()).toStdString()}, "--font: "},
        {{"--font", QFile::encodeName(m_dir.filePath("absent.ttf")).toStdString()}, "is not found"},
        {{"--font-size", "0"}, "--font-size: '0'", false},
    };
    for (const Case& c : cases) {
        // Each case runs as export and, when playToo holds, as play.
        for (const std::string command : {"export", "play"}) {
            if (command == "play" && !c.playToo)
                continue;
            std::vector<std::string> words{command, white};
            words.insert(words.end(), c.options.begin(), c.options.end());
            const CapturedRun r = run(words);
            EXPECT_EQ(r.code, ExitCode::Usage) << command << ": " << c.says;
            // A usage error writes nothing to the output, and its message goes to err alone.
            EXPECT_EQ(r.out, "") << command << ": " << c.says;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << command << ": " << r.err;
        }
    }
}

} // namespace
} // namespace vexmoro
