// The database layer's Jet mirrors: where they go, when they are rebuilt,
// what the progress window shows, and that a failed or cancelled rebuild
// keeps the previous mirror and names the file.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/db/jet_mirror.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/jet/jet_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using db::MirrorStatus;

// Runs updateMirror and ensureMirror on a private copy of the fixture and checks the status, the
// mirror path, the error log and the progress labels they leave. A typical test builds a mirror,
// notes its identity(), then changes the source, the environment or the cancel state and runs
// again, comparing the mirror with what it was. The error log is shared by the whole process, so
// it is reset before and after a test. The parameterised cases at the end repeat this with pages
// overwritten inside the source.
constexpr const char* kData = "velk_data_jet4.mdb";

class JetMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can rely on source naming a
    // real copy.
    if (jetFixture(kData).empty()) GTEST_SKIP() << missingFixtureMessage(kData);
    source = copyFixture(jetFixture(kData), folder.folder("velk"), "velk_data.mdb");
    errorLogger().reset();
  }
  void TearDown() override { errorLogger().reset(); }

  // Moves the source's modification time on by one second, as the data
  // service's daily rewrite does.
  void touchSource() {
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    // utimensat sets both times at once, so the access time is passed back as it was and just the
    // modification time moves.
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 1;
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
  }

  // Inode and modification time down to the nanosecond: equal strings before and after a call mean
  // the mirror was neither replaced nor rewritten. A path that cannot be read gives "missing", so
  // the comparison still works.
  static std::string identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  }

  // Temporary mirrors and SQLite journals left in the source's folder. The cache folder is not
  // searched.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(source).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp.") != std::string::npos || name.find("-journal") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // The newest log entry as "procedure: description", or an empty text when nothing was logged, so
  // that a missing entry shows as a failed comparison.
  std::string lastErrorText() const {
    const auto& entries = errorLogger().entries();
    return entries.empty() ? std::string() : entries.back().procedure + ": " + entries.back().error.description;
  }

  // Members are initialised in this order, and the two environment settings below take their paths
  // from folder, so it has to come first.
  TempDir folder;
  ScopedEnv cache{"XDG_CACHE_HOME", folder.file("cache")};
  ScopedEnv appFolder{"KV_APPDIR", folder.folder("app")};
  std::string source;
  ScriptedUi ui;
};

TEST_F(JetMirrorTest, BuildsTheMirrorBesideAWritableSource) {
  db::MirrorResult result = db::updateMirror(source, &ui);
  ASSERT_EQ(result.status, MirrorStatus::Rebuilt) << result.message;
  // value_or turns a missing mirror into an empty text, which fails the comparison instead of
  // reading an empty optional.
  EXPECT_EQ(result.mirror.value_or(""), source + ".mirror.sqlite");
  EXPECT_EQ(db::mirrorPathFor(source), source + ".mirror.sqlite");
  EXPECT_EQ(result.tables, 4);
  // The total over all four tables: the progress test sees 3, 19 and 3 rows for three of them,
  // which leaves 19 for the fourth.
  EXPECT_EQ(result.rows, 44);
  EXPECT_EQ(queryText(*result.mirror, "SELECT count(*) FROM D競走馬データ"), "19");
  EXPECT_TRUE(db::isMirrorFresh(source, *result.mirror));
  EXPECT_TRUE(leftovers().empty());
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(JetMirrorTest, ProgressShowsFileTableAndRowCount) {
  ASSERT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
  const std::string head = "リンク元データベースを変換中です\n（" + source + "）";
  // Each label is looked up on its own, so neither their order nor further labels in between are
  // fixed by this test.
  for (const std::string& label : {head, head + "\nD番組データ", head + "\nD番組データ　3件",
                                   head + "\nD競走馬データ　19件",
                                   head + "\nD競走馬データ　インデックス作成中（競走成績キー）",
                                   head + "\nD払戻情報データ　3件", head + "\n統計情報を作成中です"})
    EXPECT_NE(std::find(ui.progressLabels.begin(), ui.progressLabels.end(), label), ui.progressLabels.end())
        << label;
  EXPECT_GT(ui.doEventsCalls, 0);
}

TEST_F(JetMirrorTest, UnchangedSourceIsNotRebuilt) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  const std::string before = identity(mirror);
  // The first build has filled the labels; without clearing them the empty check below could not
  // speak for the second call.
  ui.progressLabels.clear();
  db::MirrorResult again = db::updateMirror(source, &ui);
  EXPECT_EQ(again.status, MirrorStatus::Fresh);
  EXPECT_EQ(again.mirror.value_or(""), mirror);
  EXPECT_EQ(identity(mirror), before);
  EXPECT_TRUE(ui.progressLabels.empty());
}

