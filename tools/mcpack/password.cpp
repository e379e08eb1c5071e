/*
 * Gets the password for a protected secret key from one place only, in fixed order: the first line
 * of the named file, else the named environment variable, else a line typed at the terminal. For
 * the terminal, a scoped object turns echo off when it is built and puts the saved settings back
 * when it is destroyed, so the prompt, the read and the closing newline all happen while it lives.
 */
#include "password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace mcpack {
namespace {

// Longer lines are no password anyone types; reading stops there.
constexpr size_t kMaxPassword = 4096;

// Removes every trailing \n and \r, so "secret\r\n" from a file with Windows line ends becomes
// "secret"; line ends inside the text stay.
std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The terminal of the process, echo off while the password is typed.
class Terminal {
 public:
  // O_NOCTTY keeps the opened terminal from becoming the process's controlling terminal, and
  // O_CLOEXEC keeps the descriptor from passing to child programs.
  Terminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    // Only ECHO is cleared and canonical mode stays on, so read() still returns nothing until
    // Enter is pressed.
    if (fd_ >= 0 && tcgetattr(fd_, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // restore_ is true only when echo was really turned off; usable() requires it, so no
      // password is ever asked for with echo on.
      restore_ = tcsetattr(fd_, TCSANOW, &quiet) == 0;
    }
  }
  ~Terminal() {
    if (restore_) tcsetattr(fd_, TCSANOW, &saved_);
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool usable() const { return fd_ >= 0 && restore_; }

  void Say(const std::string& text) {
    if (write(fd_, text.data(), text.size()) < 0) {
      // Nothing to do: the prompt is a courtesy.
    }
  }

  std::optional<std::string> ReadLine() {
    std::string line;
    char c;
    // At kMaxPassword characters the loop stops and the rest of the line stays unread.
    while (line.size() < kMaxPassword) {
      const ssize_t n = read(fd_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      // End of input before a newline discards the partial line and reports that no password was
      // typed.
      if (n <= 0) return std::nullopt;
      if (c == '\n') break;
      line += c;
    }
    return WithoutLineEnd(line);
  }

 private:
  int fd_;
  termios saved_{};
  bool restore_ = false;
};

}  // namespace

std::optional<std::string> ReadPassword(const PasswordSource& source, const std::string& prompt,
                                        std::string* error) {
  if (!source.file.empty()) {
    std::ifstream in(source.file, std::ios::binary);
    std::string line;
    // An empty file fails getline but sets eof, so it gives an empty password rather than an
    // error.
    if (!in || (!std::getline(in, line) && !in.eof())) {
      *error = source.file + ": cannot read the password file";
      return std::nullopt;
    }
    return WithoutLineEnd(line.substr(0, kMaxPassword));
  }
  if (!source.variable.empty()) {
    const char* value = std::getenv(source.variable.c_str());
    if (!value) {
      *error = "the environment variable " + source.variable + " is not set";
      return std::nullopt;
    }
    return WithoutLineEnd(value);
  }
  Terminal terminal;
  if (!terminal.usable()) {
    *error = "the key is protected by a password and there is no terminal to ask for it "
             "(give --password-file FILE or --password-env NAME)";
    return std::nullopt;
  }
  terminal.Say(prompt);
  std::optional<std::string> password = terminal.ReadLine();
  terminal.Say("\n");
  if (!password) *error = "no password was typed";
  return password;
}

}  // namespace mcpack
