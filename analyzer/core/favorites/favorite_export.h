#pragma once
// Favorites export files (.kva): per favorite the lines "T000,"名称,
// "T001,"グループ名, "T002,"表示 ("True" / "False"), "T003,"色 (leading blank
// when not negative; no colour as -2147483643), then its condition text as
// the writer re-writes it (comment in K005, author in K007). Code page 932,
// CR LF. The statistics travel inside the condition text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

inline constexpr const char* kFavoriteFileFilter =
    "お気に入りエクスポートファイル (*.kva)|*.kva|テキストファイル(*.txt)|*.txt";

// The where text of an export selection: "" for all, "WHERE 表示=True" for the
// shown ones, else "WHERE 名称='…' OR 名称='…'" over the names (quoted as data).
std::string favoriteExportWhere(bool shownOnly, const std::vector<std::string>& names);

// subFavoExport: asks for the file ("お気に入りのエクスポート"), then writes every
// favorite of "select * from お気に入り " + where into it. Gives the number
// written, nothing when no file was chosen. Store and file failures throw
// (SqlError, FileError); the file is then left as it was.
std::optional<int> subFavoExport(AnalyzerState& state, const std::string& where, Ui& ui);

// The "T003" text of a colour: the number with a leading blank unless negative.
std::string favoriteColorText(std::int32_t color);

}  // namespace kv::analyzer
