// mcpack release: one command from a package folder to a folder ready to publish. Each easy
// mistake of a manual release breaks every player's update only on the players' machines (a
// version file that disagrees with the client's own version, a signature by another key, a
// program over the client's download bound), so all of it is judged here before anything is
// written, and the folder appears whole or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/package_layout.h"
#include "brand.h"
#include "mcpack.h"
#include "minisign_signer.h"
#include "package/minisign_files.h"
#include "password.h"
#include "update/client_image.h"
#include "update/download.h"
#include "update/minisign_verify.h"
#include "update/signed_update.h"
#include "update/update_url.h"
#include "update/version_file.h"

namespace fs = std::filesystem;

namespace mcpack {
namespace {

constexpr char kReleaseUsage[] =
    "usage: mcpack release CLIENT DIR OUT [--key SECRET_KEY | --unsigned]\n"
    "                      [--password-file FILE | --password-env NAME]\n"
    "                      [--current VERSION_FILE] [--comment TEXT]\n";

// CLIENT, DIR and OUT come from the three positional arguments. key and unsignedRelease exclude
// each other, as do the two password sources. comment is present only when --comment was given.
struct ReleaseOptions {
  std::string client;
  std::string dir;
  std::string out;
  std::string key;
  bool unsignedRelease = false;
  PasswordSource password;
  std::string current;
  std::optional<std::string> comment;
};

// A refusal on what the release would be: its message, exit status 1, nothing written.
int Refuse(const std::string& message) {
  // Refusals are printed on standard output, while ReleaseUsage writes to standard error.
  std::cout << "mcpack: release refused: " << message << "; nothing written\n";
  return kExitProblems;
}

int ReleaseUsage(const std::string& message) {
  std::cerr << "mcpack: release: " << message << "\n" << kReleaseUsage;
  return kExitUsage;
}

std::optional<ReleaseOptions> ParseOptions(const std::vector<std::string>& args) {
  ReleaseOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value. It returns false when the option is the last
    // argument.
    const auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--key") {
      ok = value(options.key);
    } else if (arg == "--unsigned") {
      options.unsignedRelease = true;
    } else if (arg == "--password-file") {
      ok = value(options.password.file);
    } else if (arg == "--password-env") {
      ok = value(options.password.variable);
    } else if (arg == "--current") {
      ok = value(options.current);
    } else if (arg == "--comment") {
      // emplace makes the comment present before its value is read, so --comment "" still counts
      // as given.
      ok = value(options.comment.emplace());
    } else if (arg.starts_with("--")) {
      ReleaseUsage("unknown option " + arg);
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
    if (!ok) {
      ReleaseUsage(arg + " needs a value");
      return std::nullopt;
    }
  }
  if (positional.size() != 3) {
    ReleaseUsage("needs CLIENT, DIR and OUT");
    return std::nullopt;
  }
  options.client = positional[0];
  options.dir = positional[1];
  // Trailing slashes are dropped next, so "rel/" becomes "rel". The temporary folder is named OUT
  // plus ".XXXXXX" and must sit beside OUT, not inside it. A lone "/" is kept.
  options.out = positional[2];
  while (options.out.size() > 1 && options.out.ends_with('/')) options.out.pop_back();
  if (!options.key.empty() && options.unsignedRelease) {
    ReleaseUsage("give --key SECRET_KEY or --unsigned, not both");
    return std::nullopt;
  }
  if (!options.password.file.empty() && !options.password.variable.empty()) {
    ReleaseUsage("give the password one way only");
    return std::nullopt;
  }
  // The comment is signed into the minisign signature text, whose trusted comment takes a single
  // line.
  if (options.comment && options.comment->find_first_of("\r\n") != std::string::npos) {
    ReleaseUsage("the comment must be one line");
    return std::nullopt;
  }
  return options;
}

// Where a server path puts its file inside the release folder: the path without its leading
// "/", so the folder can be served as the site's root. Empty when the path names no plain file
// there (the reason in *why).
std::string FolderPath(const std::string& key, const std::string& path, std::string* why) {
  // For example, "/dl/app.exe" gives "dl/app.exe". "dl/app.exe" is refused for having no leading
  // slash, "/" for being empty, and "/dl/" for its trailing slash.
  std::string_view rest(path);
  if (!rest.starts_with('/')) {
    *why = key + " \"" + path + "\" does not begin with \"/\"";
    return {};
  }
  rest.remove_prefix(1);
  if (rest.empty() || rest.ends_with('/') ||
      rest.find_first_of("?#%\\") != std::string_view::npos) {
    *why = key + " \"" + path + "\" names no plain file (no query, escapes or backslashes)";
    return {};
  }
  // Checks each slash-separated piece. The bound includes rest.size(), so the last piece is
  // checked too. "/a//b" fails on its empty piece and "/a/../b" on "..", which keeps each result
  // inside the release folder.
  for (size_t start = 0; start <= rest.size();) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view piece = rest.substr(start, end - start);
    if (piece.empty() || piece == "." || piece == "..") {
      *why = key + " \"" + path + "\" has an empty, \".\" or \"..\" part";
      return {};
    }
    start = end + 1;
  }
  return std::string(rest);
}

