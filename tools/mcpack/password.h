// The password of a protected secret key: from a file or an environment variable for scripts,
// otherwise typed at the terminal without echo.
#pragma once

#include <optional>
#include <string>

namespace mcpack {

struct PasswordSource {
  std::string file;      // its first line; empty: not given
  std::string variable;  // the name of an environment variable; empty: not given
};

// The password, without its line end. Nothing, with *error set, when the named file or
// variable cannot be read or, with neither given, there is no terminal to ask.
std::optional<std::string> ReadPassword(const PasswordSource& source, const std::string& prompt,
                                        std::string* error);

}  // namespace mcpack
