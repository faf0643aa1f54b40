#pragma once
// The ten courses of central racing: codes, names and the distances each
// course runs on turf and on dirt.

#include <string>
#include <vector>

namespace kv::racegen {

struct Course {
  std::string code;   // 01 … 10, the first two characters of a race key
  std::string name;   // 札幌 …
  std::string fullName;
  std::string area;
  std::vector<int> turfDistances;
  std::vector<int> dirtDistances;
};

const std::vector<Course>& courses();
// The course with that code; the code must be one of the ten.
const Course& courseByCode(const std::string& code);

}  // namespace kv::racegen
