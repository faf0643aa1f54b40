#include "common/catalog/catalog_reader.h"

#include <algorithm>
#include <string_view>

#include "common/catalog/catalog_file.h"
#include "common/catalog/catalog_keys.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"

namespace kv {
namespace {

enum class Section { None, Jouken, Db, ThisMdb, DataMdb, CodeMdb, KetoMdb, HensaMdb, Join, Henkan, Zensou };

struct Header {
  std::string_view text;
  Section section;
};

// A line that begins with one of these switches the section, whatever
// section it is in.
constexpr Header kHeaders[] = {
    {"[JOUKEN]", Section::Jouken},    {"[DB]", Section::Db},           {"[ThisMDB]", Section::ThisMdb},
    {"[DataMDB]", Section::DataMdb},  {"[CodeMDB]", Section::CodeMdb}, {"[KetoMDB]", Section::KetoMdb},
    {"[HensaMDB]", Section::HensaMdb}, {"[JOIN]", Section::Join},      {"[HENKAN]", Section::Henkan},
    {"[ZENSOU1]", Section::Zensou},
};

// Fills the catalog line by line. Key words compare case-sensitively and a
// value is everything after its key, untrimmed.
class CatalogLineHandler {
 public:
  explicit CatalogLineHandler(Catalog& catalog) : c_(catalog) {}

  void handle(std::string_view line) {
    for (const Header& header : kHeaders) {
      if (line.starts_with(header.text)) {
        section_ = header.section;
        return;
      }
    }
    switch (section_) {
      case Section::None: break;
      case Section::Jouken: jouken(line); break;
      case Section::Db: db(line); break;
      case Section::ThisMdb: links(line, c_.strThisLink); break;
      case Section::DataMdb: links(line, c_.strDataLink); break;
      case Section::CodeMdb: links(line, c_.strCodeLink); break;
      case Section::KetoMdb: links(line, c_.strKetoLink); break;
      case Section::HensaMdb: links(line, c_.strHensaLink); break;
      case Section::Join: join(line); break;
      case Section::Henkan: henkan(line); break;
      case Section::Zensou: zensou(line); break;
    }
  }

 private:
  // [JOUKEN]: Count=, then "[Jnnn]" selecting the item (characters 3-5)
  // and the item's keys.
  void jouken(std::string_view line) {
    if (line.starts_with("Count=")) {
      c_.intJoukenCount = numberAt(line, 7);
      if (c_.intJoukenCount >= 1) {
        const auto count = static_cast<std::size_t>(c_.intJoukenCount);
        for (auto* table : {&c_.strGroup, &c_.strName, &c_.strKey, &c_.strData, &c_.strRange, &c_.strMsg})
          table->assign(count, std::string());
        c_.intType.assign(count, 0);
        c_.intOrder.assign(count, 0);
        // The names and groups belong to the items just emptied: kept, they
        // would lead lookups to items that have no name (or no entry) now.
        c_.colName.clear();
        c_.colGroup.clear();
        named_.assign(count, false);
        names_ = 0;
      }
    } else if (line.starts_with("[J")) {
      item_ = numberAt(line, 3, 3);
    } else if (line.starts_with("Group=")) {
      std::string group = valueFrom(line, 7);
      storeItem(c_.strGroup, group);
      if (std::find(c_.colGroup.begin(), c_.colGroup.end(), group) == c_.colGroup.end())
        c_.colGroup.push_back(std::move(group));
    } else if (line.starts_with("Name=")) {
      name(valueFrom(line, 6));
    } else if (line.starts_with("Key=")) {
      storeItem(c_.strKey, valueFrom(line, 5));
    } else if (line.starts_with("Type=")) {
      checkIndex(item_, c_.intType.size(), 0);
      c_.intType[static_cast<std::size_t>(item_)] = numberAt(line, 6);
    } else if (line.starts_with("Data=")) {
      storeItem(c_.strData, valueFrom(line, 6));
    } else if (line.starts_with("Range=")) {
      storeItem(c_.strRange, valueFrom(line, 7));
    } else if (line.starts_with("Msg=")) {
      storeItem(c_.strMsg, valueFrom(line, 5));
    }
  }

  void storeItem(std::vector<std::string>& table, std::string value) {
    checkIndex(item_, table.size(), 0);
    table[static_cast<std::size_t>(item_)] = std::move(value);
  }

