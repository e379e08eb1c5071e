/*
 * Turns a generic client and a package folder into a branded client. PrepareBranding reads the
 * client, tells ELF from PE by its first bytes, refuses a client with data already after its
 * image, runs the entry and package checks, and zips the sorted config/ files into a Branding.
 * WriteBranded writes the client bytes followed by those ZIP bytes to a temporary beside OUT. It
 * then has Verify read that file back with the client's own locate and ZIP code before renaming
 * it. WriteBranded needs a Branding that PrepareBranding made.
 */
#include "brand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "package/image_end.h"
#include "package/zip_archive.h"
#include "temp_file.h"

namespace fs = std::filesystem;

namespace mcpack {
namespace {

constexpr char kConfigFolder[] = "config";

// ELF begins with 0x7F "ELF" and PE with the "MZ" header; shorter or other bytes, an empty file
// included, give kUnknown.
ClientFormat FormatOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' &&
      bytes[3] == 'F')
    return ClientFormat::kElf;
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') return ClientFormat::kPe;
  return ClientFormat::kUnknown;
}

// Where the client will look for its package: right after its executable image.
mc::PackageLocation Locate(ClientFormat format, const std::vector<uint8_t>& bytes) {
  return format == ClientFormat::kElf ? mc::LocatePackageElf(bytes.data(), bytes.size())
                                      : mc::LocatePackagePe(bytes.data(), bytes.size());
}

// Every file under DIR/config/ as entry "config/...", in byte order of the names so that the
// same folder always gives the same archive.
bool CollectConfigFiles(const fs::path& dir, std::vector<ZipFile>& files, std::string& failed) {
  const fs::path config = dir / kConfigFolder;
  std::error_code error;
  // A missing config folder or a failed step ends the loop with error set, and the failure is
  // reported below as config's path.
  for (fs::recursive_directory_iterator it(config, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::optional<std::vector<uint8_t>> data = ReadFileBytes(it->path());
    if (!data) {
      failed = it->path().string();
      return false;
    }
    // DIR/config/img/a.png becomes "config/img/a.png", with "/" whatever the platform's separator
    // is.
    const std::string name =
        std::string(kConfigFolder) + "/" + it->path().lexically_relative(config).generic_string();
    files.push_back({name, std::move(*data)});
  }
  if (error) {
    failed = config.string();
    return false;
  }
  // The walk's order depends on the file system, so sorting is what makes equal folders give equal
  // archives.
  std::sort(files.begin(), files.end(),
            [](const ZipFile& a, const ZipFile& b) { return a.name < b.name; });
  return true;
}

// Reads the branded file back the way the client does; empty when every entry reads back.
std::string Verify(const std::string& path, const Branding& branding) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return "cannot be read back";
  const mc::PackageLocation where = Locate(branding.format, *bytes);
  // The package must start exactly where the client bytes end: with a 1000-byte client, only
  // offset 1000 passes.
  if (!where.found || where.offset != branding.client.size())
    return "the client would not find its package after its image";
  const std::unique_ptr<mc::ZipArchive> archive =
      mc::ZipArchive::Open(bytes->data() + where.offset, where.length);
  if (!archive) return "the client cannot open its package as a ZIP archive";
  std::vector<uint8_t> read;
  for (const ZipFile& file : branding.files) {
    // Comparing byte for byte catches a mangled entry, not only a missing one.
    if (!archive->Read(file.name, read) || read != file.data)
      return "the client cannot read " + file.name + " back";
  }
  return {};
}

}  // namespace

std::optional<Branding> PrepareBranding(const std::string& clientPath, const std::string& dir,
                                        const std::string& scratch, int* exitStatus) {
  *exitStatus = kExitUsage;
  // Only the stopping-problems case below changes the status to kExitProblems; in the other
  // returns, the comma operator drops Failure's result and yields nullopt.
  Branding branding;
  branding.dir = dir;
  std::optional<std::vector<uint8_t>> client = ReadFileBytes(clientPath);
  if (!client) return Failure(clientPath + ": cannot read the client"), std::nullopt;
  branding.client = std::move(*client);
  branding.format = FormatOf(branding.client);
  if (branding.format == ClientFormat::kUnknown)
    return Failure(clientPath + ": not an ELF or PE program"), std::nullopt;
  // Verify needs the package offset to equal the client's size, and trailing data would break
  // that, so such a client is refused before the folder is read.
  if (Locate(branding.format, branding.client).found) {
    Failure(clientPath + ": data follows its image already (a branded or unstripped client?)");
    return std::nullopt;
  }
  if (!IsReadableFolder(dir)) return Failure(dir + ": not a readable folder"), std::nullopt;
  // A link would pack whatever it points at, anywhere on the machine, and reading a pipe or
  // a device may never end: a package is made of regular files only.
  if (const std::optional<EntryFault> fault = FirstUnpackableEntry(dir))
    return Failure(Describe(*fault) + ", nothing written"), std::nullopt;

  branding.problems = Check(dir);
  Report(dir, branding.problems);
  const bool stops = std::any_of(branding.problems.begin(), branding.problems.end(),
                                 [](const mc::PackageProblem& p) { return p.stopsClient; });
  if (stops) {
    std::cout << Summary(dir, branding.problems.size())
              << "; the client would not start, nothing written\n";
    *exitStatus = kExitProblems;
    return std::nullopt;
  }

  std::string failed;
  if (!CollectConfigFiles(dir, branding.files, failed))
    return Failure(failed + ": cannot read"), std::nullopt;
  TempFile zip(scratch + ".zip");
  if (!zip.created() || !WriteZip(zip.fd(), branding.files))
    return Failure(scratch + ": cannot write the package next to it"), std::nullopt;
  std::optional<std::vector<uint8_t>> package = zip.ReadAll();
  if (!package) return Failure(zip.path() + ": cannot read the package back"), std::nullopt;
  branding.package = std::move(*package);
  return branding;
}

std::optional<WriteFault> WriteBranded(const Branding& branding, const std::string& out) {
  // unwritable means the file system refused (main exits with 2); a failed read-back is a wrong
  // result instead (exit 1).
  const WriteFault unwritable{true, "cannot write"};
  TempFile branded(out);
  if (!branded.created() || !branded.Write(branding.client) || !branded.Write(branding.package) ||
      !branded.MakeExecutable() || !branded.Close())
    return unwritable;
  // Verify reads the temporary, so a result that fails it never takes out's name.
  std::string fault = Verify(branded.path(), branding);
  if (!fault.empty()) return WriteFault{false, std::move(fault)};
  if (!branded.RenameTo(out)) return unwritable;
  return std::nullopt;
}

}  // namespace mcpack
