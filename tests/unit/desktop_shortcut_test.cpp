#include "app/desktop_shortcut.h"

#include <gtest/gtest.h>

#include "app/desktop_entry.h"
#include "fake_app_host.h"

namespace mc {
namespace {

using fixture::FakeAppHost;

TEST(EnsureDesktopShortcut, WritesOnlyWhenNoShortcutTargetsTheProgramExactly) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> shortcuts;
    bool writes;
  };
  const Case cases[] = {
      {"empty desktop", {}, true},
      {"any name pointing at the program", {{"other.lnk", "C:\\games\\client.exe"}}, false},
      {"target differs in case only", {{"x.lnk", "C:\\Games\\client.exe"}}, true},
      {"own name pointing elsewhere is replaced", {{"client.lnk", "C:\\other.exe"}}, true},
  };
  for (const Case& c : cases) {
    FakeAppHost host;
    host.shortcuts = c.shortcuts;
    EnsureDesktopShortcut(host, "C:\\games");
    ASSERT_EQ(host.written.size(), c.writes ? 1u : 0u) << c.what;
    if (c.writes) {
      EXPECT_EQ(host.written[0].first, "C:\\Users\\me\\Desktop\\client.lnk");
      EXPECT_EQ(host.written[0].second, "C:\\games\\client.exe");
    }
  }
}

TEST(EnsureDesktopShortcut, RunningFromTheDesktopDoesNothing) {
  FakeAppHost host;
  EnsureDesktopShortcut(host, "C:\\Users\\me\\Desktop");
  EXPECT_FALSE(host.listed);
  EXPECT_TRUE(host.written.empty());
  // A trailing separator makes the folders differ.
  EnsureDesktopShortcut(host, "C:\\Users\\me\\Desktop\\");
  EXPECT_EQ(host.written.size(), 1u);
}

TEST(EnsureDesktopShortcut, NoDesktopFolderDoesNothing) {
  FakeAppHost host;
  host.desktop = std::nullopt;
  EnsureDesktopShortcut(host, "C:\\games");
  EXPECT_TRUE(host.written.empty());
}

TEST(FindShortcutTo, ExaminesAtMost1001ShortcutsCountingUnreadableOnes) {
  FakeAppHost host;
  for (int i = 0; i < 1001; ++i) host.unreadableShortcuts.push_back("bad" + std::to_string(i));
  host.shortcuts = {{"zz.lnk", "C:\\games\\client.exe"}};  // listed after the 1001 bad ones
  EXPECT_FALSE(FindShortcutTo(host, "C:\\games\\client.exe", *host.desktop));
  EXPECT_EQ(host.shortcutsOpened, 1001);
  host.unreadableShortcuts.pop_back();
  EXPECT_TRUE(FindShortcutTo(host, "C:\\games\\client.exe", *host.desktop));
}

TEST(EnsureDesktopShortcut, WindowsNamesAShortcutAfterTheProgramWithoutExtension) {
  FakeAppHost host;
  host.programPath = "C:\\games\\client";
  host.shortcuts = {{"client.lnk", "C:\\other\\client.exe"}};
  EnsureDesktopShortcut(host, "C:\\games");
  ASSERT_EQ(host.written.size(), 1u);
  EXPECT_EQ(host.written[0].first, "C:\\Users\\me\\Desktop\\.lnk");
}

// A Linux host: entries are never hidden and never take another program's entry.
FakeAppHost LinuxHost(const std::string& program) {
  FakeAppHost host;
  host.traits = {'/', ImageFormat::kElf, "Launcher_back_up", "Launcher_update.sh", ".desktop",
                 ShortcutNaming::kUniqueEntry};
  host.desktop = "/home/me/Desktop";
  host.programPath = program;
  return host;
}

TEST(EnsureDesktopShortcut, LinuxEntriesAreVisibleAndOneForEachProgram) {
  struct Case {
    const char* what;
    const char* program;
    std::map<std::string, std::string> shortcuts;
    const char* name;  // nullptr: a tagged name
  };
  const Case cases[] = {
      {"extension dropped", "/games/client.bin", {}, "client.desktop"},
      {"no extension: the whole name", "/games/client", {}, "client.desktop"},
      {"leading dot dropped", "/games/.client", {}, "client.desktop"},
      {"another program's entry has the name", "/games/client", {{"client.desktop", "/b/client"}},
       nullptr},
      {"a foreign file has the name", "/games/client", {{"client.desktop", ""}}, nullptr},
  };
  for (const Case& c : cases) {
    FakeAppHost host = LinuxHost(c.program);
    host.shortcuts = c.shortcuts;
    EnsureDesktopShortcut(host, "/games");
    ASSERT_EQ(host.written.size(), 1u) << c.what;
    const std::string& path = host.written[0].first;
    if (c.name) {
      EXPECT_EQ(path, std::string("/home/me/Desktop/") + c.name) << c.what;
      continue;
    }
    // client-XXXXXXXX.desktop, the tag the same for the path at every start.
    EXPECT_TRUE(path.starts_with("/home/me/Desktop/client-") && path.ends_with(".desktop") &&
                path.size() == std::string("/home/me/Desktop/client-12345678.desktop").size())
        << c.what << ": " << path;
    FakeAppHost again = LinuxHost(c.program);
    again.shortcuts = c.shortcuts;
    EnsureDesktopShortcut(again, "/games");
    EXPECT_EQ(again.written, host.written) << c.what;
  }
}

