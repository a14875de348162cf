#pragma once
// Exit codes of the headless tools: 0 done, 1 output not written, 2 usage
// error, 3 the picture or GIF could not be read.

namespace vexmoro {

enum class ExitCode : int { Ok = 0, WriteFailed = 1, Usage = 2, InputUnreadable = 3 };

} // namespace vexmoro
