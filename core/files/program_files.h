#pragma once
// Where a file the program carries (a module it loads, a program it runs) is
// found: beside the running program in the build tree, then in the program
// folder once installed. Without Qt, for programs that link none.

#include <array>
#include <string>

namespace core {

// The two paths to try for fileName, in that order.
std::array<std::string, 2> programFilePlaces(const std::string& fileName);

} // namespace core
