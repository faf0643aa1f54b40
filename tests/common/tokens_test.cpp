#include "common/text/tokens.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kv {
namespace {

// The tokens and positions a run of GetToken calls gives from position 1.
std::vector<std::pair<std::string, int>> tokensOf(std::string_view text, int calls,
                                                  std::string (*read)(std::string_view, int&)) {
  std::vector<std::pair<std::string, int>> got;
  int position = 1;
  for (int i = 0; i < calls; ++i) {
    std::string token = read(text, position);
    got.emplace_back(std::move(token), position);
  }
  return got;
}

using Steps = std::vector<std::pair<std::string, int>>;

TEST(GetToken, CommaFieldsAndPositions) {
  EXPECT_EQ(tokensOf("a,b", 3, GetToken), (Steps{{"a", 3}, {"b", 4}, {"", 4}}));
  EXPECT_EQ(tokensOf("a,,b", 3, GetToken), (Steps{{"a", 3}, {"", 4}, {"b", 5}}));
  EXPECT_EQ(tokensOf("a,", 3, GetToken), (Steps{{"a", 3}, {"", 3}, {"", 3}}));
  // CR and LF end a field too, each on its own.
  EXPECT_EQ(tokensOf("x\r\ny", 3, GetToken), (Steps{{"x", 3}, {"", 4}, {"y", 5}}));
}

TEST(GetToken, PositionsCountCharactersNotBytes) {
  EXPECT_EQ(tokensOf("前走,２走前,3", 4, GetToken), (Steps{{"前走", 4}, {"２走前", 8}, {"3", 9}, {"", 9}}));
  int position = 4;
  EXPECT_EQ(GetToken("前走,２走前", position), "２走前");
}

TEST(GetToken, PositionBelowOneReadsFromTheStart) {
  int position = 0;
  EXPECT_EQ(GetToken("a,b", position), "a");
  EXPECT_EQ(position, 3);
}

TEST(GetAmpToken, AmpersandFieldsWithoutBlanks) {
  EXPECT_EQ(tokensOf("前走 & ２走前", 3, GetAmpToken), (Steps{{"前走", 5}, {"２走前", 9}, {"", 9}}));
  // Only "&" delimits; commas stay, full-width blanks stay.
  EXPECT_EQ(tokensOf("a, b&c　d", 2, GetAmpToken), (Steps{{"a,b", 6}, {"c　d", 9}}));
}

TEST(GetFileTitle, NameWithoutFolderAndExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\data\\a.b.kvb", "a"},
      {"/home/kv/条件/本命.kvb", "本命"},
      {"/home/kv.d/file", "file"},  // a dotted folder does not cut the name
      {"C:a.kvb", "a"},
      {"KVAnalyze.exe", "KVAnalyze"},
      {"KVVIEW", "KVVIEW"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(GetFileTitle(path), title) << path;
}

}  // namespace
}  // namespace kv
