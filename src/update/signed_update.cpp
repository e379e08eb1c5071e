/*
 * Decides whether a downloaded program may be installed under the package's minisign key.
 * ReadUpdateKey takes the key from the package, and IsAuthenticUpdate drives the check through the
 * platform: it fetches the signature beside the program under a small size bound, maps both files
 * and verifies them with JudgeSignature, then compares the version configured inside the program
 * with the announced one using ProgramVersion. JudgeSignature and ProgramVersion only judge bytes
 * already in memory, so the site check reuses them on its own downloads. The signature file is
 * removed when IsAuthenticUpdate returns, after its mapping is released.
 */
#include "update/signed_update.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "base/package_layout.h"
#include "package/launcher_config.h"
#include "update/client_image.h"
#include "update/download.h"
#include "update/minisign_verify.h"
#include "update/update_check.h"

namespace mc {
namespace {

// A view of the mapped bytes without a copy; it is valid only while the MappedFile lives.
std::string_view Text(const MappedFile& file) {
  return {reinterpret_cast<const char*>(file.data()), file.size()};
}

// Removes a file when it goes out of scope; declared before any view of the file, so the view
// is released first (Windows keeps a mapped file).
class RemovedAtExit {
 public:
  explicit RemovedAtExit(std::string path) : path_(std::move(path)) {}
  ~RemovedAtExit() { std::remove(path_.c_str()); }
  RemovedAtExit(const RemovedAtExit&) = delete;
  RemovedAtExit& operator=(const RemovedAtExit&) = delete;

 private:
  std::string path_;
};

}  // namespace

// Only the bound is set; `over` stays kRefuse, so a longer signature fails the download instead of
// being cut to a head.
DownloadLimits SignatureLimits() {
  DownloadLimits limits;
  limits.maxBytes = kSignatureFileMax;
  return limits;
}

SignatureVerdict JudgeSignature(const MinisignKey& key, std::string_view signatureFile,
                                const uint8_t* program, size_t size) {
  const std::optional<MinisignSignature> signature = ParseMinisignSignature(signatureFile);
  if (!signature) return SignatureVerdict::kUnreadable;
  // A foreign key id is reported as kOtherKey without running the verification.
  if (signature->keyId != key.id) return SignatureVerdict::kOtherKey;
  return VerifyMinisign(key, *signature, program, size) ? SignatureVerdict::kGood
                                                         : SignatureVerdict::kMismatch;
}

std::optional<Version> ProgramVersion(const uint8_t* program, size_t size, ImageFormat format) {
  const std::optional<std::string> version = ConfiguredClientVersion(program, size, format);
  if (!version) return std::nullopt;
  return ParseVersion(*version);
}

UpdateKey ReadUpdateKey(const LauncherConfig& config) {
  UpdateKey key;
  // `required` is true whenever the entry exists. If it cannot be read or does not parse, `key`
  // stays nullopt, and IsAuthenticUpdate then refuses every update.
  key.required = config.HasPackageEntry(kUpdateKeyEntry);
  std::vector<uint8_t> bytes;
  if (key.required && config.ReadPackageEntry(kUpdateKeyEntry, bytes))
    key.key = ParseMinisignKey({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  return key;
}

bool IsAuthenticUpdate(const UpdateKey& key, const Version& announced,
                       const std::string& programUrl, const std::string& programFile,
                       UpdatePlatform& platform, const StopSignal& stop) {
  if (!key.required) return true;
  // A required key that did not parse installs nothing.
  if (!key.key) return false;

  const std::string signatureFile = programFile + ".minisig";
  const DownloadFileCreator create = [&platform](const std::string& path) {
    return platform.CreateDownloadFile(path);
  };
  // A failed Download has already removed any file it created, so nothing is left to clean up
  // here.
  if (!Download(platform.Http(), {programUrl + ".minisig", signatureFile}, &stop, create,
                SignatureLimits()))
    return false;
  // Declared before the mappings, so it is destroyed after them and removes the file only once no
  // view holds it.
  const RemovedAtExit removeSignature(signatureFile);
  const std::unique_ptr<MappedFile> text = platform.MapFile(signatureFile);
  const std::unique_ptr<MappedFile> program = platform.MapFile(programFile);
  if (!text || !program ||
      JudgeSignature(*key.key, Text(*text), program->data(), program->size()) !=
          SignatureVerdict::kGood)
    return false;
  // Only now is the program's own package worth reading: it is the operator's.
  const std::optional<Version> configured =
      ProgramVersion(program->data(), program->size(), platform.Traits().imageFormat);
  // Only major and minor are compared, the same two parts the version file announces.
  return configured && configured->major == announced.major &&
         configured->minor == announced.minor;
}

}  // namespace mc