TEST_F(JetMirrorTest, TouchedSourceIsRebuilt) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  const std::string before = identity(mirror);
  // The content stays the same and just the time moves, which is already enough to make the mirror
  // stale.
  touchSource();
  EXPECT_FALSE(db::isMirrorFresh(source, mirror));
  db::MirrorResult again = db::updateMirror(source, &ui);
  EXPECT_EQ(again.status, MirrorStatus::Rebuilt);
  EXPECT_NE(identity(mirror), before);
  EXPECT_TRUE(db::isMirrorFresh(source, mirror));
}

TEST_F(JetMirrorTest, ForceRebuildsAFreshMirror) {
  ASSERT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
  // The source has not changed since the first build, so without force this call would return
  // Fresh.
  EXPECT_EQ(db::updateMirror(source, &ui, /*force=*/true).status, MirrorStatus::Rebuilt);
}

TEST_F(JetMirrorTest, TruncatedSourceKeepsThePreviousMirrorAndNamesTheFile) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  const std::string before = identity(mirror);
  // 100000 bytes are 24 pages of 4096 (98304) and 1696 bytes more, so the length itself gives the
  // damage away.
  fs::resize_file(source, 100000);
  db::MirrorResult result = db::updateMirror(source, &ui);
  EXPECT_EQ(result.status, MirrorStatus::Failed);
  // A failed rebuild still hands back the earlier mirror: callers must look at the status, not at
  // whether a path is present, to learn that the data is old.
  EXPECT_EQ(result.mirror.value_or(""), mirror);
  EXPECT_EQ(result.message,
            "Jetデータベースを読み込めません: ファイルが途中で切れています（100000 バイトはページの大きさ 4096 "
            "の倍数ではありません） (" + source + ")");
  EXPECT_EQ(lastErrorText(), "ensureMirror: " + result.message);
  EXPECT_EQ(errorLogger().entries().back().error.number, 3343);
  EXPECT_EQ(identity(mirror), before);
  EXPECT_EQ(queryText(mirror, "SELECT count(*) FROM D競走馬データ"), "19");
  EXPECT_TRUE(leftovers().empty());

  // Opening the store again does not try (and report) the same damage again.
  const std::size_t reported = errorLogger().entries().size();
  db::MirrorResult again = db::updateMirror(source, &ui);
  EXPECT_EQ(again.status, MirrorStatus::Failed);
  EXPECT_EQ(again.message, result.message);
  EXPECT_EQ(again.mirror.value_or(""), mirror);
  // The number of entries is compared because a second report would carry the same text as the
  // first and go unnoticed in lastErrorText().
  EXPECT_EQ(errorLogger().entries().size(), reported);
}

TEST_F(JetMirrorTest, DamagedSourceIsTriedAgainOnceItChanges) {
  ASSERT_TRUE(db::ensureMirror(source, &ui).has_value());
  fs::resize_file(source, 100000);
  EXPECT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Failed);
  const std::size_t reported = errorLogger().entries().size();
  fs::copy_file(jetFixture(kData), source, fs::copy_options::overwrite_existing);
  // The extra second sets the restored file's time apart from that of the failed attempt, even
  // when the copy follows within the clock's resolution.
  touchSource();
  EXPECT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
  EXPECT_EQ(errorLogger().entries().size(), reported);
}

