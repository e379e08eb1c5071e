// Branding a client with a package folder: what pack and release share. The folder is judged
// by the package check, zipped deterministically, appended to the client and read back the
// way the client reads it before the result gets its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mcpack.h"

namespace mcpack {

enum class ClientFormat { kUnknown, kElf, kPe };

struct Branding {
  std::string dir;
  std::vector<uint8_t> client;
  ClientFormat format = ClientFormat::kUnknown;
  std::vector<ZipFile> files;
  std::vector<uint8_t> package;  // the ZIP appended to the client
  std::vector<mc::PackageProblem> problems;

  uint64_t size() const { return client.size() + package.size(); }
};

// Reads the generic client and the folder, reports the folder's problems and makes the
// package (its ZIP written beside `scratch`, then removed). Nothing when either is refused:
// the message has been printed and *exitStatus says how to end.
std::optional<Branding> PrepareBranding(const std::string& clientPath, const std::string& dir,
                                        const std::string& scratch, int* exitStatus);

// Why a branded client was not written; nothing is left behind then.
struct WriteFault {
  bool unwritable = false;  // the file system refused (exit status 2), else a wrong result
  std::string message;      // "cannot write", "the client cannot read config/x.png back"
};

// Writes the branded client to `out` (made new, executable) and reads it back as the client
// does before renaming it into place. Nothing when done.
std::optional<WriteFault> WriteBranded(const Branding& branding, const std::string& out);

}  // namespace mcpack
