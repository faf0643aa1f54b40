// The viewer's text outputs over hand-made display rows: headings of the
// two clipboard texts, and the messages of an output that cannot be made.

#include <gtest/gtest.h>

#include "favorites/core/viewer_text_outputs.h"

namespace kv::favorites {
namespace {

// Must list the items in the order of the values in row(), which are matched by position; 勝率 is
// index 8. Items such as 騎手印 and 基準オッズ are left out on purpose, so they count as hidden in the
// tests below.
const std::vector<std::string> kColumns = {"レースキー", "色",   "開催場所", "R",      "馬番",   "馬名",
                                           "名称",       "グループ名", "勝率", "連対率", "複勝率", "単回収率"};

// One display row with the same race key, horse and group each time. Only course, race, runner,
// favorite and 勝率 can vary, which is enough to drive headings and checks.
std::vector<db::Value> row(const std::string& course, const std::string& race, const std::string& number,
                           const std::string& favorite, double winRate = 20.5) {
  return {std::string("05244811"), db::Null{}, course,    race,      number, std::string("アルファ"),
          favorite,                std::string("G"), winRate, 35.0, 45.0, 88.5};
}

// A heading belongs to a change of race from one row to the next, not to a distinct race: 東京11,
// 東京11, 中山11, 東京11 gives three headings, with 東京11 twice.
TEST(ViewerTextOutputs, RaceCopyHeadsEachRunOfARace) {
  DisplayRows rows{kColumns, {row("東京", "11", "01", "A"), row("東京", "11", "02", "A"), row("中山", "11", "03", "A"),
                              row("東京", "11", "04", "B")}};
  const OutputText out = formatViewerOutput(ViewerOutput::RaceCopy, rows);
  ASSERT_TRUE(out.ok()) << out.problem;
  // The favorite name fills 24 columns, here one letter and 23 spaces.
  const std::string line = "\u3000\u3000\u3000\u3000\u3000 [A" + std::string(23, ' ') + "] 20.5  35.0  45.0  88.5 \r\n";
  EXPECT_EQ(out.text,
            "馬 馬名               お気に入り名称\u3000  \u3000\u3000\u3000\u3000 勝率  連率  複率  単回"
            "\r\n【東京11Ｒ】\r\n"
            "01 アルファ" + line + "02 アルファ" + line +
            "\r\n【中山11Ｒ】\r\n"
            "03 アルファ" + line +
            "\r\n【東京11Ｒ】\r\n"
            "04 アルファ\u3000\u3000\u3000\u3000\u3000 [B" + std::string(23, ' ') + "] 20.5  35.0  45.0  88.5 \r\n");
}

TEST(ViewerTextOutputs, FavoriteCopyStartsWithALineBreak) {
  DisplayRows rows{kColumns, {row("東京", "11", "01", "A")}};
  const OutputText out = formatViewerOutput(ViewerOutput::FavoriteCopy, rows);
  ASSERT_TRUE(out.ok()) << out.problem;
  // The heading and the favorite line reach the same column before the figures: 【G】 takes 5
  // columns plus 39 spaces, [A] takes 3 plus 41, both 44.
  EXPECT_EQ(out.text, "\r\n【G】" + std::string(39, ' ') + " 勝率  連率  複率  単回\r\n[A]" + std::string(41, ' ') +
                          " 20.5  35.0  45.0  88.5 \r\n東京11R 01 アルファ\u3000\u3000\u3000\u3000\u3000 \r\n");
  // Without rows even the leading line break is left out.
  EXPECT_EQ(formatViewerOutput(ViewerOutput::FavoriteCopy, DisplayRows{kColumns, {}}).text, "");
}

TEST(ViewerTextOutputs, AHiddenItemOrAnEmptyValueIsNamed) {
  DisplayRows rows{kColumns, {row("東京", "11", "01", "A")}};
  struct Case {
    ViewerOutput output;
    const char* problem;
  };
  // The full text lacks several items here, but the problem names just one, 騎手印.
  const Case hidden[] = {
      {ViewerOutput::FullText, "「騎手印」が表示されていないため出力できません。表示設定で表示して下さい"},
      {ViewerOutput::MailText, "「基準オッズ」が表示されていないため出力できません。表示設定で表示して下さい"},
      {ViewerOutput::CommentText, "「基準オッズ」が表示されていないため出力できません。表示設定で表示して下さい"},
  };
  for (const Case& c : hidden) {
    const OutputText out = formatViewerOutput(c.output, rows);
    EXPECT_EQ(out.problem, c.problem);
    EXPECT_EQ(out.text, "");
  }
  EXPECT_TRUE(formatViewerOutput(ViewerOutput::CompactText, rows).ok());

  // The first row is complete and the second has an empty 勝率. The whole output is refused, so the
  // text stays empty and does not hold the good row alone.
  rows.rows.push_back(row("中山", "12", "07", "B"));
  rows.rows.back()[8] = db::Null{};  // 勝率
  const OutputText out = formatViewerOutput(ViewerOutput::CompactText, rows);
  EXPECT_EQ(out.problem, "「勝率」が空欄の行があるため出力できません（中山12Ｒ 馬番07 アルファ）");
  EXPECT_EQ(out.text, "");
}

TEST(ViewerTextOutputs, TitlesAndKinds) {
  EXPECT_STREQ(viewerOutputTitle(ViewerOutput::CommentText), "コメント付でテキスト整形して保存");
  EXPECT_STREQ(viewerOutputTitle(ViewerOutput::FullText), "テキスト整形して保存");
  EXPECT_STREQ(viewerOutputTitle(ViewerOutput::MailText), "メール用にテキスト整形して保存");
  EXPECT_STREQ(viewerOutputTitle(ViewerOutput::CompactText), "簡易テキスト整形して保存");
  // Separates the outputs saved to a file from those that go to the clipboard.
  EXPECT_TRUE(isFileOutput(ViewerOutput::CompactText));
  EXPECT_FALSE(isFileOutput(ViewerOutput::RaceCopy));
}

}  // namespace
}  // namespace kv::favorites
