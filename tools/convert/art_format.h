#pragma once
// What the converter writes.

namespace vexmoro {

enum class ArtFormat { Text, Html, Ansi };

} // namespace vexmoro
