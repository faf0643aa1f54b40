/*
 * Draws invented names from fixed word lists with the factory's own random generator, so the order
 * of calls decides who gets which name. Horse names are drafted by randomHorseName, then tested by
 * horseName for length and uniqueness; accepted ones are remembered for the life of the factory.
 * Uniqueness therefore holds only among names drawn from the same object. Names of people, races
 * and regions are not remembered and can repeat.
 */
#include "tools/kvracegen/name_factory.h"

#include <array>
#include <string_view>

#include "common/text/cp932.h"

namespace kv::racegen {

namespace {

// The declared sizes of these lists must match their entries: a size too large still compiles and
// leaves empty names at the end for pick to draw.
constexpr std::array<std::string_view, 24> kPrefixes = {
    "カゼノ", "ハナノ", "ソラノ", "ヒカリ", "ヤマト", "ミナミ", "キタノ", "アサヒ", "ユメノ", "ホシノ", "ツキノ", "ウミノ",
    "モリノ", "シロ",   "クロ",   "アカ",   "アオ",   "コガネ", "シンセイ", "ダイチ", "ミヤビ", "アスカ", "ハヤテ", "イブキ"};

constexpr std::array<std::string_view, 120> kWords = {
    "アイ",       "ブルー",     "ゴールド",   "シルバー",   "スター",     "ライト",     "ナイト",     "ドリーム",
    "フラワー",   "ムーン",     "サン",       "ウインド",   "ストーム",   "ファイア",   "アクア",     "ローズ",
    "リリー",     "クイーン",   "キング",     "プリンス",   "エース",     "ロード",     "ヒーロー",   "ホープ",
    "ミラクル",   "ロマン",     "グレース",   "ルナ",       "ソル",       "テラ",       "ノヴァ",     "オーラ",
    "ベガ",       "シリウス",   "アトラス",   "レオ",       "ペガサス",   "カイザー",   "ブリーズ",   "サンダー",
    "レイン",     "スノー",     "フロスト",   "ブレイブ",   "メロディ",   "ハーモニー", "リズム",     "ワルツ",
    "タンゴ",     "ボレロ",     "カノン",     "ソナタ",     "アリア",     "ダンサー",   "ランナー",   "ハンター",
    "セイラー",   "マーチ",     "パレード",   "フェスタ",   "サーガ",     "レジェンド", "ミスティ",   "シャイン",
    "グロウ",     "スパーク",   "フラッシュ", "ボルト",     "ジェット",   "コメット",   "メテオ",     "コスモ",
    "オーシャン", "マリン",     "リバー",     "レイク",     "フォレスト", "ヒル",       "バレー",     "ガーデン",
    "パーク",     "キャッスル", "パレス",     "タワー",     "ブリッジ",   "ゲート",     "ウェイ",     "トレイル",
    "クエスト",   "チャンス",   "ラッキー",   "ハッピー",   "スマイル",   "ジョイ",     "ピース",     "ハート",
    "ソウル",     "ビジョン",   "ドーン",     "オーロラ",   "プリズム",   "ダイヤ",     "ルビー",     "パール",
    "オパール",   "トパーズ",   "ジェイド",   "アンバー",   "コーラル",   "アイリス",   "カメリア",   "ダリア",
    "ジャスミン", "ミント",     "セージ",     "シナモン",   "ジンジャー", "ルチア",     "エルフ",     "ティアラ"};

// The last five entries are two characters long, so a number of syllables is not a number of
// characters.
constexpr std::array<std::string_view, 60> kSyllables = {
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
    "タ", "チ", "テ", "ト", "ナ", "ニ", "ネ", "ノ", "ハ", "ヒ", "フ", "マ", "ミ", "ム", "メ",
    "モ", "ヤ", "ユ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ガ", "ギ", "グ", "ゴ", "ザ", "ジ",
    "ダ", "デ", "ド", "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ", "ティ", "ディ", "ファ", "フィ", "ヴィ"};

constexpr std::array<std::string_view, 60> kSurnames = {
    "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田", "山田",
    "佐々木", "山口", "松本", "井上", "木村", "林",   "斎藤", "清水", "山崎", "森",   "池田", "橋本",
    "阿部", "石川", "山下", "中島", "石井", "小川", "前田", "岡田", "長谷川", "藤田", "後藤", "近藤",
    "村上", "遠藤", "青木", "坂本", "福田", "太田", "西村", "藤井", "金子", "岡本", "藤原", "中野",
    "三浦", "原田", "松田", "竹内", "小野", "田村", "和田", "石田", "森田", "上田", "髙橋", "山﨑"};

constexpr std::array<std::string_view, 48> kGivenNames = {
    "豊",   "健一", "誠",   "浩二", "大輔", "翔",   "拓也", "雄一", "勇気", "和也", "直人", "亮",
    "隆",   "学",   "剛",   "智",   "聡",   "涼",   "蓮",   "颯太", "陸",   "悠斗", "優",   "弘",
    "修",   "康太", "裕太", "駿",   "達也", "光",   "圭",   "晃",   "崇",   "司",   "亘",   "武史",
    "秀樹", "典弘", "幸四郎", "美香", "菜々子", "由美", "萌",   "幸",   "将",   "勝己", "純一", "義男"};

constexpr std::array<std::string_view, 48> kRaceWords = {
    "若葉", "白梅", "紅梅", "早春", "弥生", "卯月", "青葉", "新緑", "初夏", "紫陽花", "七夕", "夏至",
    "白樺", "青嵐", "秋桜", "紅葉", "霜月", "師走", "初雪", "冬至", "睦月", "如月", "飛鳥", "大和",
    "比叡", "嵐山", "鴨川", "利根川", "筑紫", "錦",   "桂",   "朱雀", "玄武", "白虎", "青龍", "天神",
    "湾岸", "潮風", "浜風", "北斗", "銀河", "昴",   "彗星", "オリオン", "ポラリス", "アンタレス", "カノープス", "ベテルギウス"};

constexpr std::array<std::string_view, 4> kSpecialSuffixes = {"特別", "ステークス", "賞", "カップ"};
constexpr std::array<std::string_view, 4> kGradedSuffixes = {"記念", "ステークス", "カップ", "大賞典"};

constexpr std::array<std::string_view, 16> kRegions = {"日高", "新冠", "浦河", "新ひだか", "門別", "様似", "平取", "むかわ",
                                                        "安平", "千歳", "白老", "青森",   "岩手", "茨城", "千葉", "鹿児島"};

// N is taken from the array type, so the range of the draw follows the list when its size changes.
template <std::size_t N>
std::string_view pick(Rng& rng, const std::array<std::string_view, N>& list) {
  return list[static_cast<std::size_t>(rng.below(static_cast<int>(N)))];
}

}  // namespace

std::size_t characterCount(const std::string& utf8) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have 10 as their top bits, so only the first byte of each character
  // is counted: "カゼ" is six bytes and gives 2.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

std::string NameFactory::randomHorseName() {
  auto syllables = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += pick(rng_, kSyllables);
      // The long mark goes only between syllables, from the second onward, so it never ends a
      // name, and texts of one or two syllables have none.
      if (i > 0 && i + 1 < count && rng_.chance(0.15)) text += "ー";
    }
    return text;
  };
  // One draw picks the form. The bounds are cumulative, so the forms have widths of 0.15, 0.20,
  // 0.20, 0.15 and the remaining 0.30; a new form has to shift the bounds after it.
  const double form = rng_.uniform();
  if (form < 0.15) return std::string(pick(rng_, kPrefixes)) + std::string(pick(rng_, kWords));
  if (form < 0.35) return std::string(pick(rng_, kWords)) + std::string(pick(rng_, kWords));
  if (form < 0.55) return std::string(pick(rng_, kWords)) + syllables(rng_.between(1, 3));
  if (form < 0.70) return std::string(pick(rng_, kPrefixes)) + syllables(rng_.between(2, 4));
  return syllables(rng_.between(3, 6));
}

