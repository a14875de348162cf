// The page's view of PagePicture through embind: one picture per page,
// options as plain numbers and strings, art as a JavaScript object whose
// colour arrays are copies (the wasm memory may move when it grows).
#include "web/ascii_shapes.h"
#include "web/page_picture.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace vexmoro::web {
namespace {

using emscripten::val;

PagePicture& picture()
{
    static PagePicture held(asciiGlyphShapes());
    return held;
}

std::string openGif(const val& bytes)
{
    const std::vector<std::uint8_t> copy = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    return picture().openGif(copy);
}

std::string reserveRgba(int width, int height)
{
    return picture().reserveRgba(width, height);
}

// A view into wasm memory for the page to fill at once, before anything else runs.
val rgbaRoom()
{
    const std::span<std::uint8_t> room = picture().rgbaRoom();
    return val(emscripten::typed_memory_view(room.size(), room.data()));
}

void takeRgba()
{
    picture().takeRgba();
}

int frameCount()
{
    return picture().frameCount();
}

void restartPlayback(int columns)
{
    picture().restartPlayback(columns);
}

// Milliseconds until the next frame, or -1 once playback has stopped.
int untilNextFrame()
{
    const std::optional<std::uint32_t> ms = picture().untilNextFrame();
    return ms ? static_cast<int>(*ms) : -1;
}

void advance(int ms)
{
    picture().advance(static_cast<std::uint32_t>(std::max(ms, 0)));
}

val colours(const std::vector<std::int32_t>& values)
{
    return val::global("Int32Array").new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// symbols: "design", "ascii", "blocks" or "braille".
val art(int columns, const std::string& symbols, bool invert, bool colour)
{
    ArtChoice choice;
    choice.columns = columns;
    choice.symbols = charart::symbolSetNamed(symbols).value_or(charart::SymbolSet::Design);
    choice.shade = invert ? charart::Shade::Inverted : charart::Shade::Normal;
    choice.colours = colour ? ArtColours::On : ArtColours::Off;
    const PageArt made = picture().art(choice);
    val out = val::object();
    out.set("columns", made.columns);
    out.set("lines", made.lines);
    out.set("text", made.text);
    out.set("ink", colours(made.ink));
    out.set("paper", colours(made.paper));
    out.set("failure", made.failure);
    return out;
}

} // namespace
} // namespace vexmoro::web

EMSCRIPTEN_BINDINGS(vexmoro)
{
    using namespace vexmoro::web;
    emscripten::function("openGif", &openGif);
    emscripten::function("reserveRgba", &reserveRgba);
    emscripten::function("rgbaRoom", &rgbaRoom);
    emscripten::function("takeRgba", &takeRgba);
    emscripten::function("frameCount", &frameCount);
    emscripten::function("restartPlayback", &restartPlayback);
    emscripten::function("untilNextFrame", &untilNextFrame);
    emscripten::function("advance", &advance);
    emscripten::function("art", &art);
}
