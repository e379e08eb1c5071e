/*
 * Gives the package tool its file-system side: whole-file reads, a folder test, atomic creation of
 * new files, a scan of config/ by type and size that reads nothing, and the folder check. Check
 * hands the core package check a reader rooted at DIR and a PNG decoder. It then adds a note when
 * the launcher picture's alpha shape needs more rectangles than a window is given. Failure prints
 * the message and returns the usage exit status.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "base/package_layout.h"
#include "mcpack.h"
#include "package/ini_document.h"
#include "package/zip_archive.h"
#include "skin/gtk/png_decoder.h"
#include "skin/pixel_region.h"

namespace fs = std::filesystem;

namespace mcpack {

int Failure(const std::string& message) {
  std::cerr << "mcpack: " << message << "\n";
  return kExitUsage;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
  std::error_code error;
  // is_regular_file follows links, so a link to a regular file is read; a folder, a missing path
  // or a device gives nothing.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks, not a byte at a time: clients are tens of megabytes in sanitizer builds.
  std::vector<uint8_t> bytes;
  char block[1 << 16];
  // The last read fails short but gcount still holds its bytes: a 70000-byte file gives blocks of
  // 65536 and 4464, then a read of 0 ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.insert(bytes.end(), block, block + in.gcount());
  // bad() separates an I/O error from the end-of-file failure that every loop ends with.
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool IsReadableFolder(const fs::path& dir) {
  std::error_code error;
  // Opening the iterator is the test: it fails for a missing path, a non-folder, or a folder that
  // cannot be listed.
  fs::directory_iterator it(dir, error);
  return !error;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());  // O_CREAT | O_EXCL: a link there makes it fail
  if (fd < 0) return false;
  // The umask can only be read by setting it, so it is set to 0 and put straight back.
  const mode_t mask = umask(0);
  umask(mask);
  // mkstemp makes the file 0600; this widens it to 0666 less the umask, so a umask of 022 gives
  // 0644.
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 counts as failure so the loop cannot spin, while EINTR simply retries.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = close(fd) == 0 && ok;
  // rename replaces path in one step; on any failure the temporary is removed so nothing is left.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<EntryFault> FirstUnpackableEntry(const fs::path& dir) {
  const fs::path config = dir / "config";
  const auto what = [](const fs::file_status& status) -> const char* {
    switch (status.type()) {
      case fs::file_type::regular:
      case fs::file_type::directory:
      // A missing entry is no fault here, so a missing config folder passes too: the walk below
      // then does not start.
      case fs::file_type::not_found: return nullptr;
      case fs::file_type::symlink: return "a symbolic link";
      case fs::file_type::fifo: return "a named pipe";
      case fs::file_type::socket: return "a socket";
      case fs::file_type::block:
      case fs::file_type::character: return "a device";
      default: return "not a regular file";
    }
  };
  std::error_code error;
  // config is judged without following links, so config itself being a link is reported before the
  // walk.
  if (const char* kind = what(fs::symlink_status(config, error)))
    return EntryFault{config.string(), kind};
  // The iterator does not descend into linked folders; every link is reported instead.
  for (fs::recursive_directory_iterator it(config, error), end; !error && it != end;
       it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (const char* kind = what(status)) return EntryFault{it->path().string(), kind};
    if (status.type() != fs::file_type::regular) continue;
    const uintmax_t size = it->file_size(error);
    // A size that cannot be read is not a fault; only a size that is known and over the limit is.
    if (!error && size > mc::ZipArchive::kMaxEntrySize)
      return EntryFault{it->path().string(),
                        std::to_string(size) + " bytes, more than the client takes (" +
                            std::to_string(mc::ZipArchive::kMaxEntrySize) + " bytes a file)",
                        true};
    error.clear();
  }
  return std::nullopt;
}

std::string Describe(const EntryFault& fault) {
  // A too-large file's what already says why, so only the other faults get the reason appended.
  return fault.path + ": " + fault.what +
         (fault.tooLarge ? "" : "; a package holds only folders and regular files");
}

namespace {

// The launcher is shaped by its picture's alpha: pixels of alpha 1 or more where a compositor
// blends them, kSolidAlpha or more where none does. A shape of more rectangles than a window is
// given is made coarser (mc::ShapeFromAlpha); this says so, for the finer of the two.
std::optional<std::string> FragmentedShape(const fs::path& picture) {
  const std::optional<std::vector<uint8_t>> png = ReadFileBytes(picture);
  mc::SkinPixels pixels;
  if (!png || !mc::gtk::DecodePngToSkin(png->data(), png->size(), pixels)) return std::nullopt;
  mc::WindowShape worst;
  // Both thresholds are tried, and the shape needing more rectangles is kept and judged.
  for (const uint8_t minAlpha : {uint8_t{1}, mc::kSolidAlpha}) {
    mc::WindowShape shape = mc::ShapeFromAlpha(pixels.rows(), minAlpha);
    if (shape.exactRects > worst.exactRects) worst = std::move(shape);
  }
  if (!worst.coarse()) return std::nullopt;
  return "the launcher's shape (its pixels that are not transparent) takes " +
         std::to_string(worst.exactRects) + " rectangles, more than the " +
         std::to_string(mc::kMaxShapeRects) + " a window is given: the launcher is shaped in " +
         "blocks of " + std::to_string(worst.block) + " x " + std::to_string(worst.block) +
         " pixels, so transparent pixels near visible ones take clicks";
}

}  // namespace

std::optional<mc::ConfigRecord> ReadPackageConfig(const std::string& dir, std::string* error) {
  const std::string path = (fs::path(dir) / mc::kConfigEntry).string();
  const std::optional<std::vector<uint8_t>> text = ReadFileBytes(path);
  if (!text) {
    *error = path + ": missing or unreadable";
    return std::nullopt;
  }
  mc::IniDocument ini;
  if (!ini.Load(reinterpret_cast<const char*>(text->data()), text->size())) {
    *error = path + ": cannot be loaded";
    return std::nullopt;
  }
  mc::ConfigRecord config;
  mc::ParseConfig(
      ini, [] { return std::string("(machine code)"); }, config);
  return config;
}

std::vector<mc::PackageProblem> Check(const std::string& dir) {
  const fs::path root(dir);
  // Pictures are decoded as the Linux client decodes them, with its size limits.
  const auto decode = [](const std::vector<uint8_t>& png, int& width, int& height) {
    mc::SkinPixels pixels;
    if (!mc::gtk::DecodePngToSkin(png.data(), png.size(), pixels)) return false;
    width = pixels.width();
    height = pixels.height();
    return true;
  };
  // Each name the core check asks for is read as DIR/name.
  std::vector<mc::PackageProblem> problems = mc::CheckPackage(
      [&root](const std::string& name) { return ReadFileBytes(root / name); }, decode);
  if (std::optional<std::string> fragmented = FragmentedShape(root / "config/main1.png"))
    problems.push_back({"config/main1.png", 0, std::move(*fragmented), false, {}, {}});
  return problems;
}

}  // namespace mcpack