// Prints major and minor only, for example "2.10".
std::string Spelled(const mc::Version& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor);
}

// Compares only major and minor, the parts Spelled prints.
bool SameVersion(const mc::Version& a, const mc::Version& b) {
  return a.major == b.major && a.minor == b.minor;
}

// The folder being filled; removed with everything in it unless it was given its name.
class TempFolder {
 public:
  // mkdtemp replaces the six X's and creates the folder with owner-only permissions. On failure
  // path_ stays empty and created() is false. The folder sits beside `near`, so the later rename
  // stays within one parent folder.
  explicit TempFolder(const std::string& near) {
    std::string name = near + ".XXXXXX";
    if (mkdtemp(name.data())) path_ = name;
  }
  // This runs on every early return from RunRelease, so a refused or failed release leaves no
  // partial folder behind.
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool created() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // Readable by the web server as the umask allows, then renamed to `target`, which must not
  // exist or be an empty folder.
  bool RenameTo(const std::string& target) {
    // umask can only be read by setting it, so it is set to 0 and restored at once. With umask
    // 022, for example, the folder becomes 0755.
    const mode_t mask = umask(0);
    umask(mask);
    // std::rename fails when the target exists and is not an empty folder.
    if (chmod(path_.c_str(), 0777 & ~mask) != 0 || std::rename(path_.c_str(), target.c_str()) != 0)
      return false;
    // Clearing path_ keeps the destructor from deleting the folder that is now published.
    path_.clear();
    return true;
  }

 private:
  std::string path_;
};

bool WriteInto(const std::string& folder, const std::string& relative, const std::string& text) {
  const fs::path path = fs::path(folder) / relative;
  std::error_code error;
  // Parent folders of a nested server path such as "dl/v2/app.exe" are made first; an error there
  // skips the write.
  fs::create_directories(path.parent_path(), error);
  return !error && WriteNewFile(path.string(), text);
}

// The secret key, decrypted; nothing when it cannot be read (the message printed, *status set).
std::optional<MinisignSecretKey> OpenKey(const ReleaseOptions& options, int* status) {
  *status = kExitUsage;
  // *status starts as a usage exit for an unreadable key file; every later failure in this
  // function is a problem exit.
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(options.key);
  // The comma expression prints the failure and then yields nullopt.
  if (!bytes) return Failure(options.key + ": cannot read the secret key"), std::nullopt;
  *status = kExitProblems;
  mc::MinisignProblem problem;
  const std::optional<mc::MinisignSecretKeyFile> file = mc::ParseMinisignSecretKey(
      {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, &problem);
  if (!file) {
    // The line number of the parse problem is added only when it is positive, as in "KEY:2:
    // message".
    Refuse(options.key + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") + ": " +
           problem.message);
    return std::nullopt;
  }
  std::string password, error;
  // A password is asked for only when the key file says it is encrypted; otherwise an empty
  // password is passed on.
  if (file->encrypted) {
    std::optional<std::string> read =
        ReadPassword(options.password, "Password for " + options.key + ": ", &error);
    if (!read) return Refuse(error), std::nullopt;
    password = std::move(*read);
  }
  std::optional<MinisignSecretKey> key = OpenMinisignSecretKey(*file, password, &error);
  if (!key) Refuse(options.key + ": " + error);
  return key;
}

}  // namespace

