/*
 * Runs the convert command's export, play and preview words end to end through runConvert and
 * checks the character-art options against small known pictures. Before each test the fixture
 * writes a grey-ramp PNG, solid white and black pictures and a three-frame GIF into a temporary
 * directory. Helpers pass argument words with an optional file as standard input, strip colour
 * sequences, turn CR LF into LF, read an HTML page's <pre> and split output into lines. Expected
 * art is spelled out, rebuilt with charart from the whole picture, or taken from the GIF control
 * stepped to the same frame. A pseudo-terminal helper shows how art fitted to a terminal differs
 * from piped output.
 */
#include "tools/convert/convert_command.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "charart/cell_art.h"
#include "charart/export_text.h"
#include "charart/resample.h"
#include "platform/pictures/image_pixels.h"
#include "tools/captured_run.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <regex>
#include <string>
#include <thread>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;

// Runs runConvert on the words with stdout and stderr captured. An empty standardInput leaves the
// process's stdin in place; otherwise the named file is opened as the input stream, so "-" reads
// that file.
CapturedRun run(const QStringList& args, const QString& standardInput = {})
{
    QByteArrayList words;
    for (const QString& a : args)
        words << QFile::encodeName(a);
    // The file is opened in binary mode so that picture bytes arrive as they are stored.
    std::FILE* in = standardInput.isEmpty() ? stdin : std::fopen(QFile::encodeName(standardInput).constData(), "rb");
    std::vector<std::string> line;
    for (const QByteArray& w : words)
        line.push_back(w.toStdString());
    // The input stream is closed only after captureRun returns, because the command reads from it
    // while it runs.
    CapturedRun r = captureRun([&](std::FILE* out, std::FILE* err) { return runConvert(line, in, out, err); });
    if (in != stdin)
        std::fclose(in);
    return r;
}

// Removes each SGR sequence, ESC '[' followed by digits and semicolons and ending in 'm', so that
// ANSI output can be compared with plain text.
std::string withoutSequences(const std::string& text)
{
    return std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
}

// Plain export ends its lines with CR LF while ANSI and HTML end them with LF, so both sides are
// brought to LF before they are compared.
std::string withLf(std::string text)
{
    return std::regex_replace(text, std::regex("\r\n"), "\n");
}

// The text of the page's <pre>, read by an XML parser: the page must parse.
std::string preText(const std::string& page)
{
    // Text is gathered only between the start and end of a pre element, so any head text or title
    // is left out. A page that is not well-formed XML fails through the EXPECT below, while the
    // text read so far is still returned.
    QXmlStreamReader xml(QByteArray::fromStdString(page));
    std::string text;
    bool inPre = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("pre"))
            inPre = true;
        else if (xml.isEndElement() && xml.name() == QStringLiteral("pre"))
            inPre = false;
        else if (inPre && xml.isCharacters())
            text += xml.text().toString().toStdString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return text;
}

// Splits text into the pieces that come before each occurrence of end. For example "ab\r\ncd\r\n"
// gives {"ab", "cd"}.
std::vector<std::string> linesOf(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // start moves past each separator it finds, so after the loop it points at whatever follows
    // the last separator.
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    // Text after the last separator is not returned and fails this check, which also catches
    // output whose final line has no line end.
    EXPECT_EQ(start, text.size()) << "every line ends with a line end";
    return lines;
}

