#!/usr/bin/env bash
# Prints the realism figures of a folder written by kvracegen, each with its
# band and PASS or FAIL; exits 1 when any figure is out of its band.
#   bench/realism/realism.sh DIR
set -euo pipefail

dir=${1:?usage: realism.sh DIR (a folder written by kvracegen)}
data="$dir/velk_data.mdb"
this="$dir/velk_this.mdb"
for f in "$data" "$this"; do [[ -f $f ]] || { echo "realism: $f not found" >&2; exit 2; }; done

q() { sqlite3 -batch -noheader "$1" "$2"; }
failures=0

# band NAME VALUE LOW HIGH [UNIT]: PASS when LOW <= VALUE <= HIGH.
band() {
  local name=$1 value=$2 low=$3 high=$4 unit=${5:-}
  local verdict=FAIL
  if awk -v v="$value" -v l="$low" -v h="$high" 'BEGIN { exit !(v >= l && v <= h) }'; then verdict=PASS; else failures=$((failures + 1)); fi
  printf '%-46s %10s%-2s  [%s, %s]  %s\n' "$name" "$value" "$unit" "$low" "$high" "$verdict"
}

# check NAME VALUE CONDITION-TEXT VERDICT(0/1)
check() {
  local name=$1 value=$2 condition=$3 ok=$4
  local verdict=PASS
  if [[ $ok != 1 ]]; then verdict=FAIL; failures=$((failures + 1)); fi
  printf '%-46s %10s    %-22s %s\n' "$name" "$value" "$condition" "$verdict"
}

started="s.異常区分 NOT IN ('1','2')"
runs="FROM D競走馬データ k JOIN D成績データ s ON k.競走成績キー = s.競走成績キー"
withPayouts="$runs JOIN D払戻情報データ p ON p.レースキー = k.レースキー"

echo "Realism figures of $dir"
echo "  $(q "$data" "SELECT COUNT(*) FROM D番組データ") past races, $(q "$data" "SELECT COUNT(*) FROM D競走馬データ") runners, $(q "$data" "SELECT MIN(年月日) || ' - ' || MAX(年月日) FROM D番組データ")"
echo

rate() {  # rate CONDITION -> "win% top3%"
  q "$data" "SELECT printf('%.1f %.1f', 100.0 * SUM(s.着順 = 1) / COUNT(*), 100.0 * SUM(s.着順 <= 3) / COUNT(*)) $runs WHERE $started AND $1"
}
read -r w3 t3 <<<"$(rate "k.基準人気順位 = 1")"
band "favourite by 基準人気順位: win %" "$w3" 30 34 %
band "favourite by 基準人気順位: top three %" "$t3" 62 67 %
read -r w3 t3 <<<"$(rate "s.確定単勝人気順位 = 1")"
band "favourite by final popularity: win %" "$w3" 30 34 %
band "favourite by final popularity: top three %" "$t3" 62 67 %

winPay="CASE WHEN s.馬番 = p.単勝馬番１ THEN p.単勝払戻１ WHEN s.馬番 = p.単勝馬番２ THEN p.単勝払戻２ WHEN s.馬番 = p.単勝馬番３ THEN p.単勝払戻３ ELSE 0 END"
placePay="CASE WHEN s.馬番 = p.複勝馬番１ THEN p.複勝払戻１ WHEN s.馬番 = p.複勝馬番２ THEN p.複勝払戻２ WHEN s.馬番 = p.複勝馬番３ THEN p.複勝払戻３ WHEN s.馬番 = p.複勝馬番４ THEN p.複勝払戻４ WHEN s.馬番 = p.複勝馬番５ THEN p.複勝払戻５ ELSE 0 END"
band "win return, every run %" "$(q "$data" "SELECT printf('%.1f', 1.0 * SUM($winPay) / COUNT(*)) $withPayouts WHERE $started")" 74 82 %
band "place return, every run %" "$(q "$data" "SELECT printf('%.1f', 1.0 * SUM($placePay) / COUNT(*)) $withPayouts WHERE $started")" 75 85 %
echo

