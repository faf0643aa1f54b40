/*
 * Reads and writes the table that says which items the viewer shows, in which order and how wide.
 * 表示順 carries both facts, 0 for hidden and 1 upwards for the place, and the reads select by it.
 * Saving the shown list rewrites it for the whole table inside a Transaction.
 */
#include "favorites/core/display_settings.h"

#include "common/db/sql_literal.h"
#include "favorites/core/item_names.h"

namespace kv::favorites {
namespace {

// The SQL passed in must return a column named 項目名.
std::vector<std::string> itemNames(db::Connection& store, const std::string& sql) {
  std::vector<std::string> names;
  for (auto rs = store.openSnapshot(sql); !rs->eof(); rs->MoveNext()) names.push_back(trimBlanks(rs->text("項目名")));
  return names;
}

// Rolls back what it began unless committed.
class Transaction {
 public:
  // If BeginTrans throws, the object was never constructed, so its destructor does not roll back a
  // transaction that did not begin.
  explicit Transaction(db::Connection& store) : store_(store) { store_.BeginTrans(); }
  ~Transaction() {
    if (open_) {
      // The destructor may run while another exception is on its way, and a second one leaving it
      // would end the program.
      try {
        store_.Rollback();
      } catch (const std::exception&) {
        // Nothing more to undo on a connection that failed.
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    store_.CommitTrans();
    // Cleared only once CommitTrans has returned, so a commit that throws is still rolled back.
    open_ = false;
  }

 private:
  db::Connection& store_;
  bool open_ = true;
};

}  // namespace

std::vector<DisplayItem> readShownItems(db::Connection& store) {
  std::vector<DisplayItem> items;
  auto rs = store.openSnapshot("SELECT * FROM 本日のお気に入り表示設定 WHERE 表示順 > 0 ORDER BY 表示順");
  for (; !rs->eof(); rs->MoveNext()) {
    DisplayItem item;
    item.item = trimBlanks(rs->text("項目名"));
    item.order = static_cast<long>(db::toNumber(rs->field("表示順")).value_or(0));
    item.size = db::toNumber(rs->field("サイズ")).value_or(0);
    item.table = trimBlanks(rs->text("テーブル名"));
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<std::string> readShownItemNames(db::Connection& store) {
  return itemNames(store, "SELECT 項目名 FROM 本日のお気に入り表示設定  WHERE 表示順 > 0 ORDER BY 表示順");
}

std::vector<std::string> readHiddenItemNames(db::Connection& store) {
  return itemNames(store, "SELECT 項目名 FROM 本日のお気に入り表示設定  WHERE 表示順 = 0 ORDER BY 項目名");
}

void saveItemWidth(db::Connection& store, const std::string& item, double width) {
  store.Execute("UPDATE 本日のお気に入り表示設定 SET サイズ=" + db::numberText(width) + " WHERE 項目名=" + sqlQuoted(item));
}

void saveShownItems(db::Connection& store, const std::vector<std::string>& shownInOrder) {
  Transaction transaction(store);
  // Hides everything first, so items missing from the list need no statement of their own. The
  // loop then numbers from 1, because 0 means hidden: A, B gives A 1 and B 2. A name listed twice
  // keeps its later place.
  store.Execute("UPDATE  本日のお気に入り表示設定 SET 表示順=0");
  for (std::size_t i = 0; i < shownInOrder.size(); ++i)
    store.Execute("UPDATE 本日のお気に入り表示設定 SET 表示順=" + std::to_string(i + 1) +
                  " WHERE 項目名=" + sqlQuoted(shownInOrder[i]));
  transaction.commit();
}

}  // namespace kv::favorites
