#!/usr/bin/env bash
# Lays out what KVFavoget works on, in OUT: one generated race day with a
# year of past races (OUT/data), VELK.INI naming it (OUT/win), and an app
# folder (OUT/app) with the catalog and a store prepared by KVAnalyze --init
# that holds a few favorites, normal and no-late-info. A copy of that store
# is kept as OUT/store.pristine for tests that start over.
#   make_favoget_app.sh OUT KVAnalyze kvracegen KVAnalyze_init.mdb
set -euo pipefail
out=$1 analyze=$2 racegen=$3 initstore=$4

mkdir -p "$out/data" "$out/app" "$out/win"
"$racegen" --years 1 --seed 1 --races-per-day 2 --out "$out/data" >/dev/null
cp "$out/data/KVAnalyze.ini" "$out/data/KVHensaD.mdb" "$out/app/"
cp "$initstore" "$out/app/KVAnalyze_init.mdb"
printf '[main]\r\nDBDir=%s/\r\n[FILENAME]\r\nLOGDAT=KV.log\r\nLOGMAX=1000\r\n' "$out/data" > "$out/win/VELK.INI"
if ! KV_APPDIR=$out/app KV_WINDIR=$out/win "$analyze" --init --user テスト >"$out/init.log" 2>&1; then
  cat "$out/init.log" >&2
  exit 1
fi

# WHERE texts as the analyzer stores them: in today's table names. One names
# a table only the catalog's join list brings in; one is hidden.
sqlite3 "$out/app/KVAnalyze.mdb" <<'SQL'
INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文, 総件数, １着件数, ２着件数, ３着件数, 着外件数,
  勝率, 連対率, 複勝率, 単回収率, 複回収率, コメント, 表示, 作者名) VALUES
 ('A本命', '印', 'T競走馬データ.総合印=''1''', 120, 30, 20, 15, 55, 25, 41.7, 54.2, 88.5, 91.2, '本命の成績', -1, 'テスト'),
 ('B上位人気', '人気', 'T競走馬データ.基準人気順位<=3', 300, 80, 60, 50, 110, 26.7, 46.7, 63.3, 79.1, 85.0, '人気上位', -1, 'テスト'),
 ('C直前', '直前', 'T直前情報データ.直前オッズ指数>=50', 90, 12, 10, 9, 59, 13.3, 24.4, 34.4, 70.2, 77.7, '', -1, 'テスト'),
 ('D非表示', '印', 'T競走馬データ.馬番=''01''', 10, 1, 1, 1, 7, 10, 20, 30, 40, 50, '表示しない', 0, 'テスト');
INSERT INTO お気に入り直前なし (名称, グループ名, ＷＨＥＲＥ文, 総件数, １着件数, ２着件数, ３着件数, 着外件数,
  勝率, 連対率, 複勝率, 単回収率, 複回収率, コメント, 表示, 直前省略有無, 作者名) VALUES
 ('A本命', '印', 'T競走馬データ.総合印=''1''', 120, 30, 20, 15, 55, 25, 41.7, 54.2, 88.5, 91.2, '本命の成績', -1, -1, 'テスト'),
 ('B上位人気', '人気', 'T競走馬データ.基準人気順位<=3', 300, 80, 60, 50, 110, 26.7, 46.7, 63.3, 79.1, 85.0, '人気上位', -1, 0, 'テスト');
SQL
cp "$out/app/KVAnalyze.mdb" "$out/store.pristine"
