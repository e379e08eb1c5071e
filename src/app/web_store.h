// The folder name of a branded product's browsing store (cookies, site storage, caches). Logins
// a page keeps belong to one product: products whose programs have the same file name must not
// share them, so the name carries a short hash of what tells products apart (server, port,
// version and program addresses, title). It starts with the product's title, so a player can
// tell whose store a folder is.
#pragma once

#include <string>
#include <string_view>

#include "package/config_record.h"

namespace mc {

// At most this many bytes of the title (or program name) start the folder name.
inline constexpr size_t kStoreTitleBytes = 64;

// "<title>-<8 hex digits>", GBK like the title. The title loses separators, control characters
// and leading dots; without a title the program's name stands in, without both "client".
std::string WebStoreName(const ConfigRecord& config, std::string_view programName);

}  // namespace mc