TEST(EnsureDesktopShortcut, TwoLinuxProgramsOfOneNameKeepTheirEntries) {
  // Started in turn, each finds its own entry after its first start: nothing is written again.
  std::map<std::string, std::string> desktop;
  std::vector<std::string> writes;
  for (const char* program : {"/a/game", "/b/game", "/a/game", "/b/game"}) {
    FakeAppHost host = LinuxHost(program);
    host.shortcuts = desktop;
    EnsureDesktopShortcut(host, "/");
    for (const auto& [path, target] : host.written) {
      writes.push_back(path);
      desktop[path.substr(std::string("/home/me/Desktop/").size())] = target;
    }
  }
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], "/home/me/Desktop/game.desktop");
  EXPECT_NE(writes[1], writes[0]);
}

// Paths as they occur: each entry is UTF-8 throughout (what GIO loads), and its program reads
// back as the path, so the next start finds it. GIO's own start of such entries is the Linux
// start-up test's.
TEST(DesktopEntry, EveryRepresentablePathRoundTripsInUtf8) {
  const std::string longest = "/" + std::string(kMaxEntryProgramPath - 1, 'a');
  const std::string programs[] = {
      "/opt/game/client",
      "/home/a b/my \"client\"",
      "/tmp/$HOME/`id`/back\\slash/100%/x;y&z",
      " /lead/space",
      "/tmp/tab\there",
      "/games/\xD3\xCE\xCF\xB7.bin",          // GBK program name
      "/\xD3\xCE\xCF\xB7/client",              // GBK folder
      "/\xE6\xB8\xB8\xE6\x88\x8F/100%\xFF/c",  // UTF-8, "%" and a stray byte
      "/tmp/line\n",                          // trailing newline
      "/tmp/esc\\0101",                      // a backslash before digits
      longest,
  };
  for (const std::string& program : programs) {
    const std::optional<std::string> text = DesktopEntryText("name", program);
    ASSERT_TRUE(text) << program;
    EXPECT_TRUE(IsUtf8(*text)) << *text;
    EXPECT_EQ(DesktopEntryProgram(*text), std::optional<std::string>(program)) << *text;
  }
  EXPECT_FALSE(DesktopEntryText("name", ""));
  EXPECT_FALSE(DesktopEntryText("name", longest + "a"));
}

// GIO looks the first word of Exec up before it turns "%%" into "%", and loads only UTF-8: a
// path with "%" or other bytes must not be that word.
TEST(DesktopEntry, ExecStartsWithAFindableProgram) {
  const std::string plain = *DesktopEntryText("n", "/opt/game/client");
  EXPECT_NE(plain.find("\nExec=\"/opt/game/client\"\n"), std::string::npos) << plain;
  for (const char* program : {"/opt/100%/client", "/opt/\xD3\xCE/client", "/opt/a\nb"}) {
    const std::string text = *DesktopEntryText("n", program);
    EXPECT_NE(text.find("\nExec=/bin/sh -c "), std::string::npos) << text;
  }
}

TEST(DesktopEntry, StartsTheProgramInItsOwnFolder) {
  EXPECT_NE(DesktopEntryText("n", "/opt/a b/client")->find("\nPath=/opt/a b\n"), std::string::npos);
  EXPECT_NE(DesktopEntryText("n", "/tmp/back\\slash/c")->find("\nPath=/tmp/back\\\\slash\n"),
            std::string::npos);
  EXPECT_EQ(DesktopEntryText("n", "client")->find("Path="), std::string::npos);
  // A folder a key file cannot hold: the /bin/sh form changes there itself.
  EXPECT_EQ(DesktopEntryText("n", "/\xD3\xCE/client")->find("Path="), std::string::npos);
}

TEST(DesktopEntry, ProgramOfForeignEntries) {
  struct Case {
    const char* text;
    std::optional<std::string> program;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nExec=/usr/bin/gedit %U\n", "/usr/bin/gedit"},
      {"[Desktop Entry]\nExec=\"/a b/c\" --x\n", "/a b/c"},
      {"[Other]\nExec=/usr/bin/x\n", std::nullopt},
      {"[Desktop Entry]\nName=x\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/unterminated\n", std::nullopt},
      {"[Desktop Entry]\nExec=/first\n[Desktop Action a]\nExec=/second\n", "/first"},
      {"[Desktop Entry]\nExec=sh -c \"exec \\\\\"\\\\$0\\\\\"\" /x%%y\n", "/x%y"},
      {"[Desktop Entry]\nExec=/bin/sh -c \"other\" /x\n", "/bin/sh"},
      {"[Desktop Entry]\nExec=/usr/bin/x%%y --z\n", "/usr/bin/x%y"},
      {"[Desktop Entry]\nExec=\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntryProgram(c.text), c.program) << c.text;
}

}  // namespace
}  // namespace mc
