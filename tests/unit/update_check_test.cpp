// The version check with a scripted HTTP server and a real scratch folder: result codes, the
// files each outcome leaves, which downloads may replace the program, and stopping.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "base/package_layout.h"
#include "fake_app_host.h"
#include "minisign_fixture.h"
#include "package/launcher_config.h"
#include "update/client_image.h"
#include "update/download.h"
#include "update/signed_update.h"
#include "update/stop_signal.h"
#include "update/update_script.h"
#include "update/update_worker.h"
#include "zip_fixture.h"

namespace mc {
namespace {

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::Stored;

#ifdef _WIN32
// Joins the scratch folder and file names in ScratchDir::File, and FakePlatform reports it as the
// port's separator, so paths built by the tests and by the update code agree on each platform.
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Copies the bytes one for one into a string, embedded zero bytes included, so fixture images can
// serve as HTTP bodies in a Response.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A PE32 client for machine 0x14C (i386) with `package` appended.
std::string PeClient(const std::vector<uint8_t>& package, uint16_t machine = 0x14C,
                     uint16_t characteristics = 0x0102) {
  // Starts from the fixture's PE program with the package already appended; only the two 16-bit
  // header fields below are changed.
  std::vector<uint8_t> file = fixture::PeProgramWith(package);
  // Each field is stored low byte first, as PE numbers are little-endian; the offsets are fixed
  // positions in the fixture's image, so the header must stay where fixture::PeProgramWith puts
  // it.
  file[0x84] = static_cast<uint8_t>(machine);
  file[0x85] = static_cast<uint8_t>(machine >> 8);
  // The tests pass 0x2102 here for the "a DLL" case; every other PeClient keeps the default.
  file[0x96] = static_cast<uint8_t>(characteristics);
  file[0x97] = static_cast<uint8_t>(characteristics >> 8);
  return Text(file);
}

// An ELF header alone (no tables), so the package starts right after it.
std::string ElfClient(const std::vector<uint8_t>& package, uint8_t elfClass = 2, uint16_t type = 3,
                      uint16_t machine = 62) {
  // 64 bytes is the ELF header size for class 2 (64-bit) and 52 for class 1 (32-bit), so the
  // 32-bit case still gets a header of the right length for its class.
  std::vector<uint8_t> file(elfClass == 2 ? 64 : 52, 0);
  // Magic, class, data encoding 1 (little-endian) and ident version 1; the rest of the
  // identification stays zero.
  const uint8_t ident[] = {0x7F, 'E', 'L', 'F', elfClass, 1, 1};
  std::copy(std::begin(ident), std::end(ident), file.begin());
  // The type field's high byte stays zero; per the tests, 3 is a position-independent executable,
  // 2 a plain executable and 1 a relocatable object.
  file[16] = static_cast<uint8_t>(type);
  file[18] = static_cast<uint8_t>(machine);
  file[19] = static_cast<uint8_t>(machine >> 8);
  // With no program or section tables the package sits directly after the header, which is all the
  // branding check needs to find it.
  file.insert(file.end(), package.begin(), package.end());
  return Text(file);
}

// The default version "2.0" matches the version files most tests publish, so a default package is
// configured with the announced version.
std::vector<uint8_t> Package(bool withConfig = true, const std::string& version = "2.0") {
  std::vector<fixture::ZipEntry> entries{Stored("config/main1.png", Bytes("png"))};
  // Without config/cg.txt the package is refused as a client, which the "package without
  // config/cg.txt" and Package(false) cases rely on.
  if (withConfig)
    entries.push_back(Stored("config/cg.txt", Bytes("[global]\r\nversion=" + version + "\r\n")));
  return fixture::BuildZip(entries);
}

// One scripted answer for ScriptedHttp; positional initialisers in the test tables fill these
// fields in order, so reordering them changes every table.
struct Response {
  int status = 200;
  std::string body;
  // -2 resolves to body.size() in Get; -1 is passed to the receiver as "no length announced".
  int64_t announced = -2;  // -2: the body's size; -1: none
  // Returned only when the whole body was handed over; a cut body reports kFailed instead.
  HttpOutcome end = HttpOutcome::kComplete;
  // For example 20 with a 50-byte body hands over 20 bytes and then reports kFailed.
  size_t breakAfter = std::string::npos;  // the connection breaks after this many bytes
  bool endless = false;  // the body is sent again and again until the receiver stops it
  // The upper bound on http.sent in the limits test adds this 7, since a receiver can only stop
  // between blocks.
  size_t block = 7;       // bytes handed over at a time
};

// The limits a table varies; the rest of DownloadLimits keeps its defaults.
struct Bound {
  // -1 is what the cases that set no bound use, and there any announced size, up to INT64_MAX,
  // passes.
  int64_t maxBytes = -1;
  DownloadLimits::Over over = DownloadLimits::Over::kRefuse;
  DownloadLimits Limits() const {
    DownloadLimits limits;
    limits.maxBytes = maxBytes;
    limits.over = over;
    return limits;
  }
};

// Answers from a table of URLs; an unknown URL behaves like an unreachable server.
class ScriptedHttp : public HttpClient {
 public:
  // Keyed by the full URL; the update check's URLs are built from the record's server, port and
  // paths, as kVersionUrl and kExeUrl show.
  std::map<std::string, Response> responses;
  // Every URL asked for, in order, including unknown ones, so tests can prove that some request
  // never happened.
  std::vector<std::string> requested;
  // Called before any answer is given, which lets a test stop the check exactly when a given URL
  // is requested.
  std::function<void(const std::string&)> onRequest;

