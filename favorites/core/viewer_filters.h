#pragma once
// The six filters of the viewer's generator run (each may be empty).

#include <string>

namespace kv::favorites {

struct ViewerFilters {
  std::string date;    // yyyymmdd
  std::string course;  // two-digit course code
  std::string race;    // two-digit race number
  std::string group;   // グループ名
  std::string name;    // 名称
  std::string author;  // 作者名

  bool empty() const {
    return date.empty() && course.empty() && race.empty() && group.empty() && name.empty() && author.empty();
  }
};

}  // namespace kv::favorites