TEST_F(JetMirrorTest, TruncatedSourceWithoutMirrorGivesNothing) {
  // 163840 is exactly 40 pages of 4096, so the page-multiple check passes and the damage is found
  // later, with a different message than for 100000 bytes.
  fs::resize_file(source, 163840);
  EXPECT_EQ(db::ensureMirror(source, &ui), std::nullopt);
  EXPECT_NE(lastErrorText().find("ensureMirror: Jetデータベースを読み込めません: ファイルが途中で切れているか壊れています"),
            std::string::npos)
      << lastErrorText();
  EXPECT_NE(lastErrorText().find("(" + source + ")"), std::string::npos);
  // With no earlier mirror to fall back on, the result is empty and no partial file may appear
  // under the mirror's name.
  EXPECT_FALSE(fs::exists(source + ".mirror.sqlite"));
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(JetMirrorTest, CancelKeepsThePreviousMirror) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  const std::string before = identity(mirror);
  touchSource();
  ui.progressShow();
  ui.cancelAfterChecks = 1;  // the cancel button is pressed once the program runs
  db::MirrorResult result = db::updateMirror(source, &ui);
  EXPECT_EQ(result.status, MirrorStatus::Cancelled);
  EXPECT_EQ(result.mirror.value_or(""), mirror);
  EXPECT_EQ(identity(mirror), before);
  // Cancelling leaves the mirror stale, so a later call still sees that there is work to do.
  EXPECT_FALSE(db::isMirrorFresh(source, mirror));
  EXPECT_TRUE(leftovers().empty());
  ASSERT_FALSE(errorLogger().entries().empty());
  // A cancellation is logged as a notice, which keeps it apart from real failures.
  EXPECT_TRUE(errorLogger().entries().back().notice);
  EXPECT_EQ(errorLogger().entries().back().error.description,
            "リンク元データベースの変換がキャンセルされました（" + source + "）");

  ui.progressShow();  // a new run of the progress window clears the cancel flag
  ui.cancelAfterChecks = -1;
  // Unlike a failure, a cancellation is not remembered against the source: the file is the same as
  // in the cancelled call, yet the rebuild is tried again.
  EXPECT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
}

TEST_F(JetMirrorTest, CancelledOperationStartsNoRebuild) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  touchSource();
  ui.progressShow();
  // With 0 the cancel is already in force at the first check, so neither a label nor a log entry
  // appears; with 1, as in the test above, the run begins and a notice is logged.
  ui.cancelAfterChecks = 0;  // cancelled before this source's turn came
  ui.progressLabels.clear();
  db::MirrorResult result = db::updateMirror(source, &ui);
  EXPECT_EQ(result.status, MirrorStatus::Cancelled);
  EXPECT_EQ(result.mirror.value_or(""), mirror);
  EXPECT_TRUE(ui.progressLabels.empty());
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(JetMirrorTest, CrashOfTheProgramKeepsThePreviousMirror) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  const std::string crasher = folder.file("crashing-mirror");
  std::ofstream(crasher) << "#!/bin/sh\necho 'TABLE D番組データ'\nkill -SEGV $$\n";
  fs::permissions(crasher, fs::perms::owner_all);
  ScopedEnv program("KV_MDBMIRROR", crasher);
  // The mirror is fresh at this point, so force is needed for the crashing program to be started
  // at all.
  db::MirrorResult result = db::updateMirror(source, &ui, /*force=*/true);
  EXPECT_EQ(result.status, MirrorStatus::Failed);
  EXPECT_EQ(result.mirror.value_or(""), mirror);
  EXPECT_EQ(result.message,
            "Jetデータベースの読み込み中に変換プログラムが異常終了しました（シグナル 11） (" + source + ")");
  EXPECT_EQ(lastErrorText(), "ensureMirror: " + result.message);
  EXPECT_EQ(queryText(mirror, "SELECT count(*) FROM D番組データ"), "3");
}

TEST_F(JetMirrorTest, MissingProgramIsReported) {
  ScopedEnv program("KV_MDBMIRROR", folder.file("no-such-program"));
  // No mirror was built before, so the missing program leaves nothing to return.
  EXPECT_EQ(db::ensureMirror(source, &ui), std::nullopt);
  EXPECT_EQ(lastErrorText(), "ensureMirror: Jetデータベースの変換プログラム " + folder.file("no-such-program") +
                                 " が見つかりません (" + source + ")");
  EXPECT_EQ(errorLogger().entries().back().error.number, 53);
}

