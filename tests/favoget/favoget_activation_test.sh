#!/usr/bin/env bash
# KVFavoget as another program meets it: the first call starts it through its
# .service file (in a private XDG_DATA_DIRS, on a private bus from
# dbus-run-session), real clients call it, and for every kind of call the
# rows it writes are compared with what KVFavorites --generate writes for the
# same settings on the same store; a run that fails answers false and
# changes nothing.
#   favoget_activation_test.sh KVFavoget KVAnalyze kvracegen KVAnalyze_init.mdb [KVFavorites]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ ${1:-} != --inside ]]; then
  favoget=$1 analyze=$2 racegen=$3 initstore=$4 viewer=${5:-}
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  "$here/make_favoget_app.sh" "$tmp" "$analyze" "$racegen" "$initstore"
  mkdir -p "$tmp/xdg/dbus-1/services"
  printf '[D-BUS Service]\nName=KVFavoget.clsKVFavoGet\nExec=%s --idle-seconds 120\n' "$favoget" \
    > "$tmp/xdg/dbus-1/services/KVFavoget.clsKVFavoGet.service"
  # The bus daemon reads its service folders and passes its environment to
  # the programs it starts: both are fixed before it starts.
  export XDG_DATA_DIRS=$tmp/xdg KV_APPDIR=$tmp/app KV_WINDIR=$tmp/win
  unset DISPLAY WAYLAND_DISPLAY
  status=0
  # The server started by a session must end with it.
  ended_with_bus() {
    local pid
    pid=$(cat "$tmp/server.pid" 2>/dev/null)
    [[ $pid =~ ^[0-9]+$ ]] || { echo "FAIL: no process id of the server: $pid" >&2; return 1; }
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    echo "FAIL: KVFavoget still runs after its bus went away" >&2
    kill "$pid"
    return 1
  }
  # First as from a scheduled job: no display at all, so no window.
  (unset QT_QPA_PLATFORM; dbus-run-session -- "$0" --inside "$tmp" "$viewer" all) || status=1
  ended_with_bus || status=1
  # Then with a (virtual) display: the same calls with the progress window.
  rm -f "$tmp/app/KV.log" "$tmp/server.pid"
  QT_QPA_PLATFORM=offscreen dbus-run-session -- "$0" --inside "$tmp" "$viewer" window 2>/dev/null || status=1
  ended_with_bus || status=1
  # Without calls it ends by itself after its idle time.
  if ! dbus-run-session -- bash -c '"$1" --idle-seconds 1 & pid=$!
        for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || { wait $pid; exit $?; }; sleep 0.1; done
        kill $pid; exit 1' _ "$favoget" 2>/dev/null; then
    echo "FAIL: KVFavoget did not end after its idle time" >&2
    status=1
  fi
  ((status)) || echo "favoget activation: the server ended with its bus and after its idle time"
  exit $status
fi

tmp=$2 viewer=$3 scope=$4
store=$tmp/app/KVAnalyze.mdb
name=KVFavoget.clsKVFavoGet path=/clsKVFavoGet iface=KVFavoget._clsKVFavoGet
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [[ $2 == "$3" ]] || fail "$1: expected [$3], got [$2]"; }
dump() {
  sqlite3 -cmd '.timeout 10000' -cmd '.mode quote' "$store" \
    'SELECT * FROM T本日のお気に入り ORDER BY rowid;' "SELECT '--';" 'SELECT * FROM Tお気に入り該当馬 ORDER BY rowid;'
}
rows() { sqlite3 -cmd '.timeout 10000' "$store" 'SELECT count(*) FROM T本日のお気に入り'; }
fresh_store() { cp "$tmp/store.pristine" "$store"; }
# What the viewer writes for the same settings (its own run on a fresh store).
viewer_dump() {
  fresh_store
  "$viewer" --generate "$@" >/dev/null 2>&1 || true
  dump
}
compare_with_viewer() {
  local what=$1; shift
  local server_rows server_dump
  server_rows=$(rows)
  server_dump=$(dump)
  [[ $server_rows -gt 0 ]] || fail "$what: no rows written"
  if [[ -n $viewer ]]; then
    [[ $server_dump == "$(viewer_dump "$@")" ]] || fail "$what: rows differ from KVFavorites --generate $*"
  fi
}