# Marks: ◎ wins more often than ○, ○ more than no mark, and ◎ is far from certain.
for mark in 総合印 情報印 騎手印 ＱＰＴ印; do
  read -r a b c <<<"$(q "$data" "SELECT printf('%.1f %.1f %.1f',
      100.0 * SUM(s.着順 = 1 AND k.$mark = '1') / SUM(k.$mark = '1'),
      100.0 * SUM(s.着順 = 1 AND k.$mark = '2') / SUM(k.$mark = '2'),
      100.0 * SUM(s.着順 = 1 AND k.$mark = ' ') / SUM(k.$mark = ' ')) $runs WHERE $started")"
  ok=$(awk -v a="$a" -v b="$b" -v c="$c" 'BEGIN { print ((a > b && b > c && a < 60) ? 1 : 0) }')
  check "$mark win %: ◎ / ○ / none" "$a/$b/$c" "◎ > ○ > none, ◎ < 60" "$ok"
done
read -r a c <<<"$(q "$data" "SELECT printf('%.1f %.1f',
    100.0 * SUM(s.着順 <= 3 AND j.直前パドック印 = '1') / SUM(j.直前パドック印 = '1'),
    100.0 * SUM(s.着順 <= 3 AND j.直前パドック印 = ' ') / SUM(j.直前パドック印 = ' '))
    $runs JOIN D直前情報データ j ON j.競走成績キー = k.競走成績キー WHERE $started")"
check "直前パドック印 top three %: 1 / none" "$a/$c" "1 > none" "$(awk -v a="$a" -v c="$c" 'BEGIN { print ((a > c) ? 1 : 0) }')"
read -r a c <<<"$(q "$data" "SELECT printf('%.1f %.1f',
    100.0 * SUM(s.着順 <= 3 AND k.基準オッズ < 5) / SUM(k.基準オッズ < 5),
    100.0 * SUM(s.着順 <= 3 AND k.基準オッズ >= 20) / SUM(k.基準オッズ >= 20)) $runs WHERE $started")"
check "基準オッズ top three %: < 5 / >= 20" "$a/$c" "< 5 > >= 20" "$(awk -v a="$a" -v c="$c" 'BEGIN { print ((a > c) ? 1 : 0) }')"
echo

read -r lo hi <<<"$(q "$data" "SELECT MIN(n), MAX(n) FROM (SELECT COUNT(*) AS n FROM D成績データ s WHERE $started GROUP BY s.レースキー)" | tr '|' ' ')"
check "starters per race, min-max" "$lo-$hi" "within 5-18" "$(( lo >= 5 && hi <= 18 ? 1 : 0 ))"
read -r lo hi <<<"$(q "$data" "SELECT MIN(頭数), MAX(頭数) FROM D番組データ" | tr '|' ' ')"
check "declared field (頭数), min-max" "$lo-$hi" "within 5-18" "$(( lo >= 5 && hi <= 18 ? 1 : 0 ))"
n=$(q "$data" "SELECT COUNT(*) FROM D払戻情報データ WHERE 単勝馬番２ IS NOT NULL")
check "dead heats for first (two winners)" "$n" "at least 1" "$(( n >= 1 ? 1 : 0 ))"
band "異常区分 1 or 2, % of runs" "$(q "$data" "SELECT printf('%.2f', 100.0 * SUM(異常区分 IN ('1','2')) / COUNT(*)) FROM D成績データ")" 0.5 1.5 %
n=$(q "$data" "SELECT COUNT(*) FROM (SELECT k.年月日 FROM D番組データ k JOIN D成績データ s ON s.レースキー = k.レースキー WHERE $started GROUP BY k.年月日 HAVING COUNT(s.確定単勝オッズ) = 0)")
d=$(q "$data" "SELECT group_concat(d) FROM (SELECT k.年月日 AS d FROM D番組データ k JOIN D成績データ s ON s.レースキー = k.レースキー WHERE $started GROUP BY k.年月日 HAVING COUNT(s.確定単勝オッズ) = 0)")
check "dates without 確定単勝オッズ (preliminary)" "$n" "exactly 1 ($d)" "$(( n == 1 ? 1 : 0 ))"
echo

