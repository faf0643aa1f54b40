/*
 * Turns a builder that writes literal values into a statement that can be re-bound. The
 * constructor runs the builder once with markers and keeps the text only when both became
 * parameters. With that template, open() prepares once and then resets and re-binds; without it,
 * each open() builds and prepares fresh text.
 */
#include "analyzer/core/pairbet/partner_statement.h"

#include <sqlite3.h>

#include "common/errors.h"

namespace kv::analyzer {
namespace {

// Markers no race key, horse number or catalog text holds (control characters).
constexpr std::string_view kRaceMarker = "\x1e" "KVRACE" "\x1e";
constexpr std::string_view kHorseMarker = "\x1e" "KVUMA" "\x1e";

// Replaces every quoted marker by the parameter; the count replaced.
int replaceQuoted(std::string& text, std::string_view marker, std::string_view parameter) {
  // The quotes belong to the match: a ?1 left between quotes would be plain text to SQLite, not a
  // parameter.
  const std::string quoted = "'" + std::string(marker) + "'";
  int replaced = 0;
  for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + parameter.size())) {
    text.replace(at, quoted.size(), parameter);
    ++replaced;
  }
  return replaced;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    throw KvError(err::kSqlError, "パラメータを設定できません。");
}

}  // namespace

PartnerStatement::PartnerStatement(db::Connection& db, Builder build) : db_(db), build_(std::move(build)) {
  std::string text = build_(kRaceMarker, kHorseMarker);
  const int races = replaceQuoted(text, kRaceMarker, "?1");
  const int horses = replaceQuoted(text, kHorseMarker, "?2");
  // With only ?1 in the text, binding index 2 would fail, so both must occur.
  if (races > 0 && horses > 0 && text.find(kRaceMarker) == std::string::npos &&
      text.find(kHorseMarker) == std::string::npos)
    template_ = std::move(text);
}

db::Statement& PartnerStatement::open(std::string_view raceKey, std::string_view horseNo) {
  if (!template_) {
    statement_ = db_.prepare(build_(raceKey, horseNo));
    return statement_;
  }
  if (!prepared_) {
    statement_ = db_.prepare(*template_);
    prepared_ = true;
  } else {
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    sqlite3_reset(statement_.handle());
  }
  bindText(statement_.handle(), 1, raceKey);
  bindText(statement_.handle(), 2, horseNo);
  return statement_;
}

const std::string& PartnerStatement::sql() const { return statement_.sql(); }

}  // namespace kv::analyzer
