// mcpack: tells an operator what the client would silently do with a package folder, and
// brands a client with it.
//   mcpack check DIR              reports the problems of DIR (a folder holding config/)
//   mcpack check-site DIR         judges DIR's live update site as its clients would
//   mcpack pack CLIENT DIR OUT    checks, then writes OUT = CLIENT followed by a ZIP of config/
//   mcpack release CLIENT DIR OUT --key KEY   brands, signs and lays out a folder to publish
//   mcpack preview DIR -o OUT.png draws the launcher and the game window of DIR, problems marked
// Exit status: 0 no problem, 1 problems, 2 usage errors and files that cannot be read or written.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "brand.h"
#include "mcpack.h"
#include "package/package_check.h"

namespace {

using mcpack::Check;
using mcpack::Failure;
using mcpack::Report;
using mcpack::Summary;
using mcpack::IsReadableFolder;
using mcpack::kExitClean;
using mcpack::kExitProblems;
using mcpack::kExitUsage;

constexpr char kUsage[] =
    "usage: mcpack check DIR\n"
    "       mcpack check-site DIR\n"
    "       mcpack pack CLIENT DIR OUT\n"
    "       mcpack release CLIENT DIR OUT [--key SECRET_KEY | --unsigned]\n"
    "                      [--password-file FILE | --password-env NAME]\n"
    "                      [--current VERSION_FILE] [--comment TEXT]\n"
    "       mcpack preview DIR -o OUT.png [--size WxH] [--state maximized|restored]\n"
    "                      [--text-boxes FILE]\n"
    "DIR is a package folder holding config/cg.txt and its pictures.\n"
    "check   reports what the client would cut, skip or refuse.\n"
    "check-site fetches the version file, the program and its signature from the server\n"
    "        DIR's cg.txt names, as its clients would (same bounds, parsing, newer rule and\n"
    "        signature check with config/update.pub), and reports each problem.\n"
    "pack    checks, then writes OUT: CLIENT followed by a ZIP of DIR/config/; refuses a\n"
    "        config/ holding symbolic links, pipes, sockets, devices or files larger than the\n"
    "        client takes (check reports them too).\n"
    "release checks and brands as pack does, signs the client with the minisign secret key\n"
    "        (prehashed, as minisign -S; a protected key's password from --password-file's\n"
    "        first line, the variable --password-env names, or the terminal) and makes the\n"
    "        folder OUT to publish: the client at exeUrl's path, its .minisig beside it and the\n"
    "        version file at versionUrl's path, and prints the order to publish them in. It\n"
    "        refuses, writing nothing, a package without version, a key that is not the secret\n"
    "        half of config/update.pub, a key without config/update.pub (or config/update.pub\n"
    "        without a key, unless --unsigned), a version not newer than the --current version\n"
    "        file, and a client larger than clients download. --comment sets the trusted\n"
    "        comment (default: minisign's).\n"
    "preview draws, with no display, the launcher and the game window as the client shows\n"
    "        them, side by side in OUT.png, every problem of check marked in red on its\n"
    "        element and listed below. --size is the game window's size (default 1024x768,\n"
    "        at most 8192x8192); --state maximized (default) or restored: restored without\n"
    "        --size takes the size the client restores to (minGameWidth x minGameHeight).\n"
    "        --text-boxes writes the rectangles that hold text, \"x y width height\" a line.\n"
    "Exit status: 0 no problem, 1 problems, 2 usage errors and unreadable or unwritable files.\n";

int UsageError(const std::string& message) {
  std::cerr << "mcpack: " << message << "\n" << kUsage;
  return kExitUsage;
}

int RunCheck(const std::string& dir) {
  if (!IsReadableFolder(dir)) return Failure(dir + ": not a readable folder");
  // What pack would refuse is a problem here too, found without reading it: a pipe may never
  // end and a huge file would be read whole.
  size_t count = 0;
  if (const std::optional<mcpack::EntryFault> fault = mcpack::FirstUnpackableEntry(dir)) {
    std::cout << mcpack::Describe(*fault) << '\n';
    ++count;
  }
  const std::vector<mc::PackageProblem> problems = Check(dir);
  Report(dir, problems);
  count += problems.size();
  std::cout << Summary(dir, count) << '\n';
  return count == 0 ? kExitClean : kExitProblems;
}

int RunPack(const std::string& clientPath, const std::string& dir, const std::string& out) {
  int status = kExitUsage;
  const std::optional<mcpack::Branding> branding =
      mcpack::PrepareBranding(clientPath, dir, out, &status);
  if (!branding) return status;
  if (const std::optional<mcpack::WriteFault> fault = mcpack::WriteBranded(*branding, out)) {
    if (fault->unwritable) return Failure(out + ": " + fault->message);
    std::cout << out << ": " << fault->message << ", nothing written\n";
    return kExitProblems;
  }
  std::cout << "wrote " << out << ": " << branding->client.size() << "-byte client + "
            << branding->package.size() << "-byte package of " << branding->files.size()
            << " files\n"
            << Summary(dir, branding->problems.size()) << '\n';
  return branding->problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return kExitClean;
  }
  if (args.size() == 2 && args[0] == "check") return RunCheck(args[1]);
  if (args.size() == 2 && args[0] == "check-site") return mcpack::RunCheckSite(args[1]);
  if (args.size() == 4 && args[0] == "pack") return RunPack(args[1], args[2], args[3]);
  if (!args.empty() && args[0] == "release")
    return mcpack::RunRelease({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "preview")
    return mcpack::RunPreview({args.begin() + 1, args.end()});
  if (args.empty()) return UsageError("no command");
  if (args[0] != "check" && args[0] != "check-site" && args[0] != "pack")
    return UsageError("unknown command " + args[0]);
  return UsageError("wrong number of arguments for " + args[0]);
}
