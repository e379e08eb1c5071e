// The XDG desktop entry that stands for a desktop shortcut on Linux: the text we write, and the
// program an entry's Exec command starts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mc {

// The longest program path an entry holds: the system takes no longer path (PATH_MAX, 4096,
// counts the terminating NUL).
inline constexpr size_t kMaxEntryProgramPath = 4095;

// Key-file values are UTF-8: a name or path that is not cannot be written as it is.
bool IsUtf8(std::string_view text);

// A launcher entry named `name` (UTF-8) that starts `program` with no arguments in the
// program's folder. A path GIO cannot start as it is (one with "%", bytes that are not UTF-8
// such as GBK names, control characters) is started through /bin/sh (see the source).
// nullopt for a path no entry can hold: empty or longer than kMaxEntryProgramPath.
std::optional<std::string> DesktopEntryText(std::string_view name, std::string_view program);

// The program (first word of Exec, unquoted, or the program a /bin/sh form above starts) of
// the [Desktop Entry] group; nullopt when the text has no such group or key, or the command is
// malformed.
std::optional<std::string> DesktopEntryProgram(std::string_view text);

}  // namespace mc