// Each test gets a fresh fixture, and m_dir is removed with the fixture, so the files written in
// SetUp do not outlive the test.
class ExportOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 40 x 20: a grey ramp across, a coloured band in the middle rows.
        QImage image(40, 20, QImage::Format_RGB32);
        // Columns step by 6 in grey, from 0 at x = 0 to 234 at x = 39, so the left edge is black
        // and the right edge light grey. Rows 8 to 11 are the coloured band that the html and ansi
        // checks look for as #c8280a and 200;40;10.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                image.setPixel(x, y, y >= 8 && y < 12 ? qRgb(200, 40, 10) : qRgb(x * 6, x * 6, x * 6));
        m_picture = save(image, "ramp.png");
        m_white = save(solid(Qt::white), "white.png");
        m_black = save(solid(Qt::black), "black.png");

        // 4 x 2 with a global table of greys: 0 black, 1 black, 2 grey (transparent), 3 white.
        // Frame 1 all black but a transparent (1, 0); frame 2 a white (3, 1), then
        // restored to what was there before; frame 3 a white (0, 0).
        GifWriter w;
        w.header(4, 2, 0x81).raw({0, 0, 0, 0, 0, 0, 128, 128, 128, 255, 255, 255});
        w.graphicControl(1, 10, 2)
            .descriptor(0, 0, 4, 2)
            .raw(anigif::test::imageData(Bytes{1, 2, 1, 1, 1, 1, 1, 1}, 2));
        w.graphicControl(3, 10).image(3, 1, 1, 1, 3);
        w.graphicControl(1, 10).image(0, 0, 1, 1, 3).trailer();
        // The raw GIF bytes are kept because controlFrameText loads them from memory as well as
        // from the file written below.
        m_gifBytes = w.bytes();
        m_gif = m_dir.filePath("three.gif");
        QFile f(m_gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(m_gifBytes.data()), static_cast<qint64>(m_gifBytes.size()));
    }
    // 6 x 4 pixels, small enough that the expected export of 3 lines of 7 can be written out in
    // full.
    static QImage solid(Qt::GlobalColor colour)
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // A failed save is recorded but the path is still returned, so the test goes on and fails
    // later on the export.
    QString save(const QImage& image, const char* name)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Frame k as the control draws it when stepped to, converted as Save converts.
    std::string controlFrameText(std::int32_t k)
    {
        // A 4 x 2 host in Run mode matches the GIF's size. Its background argument is what a
        // transparent pixel shows through, which the frame test's comment describes as white over
        // the picture box.
        anigif::MemoryHost host(anigif::HostMode::Run, {4, 2}, anigif::kWhite);
        anigif::ucAniGIF control(host);
        host.attach(&control);
        // With no delay, stepping does not wait on frame timing.
        control.setDelayAnimation(0);
        const std::size_t counts[] = {m_gifBytes.size()};
        // The loader takes an array of byte counts next to the bytes, here a single entry for the
        // whole file.
        EXPECT_TRUE(control.LoadAnimatedGIF_Array({counts, m_gifBytes}));
        control.Refresh();
        // Frame 1 is on the surface after Refresh, so frame k needs k - 1 steps, and frame 3 is
        // two steps.
        for (std::int32_t i = 1; i < k; ++i)
            control.setAction(anigif::ActionCommand::Step);
        const anigif::Surface& s = *host.surface();
        struct Drawn {
            const anigif::Surface& s;
            // Coordinates outside the surface give -1, which exportText gets for the extra column
            // and line its grid reaches past the picture.
            std::int32_t pixel(std::int32_t x, std::int32_t y) const
            {
                if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
                    return -1;
                const anigif::Rgb c = s.colorAt(x, y);
                // The lowest and highest bytes of the stored colour change places and the middle
                // byte stays. This gives the byte order that exportText reads from the picture
                // pixels it is given.
                return static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | (c >> 16));
            }
        };
        // The grid is the same 4 x 2 one the command uses when exporting a file without options,
        // so the two texts can be compared byte for byte.
        return charart::exportText(Drawn{s}, 4, 2, 1);
    }

    QTemporaryDir m_dir;
    QString m_picture, m_white, m_black, m_gif;
    Bytes m_gifBytes;
};