today_key=$(sqlite3 "$tmp/data/velk_this.mdb" 'SELECT レースキー FROM T番組データ ORDER BY レースキー LIMIT 1 OFFSET 1')
past=$(sqlite3 "$tmp/data/velk_data.mdb" 'SELECT max(年月日) FROM D番組データ')
past_date=${past:0:4}/${past:4:2}/${past:6:2}

expect_eq "not running before the first call" \
  "$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner $name)" \
  "(false,)"

# Today mode, every race (gdbus; the first call starts the server).
fresh_store
expect_eq "gdbus today" "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet '' true '' 0 false)" "(true,)"
compare_with_viewer "today mode"
gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
  -m org.freedesktop.DBus.GetConnectionUnixProcessID $name | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/' > "$tmp/server.pid"
# A race key is a value, never SQL: this one names no race, so nothing changes.
before=$(dump)
expect_eq "quoted race key" \
  "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet "$today_key' OR 'a'='a" true '' 0 false)" "(false,)"
[[ $(dump) == "$before" ]] || fail "quoted race key: the tables changed"

if [[ $scope == window ]]; then
  ((failures == 0)) && echo "favoget activation with a display: passed"
  exit $((failures > 0))
fi

# Past-date mode (busctl; a 16-bit integer is n).
fresh_store
expect_eq "busctl past date" \
  "$(busctl --user call $name $path $iface KVFavoGet sbsnb '' false "$past_date" 0 true)" "b true"
compare_with_viewer "past-date mode $past_date" --date "$past_date"
[[ $(dump) == *"'$past'"* ]] || fail "past-date mode: no row of $past"

# One race key.
fresh_store
expect_eq "gdbus race key" \
  "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet "$today_key" true '' 0 false)" "(true,)"
compare_with_viewer "race key $today_key" --rkey "$today_key"

# No-late-info favorites.
fresh_store
expect_eq "busctl no-late-info" "$(busctl --user call $name $path $iface KVFavoGet sbsnb '' true '' 1 false)" "b true"
compare_with_viewer "no-late-info mode" --chokunasi
[[ $(dump) == *"'【直前省略モード】'"* ]] || fail "no-late-info mode: no row of a favorite without late information"

# A favorite whose query cannot run, read after favorites that wrote rows:
# the run is rolled back, the caller is told false, both tables stay.
fresh_store
expect_eq "before the failing favorite" "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet '' true '' 0 false)" "(true,)"
before=$(dump)
sqlite3 -cmd '.timeout 10000' "$store" \
  "INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文, 表示) VALUES ('E壊れた', '印', 'T競走馬データ.存在しない列=1', -1)"
expect_eq "failing favorite" "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet '' true '' 0 false)" "(false,)"
[[ $(dump) == "$before" ]] || fail "failing favorite: the tables changed"

# KVFavoGetAfter (dbus-send): an empty reply at once, today mode over the
# normal favorites whatever the last call set; the rows appear when its run
# commits.
fresh_store
busctl --user call $name $path $iface KVFavoGet sbsnb '' false "$past_date" 1 false >/dev/null
fresh_store
reply=$(dbus-send --session --print-reply --dest=$name $path $iface.KVFavoGetAfter string:'' boolean:false)
[[ $reply == "method return"* ]] || fail "dbus-send KVFavoGetAfter: $reply"
for _ in $(seq 1 300); do [[ $(rows) -gt 0 ]] && break; sleep 0.1; done
compare_with_viewer "KVFavoGetAfter"

# A missing store: false, and nothing is created.
mv "$store" "$tmp/store.away"
expect_eq "missing store" "$(gdbus call --session -d $name -o $path -m $iface.KVFavoGet '' true '' 0 false)" "(false,)"
[[ ! -e $store ]] || fail "missing store: a store file was created"
mv "$tmp/store.away" "$store"

# The server wrote its start notice once, under its own name.
log=$(iconv -f CP932 -t UTF-8 "$tmp/app/KV.log")
expect_eq "start notices" "$(grep -c $'\tKVFavoget\t.*\tClass_Initialize\t0\t起動しました' <<<"$log")" "1"

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "favoget activation without a display: passed"