TEST_F(JetMirrorTest, SourcesThatAreNotJetAreLeftAlone) {
  const std::string plain = folder.file("velk/plain.mdb");
  // 8192 bytes are two whole pages of 4096, so the length is plausible and it is the content that
  // rules the file out.
  std::ofstream(plain) << std::string(8192, 'x');
  // A file that is not Jet and a file that does not exist give the same status, and neither counts
  // as an error in the log.
  EXPECT_EQ(db::updateMirror(plain, &ui).status, MirrorStatus::NoSource);
  EXPECT_EQ(db::updateMirror(folder.file("velk/missing.mdb"), &ui).status, MirrorStatus::NoSource);
  EXPECT_TRUE(errorLogger().entries().empty());
  EXPECT_FALSE(fs::exists(plain + ".mirror.sqlite"));
}

TEST_F(JetMirrorTest, MirrorOfAnOlderLayoutIsRebuilt) {
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  ASSERT_EQ(queryText(mirror, "SELECT value FROM _kvmirror WHERE key = 'layout'"), "1");
  {
    sqlite3* db = nullptr;
    sqlite3_open(mirror.c_str(), &db);
    // Just the number stored in the mirror is changed and the source stays untouched, so it is the
    // mirror's side that makes it stale.
    sqlite3_exec(db, "UPDATE _kvmirror SET value = '0' WHERE key = 'layout'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  EXPECT_FALSE(db::isMirrorFresh(source, mirror));
  EXPECT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
}

TEST_F(JetMirrorTest, LeftoverOfACrashedRunIsRemoved) {
  // The child ends at once and is waited for, which yields the number of a process that is no
  // longer running. _exit skips the exit handlers and buffers copied from the test program.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // Temporary mirrors carry a process number at the end, for example ".tmp.4711"; here it belongs
  // to the finished child.
  const std::string leftover = source + ".mirror.sqlite.tmp." + std::to_string(gone);
  std::ofstream(leftover) << "half a mirror";
  ASSERT_EQ(db::updateMirror(source, &ui).status, MirrorStatus::Rebuilt);
  EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(JetMirrorTest, FreshMirrorInTheCacheIsUsed) {
  const std::string beside = db::ensureMirror(source, &ui).value_or("");
  const std::string cached = db::cachedMirrorPathFor(source);
  // rfind with position 0 matches at the very start or not at all, so this is a prefix test; the
  // next check compares the end of the path.
  EXPECT_EQ(cached.rfind(folder.file("cache") + "/kv/jet-mirrors/", 0), 0u) << cached;
  EXPECT_EQ(cached.substr(cached.size() - std::string("-velk_data.mdb.mirror.sqlite").size()),
            "-velk_data.mdb.mirror.sqlite");
  fs::create_directories(fs::path(cached).parent_path());
  // Moving the mirror leaves none beside the source, so Fresh below can come from the cached one
  // alone.
  fs::rename(beside, cached);
  db::MirrorResult result = db::updateMirror(source, &ui);
  EXPECT_EQ(result.status, MirrorStatus::Fresh);
  EXPECT_EQ(result.mirror.value_or(""), cached);
}

TEST_F(JetMirrorTest, SameNameInAnotherFolderGetsAnotherCachedMirror) {
  const std::string other = copyFixture(jetFixture(kData), folder.folder("other"), "velk_data.mdb");
  // Both names end in the same file name, so the part before it has to depend on the folder;
  // otherwise two sources would overwrite each other's mirror.
  EXPECT_NE(db::cachedMirrorPathFor(source), db::cachedMirrorPathFor(other));
}

TEST_F(JetMirrorTest, ReadOnlyFolderMirrorsIntoTheCache) {
  const std::string velk = fs::path(source).parent_path().string();
  // Read and execute still let the source be opened, but no new file can be created beside it,
  // which forces the cache path.
  fs::permissions(velk, fs::perms::owner_read | fs::perms::owner_exec);
  db::MirrorResult result = db::updateMirror(source, &ui);
  // Write access is given back before the checks, since a failing ASSERT returns at once and would
  // leave the folder locked when the test's files are removed.
  fs::permissions(velk, fs::perms::owner_all);
  ASSERT_EQ(result.status, MirrorStatus::Rebuilt) << result.message;
  EXPECT_EQ(result.mirror.value_or(""), db::cachedMirrorPathFor(source));
  EXPECT_FALSE(fs::exists(source + ".mirror.sqlite"));
}

TEST_F(JetMirrorTest, ScopeLendsItsUiToLinking) {
  {
    db::MirrorProgressScope scope(&ui);
    // No window is passed here, so the labels counted below reached ui through the scope.
    EXPECT_EQ(db::ensureMirror(source).value_or(""), source + ".mirror.sqlite");
  }
  const std::size_t shown = ui.progressLabels.size();
  EXPECT_GT(shown, 0u);
  // Without this the mirror would be fresh, and the unchanged label count would prove nothing
  // about a rebuild outside the scope.
  touchSource();
  EXPECT_TRUE(db::ensureMirror(source).has_value());  // rebuilt outside any scope: no window to report to
  EXPECT_EQ(ui.progressLabels.size(), shown);
}

// Damage inside the file, read by the real program as in production. Each
// damage is one the program refuses or crashes on: the caller keeps the
// mirror it had, logs the failure naming the file, and goes on.
struct InnerDamage {
  const char* name;
  std::uintmax_t offset;  // where the bytes are overwritten
  std::size_t length;
  unsigned char fill;
  const char* message;    // expected in the logged failure
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second Test base beside the one from JetMirrorTest.
class JetMirrorInnerDamage : public JetMirrorTest, public ::testing::WithParamInterface<InnerDamage> {};

TEST_P(JetMirrorInnerDamage, KeepsThePreviousMirrorAndLogsTheFile) {
  const InnerDamage& c = GetParam();
  const std::string mirror = db::ensureMirror(source, &ui).value_or("");
  // Had the first build failed, an empty path would equal the empty path of the failed second
  // call, and the comparison below would pass for nothing.
  ASSERT_FALSE(mirror.empty());
  const std::string before = identity(mirror);
  {
    // Opening for both reading and writing keeps the content; for writing alone it would be
    // truncated. The block closes the file before touchSource, as a late flush would set the
    // modification time again.
    std::fstream file(source, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(c.offset));
    const std::string bytes(c.length, static_cast<char>(c.fill));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  touchSource();
  db::MirrorResult result = db::updateMirror(source, &ui);
  EXPECT_EQ(result.status, MirrorStatus::Failed);
  EXPECT_EQ(result.mirror.value_or(""), mirror);
  EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("(" + source + ")"), std::string::npos) << result.message;
  EXPECT_EQ(lastErrorText(), "ensureMirror: " + result.message);
  EXPECT_EQ(identity(mirror), before);
  EXPECT_EQ(queryText(mirror, "SELECT count(*) FROM D競走馬データ"), "19");
  EXPECT_TRUE(leftovers().empty());
}

// Offsets are page numbers times 4096, and a length of 4096 overwrites exactly one page: page 27
// starts at byte 110592 and ends at 114687. The file keeps its size, so these cases get past the
// length check and fail with a message about the damaged structure.
INSTANTIATE_TEST_SUITE_P(
    Damaged, JetMirrorInnerDamage,
    ::testing::Values(
        InnerDamage{"CatalogDefinitionZeroed", 2 * 4096, 4096, 0x00, "カタログ（MSysObjects）の定義を読めません"},
        InnerDamage{"TableDefinitionOverwritten", 27 * 4096, 4096, 0xFF, "テーブル「D競走馬データ」の定義を読めません"},
        InnerDamage{"UsageMapOverwritten", 40 * 4096, 4096, 0xFF,
                    "テーブル「D競走馬データ」のデータのページ 45 がファイルの外にあります"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