TEST_F(ExportOptions, EachOptionAgainstWhatItPromises)
{
    // The reference output for most cases below: the 40 x 20 picture with no options.
    const std::string plain = run({"export", m_picture}).out;
    // Each line is 41 characters, 40 columns plus one blank column outside the picture. There are
    // 11 lines, 10 for the 20 pixel rows plus one outside, each line with its 2-byte CR LF: 11 x
    // 43 = 473 bytes.
    ASSERT_EQ(plain.size(), 11u * 43u) << "the plain export: 11 lines of 41 characters and CR LF";

    using Check = std::function<void(const std::string& out)>;
    struct Case {
        const char* name;
        QStringList args;
        QString standardInput;
        Check check;
    };
    const Case cases[] = {
        {"--columns shrinks and keeps proportions: 10 x 5 pixels, 3 lines of 10",
         {"--columns", "10"},
         {},
         [](const std::string& out) {
             // 40 x 20 scaled to 10 columns keeps the 2:1 shape as 10 x 5 pixels. The 5 rows take
             // 3 lines, and there is no extra outside column or line.
             const auto lines = linesOf(out, "\r\n");
             ASSERT_EQ(lines.size(), 3u);
             for (const auto& l : lines)
                 EXPECT_EQ(l.size(), 10u);
             // The ramp's left columns average to black, which is the densest symbol, and its
             // right columns to a light grey, which is the sparsest.
             EXPECT_EQ(lines[0].front(), '&') << "black on the left";
             EXPECT_EQ(lines[0].back(), '.') << "light grey on the right";
         }},
        {"--columns enlarges: 80 x 40 pixels, 20 lines of 80",
         {"--columns=80"},
         {},
         [](const std::string& out) {
             const auto lines = linesOf(out, "\r\n");
             ASSERT_EQ(lines.size(), 20u);
             for (const auto& l : lines)
                 EXPECT_EQ(l.size(), 80u);
         }},
        {"--columns at the picture's width: the export without the blank column and line",
         {"--columns", "40"},
         {},
         [&](const std::string& out) {
             // At 40 columns nothing is resampled, so each line is the plain line without its 41st
             // character, and the plain export's 11th, outside line has no counterpart.
             const auto exported = linesOf(plain, "\r\n");
             const auto lines = linesOf(out, "\r\n");
             ASSERT_EQ(lines.size(), 10u);
             for (std::size_t i = 0; i < lines.size(); ++i)
                 EXPECT_EQ(lines[i], exported[i].substr(0, 40)) << i;
         }},
        {"--format html: the page parses and its text is the plain export",
         {"--format", "html"},
         {},
         [&](const std::string& out) {
             EXPECT_EQ(out.rfind("<!DOCTYPE html>", 0), 0u);
             // The text of the <pre> is the plain art with LF line ends. Comparing it with
             // withLf(plain) shows that the page escapes its text correctly.
             EXPECT_EQ(preText(out), withLf(plain));
             EXPECT_NE(out.find("color:#c8280a"), std::string::npos) << "the band's colour";
         }},
        {"--format ansi: without the sequences, the plain export with LF",
         {"--format", "ansi"},
         {},
         [&](const std::string& out) {
             EXPECT_EQ(withoutSequences(out), withLf(plain));
             EXPECT_NE(out.find("\x1b[38;2;200;40;10m"), std::string::npos) << "the band's colour";
             // Splitting on reset plus LF must give exactly 11 lines, so every line, the last one
             // included, ends with a reset.
             EXPECT_EQ(linesOf(out, "\x1b[0m\n").size(), 11u) << "a reset at every line end";
         }},
        {"--format text is the default",
         {"--format", "text"},
         {},
         [&](const std::string& out) { EXPECT_EQ(out, plain); }},
        {"standard input equals the file", {"-"}, m_picture, [&](const std::string& out) { EXPECT_EQ(out, plain); }},
        {"standard input with options equals the file with them",
         {"-", "--columns", "10", "--format", "ansi"},
         m_picture,
         [&](const std::string& out) {
             // The expected output comes from a second run that reads the same picture as a named
             // file.
             EXPECT_EQ(out, run({"export", m_picture, "--columns", "10", "--format", "ansi"}).out);
         }},
    };
    // Each case's text is attached by SCOPED_TRACE to every failure inside its check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args{"export"};
        // Cases that supply standard input pass "-" in their own args in place of the file name.
        if (c.standardInput.isEmpty())
            args << m_picture;
        const CapturedRun r = run(args + c.args, c.standardInput);
        EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
        c.check(r.out);
    }
}

