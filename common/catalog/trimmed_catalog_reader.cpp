/*
 * Fills a TrimmedCatalog from the catalog file line by line, under one of two error policies.
 * readTrimmed resets the catalog, opens the file and feeds each decoded line to a
 * TrimmedLineHandler, which remembers the current section and passes the line to that section's
 * method. The public functions only choose the path and the policy. Whatever was stored before an
 * error stays in the catalog, and no error reaches the caller as a KvError.
 */
#include "common/catalog/trimmed_catalog_reader.h"

#include <string_view>

#include "common/catalog/catalog_file.h"
#include "common/catalog/catalog_keys.h"
#include "common/catalog/catalog_reader.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"

namespace kv {
namespace {

// None (before the first header) and Other (a section of no interest here) both ignore their
// lines.
enum class Section { None, Other, Db, Join, Henkan };

// Applies to errors in a line's content only; file and decoding errors end the reading under
// either value.
enum class OnLineError { StopReading, SkipLine };

struct Header {
  std::string_view text;
  Section section;
};

// Sections not needed here are listed as Other so that their Count= and Link lines don't land in
// the section before them.
constexpr Header kHeaders[] = {
    {"[JOUKEN]", Section::Other}, {"[DB]", Section::Db},         {"[ThisMDB]", Section::Other},
    {"[DataMDB]", Section::Other}, {"[HensaMDB]", Section::Other}, {"[JOIN]", Section::Join},
    {"[HENKAN]", Section::Henkan}, {"[ZENSOU1]", Section::Other},
};

// Keeps a reference to the caller's catalog and writes into it directly, so a line's effect is
// there at once for the lines after it.
class TrimmedLineHandler {
 public:
  explicit TrimmedLineHandler(TrimmedCatalog& catalog) : c_(catalog) {}

  void handle(std::string_view line) {
    for (const Header& header : kHeaders) {
      if (line.starts_with(header.text)) {
        section_ = header.section;
        return;
      }
    }
    switch (section_) {
      case Section::None:
      case Section::Other: break;
      case Section::Db: db(line); break;
      case Section::Join: join(line); break;
      case Section::Henkan: henkan(line); break;
    }
  }

 private:
  void db(std::string_view line) {
    if (line.starts_with("DbName=")) {
      // Uses strAppPath as it is now: a PATH= line affects only DbName= lines after it, and itself
      // needs DEBUG=1 before it.
      c_.strDBName = storePath(c_.strAppPath, valueFrom(line, 8));
    } else if (line.starts_with("DEBUG=")) {
      c_.intDebug = numberAt(line, 7);
    } else if (line.starts_with("PATH=")) {
      if (c_.intDebug == 1) c_.strAppPath = valueFrom(line, 6);
    }
  }

  void join(std::string_view line) {
    if (line.starts_with("Count=")) {
      // The number is converted before anything is assigned, so a bad Count= leaves the count and
      // both tables as they were. If they were never sized, each later Table or Link line then
      // fails with error 9.
      c_.intJoinCount = numberAt(line, 7);
      for (auto* table : {&c_.strJoinTable, &c_.strJoinLink}) sizeOneBased(*table, c_.intJoinCount);
    } else if (line.starts_with("Table")) {
      storeIndexed(line, 5, 3, c_.strJoinTable);
    } else if (line.starts_with("Link")) {
      storeIndexed(line, 4, 3, c_.strJoinLink);
    }
  }

  void henkan(std::string_view line) {
    readPairLine(line, "This", "Data", c_.intHenkanCount, c_.strHenkanThis, c_.strHenkanData);
  }

  TrimmedCatalog& c_;
  Section section_ = Section::None;
};

void readTrimmed(TrimmedCatalog& catalog, const std::string& iniPath, OnLineError onLineError) {
  // Clears what an earlier read left; the program folder must be set before the first line, since
  // DbName= may build on it.
  catalog = TrimmedCatalog{};
  catalog.strAppPath = programFolder();
  try {
    const CatalogFile file(iniPath);
    TrimmedLineHandler handler(catalog);
    for (int lineNumber = 1; lineNumber <= file.lineCount(); ++lineNumber) {
      const std::string line = file.line(lineNumber);  // a line that cannot be decoded ends the reading
      try {
        handler.handle(line);
      } catch (const FileError&) {
        throw;
      } catch (const KvError& e) {
        // The helpers know neither file nor line, so both are added here.
        errorLogger().error(FileError(e.number(), e.what(), iniPath, lineNumber), "subIniGetAll");
        if (onLineError == OnLineError::StopReading) return;
      }
    }
  } catch (const FileError& e) {
    errorLogger().error(e, "subIniGetAll");
  }
}

}  // namespace

void readTrimmedCatalogViewer(TrimmedCatalog& catalog, const std::string& iniPath) {
  readTrimmed(catalog, iniPath, OnLineError::SkipLine);
}

void readTrimmedCatalogViewer(TrimmedCatalog& catalog) {
  readTrimmedCatalogViewer(catalog, joinPath(programFolder(), kCatalogFileName));
}

void readTrimmedCatalogServer(TrimmedCatalog& catalog, const std::string& iniPath) {
  readTrimmed(catalog, iniPath, OnLineError::StopReading);
}

void readTrimmedCatalogServer(TrimmedCatalog& catalog) {
  readTrimmedCatalogServer(catalog, joinPath(programFolder(), kCatalogFileName));
}

}  // namespace kv
