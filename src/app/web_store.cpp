#include "app/web_store.h"

#include <cstdint>
#include <cstdio>

#include "package/gbk.h"

namespace mc {
namespace {

// FNV-1a: stable across builds and platforms, which a folder name found again must be.
uint32_t Fnv1a(std::string_view text, uint32_t hash = 2166136261u) {
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

// The text as one folder name part: characters that separate or hide folders, or that no file
// name should hold, are dropped; double-byte characters are kept whole.
std::string FolderPart(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsGbkLeadByte(c) && i + 1 < text.size()) {
      out += text.substr(i++, 2);
      continue;
    }
    if (c < 0x20 || c == 0x7F || c >= 0x80 || c == '/' || c == '\\' || c == ':') continue;
    if (c == '.' && out.empty()) continue;  // no hidden or "." / ".." folders
    out += static_cast<char>(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return CutToField(out, kStoreTitleBytes + 1);
}

}  // namespace

std::string WebStoreName(const ConfigRecord& config, std::string_view programName) {
  uint32_t hash = 2166136261u;
  for (std::string_view part : {std::string_view(config.server), std::string_view(config.versionUrl),
                                std::string_view(config.exeUrl), std::string_view(config.title)}) {
    hash = Fnv1a(part, hash);
    hash = Fnv1a(std::string_view("\0", 1), hash);  // "ab"+"c" differs from "a"+"bc"
  }
  hash = Fnv1a(std::to_string(config.port), hash);
  std::string name = FolderPart(config.title);
  if (name.empty()) name = FolderPart(programName);
  if (name.empty()) name = "client";
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
  return name + "-" + hex;
}

}  // namespace mc