std::string NameFactory::horseName() {
  // The attempt count rises for drafts of the wrong length as well as for taken names. There is no
  // limit, as giving up would leave a horse without a name.
  for (int attempt = 0;; ++attempt) {
    std::string name = randomHorseName();
    // After a few taken names, lengthen the draw until it is new.
    while (attempt > 4 && characterCount(name) < 9 && horseNames_.count(name)) name += pick(rng_, kSyllables);
    // Drafts can be too long: "ハーモニー" and "レジェンド" make ten characters. The lengthening above can
    // also step from eight to ten with a two-character syllable, so the check has to come after
    // it.
    if (characterCount(name) < 2 || characterCount(name) > 9) continue;
    // insert tests and records the name in one step; a duplicate reports false and leads to
    // another draft.
    if (horseNames_.insert(name).second) return name;
  }
}

std::string NameFactory::personName() {
  for (;;) {
    std::string name = std::string(pick(rng_, kSurnames)) + std::string(pick(rng_, kGivenNames));
    // The longest pairs in the present lists, such as 長谷川 with 幸四郎, are six kanji of two bytes
    // each and just fit. The test matters once longer entries are added.
    if (cp932Width(name) <= 12) return name;
  }
}

std::string NameFactory::specialRaceName(bool graded) {
  // For a graded race the chance is not drawn at all, so the flag also changes how far the
  // generator advances.
  if (!graded && rng_.chance(0.01)) return std::string(pick(rng_, kRaceWords)) + "ジョッキーズカップ～若手騎手～";
  const std::string word(pick(rng_, kRaceWords));
  return word + std::string(graded ? pick(rng_, kGradedSuffixes) : pick(rng_, kSpecialSuffixes));
}

std::string NameFactory::region() { return std::string(pick(rng_, kRegions)); }

}  // namespace kv::racegen
