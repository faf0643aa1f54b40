// DBComp: compaction of the store in place through its work file.

#include <ctime>
#include <filesystem>

#include "common/db/access_layer.h"
#include "common/db/compaction.h"
#include "common/db/database_file.h"
#include "common/errors.h"
#include "common/settings/app_paths.h"
#include "common/ui/ui.h"

namespace kv::db {
namespace {

// How far the compaction got when something failed.
enum class CompactionStep { Compact, CopyBack, DeleteWorkFile };

}  // namespace

bool DBComp(const std::string& path, Ui& ui, const std::string& appTitle) {
  const std::string caption = appTitle + " - データベース最適化";
  auto show = [&](const std::string& text) {
    ui.msgBox({text, MsgButtons::OK, MsgIcon::Critical, caption, true});
  };

  CompactionStep step = CompactionStep::Compact;
  try {
    const std::string workPath = compactionWorkPath(path);

    // A work file left over means the previous run ended during compaction:
    // it is kept under a dated name for inspection.
    if (fileExists(workPath)) {
      if (!isWritableFile(workPath)) {
        show("データベース一時ファイルが、書込み禁止の状態になっています");
        return false;
      }
      show("前回起動時に異常終了しています。\n起動されたら、データに異常がないか、ご確認下さい。");
      const std::string kept = keptWorkFilePath(path, std::time(nullptr));
      if (std::filesystem::exists(kept)) throw KvError(err::kPathAccess, "ファイル '" + kept + "' は既に存在します。");
      std::filesystem::rename(workPath, kept);
    }

    if (!fileExists(path)) {
      show("データベース（" + path + "）が存在しません。");
      return false;
    }
    if (!isWritableFile(path)) {
      show("データベースファイルが、書込み禁止の状態になっています");
      return false;
    }

    StoreCompaction compaction(path, workPath);
    compaction.compact();
    step = CompactionStep::CopyBack;
    try {
      compaction.copyBack();
    } catch (const KvError& e) {
      if (e.number() != err::kDbExclusive) throw;
      // Another program held or changed the store meanwhile; the store is
      // as it was, so go on without compacting it, as when it was held from
      // the start.
      std::error_code ignored;
      std::filesystem::remove(workPath, ignored);
      throw;
    }
    step = CompactionStep::DeleteWorkFile;
    std::filesystem::remove(workPath);
    return true;
  } catch (const std::exception& e) {
    const auto* kvError = dynamic_cast<const KvError*>(&e);
    if (kvError && kvError->number() == err::kDbExclusive) {
      show("データベースが使用されているために、最適化が実行できませんでした。\n最適化を行わずに処理を続行します。");
      return true;
    }
    switch (step) {
      case CompactionStep::Compact: show("データベースの最適化に失敗しました"); break;
      case CompactionStep::CopyBack: show("最適化したファイルの復元に失敗しました"); break;
      case CompactionStep::DeleteWorkFile: show("データベース一時ファイルの削除に失敗しました"); break;
    }
    return false;
  }
}

}  // namespace kv::db
