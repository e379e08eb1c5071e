#include "app/desktop_entry.h"

#include <vector>

#include "package/program_name.h"

namespace mc {
namespace {

// Scripts of the /bin/sh form: the program's path is the script's $0. The first, written by
// earlier versions for paths with "%", runs it as it is; the second decodes it with printf's
// %b first (the octal escapes of bytes a key file cannot hold), with an "x" after it so that
// $(...) keeps trailing newlines, and runs it in its own folder.
constexpr std::string_view kExecScript = "exec \"$0\"";
constexpr std::string_view kDecodeScript =
    "p=$(printf %bx \"$0\"); p=${p%x}; cd \"${p%/*}/\" && exec \"$p\"";

// The length of the UTF-8 character at `text[i]`, or 0 when the bytes there are not one
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The path as printf's %b reads it back: a backslash doubled, control characters and bytes
// that are not UTF-8 as \0 and three octal digits, the rest as it is.
std::string PrintfEscaped(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size();) {
    const size_t length = Utf8Length(path, i);
    const auto c = static_cast<unsigned char>(path[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (length == 0 || IsControl(c)) {
      out += "\\0";
      for (const int shift : {6, 3, 0}) out += static_cast<char>('0' + ((c >> shift) & 7));
    } else {
      out.append(path.substr(i, length));
      i += length;
      continue;
    }
    ++i;
  }
  return out;
}

// The reverse of PrintfEscaped; nullopt for any other escape.
std::optional<std::string> PrintfUnescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    if (i + 4 >= text.size() || text[i + 1] != '0') return std::nullopt;
    int value = 0;
    for (size_t k = i + 2; k < i + 5; ++k) {
      if (text[k] < '0' || text[k] > '7') return std::nullopt;
      value = value * 8 + (text[k] - '0');
    }
    if (value > 0xFF) return std::nullopt;
    out += static_cast<char>(value);
    i += 4;
  }
  return out;
}

bool Plain(std::string_view path) {
  if (!IsUtf8(path)) return false;
  for (const char c : path)
    if (c == '%' || IsControl(static_cast<unsigned char>(c))) return false;
  return true;
}

// Key-file level escaping of a value.
std::string EscapeValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
  return out;
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += value[i];
    }
  }
  return out;
}

// Exec argument quoting: always quoted, so spaces and shell characters stay literal; inside
// the quotes ", `, $ and \ take a backslash, and % is doubled (field codes).
std::string QuoteExecArgument(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// The words of an Exec command: quoted words lose their quotes and the backslash before
// ", `, $ and \; "%%" is a literal "%" (other field codes stay as written). nullopt for an
// unterminated quote.
std::optional<std::vector<std::string>> SplitExec(std::string_view cmd) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t')) ++i;
    if (i >= cmd.size()) return words;
    std::string word;
    if (cmd[i] == '"') {
      for (++i;; ++i) {
        if (i >= cmd.size()) return std::nullopt;
        const char c = cmd[i];
        if (c == '"') break;
        if (c == '\\' && i + 1 < cmd.size()) {
          word += cmd[++i];
          continue;
        }
        if (c == '%' && i + 1 < cmd.size() && cmd[i + 1] == '%') ++i;
        word += c;
      }
      ++i;
    } else {
      for (; i < cmd.size() && cmd[i] != ' ' && cmd[i] != '\t'; ++i) {
        if (cmd[i] == '%' && i + 1 < cmd.size() && cmd[i + 1] == '%') ++i;
        word += cmd[i];
      }
    }
    words.push_back(std::move(word));
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8Length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::optional<std::string> DesktopEntryText(std::string_view name, std::string_view program) {
  if (program.empty() || program.size() > kMaxEntryProgramPath) return std::nullopt;
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeValue(name) + "\n";
  // GIO looks the first word of Exec up as a program before it expands "%%" to "%", so a
  // path with "%" would never be found, and a key file holds only UTF-8: such a path goes
  // to /bin/sh as an ASCII-safe argument, decoded there.
  const std::string command =
      Plain(program) ? QuoteExecArgument(program)
                     : "/bin/sh -c " + QuoteExecArgument(kDecodeScript) + " " +
                           QuoteExecArgument(PrintfEscaped(program));
  text += "Exec=" + EscapeValue(command) + "\n";
  // Started in its own folder, where an update downloads and renames it (the /bin/sh form
  // changes there itself, for a folder Path cannot hold).
  const std::string folder = ProgramFolder(program, '/');
  if (!folder.empty() && IsUtf8(folder)) text += "Path=" + EscapeValue(folder) + "\n";
  text += "Terminal=false\n";
  return text;
}

std::optional<std::string> DesktopEntryProgram(std::string_view text) {
  std::optional<std::string> exec;
  bool inGroup = false;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inGroup || eq == std::string_view::npos || Trim(line.substr(0, eq)) != "Exec") continue;
    if (!exec) exec = UnescapeValue(Trim(line.substr(eq + 1)));
  }
  if (!exec) return std::nullopt;
  const std::optional<std::vector<std::string>> args = SplitExec(*exec);
  if (!args || args->empty() || args->front().empty()) return std::nullopt;
  // The /bin/sh forms: the program is the script's $0.
  if (args->size() >= 4 && ((*args)[0] == "/bin/sh" || (*args)[0] == "sh") && (*args)[1] == "-c") {
    if ((*args)[2] == kExecScript) return (*args)[3];
    if ((*args)[2] == kDecodeScript) return PrintfUnescaped((*args)[3]);
  }
  return args->front();
}

}  // namespace mc
