/*
 * Turns the font options into glyph shapes for matching, or into a font for drawing, from the
 * named file or, when the name is empty, GlyphFont's default path. Each failure comes back as a
 * ready usage message in place of the result.
 */
#include "tools/convert/art_fonts.h"

#include "tools/printable_text.h"

#include <optional>

namespace vexmoro {
namespace {

std::string fontFailure(const std::string& path, core::FontError error)
{
    return "--font: " + printable(path) + (error == core::FontError::NotFound ? " is not found" : " is not a font");
}

std::variant<std::vector<charart::GlyphShape>, std::string> fontShapes(const std::string& file)
{
    // An empty name asks for the default font, and with no default installed the message below is
    // returned.
    const std::optional<std::string> path = file.empty() ? core::GlyphFont::defaultPath() : file;
    if (!path)
        return std::string("--symbols ascii: no DejaVu Sans Mono is installed; --font FILE names a font");
    std::variant<std::vector<charart::GlyphShape>, core::FontError> shapes = core::asciiShapes(*path);
    if (const auto* error = std::get_if<core::FontError>(&shapes))
        return fontFailure(*path, *error);
    return std::move(std::get<std::vector<charart::GlyphShape>>(shapes));
}

} // namespace

std::variant<std::vector<charart::GlyphShape>, std::string> shapesAskedFor(charart::SymbolSet symbols,
                                                                           const std::string& font)
{
    if (symbols == charart::SymbolSet::Ascii || !font.empty())
        return fontShapes(font);
    // Other symbol sets without --font need no shapes, so the list is empty and this is not an
    // error.
    return std::vector<charart::GlyphShape>{};
}

std::variant<core::GlyphFont, std::string> drawingFont(const std::string& file, std::int32_t size)
{
    const std::optional<std::string> path = file.empty() ? core::GlyphFont::defaultPath() : file;
    if (!path)
        return std::string("no DejaVu Sans Mono is installed to draw with; --font FILE names a font");
    std::variant<core::GlyphFont, core::FontError> font = core::GlyphFont::open(*path, size);
    if (const auto* error = std::get_if<core::FontError>(&font))
        return fontFailure(*path, *error);
    return std::move(std::get<core::GlyphFont>(font));
}

} // namespace vexmoro
