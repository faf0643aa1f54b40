#pragma once
// Names of aggregated favorites. A name is also the name of its statistics
// table and, after "本日の", of its today's table, and it is written into SQL
// texts without quoting; so only a name that is a plain table name is taken:
// letters (Japanese included), digits and "_", not starting with a digit, at
// most 50 characters (the 名称 column), not an SQL keyword, and not the name
// of another table of the store (creating would drop it).

#include <optional>
#include <string>

#include "common/db/connection.h"

namespace kv::analyzer::syukei {

inline constexpr std::size_t kMaxNameCharacters = 50;

// The message that refuses name as an aggregated favorite's name, or nothing
// when it may be used. Only the form is checked (no store at hand).
std::optional<std::string> syukeiNameFormProblem(const std::string& name);

// The same, and also refuses a name that would replace a table of the store
// other than its own statistics table (a name registered in 集計お気に入り may
// be created again), or whose today's table would be another aggregated
// favorite's statistics table.
std::optional<std::string> syukeiNameProblem(db::Connection& db, const std::string& name);

}  // namespace kv::analyzer::syukei
