#include "platform/gtk/process.h"

#include <unistd.h>

#include <climits>

namespace mc::gtk {

std::string ProgramPath() {
  char buffer[PATH_MAX];
  // A path that fills the buffer may have been cut: unknown rather than wrong.
  const ssize_t n = readlink(kOwnImagePath, buffer, sizeof buffer - 1);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer - 1)) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

}  // namespace mc::gtk