// Every check that can refuse runs before the temporary folder is made. After that the files are
// written there, and the folder becomes OUT in one rename, so OUT exists whole or not at all.
int RunRelease(const std::vector<std::string>& args) {
  const std::optional<ReleaseOptions> parsed = ParseOptions(args);
  if (!parsed) return kExitUsage;
  const ReleaseOptions& options = *parsed;
  if (!IsReadableFolder(options.dir)) return Failure(options.dir + ": not a readable folder");
  std::error_code error;
  // symlink_status makes a dangling link at OUT count as existing too.
  if (fs::exists(fs::symlink_status(options.out, error)))
    return Failure(options.out + ": exists already; a release goes into a new folder");

  // What the package's clients and the version file will say.
  std::string why;
  const std::optional<mc::ConfigRecord> config = ReadPackageConfig(options.dir, &why);
  if (!config) return Failure(why);
  if (config->version.empty())
    return Refuse(options.dir + ": config/cg.txt has no version: its clients could never "
                  "tell this release from another");
  const mc::Version version = mc::ParseVersion(config->version);
  // The comparison is against a value-initialized Version, whose major and minor are both 0.
  if (SameVersion(version, {}))
    return Refuse("version \"" + config->version + "\" reads as 0.0, which is newer than no "
                  "client's version");
  if (config->server.empty())
    return Refuse(options.dir + ": config/cg.txt has no server: its clients never look for "
                  "updates");
  const std::string exePath = FolderPath("exeUrl", config->exeUrl, &why);
  if (exePath.empty()) return Refuse(why);
  const std::string versionPath = FolderPath("versionUrl", config->versionUrl, &why);
  if (versionPath.empty()) return Refuse(why);
  // The signature sits next to the program with ".minisig" appended, for example
  // "dl/app.exe.minisig". The version file must not take either name, or one write would overwrite
  // the other.
  const std::string signaturePath = exePath + ".minisig";
  if (versionPath == exePath || versionPath == signaturePath)
    return Refuse("versionUrl and exeUrl name the same file");

  if (!options.current.empty()) {
    const std::optional<std::vector<uint8_t>> current = ReadFileBytes(options.current);
    if (!current) return Failure(options.current + ": cannot read the current version file");
    // The current file is cut down to its version line and parsed the way clients parse it, so the
    // newer-than test matches what deployed clients will decide.
    const std::string line = mc::VersionLine(
        {reinterpret_cast<const char*>(current->data()), current->size()});
    const mc::Version published = mc::ParseVersion(line);
    if (!mc::IsNewerVersion(version, published))
      return Refuse("version \"" + config->version + "\" (read as " + Spelled(version) +
                    ") is not newer than the current \"" + line + "\" (read as " +
                    Spelled(published) + " by every client) in " + options.current);
  }

  // The key the package's clients will demand of the next release, and the one signing this.
  const fs::path publicKeyPath = fs::path(options.dir) / mc::kUpdateKeyEntry;
  const std::optional<std::vector<uint8_t>> publicKeyBytes = ReadFileBytes(publicKeyPath);
  // There are three cases. A key without config/update.pub is refused. config/update.pub without a
  // key is refused unless --unsigned is given. Neither, or both, go on.
  if (!options.key.empty() && !publicKeyBytes)
    return Refuse("a key is given but the package carries no config/update.pub, so its clients "
                  "would install unsigned updates (add its public key to config/, or leave out "
                  "--key)");
  if (options.key.empty() && publicKeyBytes && !options.unsignedRelease)
    return Refuse("the package carries config/update.pub but no --key was given: clients "
                  "holding that key install only signed releases (--unsigned publishes anyway)");
  std::optional<mc::MinisignKey> publicKey;
  if (publicKeyBytes) {
    // From here on, publicKey is set whenever update.pub exists, and the checks above make a given
    // --key imply that it exists.
    publicKey = mc::ParseMinisignKey(
        {reinterpret_cast<const char*>(publicKeyBytes->data()), publicKeyBytes->size()});
    if (!publicKey)
      return Refuse(publicKeyPath.string() + " is not a minisign public key (mcpack check "
                    "says why)");
  }

  // status stays a usage exit unless PrepareBranding sets another value; it is what is returned
  // when branding fails.
  int status = kExitUsage;
  const std::optional<Branding> branding =
      PrepareBranding(options.client, options.dir, options.out, &status);
  if (!branding) return status;
  if (branding->size() > static_cast<uint64_t>(mc::kProgramDownloadMax))
    return Refuse("the branded client would be " + std::to_string(branding->size()) +
                  " bytes, more than clients download (" +
                  std::to_string(mc::kProgramDownloadMax) + " bytes)");

  const std::optional<MinisignSecretKey> secret =
      options.key.empty() ? std::nullopt : OpenKey(options, &status);
  if (!options.key.empty()) {
    if (!secret) return status;
    const mc::MinisignKey matching = secret->PublicKey();
    // publicKey is set here, because --key without update.pub was refused above. Both the key id
    // and the key bytes must match.
    if (matching.id != publicKey->id || matching.key != publicKey->key)
      return Refuse(options.key + " is not the secret half of " + publicKeyPath.string() +
                    ": the package's clients would refuse what it signs");
  }

  TempFolder folder(options.out);
  if (!folder.created()) return Failure(options.out + ": cannot make a folder beside it");
  const fs::path program = fs::path(folder.path()) / exePath;
  fs::create_directories(program.parent_path(), error);
  if (error) return Failure(options.out + ": cannot write");
  // An unwritable fault is an I/O failure at the destination; any other fault is a refusal about
  // the branded program itself.
  if (const std::optional<WriteFault> fault = WriteBranded(*branding, program.string())) {
    if (fault->unwritable) return Failure(options.out + "/" + exePath + ": " + fault->message);
    return Refuse(exePath + ": " + fault->message);
  }

  // The written program is judged as the client judges a download: its own version must be
  // the announced one, and the signature must verify with the package's key.
  const std::optional<std::vector<uint8_t>> written = ReadFileBytes(program);
  // The bytes are read back from disk, so the checks below judge what was actually written.
  if (!written) return Failure(program.string() + ": cannot be read back");
  const mc::ImageFormat format =
      branding->format == ClientFormat::kPe ? mc::ImageFormat::kPe : mc::ImageFormat::kElf;
  const std::optional<std::string> ownVersion =
      mc::ConfiguredClientVersion(written->data(), written->size(), format);
  // Refused when no version can be found in the program, or when its major.minor differs from the
  // configuration's.
  if (!ownVersion || !SameVersion(mc::ParseVersion(*ownVersion), version))
    return Refuse("the branded client does not read its own version back as " +
                  Spelled(version));
  if (secret) {
    // Without --comment, the comment is "timestamp:" and the current Unix seconds, then a tab and
    // "file:" with the program's file name, then a tab and "hashed". For "dl/app.exe" the file
    // part is "file:app.exe".
    const std::string comment =
        options.comment ? *options.comment
                        : "timestamp:" + std::to_string(std::time(nullptr)) +
                              "\tfile:" + fs::path(exePath).filename().string() + "\thashed";
    const std::string signature =
        SignMinisign(*secret, written->data(), written->size(), comment);
    // A longer --comment makes a longer signature, which is why the message suggests shortening
    // it.
    if (signature.size() > static_cast<size_t>(mc::kSignatureFileMax))
      return Refuse("the signature would be " + std::to_string(signature.size()) +
                    " bytes, more than clients fetch (" +
                    std::to_string(mc::kSignatureFileMax) + "): shorten --comment");
    // The new signature is parsed back and verified with the package's own public key, as a client
    // would do, before it is written.
    const std::optional<mc::MinisignSignature> parsedSignature =
        mc::ParseMinisignSignature(signature);
    if (!parsedSignature ||
        !mc::VerifyMinisign(*publicKey, *parsedSignature, written->data(), written->size()))
      return Refuse("the signature does not verify with " + publicKeyPath.string());
    if (!WriteInto(folder.path(), signaturePath, signature))
      return Failure(options.out + "/" + signaturePath + ": cannot write");
  }
  // The version file is the last file written into the folder and ends with a newline.
  if (!WriteInto(folder.path(), versionPath, config->version + "\n"))
    return Failure(options.out + "/" + versionPath + ": cannot write");
  // Until this rename succeeds, TempFolder's destructor removes everything that was written.
  if (!folder.RenameTo(options.out)) return Failure(options.out + ": cannot write");

  // Turns a server path into the full address clients use, from the configured server and port.
  const auto url = [&config](const std::string& path) {
    return mc::BuildUrl(config->server, config->port, path);
  };
  std::cout << "wrote " << options.out << ": version " << config->version << " (clients read "
            << Spelled(version) << "), " << branding->size() << "-byte client"
            << (secret ? ", signed" : ", unsigned") << "\n"
            << "publish in this order, each file whole before the next:\n"
            << "  1. " << exePath << "  ->  " << url(config->exeUrl) << "\n";
  if (secret)
    std::cout << "  2. " << signaturePath << "  ->  " << url(config->exeUrl + ".minisig")
              << "\n";
  // The version file is numbered 3 when there is a signature, otherwise 2.
  std::cout << "  " << (secret ? 3 : 2) << ". " << versionPath << "  ->  "
            << url(config->versionUrl) << "  (last: it tells clients to update)\n"
            << Summary(options.dir, branding->problems.size()) << '\n';
  // Problems reported by branding do not stop the release, but they make the exit status report
  // problems.
  return branding->problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace mcpack
