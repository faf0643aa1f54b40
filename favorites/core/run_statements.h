#pragma once
// The statements that delete the rows a run replaces and read the favorites
// it applies. Every value is quoted as data.

#include <string>

#include "favorites/core/viewer_filters.h"

namespace kv::favorites {

// The viewer: "delete FROM T本日のお気に入り", limited by the race key alone
// when one is set, else by each non-empty filter (年月日, 開催場所 as the course
// name, Ｒ, グループ名, 名称, and the author's favorites) joined by " AND ".
std::string viewerDeleteStatement(const std::string& raceKey, const ViewerFilters& filters);

// The server: "delete from T本日のお気に入り", limited to the race key when set.
std::string serverDeleteStatement(const std::string& raceKey);

// The visible favorites of お気に入り (お気に入り直前なし in no-late-info mode),
// narrowed by the group, name and author filters.
std::string favoritesStatement(bool noLateInfoMode, const ViewerFilters& filters = {});

}  // namespace kv::favorites
