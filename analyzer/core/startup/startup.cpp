/*
 * Brings the analyzer from program start to its main window. Main takes the instance lock, reads
 * the settings, makes sure a store exists and then either opens it or initialises it by
 * compacting, linking and upgrading, in that order. Every fatal failure becomes a ProgramEnd
 * exception, which Main turns into a failed result and mnuDB_Init into false. The steps share
 * state_, whose dbMain is the connection the main window works on, and lockWaitScope_, which
 * exists only while start-up or a re-initialisation runs.
 */
#include "analyzer/core/startup/startup.h"

#include <ctime>
#include <filesystem>
#include <set>

#include "analyzer/core/startup/empty_store.h"
#include "common/catalog/catalog_reader.h"
#include "common/db/access_layer.h"
#include "common/db/database_file.h"
#include "common/db/db_errors.h"
#include "common/db/jet_mirror.h"
#include "common/db/journal_mode.h"
#include "common/db/linked_tables.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/settings/demo_data.h"
#include "common/settings/file_copy.h"
#include "common/store/addin_registration.h"
#include "common/store/store_tables.h"

namespace kv::analyzer {
namespace {

// The first start without VELK.INI: says where it goes or, for an installed
// suite, offers the demo race data in its place. "" when VELK.INI is there
// now; else the text the program ends with (already shown).
std::string velkIniFirstStart(Ui& ui, const std::string& app) {
  const std::string title = kAppTitle;
  const std::string missing = velkIniMissingText();
  const std::string generator = demoGeneratorProgram();
  // Without a generator there is nothing to offer, so the user only gets the message.
  if (generator.empty()) {
    ui.msgBox({missing, MsgButtons::OK, MsgIcon::Exclamation, title, true});
    return missing;
  }
  const std::string question = missing + "\n\n代わりにデモデータ（架空のレース３年分）を作成して使いますか？";
  if (ui.msgBox({question, MsgButtons::YesNo, MsgIcon::Question, title, true}) != MsgAnswer::Yes) return missing;
  ui.progressLabel("デモデータを作成中です");
  std::string error;
  if (!createDemoData(generator, app, 3, error)) {
    ui.msgBox({error, MsgButtons::OK, MsgIcon::Critical, title, true});
    return error;
  }
  return {};
}

constexpr const char* kAuthorPrompt = "お気に入りの作者名に使用する名称を登録して下さい";

// A single blank is what frmBaseSet stores for a name left empty, so it counts as no name.
bool isBlankUser(const std::string& user) { return user.empty() || user == " "; }

}  // namespace

// Keeps the text so that beginWrite can show it again, and lets the window process events so that
// it appears before a long step starts.
void Startup::label(const std::string& text) {
  currentLabel_ = text;
  ui_.progressLabel(text);
  ui_.doEvents();
}

db::Transaction Startup::beginWrite(db::Connection& db) {
  db::Transaction transaction(db);
  // Waiting for the lock may have put a notice in the window; once the transaction has begun, the
  // label of the running step returns.
  if (lockWaitScope_ && lockWaitScope_->takeNoticeShown()) label(currentLabel_);
  return transaction;
}

// Never returns. Callers rely on this: funDBChk, for one, has no return value after its last call.
void Startup::endProgram(const std::string& reason) { throw ProgramEnd{reason}; }

// Writes the failure to the log and ends the program. Exceptions other than KvError have no number
// of their own and are filed as kSqlError.
void Startup::fail(const std::exception& e, const char* procedure) {
  if (auto* kvError = dynamic_cast<const KvError*>(&e))
    errorLogger().error(*kvError, procedure);
  else
    errorLogger().error(ErrorInfo{err::kSqlError, e.what()}, procedure);
  endProgram(std::string(procedure) + ": " + e.what());
}

// Ends the program when another one holds the store. step names what could not be done and kept
// what is unchanged: with kept "リンク" the text says "リンクは前のままです。". After a cancel by the user, the
// advice to close other programs is left out.
void Startup::endLocked(const KvError& e, const char* procedure, const std::string& step, const std::string& kept) {
  errorLogger().error(e, procedure);
  const bool cancelled = lockWaitScope_ && lockWaitScope_->lastFailure() == db::LockWaitEnd::Cancelled;
  std::string text = "他のプログラムがデータベースを使用中のため、" + step +
                     (cancelled ? "を中止しました。" : "ができませんでした。") + "\n（" + state_.catalog.strDBName +
                     "）\n" + kept + "は前のままです。";
  if (!cancelled) text += "他のプログラムを終了してから、もう一度起動して下さい。";
  ui_.msgBox({text, MsgButtons::OK, MsgIcon::Exclamation, {}, false});
  endProgram(text);
}

// Two nested try blocks are needed because fail() throws ProgramEnd from inside a handler, and a
// handler beside it could not catch that. The inner block turns any other exception into
// ProgramEnd; the outer one does the clean-up for all failures.
StartupResult Startup::Main(const std::function<void()>& showMainWindow) {
  StartupResult result;
  // Access race databases are mirrored while the store is opened; the
  // start-up window shows that progress and its cancel button stops it.
  db::MirrorProgressScope mirrorProgress(&ui_);
  lockWaitScope_.emplace(ui_, lockWait_);
  try {
    try {
      const std::string title = kAppTitle;
      // Comes before any settings or store access, so a second instance ends without touching
      // them.
      if (!instanceLock_.acquire(joinPath(programFolder(), "KVAnalyze.lock"))) {
        const std::string text = "「" + title + "」は、既に起動されています。";
        ui_.msgBox({text, MsgButtons::OK, MsgIcon::Information, title, true});
        endProgram(text);
      }

      ui_.progressShow();
      ui_.doEvents();
      label("INIファイル読込中です");

      GetIniFile(state_.velk);
      subIniGetAll(state_.catalog);
      // Only when both VELK.INI and the store are absent does this count as a first start; with a
      // store present, start-up goes on without the INI file.
      if (!fileExists(velkIniPath()) && !fileExists(state_.catalog.strDBName)) {
        const std::string failure = velkIniFirstStart(ui_, state_.catalog.strAppPath);
        if (!failure.empty()) endProgram(failure);
        // Both are read again because the values loaded above date from before VELK.INI existed.
        GetIniFile(state_.velk);
        subIniGetAll(state_.catalog);
      }

      if (funDBChk()) {
        // A store just copied into place still needs its links and schema steps, whatever the
        // settings say about skipping them.
        state_.catalog.intInitSkip = false;
        result.storeCreated = true;
      }

      const std::string& store = state_.catalog.strDBName;
      // Readers and one writer at once: the viewer and the server may hold
      // the store while it is initialised. A store another program holds
      // open in the old mode right now is switched at a later start.
      db::useWriteAheadLog(store);
      state_.strUser = db::GetRegdata(store, "User");
      if (isBlankUser(state_.strUser)) askForAuthorName();

      errorLogger().LogAppName = executableName();

      const std::string version = versionText();
      // These checks can only switch the skipping off. A new program version may need schema
      // changes, and another data folder makes the links point to the wrong files.
      if (db::GetRegdata(store, "Version") != version) state_.catalog.intInitSkip = false;
      if (db::GetRegdata(store, "DBDir") != state_.velk.strDBDir) state_.catalog.intInitSkip = false;

      if (state_.catalog.intInitSkip) {
        // Without initialisation the connection is opened here; otherwise subDB_Set leaves it open
        // in dbMain.
        state_.dbMain = openStore();
      } else {
        subDB_Init();
        result.initialised = true;
        // Recorded only after subDB_Init has returned. If it ends the program, the old values
        // stay, so a start caused by a new version or folder initialises again next time.
        db::SetRegdata(store, "Version", version);
        db::SetRegdata(store, "DBDir", state_.velk.strDBDir);
      }

      readColorSettings();
      errorLogger().notice("起動しました", "Main");

      lockWaitScope_.reset();  // the main window's work waits as usual
      if (showMainWindow) showMainWindow();
      ui_.progressHide();

      // Asks a second time when the name is still blank, for instance because the first dialog was
      // cancelled.
      if (isBlankUser(state_.strUser)) askForAuthorName();
      result.ok = true;
    } catch (const ProgramEnd&) {
      throw;
    } catch (const std::exception& e) {
      fail(e, "Main");
    }
  } catch (const ProgramEnd& end) {
    ui_.progressHide();
    // A failed start leaves no open connection behind.
    state_.dbMain.reset();
    result.ok = false;
    result.failure = end.reason;
  }
  // Does nothing after a successful start, where the scope is already gone; on the failure path it
  // ends the scope.
  lockWaitScope_.reset();
  return result;
}

void Startup::askForAuthorName() {
  ui_.msgBox({kAuthorPrompt, MsgButtons::OK, MsgIcon::None, {}, false});
  frmBaseSet();
}

void Startup::frmBaseSet() {
  // No value means the dialog was cancelled and changes nothing. An empty entry is stored as one
  // blank, so the question comes back at the next start.
  auto entered = ui_.baseSettingsDialog(state_.strUser);
  if (!entered) return;
  state_.strUser = entered->empty() ? " " : *entered;
  db::SetRegdata(state_.catalog.strDBName, "User", state_.strUser);
}

// Returns false when a usable store is there and true when one was just copied into place; every
// other outcome ends the program. The backup is tried before the initial database.
bool Startup::funDBChk() {
  try {
    const std::string& store = state_.catalog.strDBName;
    const std::string& app = state_.catalog.strAppPath;
    if (fileExists(store)) {
      // A store that is not a database would otherwise only surface as a
      // failed compaction; name the file and leave it as it is.
      if (!db::isDatabaseFile(store)) {
        const std::string text =
            "データベース（" + store + "）はデータベースの形式ではありません。" + "\n" + "ファイルはそのまま残しています。";
        ui_.msgBox({text, MsgButtons::OK, MsgIcon::Critical, {}, false});
        endProgram(text);
      }
      // An empty store is moved away first, and the code below then treats it like an absent one.
      if (!isEmptyStore(store)) return false;
      moveEmptyStoreAside(store);
    }

    const std::string backup = joinPath(app, "KVAnalyze.mdb.001");
    if (fileExists(backup)) {
      label("KVAnalyze.mdbが存在しないのでバックアップから復元します");
      // A backup that cannot be copied ends the program instead of falling through to the initial
      // database, so the user is not given a fresh store while a backup exists.
      if (Fun_blnCopyFile(backup, store, true)) return true;
      const std::string text = "バックアップからのリカバリーに失敗しました。ＫＶＡを再起動後に再度行って下さい";
      ui_.msgBox({text, MsgButtons::OK, MsgIcon::None, {}, false});
      endProgram(text);
    }

    const std::string initial = joinPath(app, "KVAnalyze_init.mdb");
    if (fileExists(initial)) {
      label("KVAnalyze.mdbが存在しないので初期化します");
      if (Fun_blnCopyFile(initial, store, true)) return true;
      const std::string text = "初期化用データベースからのコピーに失敗しました。ＫＶＡを再起動後に再度行って下さい";
      ui_.msgBox({text, MsgButtons::OK, MsgIcon::None, {}, false});
      endProgram(text);
    }

    const std::string text = "初期化用データベースが存在しません。再セットアップを行って下さい";
    ui_.msgBox({text, MsgButtons::OK, MsgIcon::None, {}, false});
    endProgram(text);
  } catch (const ProgramEnd&) {
    throw;
  } catch (const std::exception& e) {
    fail(e, "funDBChk");
  }
}

void Startup::moveEmptyStoreAside(const std::string& store) {
  const std::string aside = emptyStoreAsidePath(store, std::time(nullptr));
  // If the move fails, the exception leaves this method and funDBChk copies nothing over the old
  // file.
  moveStoreAside(store, aside);
  const std::string text = "データベース（" + store + "）は空のため（お気に入りなどのテーブルがありません）、" + aside +
                           " に移して復元します";
  errorLogger().error(ErrorInfo{err::kNotADatabase, text}, "funDBChk");
  label(std::filesystem::path(store).filename().string() + "が空のため、" +
        std::filesystem::path(aside).filename().string() + " に移しました");
}

// Compacts first, while this program holds no store connection of its own in dbMain, then links,
// then upgrades. A step that fails throws ProgramEnd, so the later ones do not run.
void Startup::subDB_Init() {
  try {
    const std::string& store = state_.catalog.strDBName;
    label("データベースの最適化中です\n（" + store + "）");
    const std::string title = kAppTitle;
    if (!db::DBComp(store, ui_, title)) {
      const std::string text = std::string("起動時にエラーが発生しました。") + "\n" + "システムを終了します。";
      ui_.msgBox({text, MsgButtons::OK, MsgIcon::Critical, title + " - データベース最適化", true});
      endProgram(text);
    }
    label("データベースの最適化を終了しました\n（" + store + "）");
    subDB_Link();
    subDB_Set();
  } catch (const ProgramEnd&) {
    throw;
  } catch (const std::exception& e) {
    fail(e, "subDB_Init");
  }
}

void Startup::subDB_Link() {
  db::ConnectionPtr store;
  try {
    label("リンク再作成中です");
    const Catalog& c = state_.catalog;
    // Holds references into the catalog and state_, so those strings must stay unchanged until the
    // last link is made.
    struct Link {
      const std::string& source;
      const std::string& table;
    };
    std::vector<Link> links;
    auto linkAll = [&](const std::vector<std::string>& tables, const std::string& source) {
      // The table lists count from 1; element 0 is skipped, and an empty list adds nothing.
      for (size_t i = 1; i < tables.size(); ++i) links.push_back({source, tables[i]});
    };
    linkAll(c.strThisLink, state_.velk.strThisMdb);
    linkAll(c.strDataLink, state_.velk.strDataMdb);
    linkAll(c.strCodeLink, state_.velk.strCodeMdb);
    linkAll(c.strKetoLink, state_.velk.strKetoMdb);
    state_.strHensaMdb = joinPath(c.strAppPath, "KVHensaD.mdb");
    linkAll(c.strHensaLink, state_.strHensaMdb);

    // Mirrors of the service's Access files are brought up to date before
    // the store is locked: that can take minutes, the links take moments.
    std::set<std::string> sources;
    for (const Link& link : links) {
      // Many tables share a source file, which is resolved once: three tables from one file make
      // three links but one call. The name goes into the set before the attempt, so a source that
      // fails is not tried again either.
      if (!sources.insert(link.source).second) continue;
      try {
        db::resolveLinkSource(link.source);
      } catch (const std::exception&) {
        // As a link that cannot be made: it stays absent, without a word.
      }
    }

    // One transaction: the links are re-made all together or not at all.
    store = openStore();
    {
      db::Transaction transaction = beginWrite(*store);
      for (const Link& link : links) db::TBLink(*store, link.source, link.table);
      transaction.commit();
    }
    // subDB_Set opens its own connection for the next step.
    store->Close();
    label("リンク再作成を終了しました");
  } catch (const std::exception& e) {
    const auto* kvError = dynamic_cast<const KvError*>(&e);
    if (kvError && db::isLockError(kvError->number())) endLocked(*kvError, "subDB_Link", "リンクの再作成", "リンク");
    fail(e, "subDB_Link");
  }
}

// Never returns a null connection: it gives an open store or throws. Keeping the lock error's
// number lets subDB_Link and subDB_Set recognise it with isLockError and call endLocked.
db::ConnectionPtr Startup::openStore() {
  const std::string& path = state_.catalog.strDBName;
  if (db::ConnectionPtr store = db::DBOpn(path)) return store;
  // A store another program holds is reported as such by the step that
  // needed it; anything else as a store that cannot be opened.
  const ErrorInfo& why = db::lastDBOpnError();
  if (db::isLockError(why.number)) throw KvError(why.number, why.description);
  throw KvError(err::kDbFileNotFound, "データベース（" + path + "）を開けません");
}

// Tells whether a table or column exists by opening a query on it; any exception counts as no.
bool Startup::probe(const std::string& sql) {
  try {
    state_.dbMain->openSnapshot(sql);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Startup::upgradeSchema() {
  // Each step is skipped when its probe succeeds, so running the upgrade
  // again changes nothing; a store that cannot be altered runs on as it is.
  db::Connection& db = *state_.dbMain;
  // Errors are swallowed here and in addField, so one failed change does not stop the following
  // ones or undo the transaction in subDB_Set.
  auto run = [&](const std::string& sql) {
    try {
      db.Execute(sql);
    } catch (const std::exception&) {
    }
  };
  auto addField = [&](const char* table, const char* field, const char* type, const char* size) {
    try {
      db::TBAddFld(db, table, field, type, size, ui_);
    } catch (const std::exception&) {
    }
  };

  if (!probe("select 表示 from お気に入り")) {
    run("ALTER TABLE お気に入り ADD COLUMN 表示 BIT");
    // Favorites that existed before the column are set to be shown.
    run("update お気に入り set 表示=True");
  }
  // One probe stands for the whole group: if 単平均配当 is there, none of these columns is added.
  if (!probe("select 単平均配当 from お気に入り"))
    for (const auto& c : store::favoriteResultColumns()) addField("お気に入り", c.name, c.typeName, c.size);
  if (!probe("select 色 from お気に入り")) addField("お気に入り", "色", "数値型 (長整数)", "4");
  if (!probe("select 登録日時 from お気に入り")) addField("お気に入り", "登録日時", "日付型", "-");
  // The first probe asks whether the table exists at all, since a store without it needs no
  // column.
  if (probe("select * from お気に入り直前なし") && !probe("select 作者名 from お気に入り直前なし"))
    addField("お気に入り直前なし", "作者名", "ﾃｷｽﾄ型", "50");
  if (!probe("select 作者名 from お気に入り")) addField("お気に入り", "作者名", "ﾃｷｽﾄ型", "50");
  if (!probe("select * from 色設定")) {
    run(store::kCreateColorSettings);
    run(store::kInsertColorSettingsDefault);
  }
  if (!probe("select * from 分析結果表示設定")) {
    run(store::kCreateResultDisplaySettings);
    // The default rows go in only when the table could not be read before, so settings the user
    // has changed are not overwritten.
    for (const auto& row : store::resultDisplaySettingsDefaultRows()) run(row);
  }
  if (!probe("select お気に入り名称 from Tお気に入り該当馬")) {
    run("ALTER TABLE Tお気に入り該当馬 ADD COLUMN お気に入り名称 CHAR 255");
    run("ALTER TABLE Tお気に入り該当馬 DROP COLUMN 名称");
  }
  if (!probe("select * from 一覧表示設定")) run(store::kCreateListDisplaySettings);
}

void Startup::registerAddIns() {
  db::Connection& db = *state_.dbMain;
  const std::string& app = state_.catalog.strAppPath;
  // The registered path is the program as it is started on this platform.
  store::registerAddIn(db, {"KVAnalyze", "過去データ分析", joinPath(app, "KVAnalyze")});
  store::registerAddIn(db, {"KVFavorites", "本日のお気に入り", joinPath(app, "KVFavorites")});

  // Clears the old rows first, so that repeated initialisation does not pile up duplicates.
  db.Execute("delete * from Sアドイン項目管理 Where ソフトID='KVFavorites'");
  auto items = db.openDynaset("Sアドイン項目管理");
  struct Item {
    const char* column;
    const char* description;
  };
  for (const Item& item : {Item{"お気に入り件数", "お気に入りに該当した件数"},
                           Item{"お気に入り名称", "該当したお気に入りの名称（複数ある場合はカンマでつなげて表示）"}}) {
    items->AddNew();
    items->setField("ソフトID", std::string("KVFavorites"));
    items->setField("区分", std::string("B"));
    // Each row tells where the figure is found: this store, the table below and the column in
    // item.column.
    items->setField("MDB名", state_.catalog.strDBName);
    items->setField("テーブル名", std::string("Tお気に入り該当馬"));
    items->setField("項目名", std::string(item.column));
    items->setField("説明", std::string(item.description));
    items->Update();
  }
}

void Startup::subDB_Set() {
  try {
    label("アドイン管理登録中です");
    // Goes straight into state_, since this connection stays open as the main one.
    state_.dbMain = openStore();
    // One transaction: a failure leaves the schema and the add-in rows as
    // they were, never half-registered.
    db::Transaction transaction = beginWrite(*state_.dbMain);
    // Must come before the registration, whose rows name the column お気に入り名称 that the upgrade adds
    // to stores lacking it.
    upgradeSchema();
    registerAddIns();
    transaction.commit();
    label("アドイン管理登録終了しました");
  } catch (const std::exception& e) {
    const auto* kvError = dynamic_cast<const KvError*>(&e);
    if (kvError && db::isLockError(kvError->number()))
      endLocked(*kvError, "subDB_Set", "データベースの更新", "データベースの内容");
    fail(e, "subDB_Set");
  }
}

void Startup::readColorSettings() {
  if (!state_.dbMain) throw KvError(err::kDbFileNotFound, "データベース（" + state_.catalog.strDBName + "）を開けません");
  state_.colors = store::readColorSettings(*state_.dbMain);
}

// Initialises again from the running program. ProgramEnd is caught here, so a failure gives false
// and the program continues.
bool Startup::mnuDB_Init() {
  db::MirrorProgressScope mirrorProgress(&ui_);
  lockWaitScope_.emplace(ui_, lockWait_);
  ui_.progressShow();
  // The store must not be held open by this program while it is compacted. Only subDB_Set opens
  // dbMain again, so after a false result the connection may be empty.
  state_.dbMain.reset();
  bool ok = true;
  try {
    subDB_Init();
  } catch (const ProgramEnd&) {
    ok = false;
  }
  lockWaitScope_.reset();
  ui_.progressHide();
  return ok;
}

}  // namespace kv::analyzer