// The export streams: a line is made as soon as its rows are decoded (and,
// resized, as soon as the rows it averages are in), never from the whole
// picture. Made so, every format must still equal the art of the whole
// picture, byte for byte, at odd and even sizes, shrunk and enlarged.
TEST_F(ExportOptions, StreamedArtEqualsTheArtOfTheWholePicture)
{
    // Odd sizes, 37 x 23, test the half-filled last line and last column that come from an odd
    // number of rows or columns.
    QImage noisy(37, 23, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            // A fixed-seed integer recurrence, so the noise and the expected art are the same on
            // every run. Taking bits 8 to 31 of the state gives each pixel a 24-bit colour.
            state = state * 1103515245u + 12345u;
            noisy.setPixel(x, y, (state >> 8) & 0xFFFFFF);
        }
    const QString file = save(noisy, "noisy.png");
    const platform::ImagePixels pixels(noisy);

    struct Case {
        const char* format;
        std::optional<std::int32_t> columns;
        bool invert;
    };
    const Case cases[] = {
        {"text", {}, false}, {"ansi", {}, false}, {"html", {}, true}, {"text", 11, true},
        {"ansi", 9, false},  {"html", 10, false}, {"ansi", 80, true}, {"html", 37, false},
    };
    for (const Case& c : cases) {
        QStringList args{"export", file, "--format", c.format};
        if (c.columns)
            args << "--columns" << QString::number(*c.columns);
        if (c.invert)
            args << "--invert";
        SCOPED_TRACE(args.join(' ').toStdString());
        // These settings are chosen the way the command is expected to choose them: plain text
        // carries no colours, and ansi and html carry each cell's mean colour.
        const charart::Shade shade = c.invert ? charart::Shade::Inverted : charart::Shade::Normal;
        const charart::CellColours colours =
            std::string(c.format) == "text" ? charart::CellColours::None : charart::CellColours::Mean;
        charart::ArtCells whole;
        if (c.columns) {
            // The same proportional height the command uses, so for example 11 columns of the 37 x
            // 23 picture give the height that proportionalHeight returns for that width. The whole
            // picture is then resampled at once, unlike the streamed export.
            const auto height = static_cast<std::int32_t>(*charart::proportionalHeight(37, 23, *c.columns));
            const charart::RgbPicture resized = charart::resampleArea(pixels, 37, 23, *c.columns, height);
            whole = charart::artCells(resized, charart::fittedGrid(*c.columns, height), shade, colours);
        } else {
            // Without --columns the picture is used at its own size on the export grid, the one
            // that adds the outside column and line.
            whole = charart::artCells(pixels, charart::exportGrid(37, 23, 1), shade, colours);
        }
        // An inverted HTML page gets a black background, because the art's light symbols would not
        // show on a white one.
        const std::string expected =
            std::string(c.format) == "text" ? charart::artText(whole, "\r\n")
            : std::string(c.format) == "ansi"
                ? charart::artAnsi(whole)
                : charart::artHtml(whole, file.toStdString(),
                                   c.invert ? charart::PageBackground::Black : charart::PageBackground::White);
        const CapturedRun r = run(args);
        EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
        EXPECT_EQ(r.out, expected);
    }
}

// Art on standard output as a terminal of columns x rows shows it (raw, so
// line ends arrive as written).
std::string onTerminal(QStringList args, std::uint16_t columns, std::uint16_t rows)
{
    // winsize lists rows before columns, so the terminal reports the size asked for.
    winsize size{rows, columns, 0, 0};
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return "no pseudo-terminal";
    // Raw mode turns off output processing, so an LF written by the command is not turned into CR
    // LF on the way to the master side. Without it the ansi lines could not be split on LF.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::FILE* out = ::fdopen(slave, "w");
    std::FILE* err = std::tmpfile();
    std::vector<std::string> line;
    for (const QString& a : args)
        line.push_back(QFile::encodeName(a).toStdString());
    // The terminal holds only a few KiB: it is read while the art is written.
    ExitCode code = ExitCode::Usage;
    std::atomic<bool> done = false;
    // The command writes from its own thread while this thread drains the master. Writing and
    // reading on one thread would block once the terminal's small buffer was full.
    std::thread writer([&] {
        code = runConvert(line, stdin, out, err);
        std::fclose(out);
        done = true;
    });
    std::string shown;
    // Poll waits at most 50 ms. When data is ready it is read. When poll reports ready but the
    // read gives nothing, the slave side has been closed, so the loop ends. A quiet poll after
    // done also ends it.
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 50);
        char bytes[4096];
        const ssize_t n = polled > 0 ? ::read(master, bytes, sizeof bytes) : 0;
        if (n > 0)
            shown.append(bytes, static_cast<std::size_t>(n));
        else if (polled > 0 || done)
            break; // the writer's side closed and drained
    }
    // join makes code safe to read below, since it is written only by the writer thread.
    writer.join();
    std::fclose(err);
    ::close(master);
    // A failed run returns "failed" instead of the art, so line-count checks fail visibly rather
    // than silently matching empty output.
    return code == ExitCode::Ok ? shown : "failed";
}

