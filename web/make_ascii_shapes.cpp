// Writes the C++ source of web/ascii_shapes.h's table: the printable ASCII
// glyphs of DejaVu Sans Mono as core/fonts draws them for the matcher,
// every coverage as a hexadecimal float so the page matches exactly as the
// desktop does. Run at build time by scripts/web; usage: make_ascii_shapes > FILE
#include "core/fonts/glyph_font.h"

#include <cstdio>

int main()
{
    const auto made = core::asciiShapes(core::GlyphFont::defaultPath().value_or(""));
    const auto* shapes = std::get_if<std::vector<charart::GlyphShape>>(&made);
    if (shapes == nullptr) {
        std::fprintf(stderr, "make_ascii_shapes: DejaVu Sans Mono not found (fonts-dejavu-core)\n");
        return 1;
    }
    std::printf("// Made by web/make_ascii_shapes from DejaVu Sans Mono (Bitstream Vera licence,\n"
                "// /usr/share/doc/fonts-dejavu-core/copyright); do not edit.\n"
                "#include \"web/ascii_shapes.h\"\n\n"
                "namespace vexmoro::web {\nnamespace {\n\n"
                "const charart::GlyphShape kShapes[] = {\n");
    for (const charart::GlyphShape& shape : *shapes) {
        std::printf("    {%u, {", static_cast<unsigned>(shape.codePoint));
        for (std::size_t i = 0; i < shape.coverage.size(); ++i)
            std::printf("%s%a", i == 0 ? "" : ",", static_cast<double>(shape.coverage[i]));
        std::printf("}},\n");
    }
    std::printf("};\n\n} // namespace\n\n"
                "std::span<const charart::GlyphShape> asciiGlyphShapes() noexcept\n{\n    return kShapes;\n}\n\n"
                "} // namespace vexmoro::web\n");
    return 0;
}