  HttpOutcome Get(const std::string& url, HttpReceiver& receiver) override {
    requested.push_back(url);
    if (onRequest) onRequest(url);
    const auto it = responses.find(url);
    // No OnResponse call at all, so the receiver sees neither a status nor a body.
    if (it == responses.end()) return HttpOutcome::kFailed;
    const Response& r = it->second;
    // Resolves -2 to the real body size; any other value, including lies larger or smaller than
    // the body, is passed on unchanged.
    const int64_t announced = r.announced == -2 ? static_cast<int64_t>(r.body.size()) : r.announced;
    // The receiver may refuse on status or announced length alone; then no body byte is sent.
    if (!receiver.OnResponse(r.status, announced)) return HttpOutcome::kStopped;
    // The point where a breakAfter cut ends the body; npos leaves the whole body.
    const size_t end = std::min(r.body.size(), r.breakAfter);
    // Bounded, so that a receiver which never stops fails the test instead of hanging it.
    for (int round = 0; round < (r.endless ? 1 << 22 : 1); ++round) {
      // Blocks of r.block bytes, the last one shorter: a 25-byte body with blocks of 7 goes out as
      // 7, 7, 7 and 4.
      for (size_t i = 0; i < end; i += r.block) {
        const size_t n = std::min(r.block, end - i);
        // A receiver returning false ends the transfer at once, as a stopped download would.
        if (!receiver.OnBody(reinterpret_cast<const uint8_t*>(r.body.data()) + i, n))
          return HttpOutcome::kStopped;
        // Counts only blocks the receiver accepted.
        sent += n;
      }
    }
    // A cut body reports kFailed whatever r.end says; an endless body that was never refused ends
    // with r.end after its last round.
    return end < r.body.size() ? HttpOutcome::kFailed : r.end;
  }
  // Summed over every Get on this client, so a whole update check is bounded, not one request.
  uint64_t sent = 0;  // body bytes the receivers took
};

class ScratchDir {
 public:
  ScratchDir() {
    // The clock count alone could repeat within one process, so a running counter is added to keep
    // each folder unique.
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("mc_update_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
             std::to_string(++counter));
    fs::create_directories(path_);
  }
  // Errors are ignored so that a folder left in an odd state by a failing test cannot throw from a
  // destructor.
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }
  std::string File(const std::string& name) const { return path() + kSeparator + name; }
  // Lists directories as well as files, which the test that takes the script's name with a
  // directory relies on; sorting makes the comparisons independent of directory order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) const {
    // Binary mode, so line ends in the version file and script are compared byte for byte.
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  fs::path path_;
};

// Takes every write and keeps nothing, so endless bodies cost no disk; Commit reports failure, so
// a download into it never completes.
class DiscardedFile : public DownloadFile {
 public:
  bool Write(const uint8_t*, size_t) override { return true; }
  bool Commit() override { return false; }
};

class FakePlatform : public UpdatePlatform {
 public:
  explicit FakePlatform(const ScratchDir& dir) : dir_(dir) {}

  ScriptedHttp http;
  // The running program's own image; MapOwnProgram hands it out, and downloads are judged as
  // clients against it.
  std::string own = PeClient(Package());
  ImageFormat format = ImageFormat::kPe;
  // The expected names "-10client.exe" show the download is named with this tick read as a signed
  // number.
  uint32_t tick = 0xFFFFFFF6;  // -10 as a signed number
  std::string programPath = "C:\\Games\\Star\\client.exe";
  std::vector<std::string> started;
  int ended = 0;

  PortTraits Traits() const override {
    // The backup and script names here are the ones the tests expect in the scratch folder and in
    // BatchScriptText.
    return {kSeparator, format, "Launcher_back_up.exe", "Launcher_update.bat", ".lnk",
            ShortcutNaming::kLinkName};
  }
  uint32_t TickCount() override { return tick; }
  HttpClient& Http() override { return http; }
  // Reads the whole file into memory; a file that cannot be opened yields nullptr.
  std::unique_ptr<MappedFile> MapFile(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return std::make_unique<fixture::FakeAppHost::Bytes>(std::move(bytes));
  }
  std::unique_ptr<MappedFile> MapOwnProgram() override {
    return std::make_unique<fixture::FakeAppHost::Bytes>(
        std::vector<uint8_t>(own.begin(), own.end()));
  }
  // Records every path before creating it, so filesMade counts files that were begun even if later
  // removed.
  std::unique_ptr<DownloadFile> CreateDownloadFile(const std::string& path) override {
    created.push_back(path);
    // The tick-prefixed program download ends with "client.exe" and is discarded; the version file
    // and script are still written to disk.
    if (discardWrites && path.ends_with("client.exe")) return std::make_unique<DiscardedFile>();
    return CreatePlainDownloadFile(path);
  }
  bool discardWrites = false;  // the program's file keeps no byte (for huge bodies)
  // Unset means the free space is unknown, which the download treats as no constraint in the
  // tests.
  std::optional<uint64_t> FreeSpace(const std::string&) override { return free; }
  std::string ProgramPath() override { return programPath; }
  std::vector<std::string> created;  // paths of the files made, in order
  std::optional<uint64_t> free;
  void StartScript(const std::string& path) override { started.push_back(path); }
  // Counts requests to end the process; a test process must not really end, so nothing else
  // happens.
  void EndProcess() override { ++ended; }

