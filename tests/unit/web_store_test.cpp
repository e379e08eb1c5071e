#include "app/web_store.h"

#include <gtest/gtest.h>

#include <string>

namespace mc {
namespace {

ConfigRecord Product(std::string title, std::string server, std::string exeUrl = "/sea.exe") {
  ConfigRecord config;
  config.title = std::move(title);
  config.server = std::move(server);
  config.port = 80;
  config.versionUrl = "/version.txt";
  config.exeUrl = std::move(exeUrl);
  return config;
}

// "<prefix>-" and eight hex digits.
void ExpectNamed(const std::string& name, const std::string& prefix) {
  ASSERT_EQ(name.size(), prefix.size() + 9) << name;
  EXPECT_EQ(name.substr(0, prefix.size() + 1), prefix + "-");
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef", prefix.size() + 1), std::string::npos);
}

TEST(WebStoreName, ProductsKeepApartWhateverTheirProgramsAreCalled) {
  const std::string a = WebStoreName(Product("Sea", "a.example"), "client");
  EXPECT_EQ(a, WebStoreName(Product("Sea", "a.example"), "other"));  // same product, any copy
  EXPECT_NE(a, WebStoreName(Product("Sea", "b.example"), "client"));
  EXPECT_NE(a, WebStoreName(Product("Sea", "a.example", "/sea2.exe"), "client"));
  ConfigRecord otherPort = Product("Sea", "a.example");
  otherPort.port = 8080;
  EXPECT_NE(a, WebStoreName(otherPort, "client"));
  // Fields run together differently are different products.
  EXPECT_NE(WebStoreName(Product("Sea", "ab"), "c"), WebStoreName(Product("Sea", "a", "b"), "c"));
}

TEST(WebStoreName, TitleMadeOneVisibleFolderName) {
  const std::string gbk = "\xd0\xc7\xba\xa3";  // two GBK characters
  struct Case {
    std::string title, program, prefix;
  } const cases[] = {
      {"Star Sea", "client", "Star Sea"},
      {gbk, "client", gbk},
      {"../a/b\\c:d\n", "client", "abcd"},  // no separators, no climbing, no controls
      {"...", "sea", "sea"},                // nothing left: the program's name
      {"", "", "client"},
      {"\x95\x5C" "x", "", "\x95\x5C" "x"},  // a trail byte that is a backslash stays
      // Cut to 64 bytes without half a character: 63 bytes then a character that would not fit.
      {std::string(63, 'a') + gbk, "", std::string(63, 'a')},
  };
  for (const Case& c : cases) ExpectNamed(WebStoreName(Product(c.title, "s"), c.program), c.prefix);
}

}  // namespace
}  // namespace mc
