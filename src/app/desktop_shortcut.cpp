#include "app/desktop_shortcut.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "package/gbk.h"
#include "package/program_name.h"

namespace mc {

bool FindShortcutTo(AppHost& host, const std::string& programPath, const std::string& desktop) {
  if (programPath.empty() || desktop.empty()) return false;
  const char sep = host.Traits().pathSeparator;
  bool found = false;
  int examined = 0;
  host.ForEachShortcutFile(desktop, [&](const std::string& fileName) {
    const std::optional<std::string> target = host.ShortcutTarget(desktop + sep + fileName);
    if (target && *target == programPath) {
      found = true;
      return false;
    }
    return ++examined < kMaxShortcutsExamined;
  });
  return found;
}

namespace {

// Eight hex digits of the path's 32-bit FNV-1a hash: the same for a path at every start.
std::string PathTag(std::string_view path) {
  uint32_t hash = 2166136261u;
  for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
  return tag;
}

std::string NewShortcutPath(AppHost& host, const std::string& desktop, const std::string& program) {
  const PortTraits traits = host.Traits();
  const std::string folder = desktop + traits.pathSeparator;
  if (traits.shortcutNaming == ShortcutNaming::kLinkName)
    // No extension at all yields an empty name: the shortcut is then just the suffix.
    return folder + ProgramBaseName(program, traits.pathSeparator, WithoutExtension::kEmpty) +
           traits.shortcutSuffix;
  std::string name = ProgramBaseName(program, traits.pathSeparator, WithoutExtension::kWholeName);
  if (name.empty())  // a file name whose only dot leads it (".client")
    name = program.substr(FindLastOf(program, traits.pathSeparator) + 1);
  name.erase(0, name.find_first_not_of('.'));  // a leading dot would hide the entry
  const std::string plain = folder + name + traits.shortcutSuffix;
  if (!name.empty() && !host.FileExists(plain)) return plain;
  return folder + name + (name.empty() ? "" : "-") + PathTag(program) + traits.shortcutSuffix;
}

}  // namespace

void EnsureDesktopShortcut(AppHost& host, const std::string& currentDirectory) {
  const std::optional<std::string> desktop = host.DesktopFolder();
  if (!desktop || desktop->empty()) return;
  // Running from the desktop itself: a shortcut beside the program is not wanted.
  if (*desktop == currentDirectory) return;
  const std::string program = host.ProgramPath();
  if (FindShortcutTo(host, program, *desktop)) return;
  host.WriteShortcut(NewShortcutPath(host, *desktop, program), program);
}

}  // namespace mc
