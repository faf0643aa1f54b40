/*
 * Fills a grid with cells computed from the row number and from pools of strings, so two fills of
 * the same length are identical. filledList sets the titles, then grows the grid and calls
 * writeListRow for each row, which picks from the pools by remainders of the row or race number.
 * The pools are made once, inside the first call of listData, so the first fill also bears their
 * cost.
 */
#include "bench/million_row_list.h"

#include <cstdio>
#include <random>

namespace kv::bench {

ListData::ListData() {
  std::mt19937 random(1234);
  // d = 1999 gives 20230812: year 2004 + 19, month 1999 % 12 + 1, day 1999 % 28 + 1. The day stops
  // at 28, so the date exists in every month.
  for (int d = 0; d < 2000; ++d) dates.push_back(std::to_string(20040000 + (d / 100) * 10000 + (d % 12 + 1) * 100 + d % 28 + 1));
  courses = {"札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉"};
  for (int r = 1; r <= 12; ++r) races.push_back(std::to_string(r) + "R");
  for (int n = 1; n <= 18; ++n) horseNumbers.push_back(std::to_string(n));
  const char* kana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
                        "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ"};
  for (int h = 0; h < 60000; ++h) {
    std::string name;
    const int length = 4 + static_cast<int>(random() % 6);
    for (int k = 0; k < length; ++k) name += kana[random() % 32];
    horses.push_back(name);
  }
  const char* kanji[] = {"武", "豊", "岡", "部", "幸", "雄", "横", "山", "典", "弘", "蛯", "名", "正", "義", "田", "中"};
  for (int j = 0; j < 300; ++j) jockeys.push_back(std::string(kanji[j % 16]) + kanji[(j / 16) % 16] + kanji[(j * 7) % 16]);
  for (int r = 0; r < 70000; ++r) {
    char key[24];
    // The closing six digits are r itself, so no two keys are equal; r = 3500 gives
    // 0105010509003500.
    std::snprintf(key, sizeof key, "%02d%02d%02d%02d%02d%06d", r % 10 + 1, r / 3500 + 4, r % 5 + 1, r % 8 + 1,
                  r % 12 + 1, r);
    raceKeys.push_back(key);
  }
}

const ListData& listData() {
  static const ListData data;
  return data;
}

void setListTitles(Grid& g) {
  const char* titles[kListColumns] = {"開催日",     "開催場所",     "Ｒ",         "馬番", "馬名",
                                      "着順",       "単配当",       "複配当",     "レースキー", "競走成績キー",
                                      "単勝オッズ", "斤量",         "距離",       "騎手名",     "馬体重"};
  g.setColumnCount(kListColumns);
  for (long c = 1; c <= kListColumns; ++c) g.setTitle(c, titles[c - 1]);
}

void writeListRow(Grid& g, long row) {
  const ListData& d = listData();
  // Rows count from 1, so race 0 starts at finish 2 and has 13 runners; row 14 opens race 1 with
  // finish 1.
  const long race = row / 14;
  const long finish = row % 14 + 1;
  g.setText(1, row, d.dates[static_cast<std::size_t>(race / 35 % 2000)]);
  g.setText(2, row, d.courses[static_cast<std::size_t>(race % 10)]);
  g.setText(3, row, d.races[static_cast<std::size_t>(race % 12)]);
  g.setText(4, row, d.horseNumbers[static_cast<std::size_t>(row % 18)]);
  // 7919 shares no factor with 60000, so 60,000 successive rows take every horse index once. At a
  // million rows the product passes 7.9 billion, which needs a 64-bit long.
  g.setText(5, row, d.horses[static_cast<std::size_t>((row * 7919) % 60000)]);
  g.setInteger(6, row, static_cast<double>(finish));
  g.setInteger(7, row, finish == 1 ? 150.0 + (row * 37) % 5000 : 0.0);
  g.setInteger(8, row, finish <= 3 ? 110.0 + (row * 13) % 900 : 0.0);
  // From race 70000 on (row 980,000) the keys start again from the first.
  const std::string& raceKey = d.raceKeys[static_cast<std::size_t>(race % 70000)];
  g.setText(9, row, raceKey);
  g.setText(10, row, raceKey + std::to_string(100 + finish));
  g.setNumber(11, row, 1.0 + static_cast<double>((row * 131) % 9990) / 10.0, 1);
  g.setNumber(12, row, 50.0 + static_cast<double>(row % 21) / 2.0, 1);
  g.setInteger(13, row, 1000.0 + static_cast<double>(race % 27) * 100.0);
  g.setText(14, row, d.jockeys[static_cast<std::size_t>((row * 31) % 300)]);
  g.setInteger(15, row, 400.0 + static_cast<double>(row % 150));
}

std::unique_ptr<Grid> filledList(long rows) {
  auto g = std::make_unique<Grid>();
  setListTitles(*g);
  for (long row = 1; row <= rows; ++row) {
    g->setRowCount(row);
    writeListRow(*g, row);
  }
  return g;
}

}  // namespace kv::bench
