#pragma once
// The partner statement of a flow scan, prepared once and re-bound for each
// axis runner. The statement is built once with marker values for the race
// key and the axis horse number; their quoted literals become the
// parameters ?1 and ?2, which compare exactly as the literals would. When a
// marker stands anywhere else in the text (a catalog join key written
// without quotes), the statement is built and prepared per axis instead.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/db/connection.h"
#include "common/db/statement.h"

namespace kv::analyzer {

class PartnerStatement {
 public:
  // build(raceKey, horseNo) gives the partner statement of one axis runner
  // (funSqlCreateUmaRace).
  using Builder = std::function<std::string(std::string_view raceKey, std::string_view horseNo)>;

  PartnerStatement(db::Connection& db, Builder build);

  // The statement of one axis, ready to step (SqlError when it fails to
  // prepare). The reference stays valid until the next open(); it is the
  // same statement object each time when re-bound (see reused()).
  db::Statement& open(std::string_view raceKey, std::string_view horseNo);
  // True when open() re-binds one prepared statement.
  bool reused() const { return template_.has_value(); }
  // The text that open() last ran (with parameters when re-bound).
  const std::string& sql() const;

 private:
  db::Connection& db_;
  Builder build_;
  std::optional<std::string> template_;  // text with ?1 and ?2, when usable
  db::Statement statement_;
  bool prepared_ = false;
};

}  // namespace kv::analyzer