// Lines of art too wide for the terminal wrapped into a mess, and a picture
// taller than the window scrolled out of sight: on a terminal the art fits
// both ways, proportions kept; asked-for sizes and other outputs are left alone.
TEST_F(ExportOptions, ArtOnATerminalFitsItsWidthAndHeight)
{
    // Used below to check that a terminal with room to spare gets the same bytes as a pipe.
    const std::string plain = run({"export", m_picture}).out; // 40 x 20 pixels: 11 lines of 41
    struct Case {
        const char* name;
        QStringList options;
        std::uint16_t columns, rows;
        std::size_t lines, width;
    };
    // The sizes follow from the 2:1 picture, with two pixel rows per line. Twenty columns give 20
    // x 10 pixels, which is 5 lines. Four rows leave 3 lines, since the prompt keeps one. Three
    // lines hold 6 pixel rows, so the width is 12 columns. When both limits apply, the smaller
    // result is used. --height 2 gives 4 rows, so the width is 8.
    const Case cases[] = {
        {"room enough: the export's own grid", {}, 80, 24, 11, 41},
        {"narrow: 20 x 10 pixels", {}, 20, 24, 5, 20},
        {"low: 3 lines and the prompt's, 12 x 6 pixels", {}, 80, 4, 3, 12},
        {"narrow and low: the lower bound wins", {}, 20, 4, 3, 12},
        {"--columns is what was asked for", {"--columns", "30"}, 20, 4, 8, 30},
        {"--height alone keeps proportions", {"--height", "2"}, 80, 24, 2, 8},
        {"ansi fits too", {"--format", "ansi"}, 20, 24, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown =
            withoutSequences(onTerminal(QStringList{"export", m_picture} + c.options, c.columns, c.rows));
        const bool ansi = c.options.contains("ansi");
        const std::vector<std::string> lines = linesOf(shown, ansi ? "\n" : "\r\n");
        ASSERT_EQ(lines.size(), c.lines) << shown;
        for (const std::string& l : lines)
            EXPECT_EQ(l.size(), c.width);
        // Only the case with room and no options must match the pipe's export exactly; in the
        // other cases the art was fitted and so changed.
        if (c.columns == 80 && c.rows == 24 && c.options.isEmpty()) {
            EXPECT_EQ(shown, plain) << "byte for byte the export a pipe gets";
        }
    }
    // On a 20 x 4 terminal the page's text is still the full 11 lines of 41.
    EXPECT_EQ(withLf(preText(onTerminal({"export", m_picture, "--format", "html"}, 20, 4))), withLf(plain))
        << "a page is not fitted: the browser scrolls it";

    struct Piped {
        const char* name;
        QStringList options;
        std::size_t lines, width;
    };
    // Without a terminal nothing is fitted. --height 5 keeps proportions as 20 x 10 pixels, while
    // --size, or --columns together with --height, sets both sides and stretches the picture.
    const Piped piped[] = {
        {"--height keeps proportions: 20 x 10 pixels", {"--height", "5"}, 5, 20},
        {"--size stretches: 7 x 6 pixels", {"--size", "7x3"}, 3, 7},
        {"--columns with --height stretches", {"--columns", "4", "--height", "6"}, 6, 4},
    };
    for (const Piped& c : piped) {
        SCOPED_TRACE(c.name);
        const CapturedRun r = run(QStringList{"export", m_picture} + c.options);
        EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
        const std::vector<std::string> lines = linesOf(r.out, "\r\n");
        ASSERT_EQ(lines.size(), c.lines);
        for (const std::string& l : lines)
            EXPECT_EQ(l.size(), c.width);
    }
}

TEST_F(ExportOptions, InvertTurnsWhiteDenseAndBlackBlankAndLeavesTheOutsideBlank)
{
    // 6 x 4: 3 lines of 7, the last column and the last line outside the picture.
    const std::string dense = "&&&&&& \r\n&&&&&& \r\n       \r\n";
    // The white picture is inverted to the densest symbol, while the outside column and line
    // remain blank.
    EXPECT_EQ(run({"export", m_white, "--invert"}).out, dense);
    EXPECT_EQ(run({"export", m_black, "--invert"}).out, "       \r\n       \r\n       \r\n");
    EXPECT_EQ(run({"export", m_black}).out, dense) << "the same picture uninverted";
    const CapturedRun page = run({"export", m_black, "--invert", "--format", "html"});
    // An inverted page needs a dark background so that its light text can be read.
    EXPECT_NE(page.out.find("background: #000"), std::string::npos) << "light text needs a dark page";
}

TEST_F(ExportOptions, FrameIsTheControlsCompositionOfThatFrame)
{
    // Frame 2 keeps frame 1 (its transparent pixel white over the picture box) and
    // adds a white (3, 1); frame 3 finds (3, 1) black again, as frame 1 left it.
    const std::string expected[] = {"&w&& \r\n     \r\n", "&w&T \r\n     \r\n", "ww&& \r\n     \r\n"};
    // Each frame must match both what the control draws after stepping and the fixed text. This
    // ties the command's composition to the control's.
    for (std::int32_t k = 1; k <= 3; ++k) {
        const CapturedRun r = run({"export", m_gif, "--frame", QString::number(k)});
        EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
        EXPECT_EQ(r.out, controlFrameText(k)) << "frame " << k;
        EXPECT_EQ(r.out, expected[k - 1]) << "frame " << k;
    }
    // A GIF read through standard input must still be recognised and allow --frame.
    const CapturedRun piped = run({"export", "-", "--frame", "2"}, m_gif);
    EXPECT_EQ(piped.out, expected[1]) << "a GIF on standard input";
    // Without --frame, the export must be the same as frame 1.
    EXPECT_EQ(run({"export", m_gif}).out, expected[0]) << "without --frame: the loader's first frame, its transparent "
                                                          "pixel composed over white as the control shows it";
}

// An art GIF has the frames of the GIF it is made of, each as the control
// composes it, with their delays and the loop count; a still picture makes one frame.
TEST_F(ExportOptions, AnArtGifKeepsTheFramesDelaysAndLoops)
{
    // Delays are in hundredths of a second. Qt reports them in milliseconds, so 20, 30 and 40 are
    // read back as 200, 300 and 400.
    GifWriter w; // 8 x 4, three frames of 20, 30 and 40 hundredths, looping twice
    w.header(8, 4, 0x80).raw({0, 0, 0, 255, 255, 255}).loops(2);
    w.graphicControl(1, 20).image(0, 0, 8, 4, 0);
    w.graphicControl(1, 30).image(0, 0, 4, 4, 1);
    w.graphicControl(1, 40).image(4, 0, 4, 4, 1).trailer();
    const QString gif = m_dir.filePath("timed.gif");
    QFile f(gif);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // bytes() is called twice here; the write assumes both calls give the same buffer contents.
    f.write(reinterpret_cast<const char*>(w.bytes().data()), static_cast<qint64>(w.bytes().size()));
    f.close();

    // A single frame's delay is not read: Qt makes 0 a tenth of a second.
    struct Case {
        const char* name;
        QString picture;
        QStringList options;
        int frames;
        std::vector<int> delays;
        int loops;
    };
    // A single-frame output's loop count is expected to read as -1, the same as a GIF that loops
    // for ever, and its delay is not checked.
    const Case cases[] = {
        {"every frame of a GIF", gif, {"--columns", "8"}, 3, {200, 300, 400}, 2},
        {"symbols on every frame", gif, {"--symbols", "blocks", "--columns", "4"}, 3, {200, 300, 400}, 2},
        {"one frame of a GIF", gif, {"--frame", "2"}, 1, {}, 0},
        {"a still picture: one frame", m_picture, {"--columns", "10"}, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = m_dir.filePath("art.gif");
        const CapturedRun r = run(QStringList{"export", c.picture, "--format", "gif", "-o", out} + c.options);
        ASSERT_EQ(r.code, ExitCode::Ok) << r.err;
        QImageReader reader(out, "gif");
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.imageCount(), c.frames);
        // A loop count of 0 in a case means "loops for ever", which Qt reports as -1.
        EXPECT_EQ(reader.loopCount(), c.loops == 0 ? -1 : c.loops) << "Qt says -1 for ever";
        std::vector<int> delays;
        QImage first;
        // nextImageDelay is read right after each read, so it gives the delay of the frame just
        // read.
        for (QImage image; reader.read(&image);) {
            delays.push_back(reader.nextImageDelay());
            if (first.isNull())
                first = image;
        }
        EXPECT_EQ(static_cast<int>(delays.size()), c.frames);
        // With one frame the delay is whatever Qt assumes, as the comment above says, so only
        // multi-frame delays are compared.
        if (c.frames > 1) {
            EXPECT_EQ(delays, c.delays);
        }
        EXPECT_FALSE(first.isNull());
    }
    // Frame 1 is black, frame 2 white on its left half: the art shows it.
    const CapturedRun r = run({"export", gif, "--format", "gif", "--columns", "8", "-o", m_dir.filePath("art.gif")});
    ASSERT_EQ(r.code, ExitCode::Ok) << r.err;
    QImageReader reader(m_dir.filePath("art.gif"), "gif");
    QImage one, two;
    ASSERT_TRUE(reader.read(&one) && reader.read(&two));
    // Frame 2 paints the left half, so the left halves of the two art frames differ. The right
    // halves stay the same, because frame 3 has not yet been drawn.
    EXPECT_NE(one.copy(0, 0, one.width() / 2, one.height()), two.copy(0, 0, two.width() / 2, two.height()));
    EXPECT_EQ(one.copy(one.width() / 2, 0, one.width() / 2, one.height()),
              two.copy(two.width() / 2, 0, two.width() / 2, two.height()));
}

TEST_F(ExportOptions, BadValuesAreUsageErrorsThatNameTheOption)
{
    // Two one-pixel frames on a screen whose composite alone passes the
    // control's budget: refused before any surface, in anigif's words.
    GifWriter huge;
    // A 16000 x 16000 screen holding only two 1 x 1 images at opposite corners, so the file is
    // tiny while its composite extent is very large.
    huge.header(16000, 16000, 0x81).raw({0, 0, 0, 0, 0, 0, 128, 128, 128, 255, 255, 255});
    // The second image sits at (15999, 15999), the last pixel, so the frame stays inside the
    // screen while the screen's extent is what gets checked.
    huge.graphicControl(1, 10).image(0, 0, 1, 1, 3).graphicControl(1, 10).image(15999, 15999, 1, 1, 3).trailer();
    const QString overBudget = m_dir.filePath("over-budget.gif");
    QFile f(overBudget);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(huge.bytes().data()), static_cast<qint64>(huge.bytes().size()));
    f.close();
    struct Case {
        const char* name;
        QStringList args;
        ExitCode code;
        std::string says;
    };
    // Each case names the expected exit code and a piece of the error text. For example --height
    // 16383 gives 32766 pixel rows at two rows per line, and at the 2:1 shape that is 65532
    // columns.
    const Case cases[] = {
        {"columns zero", {"export", m_picture, "--columns", "0"}, ExitCode::Usage, "--columns: '0'"},
        {"columns past the largest side", {"export", m_picture, "--columns", "32768"}, ExitCode::Usage, "--columns"},
        {"columns not a number", {"export", m_picture, "--columns", "ten"}, ExitCode::Usage, "--columns: 'ten'"},
        {"columns without a value", {"export", m_picture, "--columns"}, ExitCode::Usage, "--columns needs"},
        {"columns making too tall a picture",
         {"export", m_picture, "--columns", "32767"},
         ExitCode::Usage,
         "--columns 32767: the picture would be 32767 x 16384"},
        {"unknown format",
         {"export", m_picture, "--format", "pdf"},
         ExitCode::Usage,
         "--format takes text, html, ansi, png, svg or gif, not 'pdf'"},
        {"size with a zero", {"export", m_picture, "--size", "0x5"}, ExitCode::Usage, "--size takes COLUMNSxLINES"},
        {"size without lines", {"export", m_picture, "--size", "80"}, ExitCode::Usage, "not '80'"},
        {"height zero", {"export", m_picture, "--height", "0"}, ExitCode::Usage, "--height: '0'"},
        {"height making too wide a picture",
         {"export", m_picture, "--height", "16383"},
         ExitCode::Usage,
         "--height 16383: the picture would be 65532 x 32766"},
        {"frame zero", {"export", m_gif, "--frame", "0"}, ExitCode::Usage, "--frame: '0'"},
        {"frame past the count",
         {"export", m_gif, "--frame", "4"},
         ExitCode::Usage,
         "--frame 4: " + m_gif.toStdString() + " has 3 frames"},
        {"frame of a picture that is no GIF", {"export", m_picture, "--frame", "1"}, ExitCode::Usage, "is not a GIF"},
        {"unknown option", {"export", m_picture, "--colour"}, ExitCode::Usage, "unknown option '--colour'"},
        {"a value for a switch", {"export", m_picture, "--invert=yes"}, ExitCode::Usage, "--invert takes no value"},
        {"two pictures", {"export", m_picture, m_white}, ExitCode::Usage, "unexpected word"},
        {"output twice", {"export", m_picture, "-o", "a", "-o", "b"}, ExitCode::Usage, "-o given twice"},
        {"no picture", {"export", "--invert"}, ExitCode::Usage, "export needs a picture"},
        {"play without a terminal", {"play", m_gif}, ExitCode::Usage, "standard output is not one"},
        {"play with a bad loop count", {"play", m_gif, "--loops", "-1"}, ExitCode::Usage, "--loops: '-1'"},
        {"missing picture with options",
         {"export", m_dir.filePath("absent.png"), "--invert"},
         ExitCode::InputUnreadable,
         "absent.png: file not found (error 53)"},
        {"a GIF past the budget, one frame",
         {"export", overBudget, "--frame", "2", "--columns", "80"},
         ExitCode::InputUnreadable,
         "over-budget.gif: its 16000 x 16000 pixel extent needs 733 MiB of surfaces, more than the 512 MiB a GIF may "
         "use"},
    };
    // Every failure must leave standard output empty and put its message on standard error, so a
    // failed run never leaves partial art behind.
    for (const Case& c : cases) {
        const CapturedRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        // Checking for empty output also catches the command writing a header or a partial page
        // before it reports the error.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
}

TEST_F(ExportOptions, HelpOfEachCommandListsItsOptions)
{
    struct Case {
        const char* command;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"export",
         {"-o FILE", "--columns N", "--invert", "--format html", "--format ansi", "--frame K", "standard input"}},
        {"preview", {"--box W H", "--at COL ROW"}},
        {"play",
         {"--columns N", "--invert", "--color", "--loops N", "q quits", "--symbols braille", "--dither none",
          "--background light|dark", "--font FILE"}},
    };
    // Each listed option is checked by substring search, so the help text can put them in any
    // order and surround them with other words.
    for (const Case& c : cases) {
        const CapturedRun r = run({c.command, "--help"});
        EXPECT_EQ(r.code, ExitCode::Ok) << c.command;
        for (const std::string& option : c.options)
            EXPECT_NE(r.out.find(option), std::string::npos) << c.command << " lacks " << option;
    }
    // The top-level help, with no command word, must mention the play usage line.
    EXPECT_NE(run({"--help"}).out.find("vexmoro-convert play GIF"), std::string::npos);
}

} // namespace
} // namespace vexmoro