 private:
  const ScratchDir& dir_;
};

const char kVersionUrl[] = "http://update.example:80/v/version.txt";
const char kExeUrl[] = "http://update.example:80/d/client.exe";

// "1.30" is the installed version the published ones are compared with.
UpdateRecord Record(const ScratchDir& dir, const std::string& localVersion = "1.30") {
  UpdateRecord r;
  r.server = "update.example";
  r.port = 80;
  r.versionPath = "/v/version.txt";
  r.exePath = "/d/client.exe";
  r.localVersion = localVersion;
  r.workDirectory = dir.path();
  return r;
}

// A fresh StopSignal that no one stops, for tests that never stop the check.
int32_t Check(const UpdateRecord& record, FakePlatform& platform) {
  StopSignal stop;
  return RunUpdateCheck(record, platform, stop);
}

using Names = std::vector<std::string>;

TEST(UpdateDownload, FileHoldsExactlyTheBodyOfA2xxResponse) {
  struct Case {
    const char* what;
    Response response;
    bool ok;
  } cases[] = {
      {"body in blocks", {200, std::string("MZ\0\x01 body", 9) + std::string(100, 'x')}, true},
      {"empty body", {204, ""}, true},
      {"no announced length", {200, "abc", -1}, true},
      {"404", {404, "not found"}, false},
      {"500", {500, "error"}, false},
      {"redirect not followed", {302, "moved"}, false},
      {"shorter than announced", {200, "abc", 10}, false},
      {"longer than announced", {200, "abcdef", 3}, false},
      {"connection breaks mid-body",
       {200, std::string(50, 'x'), -2, HttpOutcome::kComplete, 20},
       false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ScriptedHttp http;
    http.responses["http://h/f"] = c.response;
    // Download takes the client and a URL with its target path; the result is true only for a
    // complete 2xx body.
    EXPECT_EQ(Download(http, {"http://h/f", dir.File("f")}), c.ok) << c.what;
    if (c.ok)
      EXPECT_EQ(dir.Read("f"), c.response.body) << c.what;
    else
      EXPECT_EQ(dir.Names(), Names{}) << c.what;
  }
}

TEST(UpdateDownload, FailuresBeforeTheFileLeaveOthersAlone) {
  ScratchDir dir;
  ScriptedHttp http;
  std::ofstream(dir.File("existing")) << "keep";
  // The unknown URL fails before anything is written, so the existing file keeps its content.
  EXPECT_FALSE(Download(http, {"http://unreachable/f", dir.File("existing")}));
  EXPECT_EQ(dir.Read("existing"), "keep");

  EXPECT_FALSE(Download(http, {"", dir.File("f")}));
  // Only the unreachable request above was recorded.
  EXPECT_EQ(http.requested.size(), 1u);  // an empty address is never requested

  http.responses["http://h/f"] = {200, "abc"};
  // The target's parent folder does not exist, so the file cannot be created even though the
  // response is good.
  EXPECT_FALSE(Download(http, {"http://h/f", dir.File("missing") + kSeparator + "f"}));
}

// A download file that records what happens to it instead of touching the disk.
struct FileLog {
  std::string written;
  bool committed = false;
  bool destroyed = false;
};

class LoggedFile : public DownloadFile {
 public:
  explicit LoggedFile(FileLog& log) : log_(log) {}
  // Lets the test check that Download releases the file whether or not it commits.
  ~LoggedFile() override { log_.destroyed = true; }
  bool Write(const uint8_t* data, size_t size) override {
    log_.written.append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  // Commit succeeds and records it; Download's result then follows from whether it called Commit.
  bool Commit() override { return log_.committed = true; }

 private:
  FileLog& log_;
};

TEST(UpdateDownload, TheFileIsCommittedOnlyWhenTheBodyIsComplete) {
  struct Case {
    const char* what;
    Response response;
    bool created, committed;
  } cases[] = {
      {"complete", {200, "body"}, true, true},
      {"shorter than announced", {200, "abc", 10}, true, false},
      {"connection breaks", {200, std::string(50, 'x'), -2, HttpOutcome::kComplete, 20}, true, false},
      {"404", {404, "not found"}, false, false},
  };
  for (const Case& c : cases) {
    ScriptedHttp http;
    http.responses["http://h/f"] = c.response;
    FileLog log;
    bool created = false;
    // The fourth argument replaces file creation, so the test sees when, and whether, a file is
    // made.
    const bool ok = Download(http, {"http://h/f", "f"}, nullptr, [&](const std::string& path) {
      EXPECT_EQ(path, "f");
      created = true;
      return std::make_unique<LoggedFile>(log);
    });
    EXPECT_EQ(ok, c.committed) << c.what;
    // A 404 makes no file: the file is created only after an accepted response.
    EXPECT_EQ(created, c.created) << c.what;
    EXPECT_EQ(log.committed, c.committed) << c.what;
    EXPECT_EQ(log.destroyed, c.created) << c.what;  // released either way
    if (c.committed) {
      EXPECT_EQ(log.written, c.response.body) << c.what;
    }
  }
}

TEST(UpdateDownload, LimitsKeepAHeadOrRefuseTheBody) {
  using Over = DownloadLimits::Over;
  // 25 bytes, bigger than the 10-byte heads and smaller than the 100-byte one, so each limit falls
  // before, at or after the end.
  const std::string body25(25, 'b');
  struct Case {
    const char* what;
    Response response;
    Bound bound;
    std::optional<uint64_t> free;
    bool ok, created;
    size_t kept;  // bytes in the file when ok
  } cases[] = {
      {"head of an unannounced body", {200, body25, -1}, {10, Over::kKeepHead}, {}, true, true, 10},
      {"head of an announced body", {200, body25}, {10, Over::kKeepHead}, {}, true, true, 10},
      {"head of an endless body", {200, body25, -1, HttpOutcome::kComplete, std::string::npos, true},
       {10, Over::kKeepHead}, {}, true, true, 10},
      {"body as long as the head", {200, body25}, {25, Over::kKeepHead}, {}, true, true, 25},
      {"body shorter than the head", {200, body25}, {100, Over::kKeepHead}, {}, true, true, 25},
      {"head, body shorter than announced", {200, "abc", 8}, {10, Over::kKeepHead}, {}, false,
       true, 0},
      {"refused: unannounced body grows over", {200, body25, -1}, {10, Over::kRefuse}, {}, false,
       true, 0},
      {"refused: endless body", {200, body25, -1, HttpOutcome::kComplete, std::string::npos, true},
       {10, Over::kRefuse}, {}, false, true, 0},
      {"refused: announced over the limit", {200, body25}, {24, Over::kRefuse}, {}, false, false, 0},
      {"body exactly at the limit", {200, body25}, {25, Over::kRefuse}, {}, true, true, 25},
      {"announced more than is free", {200, body25}, {}, 24, false, false, 0},
      {"announced exactly what is free", {200, body25}, {}, 25, true, true, 25},
      {"free space unknown", {200, body25}, {}, std::nullopt, true, true, 25},
      {"unannounced: free space not asked", {200, body25, -1}, {}, 1, true, true, 25},
      {"head fits the free space, the body would not", {200, body25}, {10, Over::kKeepHead}, 10,
       true, true, 10},
  };
  for (Case& c : cases) {
    ScratchDir dir;
    ScriptedHttp http;
    http.responses["http://h/f"] = c.response;
    DownloadLimits limits = c.bound.Limits();
    // Checks that the free space is asked about the target's own path.
    limits.freeSpace = [&](const std::string& path) {
      EXPECT_EQ(path, dir.File("f")) << c.what;
      return c.free;
    };
    bool created = false;
    const bool ok = Download(
        http, {"http://h/f", dir.File("f")}, nullptr,
        [&](const std::string& path) {
          created = true;
          return CreatePlainDownloadFile(path);
        },
        limits);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(created, c.created) << c.what;
    if (c.ok)
      EXPECT_EQ(dir.Read("f"), c.response.body.substr(0, c.kept)) << c.what;
    else
      EXPECT_EQ(dir.Names(), Names{}) << c.what;
    // An endless body is cut within a block of the limit.
    EXPECT_LE(http.sent, static_cast<uint64_t>(limits.maxBytes >= 0 ? limits.maxBytes + 7 : 25))
        << c.what;
  }
}

TEST(UpdateDownload, ABodyBelowTheSpeedFloorFails) {
  // One byte a block; the clock moves `step` each time it is read. The floor: 60 bytes in
  // each 60 s window.
  const std::string body(200, 'b');
  struct Case {
    const char* what;
    std::chrono::milliseconds step;
    bool ok;
  } cases[] = {
      {"a trickle: 1 byte a second", std::chrono::seconds(1) + std::chrono::milliseconds(1), false},
      {"at the floor", std::chrono::milliseconds(990), true},
      {"fast", std::chrono::milliseconds(1), true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ScriptedHttp http;
    // Blocks of one byte, so the speed is checked after every byte.
    http.responses["http://h/f"] = {200, body, -1, HttpOutcome::kComplete, std::string::npos, false, 1};
    std::chrono::steady_clock::time_point now{};
    DownloadLimits limits;
    limits.floorBytes = 60;
    limits.floorWindow = std::chrono::seconds(60);
    // Time moves only when Download reads the clock, so the test is not tied to real time.
    limits.clock = [&] { return now += c.step; };
    EXPECT_EQ(Download(http, {"http://h/f", dir.File("f")}, nullptr, CreatePlainDownloadFile,
                       limits),
              c.ok)
        << c.what;
    EXPECT_EQ(dir.Names(), c.ok ? Names{"f"} : Names{}) << c.what;
    if (!c.ok) {
      // The slow transfer was cut off, not merely judged after all 200 bytes arrived.
      EXPECT_LT(http.sent, body.size()) << c.what << ": the transfer was ended";
    }
  }
}

TEST(AnnouncedBodyFits, LimitAndFreeSpace) {
  using Over = DownloadLimits::Over;
  struct Case {
    int64_t announced;
    Bound bound;
    std::optional<uint64_t> free;
    bool fits;
  } cases[] = {
      {-1, {10, Over::kRefuse}, 0, true},  // not announced: judged as it arrives
      {10, {10, Over::kRefuse}, 10, true},
      {11, {10, Over::kRefuse}, std::nullopt, false},
      {11, {10, Over::kKeepHead}, 10, true},  // only the head is written
      {11, {10, Over::kKeepHead}, 9, false},
      {kProgramDownloadMax + 1, {kProgramDownloadMax, Over::kRefuse}, std::nullopt, false},
      {INT64_MAX, {}, std::nullopt, true},
      {INT64_MAX, {}, UINT64_MAX, true},
      {5, {}, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnnouncedBodyFits(c.announced, c.bound.Limits(), c.free), c.fits) << c.announced;
}

TEST(UpdateCheck, EndlessOrOversizedBodiesAreBounded) {
  const std::string endlessTail(4096, 'x');
  // The program the server offers; its size sets the free-space cases and the bound on bytes
  // taken.
  const std::string client = PeClient(Package());
  struct Case {
    const char* what;
    Response version, exe;
    std::optional<uint64_t> free;
    int32_t code;
    Names names;
    // Files begun through the platform: the version file, the program, then the script.
    size_t filesMade;
  } cases[] = {
      {"endless version file, newer first line",
       {200, "2.0\r\n" + endlessTail, -1, HttpOutcome::kComplete, std::string::npos, true},
       {200, client}, std::nullopt, kUpdateScriptStarted,
       {"-10client.exe", "Launcher_update.bat"}, 3},
      {"endless version file, same first line",
       {200, "1.30\n" + endlessTail, -1, HttpOutcome::kComplete, std::string::npos, true},
       {200, client}, std::nullopt, kUpdateUpToDate, {}, 1},
      {"version file announcing a huge length", {200, "2.0\n", INT64_MAX}, {200, client},
       std::nullopt, kUpdateVersionDownloadFailed, {}, 1},
      {"endless program", {200, "2.0"},
       {200, std::string(1 << 16, 'x'), -1, HttpOutcome::kComplete, std::string::npos, true,
        1 << 16},
       std::nullopt, kUpdateExeDownloadFailed, {}, 2},
      {"program announced over the limit", {200, "2.0"}, {200, client, kProgramDownloadMax + 1},
       std::nullopt, kUpdateExeDownloadFailed, {}, 1},
      {"program larger than the free space", {200, "2.0"}, {200, client}, client.size() - 1,
       kUpdateExeDownloadFailed, {}, 1},
      {"program fits the free space", {200, "2.0"}, {200, client}, client.size(),
       kUpdateScriptStarted, {"-10client.exe", "Launcher_update.bat"}, 3},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    FakePlatform platform(dir);
    platform.free = c.free;
    platform.discardWrites = c.exe.endless;
    platform.http.responses[kVersionUrl] = c.version;
    platform.http.responses[kExeUrl] = c.exe;
    EXPECT_EQ(Check(Record(dir), platform), c.code) << c.what;
    EXPECT_EQ(dir.Names(), c.names) << c.what;
    EXPECT_EQ(platform.created.size(), c.filesMade) << c.what;
    // Nothing near the whole of an endless body was taken.
    EXPECT_LE(platform.http.sent, static_cast<uint64_t>(kProgramDownloadMax + 2 * client.size()))
        << c.what;
  }
}

#ifndef _WIN32
// A link planted under the script's name or its temporary name is replaced or removed; the
// file it points at is neither written nor truncated.
TEST(UpdateCheck, ScriptIsNotWrittenThroughAPlantedLink) {
  // Both the final script name and its ".part" temporary name are tried, each in a fresh folder.
  for (const char* planted : {"Launcher_update.bat", "Launcher_update.bat.part"}) {
    ScratchDir dir, outside;
    std::ofstream(outside.File("victim")) << "keep";
    // The link points into another folder, so a write through it would show up in "victim".
    fs::create_symlink(outside.File("victim"), dir.File(planted));
    FakePlatform platform(dir);
    platform.http.responses[kVersionUrl] = {200, "2.0"};
    platform.http.responses[kExeUrl] = {200, PeClient(Package())};
    EXPECT_EQ(Check(Record(dir), platform), kUpdateScriptStarted) << planted;
    EXPECT_EQ(outside.Read("victim"), "keep") << planted;
    // symlink_status looks at the name itself, so this fails if the link was kept.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("Launcher_update.bat"))))
        << planted;
    EXPECT_EQ(dir.Names(), (Names{"-10client.exe", "Launcher_update.bat"})) << planted;
  }
}
#endif

TEST(UpdateCheck, UpToDateLeavesNothing) {
  // None of these counts as newer than "1.30": neither "1.4", nor "1.30.7" with its line end, nor
  // an empty or non-numeric line.
  for (const char* published : {"1.30", "1.4", "1.30.7\r\n", "", "version 9.9"}) {
    ScratchDir dir;
    FakePlatform platform(dir);
    platform.http.responses[kVersionUrl] = {200, published};
    EXPECT_EQ(Check(Record(dir), platform), kUpdateUpToDate) << published;
    // Up to date means the program is never requested.
    EXPECT_EQ(platform.http.requested, Names{kVersionUrl});
    EXPECT_EQ(dir.Names(), Names{}) << published;
  }
}

TEST(UpdateCheck, VersionFileNotFetched) {
  ScratchDir dir;
  FakePlatform platform(dir);
  platform.http.responses[kVersionUrl] = {404, "2.0"};
  EXPECT_EQ(Check(Record(dir), platform), kUpdateVersionDownloadFailed);
  EXPECT_EQ(dir.Names(), Names{});

  // Without a server or a work folder the check fails before any request, with the same code as a
  // failed fetch.
  UpdateRecord noServer = Record(dir);
  noServer.server.clear();
  EXPECT_EQ(Check(noServer, platform), kUpdateVersionDownloadFailed);
  UpdateRecord noDirectory = Record(dir);
  noDirectory.workDirectory.clear();
  EXPECT_EQ(Check(noDirectory, platform), kUpdateVersionDownloadFailed);
  // The 404 request above is the only one recorded.
  EXPECT_EQ(platform.http.requested.size(), 1u);  // neither reached the network
}

TEST(UpdateCheck, NewerVersionInstallsThroughTheScript) {
  ScratchDir dir;
  FakePlatform platform(dir);
  const std::string client = PeClient(Package());
  // Only the first line, 1.31, is compared with the local version; the second line is ignored.
  platform.http.responses[kVersionUrl] = {200, "1.31\r\n0.1\r\n"};
  platform.http.responses[kExeUrl] = {200, client};

  EXPECT_EQ(Check(Record(dir), platform), kUpdateScriptStarted);
  EXPECT_EQ(platform.http.requested, (Names{kVersionUrl, kExeUrl}));
  // The version file is gone; the download stays under the tick count for the script.
  EXPECT_EQ(dir.Names(), (Names{"-10client.exe", "Launcher_update.bat"}));
  EXPECT_EQ(dir.Read("-10client.exe"), client);
  // The script is started from the work folder, and the process is then asked to end once.
  EXPECT_EQ(platform.started, Names{dir.File("Launcher_update.bat")});
  EXPECT_EQ(platform.ended, 1);
  EXPECT_EQ(
      dir.Read("Launcher_update.bat"),
      BatchScriptText(platform.programPath, dir.File("-10client.exe"), "Launcher_back_up.exe"));
}

TEST(UpdateCheck, OnlyABrandedClientOfThisPortReplacesTheProgram) {
  struct Case {
    const char* what;
    Response exe;
  } cases[] = {
      {"error page with status 200", {200, "<html>not found</html>"}},
      {"no package appended", {200, PeClient({})}},
      {"package without config/cg.txt", {200, PeClient(Package(false))}},
      {"package cut short", {200, PeClient(Package()).substr(0, 0x500)}},
      {"other machine", {200, PeClient(Package(), 0x8664)}},
      {"a DLL", {200, PeClient(Package(), 0x14C, 0x2102)}},
      {"client of the other port", {200, ElfClient(Package())}},
      {"transfer shorter than announced", {200, PeClient(Package()), 100000}},
      {"404", {404, PeClient(Package())}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    FakePlatform platform(dir);
    platform.http.responses[kVersionUrl] = {200, "2.0"};
    platform.http.responses[kExeUrl] = c.exe;
    EXPECT_EQ(Check(Record(dir), platform), kUpdateExeDownloadFailed) << c.what;
    // A refused program is deleted along with the version file.
    EXPECT_EQ(dir.Names(), Names{}) << c.what;
    EXPECT_TRUE(platform.started.empty()) << c.what;
  }
}

TEST(UpdateCheck, ElfClientsMatchTheRunningProgram) {
  const std::string own = ElfClient(Package());
  // The running program is a 64-bit position-independent ELF client, so candidates are judged
  // against it.
  const auto ok = [&own](const std::string& image) {
    return IsBrandedClient(reinterpret_cast<const uint8_t*>(image.data()), image.size(),
                           reinterpret_cast<const uint8_t*>(own.data()), own.size(),
                           ImageFormat::kElf);
  };
  EXPECT_TRUE(ok(ElfClient(Package())));
  // A plain executable passes too; class, machine and the package decide, and a relocatable object
  // does not pass.
  EXPECT_TRUE(ok(ElfClient(Package(), 2, 2)));        // executable instead of PIE
  EXPECT_FALSE(ok(ElfClient(Package(), 1)));          // 32-bit
  EXPECT_FALSE(ok(ElfClient(Package(), 2, 3, 183)));  // another machine
  EXPECT_FALSE(ok(ElfClient(Package(), 2, 1)));       // relocatable object
  EXPECT_FALSE(ok(ElfClient(Package(false))));
  // A PE client is refused when the running program is ELF.
  EXPECT_FALSE(ok(PeClient(Package())));
}

TEST(UpdateCheck, ScriptNotCreatableKeepsTheDownload) {
  ScratchDir dir;
  FakePlatform platform(dir);
  // A directory under the script's name makes the script impossible to create.
  fs::create_directory(dir.File("Launcher_update.bat"));  // the script's name is taken
  platform.http.responses[kVersionUrl] = {200, "2.0"};
  platform.http.responses[kExeUrl] = {200, PeClient(Package())};
  EXPECT_EQ(Check(Record(dir), platform), kUpdateScriptNotCreated);
  // The program download is kept although nothing is installed.
  EXPECT_EQ(dir.Names(), (Names{"-10client.exe", "Launcher_update.bat"}));
  EXPECT_TRUE(platform.started.empty());
  EXPECT_EQ(platform.ended, 0);
}

TEST(UpdateCheck, StopDuringTheDownloadInstallsNothing) {
  ScratchDir dir;
  FakePlatform platform(dir);
  StopSignal stop;
  platform.http.responses[kVersionUrl] = {200, "2.0"};
  platform.http.responses[kExeUrl] = {200, PeClient(Package())};
  platform.http.onRequest = [&](const std::string& url) {
    // Stopped when the program is requested, before its response is handled.
    if (url == kExeUrl) stop.Stop();
  };
  EXPECT_EQ(RunUpdateCheck(Record(dir), platform, stop), kUpdateExeDownloadFailed);
  EXPECT_EQ(dir.Names(), Names{});
  EXPECT_TRUE(platform.started.empty());
}

// With a key in the package, only a program signed with it, configured with the announced
// version, is installed; everything fetched for a refused one is deleted. A key that does not
// parse refuses before the program is fetched.
TEST(UpdateCheck, SignedUpdatesInstallOnlyAuthenticAnnouncedPrograms) {
  const fixture::MinisignSigner signer(1), stranger(2, 7);
  const std::string client = PeClient(Package());  // configured 2.0
  // Flips one bit inside the image, so the file still passes as a client but no longer matches its
  // signature.
  std::string tampered = client;
  tampered[0x300] ^= 1;  // inside the image: still a branded client
  // Signed and a valid client, but configured 1.31 while 2.0 is announced, so it is refused as a
  // replay.
  const std::string older = PeClient(Package(true, "1.31"));
  // "2.00" passes against the announced "2.0", so the package version is compared by value, not by
  // text.
  const std::string sameVersion = PeClient(Package(true, "2.00"));
  const Names installed{"-10client.exe", "Launcher_update.bat"};
  struct Case {
    const char* what;
    std::string program;
    std::optional<Response> signature;  // nullopt: the server has none
    int32_t code;
    bool keyParses = true;
  } cases[] = {
      {"prehashed signature", client, Response{200, signer.Sign(client)}, kUpdateScriptStarted},
      {"legacy signature", client, Response{200, signer.Sign(client, false)}, kUpdateScriptStarted},
      {"CR LF signature", client, Response{200, signer.Sign(client, true, "c", "\r\n")},
       kUpdateScriptStarted},
      {"version written otherwise", sameVersion, Response{200, signer.Sign(sameVersion)},
       kUpdateScriptStarted},
      {"no signature on the server", client, std::nullopt, kUpdateExeDownloadFailed},
      {"signature 404", client, Response{404, signer.Sign(client)}, kUpdateExeDownloadFailed},
      {"signed by another key", client, Response{200, stranger.Sign(client)},
       kUpdateExeDownloadFailed},
      {"tampered program", tampered, Response{200, signer.Sign(client)}, kUpdateExeDownloadFailed},
      {"signature of another file", client, Response{200, signer.Sign(older)},
       kUpdateExeDownloadFailed},
      {"older signed build replayed", older, Response{200, signer.Sign(older)},
       kUpdateExeDownloadFailed},
      {"signature cut short", client, Response{200, signer.Sign(client).substr(0, 150)},
       kUpdateExeDownloadFailed},
      {"signature file too long", client,
       Response{200, signer.Sign(client, true, std::string(kSignatureFileMax, 'c'))},
       kUpdateExeDownloadFailed},
      {"signed, but no client", "MZ signed junk", Response{200, signer.Sign("MZ signed junk")},
       kUpdateExeDownloadFailed},
      {"key that does not parse", client, Response{200, signer.Sign(client)},
       kUpdateExeDownloadFailed, false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    FakePlatform platform(dir);
    platform.http.responses[kVersionUrl] = {200, "2.0\r\n"};
    platform.http.responses[kExeUrl] = {200, c.program};
    // The signature is fetched from the program's URL with ".minisig" added.
    if (c.signature) platform.http.responses[std::string(kExeUrl) + ".minisig"] = *c.signature;
    UpdateRecord record = Record(dir);
    record.updateKey.required = true;
    // When the key does not parse it stays unset while required stays true, so the check refuses.
    if (c.keyParses) record.updateKey.key = ParseMinisignKey(signer.PublicKeyFile());
    EXPECT_EQ(Check(record, platform), c.code) << c.what;
    if (!c.keyParses) {
      // A required but unusable key refuses right after the version file, so the program is never
      // fetched.
      EXPECT_EQ(platform.http.requested, Names{kVersionUrl}) << c.what;
    }
    const bool ok = c.code == kUpdateScriptStarted;
    EXPECT_EQ(dir.Names(), ok ? installed : Names{}) << c.what;
    EXPECT_EQ(platform.started.size(), ok ? 1u : 0u) << c.what;
  }
}

TEST(UpdateCheck, TheKeyComesFromThePackage) {
  const std::string keyFile = fixture::MinisignSigner(1).PublicKeyFile();
  // The entry is made under kUpdateKeyEntry; flipping its stored CRC below makes the entry fail
  // its check.
  fixture::ZipEntry damaged = Stored(kUpdateKeyEntry, Bytes(keyFile));
  damaged.crc ^= 1;
  struct Case {
    const char* what;
    std::vector<fixture::ZipEntry> entries;
    bool required, key;
  } cases[] = {
      {"no key", {}, false, false},
      {"key", {Stored(kUpdateKeyEntry, Bytes(keyFile))}, true, true},
      {"key of another name", {Stored("config/Update.pub", Bytes(keyFile))}, false, false},
      {"key that does not parse", {Stored(kUpdateKeyEntry, Bytes("RWQ=\n"))}, true, false},
      {"empty key", {Stored(kUpdateKeyEntry, {})}, true, false},
      {"damaged entry", {damaged}, true, false},
  };
  for (const Case& c : cases) {
    fixture::FakeAppHost host;
    std::vector<fixture::ZipEntry> entries = c.entries;
    // config/cg.txt is always added, so OpenPackage succeeds and only the key entry varies.
    entries.push_back(Stored("config/cg.txt", Bytes("[global]\nversion=1.0\n")));
    host.program = fixture::PeProgramWith(fixture::BuildZip(entries));
    LauncherConfig config;
    ASSERT_TRUE(config.OpenPackage(host)) << c.what;
    const UpdateRecord record = MakeUpdateRecord(config, "dir");
    // Per the cases, the key is required whenever an entry under kUpdateKeyEntry exists, even if
    // it is empty, unparsable or damaged; a key under another name is ignored.
    EXPECT_EQ(record.updateKey.required, c.required) << c.what;
    EXPECT_EQ(record.updateKey.key.has_value(), c.key) << c.what;
  }
}

// A transfer that hangs until it is stopped, as a stalled server does.
class HangingHttp : public HttpClient {
 public:
  // Shares the stop signal with the worker, so stopping the worker also ends this transfer.
  explicit HangingHttp(std::shared_ptr<StopSignal> stop) : stop_(std::move(stop)) {}
  HttpOutcome Get(const std::string&, HttpReceiver& receiver) override {
    // Announces 1000 bytes but sends only 10, then waits, as a stalled server does.
    if (!receiver.OnResponse(200, 1000)) return HttpOutcome::kStopped;
    const uint8_t part[10] = {};
    // OnBody's answer is ignored; only the stop signal ends the wait.
    receiver.OnBody(part, sizeof part);
    while (!stop_->stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return HttpOutcome::kStopped;
  }

 private:
  std::shared_ptr<StopSignal> stop_;
};

TEST(UpdateWorker, EndingTheOwnerStopsAStalledCheck) {
  ScratchDir dir;
  auto stop = std::make_shared<StopSignal>();
  HangingHttp hanging(stop);
  class Platform : public FakePlatform {
   public:
    // Keeps everything FakePlatform does but answers through the given HTTP client.
    Platform(const ScratchDir& d, HttpClient& http) : FakePlatform(d), http_(http) {}
    HttpClient& Http() override { return http_; }

   private:
    HttpClient& http_;
  };
  std::vector<int32_t> posted;
  std::thread::id poster;
  {
    // The worker takes the record, owns the platform, posts its result through the callback and
    // shares the stop signal.
    auto worker = UpdateWorker::Start(
        Record(dir), std::make_unique<Platform>(dir, hanging),
        [&](int32_t code, const UpdateRecord&) {
          posted.push_back(code);
          poster = std::this_thread::get_id();
        },
        stop);
    // Still waiting on the stalled transfer after 50 ms, so the check has not finished.
    EXPECT_FALSE(worker->WaitFinished(std::chrono::milliseconds(50)));
  }  // the owner stops the check and waits for it
  // Exactly one result is posted, even though the check was stopped rather than failing on its
  // own.
  EXPECT_EQ(posted, std::vector<int32_t>{kUpdateVersionDownloadFailed});
  // The result is posted from the worker's thread, not the owner's.
  EXPECT_NE(poster, std::this_thread::get_id());
  EXPECT_EQ(dir.Names(), Names{});  // the partial version file is gone
}

}  // namespace
}  // namespace mc
