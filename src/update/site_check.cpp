/*
 * Runs a package's update check the way its clients would, and collects the results as problems
 * and notes for a person to read. It fetches the version file and compares it with the local
 * version. It then fetches the program and reads its configured version, trying ELF first and then
 * PE, and checks it against the announced one. When the package requires a key, it fetches and
 * judges the signature. Each fetch goes through Download into a file named with the "site-check-"
 * prefix under the work directory, is read back into memory and deleted. The check returns early
 * when a fetch fails, since every later step needs those bytes. ExplainDownload turns a
 * DownloadReport into the wording used in the problems.
 */
#include "update/site_check.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "update/signed_update.h"
#include "update/update_url.h"
#include "update/version_file.h"

namespace mc {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A downloaded file's bytes; the file is deleted.
std::optional<std::vector<uint8_t>> TakeFile(const std::string& path) {
  // nullopt when the file cannot be opened or a read fails. An empty file gives an empty vector,
  // not nullopt.
  std::optional<std::vector<uint8_t>> bytes;
  if (std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")}) {
    bytes.emplace();
    uint8_t block[65536];
    // fread returns 0 at end of file and on error, and ferror below tells the two apart.
    for (size_t n; (n = std::fread(block, 1, sizeof block, file.get())) > 0;)
      bytes->insert(bytes->end(), block, block + n);
    if (std::ferror(file.get())) bytes.reset();
  }
  // Runs whether or not the file opened. The file was already closed when the scope of the `if`
  // ended.
  std::remove(path.c_str());
  return bytes;
}

std::string Spelled(const Version& version) {
  // Only major and minor are shown, e.g. "2.7", matching what the checks compare.
  return std::to_string(version.major) + "." + std::to_string(version.minor);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Keeps findings in the order they were made, flagging each as a problem (true) or a note (false).
// Every caller returns right after Take.
class Findings {
 public:
  void Problem(std::string text) { list_.push_back({true, std::move(text)}); }
  void Note(std::string text) { list_.push_back({false, std::move(text)}); }
  std::vector<SiteFinding> Take() { return std::move(list_); }

 private:
  std::vector<SiteFinding> list_;
};

// The body at `url` with `limits`, as the client downloads it; nothing, with the problem noted
// as "WHAT URL: why" (and `consequence` after it), when the download fails.
std::optional<std::vector<uint8_t>> Fetch(HttpClient& http, const std::string& what,
                                          const std::string& url, const std::string& file,
                                          const DownloadLimits& limits, Findings& findings,
                                          const std::string& consequence = "") {
  DownloadReport report;
  // There is no stop signal and the file is a plain one, so only the limits and the server decide
  // the outcome.
  if (!Download(http, {url, file}, nullptr, CreatePlainDownloadFile, limits, &report)) {
    // A message is built from the parts, e.g. "signature URL: HTTP status 404 (missing?): signed
    // clients refuse the program". The consequence text carries its own leading colon.
    findings.Problem(what + " " + url + ": " + ExplainDownload(report, limits) +
                     (report.failure == DownloadFailure::kStatus && report.status == 404
                          ? " (missing?)"
                          : "") +
                     consequence);
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = TakeFile(file);
  // The download succeeded, but reading the file back failed. This is reported apart from the
  // download's own failures.
  if (!bytes) findings.Problem(what + " " + url + ": cannot be read back here");
  return bytes;
}

}  // namespace

std::string ExplainDownload(const DownloadReport& report, const DownloadLimits& limits) {
  const std::string bound = std::to_string(limits.maxBytes);
  switch (report.failure) {
    case DownloadFailure::kNone: return "fetched";
    case DownloadFailure::kNoAddress: return "no address to fetch";
    case DownloadFailure::kUnreachable:
      return "unreachable (no connection to the server, or its name does not resolve)";
    case DownloadFailure::kBroken: return "the transfer broke off";
    case DownloadFailure::kTimedOut:
      return "the server stalled (no connection or no data within the client's time limit)";
    case DownloadFailure::kRedirectRefused:
      return "redirect refused (a redirect loop, or to a protocol other than http and https)";
    case DownloadFailure::kStatus: return "HTTP status " + std::to_string(report.status);
    case DownloadFailure::kTooLarge:
      // An announcement past the bound means the body was refused up front. Otherwise the body
      // grew past the bound while it arrived. With maxBytes 16384 and 20000 announced, the text is
      // "over the size bound: 20000 bytes announced, clients take at most 16384".
      return (report.announced > limits.maxBytes
                  ? "over the size bound: " + std::to_string(report.announced) +
                        " bytes announced"
                  : "over the size bound: more than " + bound + " bytes sent") +
             ", clients take at most " + bound;
    case DownloadFailure::kNoSpace: return "no room for it on this machine";
    case DownloadFailure::kShortBody:
      return "Content-Length announced " + std::to_string(report.announced) +
             " bytes but only " + std::to_string(report.received) + " came";
    case DownloadFailure::kTooSlow:
      // This states floorBytes as a per-minute figure. With the default limits it reads "below
      // 61440 bytes a minute".
      return "slower than clients wait for (below " + std::to_string(limits.floorBytes) +
             " bytes a minute)";
    case DownloadFailure::kFile: return "cannot be stored on this machine";
    case DownloadFailure::kStopped: return "stopped";
  }
  // Reached only for a value outside the enum's named cases.
  return "failed";
}

std::vector<SiteFinding> CheckSite(const UpdateRecord& record, HttpClient& http,
                                   char pathSeparator) {
  Findings findings;
  if (record.server.empty()) {
    // With no server there is nothing to fetch, so this single problem is the whole result.
    findings.Problem("the package has no server: its clients never look for updates");
    return findings.Take();
  }
  // Each fetch appends its own name to this prefix: "version", "program" or "signature".
  const std::string prefix = record.workDirectory + pathSeparator + "site-check-";

  // The version file, as the check's first step.
  const std::string versionUrl = BuildUrl(record.server, record.port, record.versionPath);
  const std::optional<std::vector<uint8_t>> versionBytes =
      Fetch(http, "version file", versionUrl, prefix + "version", VersionFileLimits(), findings);
  if (!versionBytes) return findings.Take();
  // Under VersionFileLimits the body is at most 4096 bytes, kept as a head. Only its first line is
  // parsed.
  const std::string line =
      VersionLine({reinterpret_cast<const char*>(versionBytes->data()), versionBytes->size()});
  const Version published = ParseVersion(line);
  const Version local = ParseVersion(record.localVersion);
  findings.Note("version file " + versionUrl + " announces " + Quoted(line) + " (read as " +
                Spelled(published) + ")");
  // This is reported as a problem, but the check goes on, so the program and signature are still
  // examined.
  if (!IsNewerVersion(published, local))
    findings.Problem("the announced " + Spelled(published) + " is not newer than the package's " +
                     Quoted(record.localVersion) + " (read as " + Spelled(local) +
                     "): its clients install nothing");
  // The program is still fetched. The signature step is skipped later, at the early return for a
  // key that did not parse.
  if (record.updateKey.required && !record.updateKey.key)
    findings.Problem("config/update.pub is not a minisign public key: the package's clients "
                     "install no update");

  // The program, with the client's bound.
  const std::string exeUrl = BuildUrl(record.server, record.port, record.exePath);
  const std::optional<std::vector<uint8_t>> program =
      Fetch(http, "program", exeUrl, prefix + "program", ProgramLimits(), findings);
  if (!program) return findings.Take();
  std::optional<Version> configured =
      ProgramVersion(program->data(), program->size(), ImageFormat::kElf);
  const char* kind = "a Linux client";
  if (!configured) {
    configured = ProgramVersion(program->data(), program->size(), ImageFormat::kPe);
    kind = "a Windows client";
  }
  // Neither format yielded a configuration, so the body is not a branded client. Its size is
  // reported to help tell what was served.
  if (!configured) {
    findings.Problem("program " + exeUrl + ": " + std::to_string(program->size()) +
                     " bytes that are no branded client (an error page served as 200?)");
  } else {
    findings.Note("program " + exeUrl + ": " + std::to_string(program->size()) + " bytes, " +
                  kind + " configured as " + Spelled(*configured));
    // This is the same major/minor comparison IsAuthenticUpdate makes, so it predicts how a signed
    // client will refuse the program.
    if (configured->major != published.major || configured->minor != published.minor)
      findings.Problem("program " + exeUrl + " is configured as " + Spelled(*configured) +
                       " but the version file announces " + Spelled(published) +
                       ": signed clients refuse it, unsigned ones would update again at "
                       "every start");
  }

  // Its signature, as a client holding the package's key fetches and judges it.
  if (!record.updateKey.required) {
    findings.Note("the package carries no config/update.pub: its clients take the program "
                  "unsigned");
    return findings.Take();
  }
  // The unparsable key was already reported above, so the check ends here without another finding.
  if (!record.updateKey.key) return findings.Take();
  const std::string signatureUrl = exeUrl + ".minisig";
  // The consequence is appended to any download problem, because a signature that is missing or
  // refused blocks signed clients.
  const std::optional<std::vector<uint8_t>> signature =
      Fetch(http, "signature", signatureUrl, prefix + "signature", SignatureLimits(), findings,
            ": signed clients refuse the program");
  if (!signature) return findings.Take();
  const std::string_view text(reinterpret_cast<const char*>(signature->data()),
                              signature->size());
  // Every verdict is handled. Only kGood yields a note; each of the others is a problem.
  switch (JudgeSignature(*record.updateKey.key, text, program->data(), program->size())) {
    case SignatureVerdict::kGood:
      findings.Note("signature " + signatureUrl + " verifies with config/update.pub");
      break;
    case SignatureVerdict::kUnreadable:
      findings.Problem("signature " + signatureUrl + " is not a minisign signature file: signed "
                       "clients refuse the program");
      break;
    case SignatureVerdict::kOtherKey:
      findings.Problem("signature " + signatureUrl + " was made with another key than "
                       "config/update.pub: signed clients refuse the program");
      break;
    case SignatureVerdict::kMismatch:
      findings.Problem("signature " + signatureUrl + " does not match the program (changed "
                       "after signing, or the signature of another file): signed clients "
                       "refuse it");
      break;
  }
  return findings.Take();
}

}  // namespace mc