  // Every check comes before the first change, so a rejected name leaves the
  // catalog as the lines before it made it.
  void name(std::string value) {
    checkIndex(item_, c_.strName.size(), 0);
    checkIndex(static_cast<int>(names_), c_.intOrder.size(), 0);
    if (c_.colName.contains(value))
      throw KvError(err::kDuplicateKey,
                    "このキーは既にこのコレクションの要素に割り当てられています。 Name=" + value);
    // A second name would leave the first in colName pointing at an item
    // that now shows another name, and list the item twice in intOrder.
    if (named_[static_cast<std::size_t>(item_)])
      throw KvError(err::kDuplicateKey, "この項目には既に Name= があります。 Name=" + value);
    named_[static_cast<std::size_t>(item_)] = true;
    c_.strName[static_cast<std::size_t>(item_)] = value;
    c_.intOrder[names_++] = static_cast<std::int16_t>(item_);
    c_.colName.emplace(std::move(value), item_);
  }

  // [DB]: DbName= is placed in the strAppPath in force at its line; PATH=
  // counts only after DEBUG=1.
  void db(std::string_view line) {
    if (line.starts_with("DbName=")) {
      c_.strDBName = storePath(c_.strAppPath, valueFrom(line, 8));
    } else if (line.starts_with("INIT=")) {
      numberAt(line, 6);  // the number must be valid, but any number skips
      c_.intInitSkip = true;
    } else if (line.starts_with("DEBUG=")) {
      c_.intDebug = numberAt(line, 7);
    } else if (line.starts_with("FontSize=")) {
      c_.intFontSize = numberAt(line, 10);
    } else if (line.starts_with("PATH=")) {
      if (c_.intDebug == 1) c_.strAppPath = valueFrom(line, 6);
    }
  }

  // [ThisMDB] … [HensaMDB]: Count=, LinkXX=.
  void links(std::string_view line, std::vector<std::string>& table) {
    if (line.starts_with("Count=")) {
      sizeOneBased(table, numberAt(line, 7));
    } else if (line.starts_with("Link")) {
      storeIndexed(line, 4, 2, table);
    }
  }

  // [JOIN]: Count=, TableXXX=, LinkXXX=, KeyXXX=.
  void join(std::string_view line) {
    if (line.starts_with("Count=")) {
      c_.intJoinCount = numberAt(line, 7);
      for (auto* table : {&c_.strJoinTable, &c_.strJoinLink, &c_.strJoinKey}) sizeOneBased(*table, c_.intJoinCount);
    } else if (line.starts_with("Table")) {
      storeIndexed(line, 5, 3, c_.strJoinTable);
    } else if (line.starts_with("Link")) {
      storeIndexed(line, 4, 3, c_.strJoinLink);
    } else if (line.starts_with("Key")) {
      storeIndexed(line, 3, 3, c_.strJoinKey);
    }
  }

  // [HENKAN]: Count=, ThisXX=, DataXX=.
  void henkan(std::string_view line) {
    readPairLine(line, "This", "Data", c_.intHenkanCount, c_.strHenkanThis, c_.strHenkanData);
  }

  // [ZENSOU1]: Count=, KonXX=, ZenXX=.
  void zensou(std::string_view line) {
    readPairLine(line, "Kon", "Zen", c_.intZenCount, c_.strZenKon, c_.strZenZen);
  }

  Catalog& c_;
  Section section_ = Section::None;
  int item_ = 0;           // item index of the latest "[J" line
  std::size_t names_ = 0;  // Name= lines stored so far (next intOrder entry)
  std::vector<bool> named_;  // per item: its Name= line has been read
};

}  // namespace

void subIniGetAll(Catalog& catalog, const std::string& iniPath) {
  catalog = Catalog{};
  catalog.strAppPath = programFolder();
  catalog.intFontSize = 9;
  int lineNumber = 0;
  try {
    const CatalogFile file(iniPath);
    CatalogLineHandler handler(catalog);
    for (lineNumber = 1; lineNumber <= file.lineCount(); ++lineNumber) handler.handle(file.line(lineNumber));
  } catch (const FileError& e) {
    errorLogger().error(e, "subIniGetAll");
  } catch (const KvError& e) {
    errorLogger().error(FileError(e.number(), e.what(), iniPath, lineNumber), "subIniGetAll");
  }
}

void subIniGetAll(Catalog& catalog) {
  subIniGetAll(catalog, joinPath(programFolder(), kCatalogFileName));
}

}  // namespace kv