dates="FROM D払戻情報データ p JOIN D番組データ b ON b.レースキー = p.レースキー"
firstDate=$(q "$data" "SELECT MIN(年月日) FROM D番組データ")
wideFrom=$(q "$data" "SELECT MIN(b.年月日) $dates WHERE p.ワイド組合せ１ <> '0000'")
unsoldWide=$(q "$data" "SELECT COUNT(*) $dates WHERE p.ワイド組合せ１ = '0000'")
lateUnsold=$(q "$data" "SELECT COUNT(*) $dates WHERE p.ワイド組合せ１ = '0000' AND b.年月日 >= '$wideFrom'")
check "ワイド \"0000\" races (not yet sold)" "$unsoldWide" "> 0, all before $wideFrom" "$(( unsoldWide > 0 && lateUnsold == 0 && wideFrom > firstDate ? 1 : 0 ))"
exoticFrom=$(q "$data" "SELECT MIN(b.年月日) $dates WHERE p.馬単組合せ１ IS NOT NULL")
nullExotic=$(q "$data" "SELECT COUNT(*) $dates WHERE p.馬単組合せ１ IS NULL AND p.３連複組合せ１ IS NULL")
lateNull=$(q "$data" "SELECT COUNT(*) $dates WHERE (p.馬単組合せ１ IS NULL OR p.３連複組合せ１ IS NULL) AND b.年月日 >= '$exoticFrom'")
check "馬単 and ３連複 Null (not yet sold)" "$nullExotic" "> 0, all before $exoticFrom" "$(( nullExotic > 0 && lateNull == 0 ? 1 : 0 ))"
n=$(q "$data" "SELECT COUNT(*) FROM D払戻情報データ WHERE 馬連組合せ１ = '0000'")
bad=$(q "$data" "SELECT COUNT(*) FROM D払戻情報データ WHERE 馬連組合せ１ = '0000' AND 枠連組合せ１ IS NULL")
check "馬連 \"0000\" races with only 枠連 sold" "$n" "> 0, each with 枠連" "$(( n > 0 && bad == 0 ? 1 : 0 ))"
echo

bad=$(q "$data" "SELECT COUNT(*) $withPayouts WHERE s.馬番 = p.単勝馬番１ AND p.単勝馬番２ IS NULL AND s.確定単勝オッズ IS NOT NULL AND p.単勝払戻１ <> CAST(ROUND(s.確定単勝オッズ * 100) AS INTEGER)")
check "win payout = 確定単勝オッズ x 100" "$bad" "0 mismatches" "$(( bad == 0 ? 1 : 0 ))"
ties="SELECT レースキー FROM D成績データ WHERE 着順 IS NOT NULL GROUP BY レースキー, 着順 HAVING COUNT(*) > 1"
bad=$(q "$data" "SELECT COUNT(*) $withPayouts WHERE s.確定複勝オッズ IS NOT NULL AND p.レースキー NOT IN ($ties) AND $placePay > 0 AND $placePay < CAST(ROUND(s.確定複勝オッズ * 100) AS INTEGER)")
check "place payout >= 確定複勝オッズ x 100 (no tie)" "$bad" "0 below" "$(( bad == 0 ? 1 : 0 ))"
echo

lastPast=$(q "$data" "SELECT MAX(年月日) FROM D番組データ")
today=$(q "$this" "SELECT MIN(年月日) FROM T番組データ")
dayAfter=$(date -d "$lastPast + 1 day" +%Y%m%d)
check "today's card is the day after the last past day" "$today" "= $dayAfter" "$([[ $today == "$dayAfter" ]] && echo 1 || echo 0)"
read -r courses races <<<"$(q "$this" "SELECT COUNT(DISTINCT 場コード), COUNT(*) FROM T番組データ" | tr '|' ' ')"
check "today's courses / races" "$courses/$races" "2-3 courses" "$(( courses >= 2 && courses <= 3 ? 1 : 0 ))"
read -r withResults withLate <<<"$(q "$this" "SELECT (SELECT COUNT(DISTINCT レースキー) FROM T成績データ), (SELECT COUNT(DISTINCT レースキー) FROM T直前情報データ)" | tr '|' ' ')"
check "today: races with results / late information" "$withResults/$withLate" "0 < results < late < all" "$(( withResults > 0 && withResults < withLate && withLate < races ? 1 : 0 ))"
missing=$(sqlite3 -batch -noheader "$this" "ATTACH '$data' AS past; SELECT COUNT(*) FROM T競走馬データ t WHERE t.前走１競走成績キー IS NOT NULL AND NOT EXISTS (SELECT 1 FROM past.D成績データ s WHERE s.競走成績キー = t.前走１競走成績キー)")
check "today's previous runs found in the past tables" "$missing" "0 missing" "$(( missing == 0 ? 1 : 0 ))"

echo
if ((failures)); then echo "$failures figure(s) out of band"; exit 1; fi
echo "all figures in band"
