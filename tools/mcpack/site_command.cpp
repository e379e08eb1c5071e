// mcpack check-site: the live site of a package fetched and judged as the package's deployed
// clients fetch and judge it (the client's own core code and its Linux HTTP client), so a
// mistake in publishing shows on the operator's machine rather than on every player's.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/package_layout.h"
#include "mcpack.h"
#include "package/minisign_files.h"
#include "update/gtk/curl_http_client.h"
#include "update/site_check.h"
#include "update/stop_signal.h"

namespace fs = std::filesystem;

namespace mcpack {
namespace {

// A private scratch folder for the downloads, removed with whatever is left in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string name = (fs::temp_directory_path(error) / "mcpack-site.XXXXXX").string();
    if (!error && mkdtemp(name.data())) path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int RunCheckSite(const std::string& dir) {
  if (!IsReadableFolder(dir)) return Failure(dir + ": not a readable folder");
  std::string error;
  const std::optional<mc::ConfigRecord> config = ReadPackageConfig(dir, &error);
  if (!config) return Failure(error);
  ScratchFolder scratch;
  if (scratch.path().empty()) return Failure("cannot make a temporary folder");

  mc::UpdateRecord record = mc::MakeUpdateRecord(*config, scratch.path());
  const std::optional<std::vector<uint8_t>> key =
      ReadFileBytes(fs::path(dir) / mc::kUpdateKeyEntry);
  record.updateKey.required = key.has_value();
  if (key)
    record.updateKey.key =
        mc::ParseMinisignKey({reinterpret_cast<const char*>(key->data()), key->size()});

  mc::gtk::CurlHttpClient::GlobalInit();
  mc::gtk::CurlHttpClient http(std::make_shared<mc::StopSignal>());
  std::cout << dir << ": the site as the package's clients (version " << config->version
            << ") see it:\n";
  size_t problems = 0;
  for (const mc::SiteFinding& finding : mc::CheckSite(record, http, '/')) {
    std::cout << (finding.problem ? "  problem: " : "  ") << finding.text << '\n';
    problems += finding.problem ? 1 : 0;
  }
  std::cout << Summary(dir + ": site", problems) << '\n';
  return problems == 0 ? kExitClean : kExitProblems;
}

}  // namespace mcpack
