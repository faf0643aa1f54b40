#!/usr/bin/env bash
# KVFavorites under Xvfb on demo data (one generated year, the demo
# favorites): the window after start-up at its first size and enlarged,
# the display-settings dialog, and the window with its calendar (過去分)
# open, written to OUT_DIR as kvfavorites_viewer.png,
# kvfavorites_viewer_wide.png, kvfavorites_display_settings.png and
# kvfavorites_calendar.png for people to look at.
#   viewer_screenshots.sh SOURCE_DIR BIN_DIR INIT_STORE OUT_DIR
set -euo pipefail
root=$1 bin=$2 init_store=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data=$work/data app=$work/app win=$work/win
"$bin/kvracegen" --years 1 --seed 1 --out "$data" >/dev/null
mkdir -p "$app" "$win"
cp "$data/KVAnalyze.ini" "$data/KVHensaD.mdb" "$app/"
cp "$init_store" "$app/KVAnalyze_init.mdb"
printf '[main]\r\nDBDir=%s\r\n[FILENAME]\r\nLOGDAT=KV.log\r\nLOGMAX=1000\r\n' "$data" >"$win/VELK.INI"
export KV_APPDIR=$app KV_WINDIR=$win XDG_CONFIG_HOME=$work/config
"$bin/KVAnalyze" --init --user デモユーザー >/dev/null 2>&1
"$root/scripts/demo_favorites" "$bin" >/dev/null
"$bin/KVFavorites" --generate >/dev/null

# The menu 更新 is the first of the menu bar; → moves to オプション, whose
# first command is 表示設定.
viewer='w=$(xdotool search --onlyvisible --name "^本日のお気に入り$" | tail -n 1)'
enlarge="$viewer; xdotool windowsize \"\$w\" 1500 900"
open_display_settings="$viewer
xdotool mousemove --window \"\$w\" 15 12 click 1; sleep 0.5; xdotool key Right; sleep 0.3; xdotool key Down Return"
# Escape closes the dialog; 過去分 sits right of the date box, at the top left.
open_calendar="xdotool key Escape; sleep 0.5; $viewer
xdotool mousemove --window \"\$w\" 205 46 click 1"
"$root/scripts/screenshots" --out "$out" --wait 2 --shot '本日のお気に入り=kvfavorites_viewer' \
  --do "$enlarge" --wait 1 --shot '本日のお気に入り=kvfavorites_viewer_wide' \
  --do "$open_display_settings" --shot '本日のお気に入り表示設定=kvfavorites_display_settings' \
  --do "$open_calendar" --wait 1 --shot '本日のお気に入り=kvfavorites_calendar' \
  -- "$bin/KVFavorites" /SKIP
