#pragma once
// Invented names: horses (katakana, at most nine characters, unique), people
// (kanji, at most six characters so they fit CHAR(12) in code page 932) and
// the names of special races. Some names use characters that exist only in
// code page 932 (髙, 﨑, ～) so every export path meets them.

#include <unordered_set>
#include <string>

#include "tools/kvracegen/rng.h"

namespace kv::racegen {

class NameFactory {
 public:
  explicit NameFactory(Rng rng) : rng_(rng) {}

  // A horse name no other horse (or dam or sire) has.
  std::string horseName();
  // A person's name; people may share names, as real people do.
  std::string personName();
  // The name of a special (named) race; graded races get the grand suffixes.
  std::string specialRaceName(bool graded);
  // A breeding region.
  std::string region();

 private:
  std::string randomHorseName();
  Rng rng_;
  std::unordered_set<std::string> horseNames_;
};

// Number of characters of a UTF-8 text.
std::size_t characterCount(const std::string& utf8);

}  // namespace kv::racegen
