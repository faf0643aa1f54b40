/*
 * Rewrites names inside SQL texts in a single left-to-right pass and wraps a FROM text in the
 * joins it needs. The public renaming functions differ only in the pairs they take from the
 * catalog and in how "$" is treated; scan does the work for all of them and asks funMatchPut at
 * each possible position. Replaced text goes straight to the output and is not scanned again, so
 * one pair's result can't trigger another pair. Only funZensou makes a second pass, for the run
 * suffix.
 */
#include "common/catalog/renaming.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/text/utf8_chars.h"

namespace kv {
namespace {

// Views into the catalog's strings or the caller's arguments, so those must stay alive and
// unchanged while a scan runs.
struct RenamePair {
  std::string_view from;
  std::string_view to;
};

enum class Dollar { Ordinary, Protects };

// Pairs from two parallel 1-based tables, entries 1 to count.
std::vector<RenamePair> pairsOf(const std::vector<std::string>& from, const std::vector<std::string>& to,
                                int count) {
  std::vector<RenamePair> pairs;
  // Limits the count to entries both tables really have: count 5 with tables of 4 and 6 entries
  // gives last = 3. An unsized table gives -1, so no pairs.
  const int last = std::min({count, static_cast<int>(from.size()) - 1, static_cast<int>(to.size()) - 1});
  for (int i = 1; i <= last; ++i) pairs.push_back({from[static_cast<std::size_t>(i)], to[static_cast<std::size_t>(i)]});
  return pairs;
}

// Scans text once: at each position the pairs are tried in order and the
// first that matches is written; otherwise the character is copied. Only
// positions whose byte can start some pair's from are tried, so the usual
// text (mostly not table names) is copied at byte speed.
std::string scan(std::string_view text, const std::vector<RenamePair>& pairs, Dollar dollar) {
  // Marks the first byte of each non-empty from, so one lookup rules out most positions before any
  // pair is compared.
  std::array<bool, 256> canStart{};
  for (const RenamePair& pair : pairs)
    if (!pair.from.empty()) canStart[static_cast<unsigned char>(pair.from.front())] = true;

  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t position = 0;
  while (position < text.size()) {
    const auto byte = static_cast<unsigned char>(text[position]);
    if (dollar == Dollar::Protects && byte == '$') {
      ++position;
      // A "$" at the very end has no character after it: length is 0 and only the "$" is dropped.
      // In "$$" the second "$" is the protected character and is copied.
      const std::size_t length =
          position < text.size() ? utf8SequenceBytes(static_cast<unsigned char>(text[position])) : 0;
      out.append(text.substr(position, length));
      position += length;
      continue;
    }
    // The test itself does the work: when funMatchPut gives true it has already written to and
    // moved position. any_of stops at that pair, so table order decides between names that share a
    // beginning, and a longer name must stand before its own prefix to be found.
    if (canStart[byte] && std::any_of(pairs.begin(), pairs.end(), [&](const RenamePair& pair) {
          return funMatchPut(text, out, position, pair.from, pair.to);
        }))
      continue;
    // A from is whole UTF-8 characters, so it can never start on one of the
    // continuation bytes this copies one at a time.
    out.push_back(static_cast<char>(byte));
    ++position;
  }
  return out;
}

}  // namespace

std::string funJoinAdd(std::string_view fromText, std::string_view text1, std::string_view text2,
                       std::string_view tableName, std::string_view joinClause) {
  auto holds = [](std::string_view text, std::string_view part) {
    // An empty text holds nothing, not even an empty part, which find would otherwise report at
    // offset 0.
    return !text.empty() && text.find(part) != std::string_view::npos;
  };
  if ((!holds(text1, tableName) && !holds(text2, tableName)) || holds(fromText, joinClause))
    return std::string(fromText);
  std::string joined;
  joined.reserve(fromText.size() + joinClause.size() + 3);
  // The earlier joins end up inside the parentheses, so repeated calls nest: "A" becomes "(A) J1",
  // then "((A) J1) J2".
  joined.append("(").append(fromText).append(") ").append(joinClause);
  return joined;
}

bool funMatchPut(std::string_view text, std::string& out, std::size_t& position, std::string_view from,
                 std::string_view to) {
  if (from.empty()) return false;
  const std::string_view rest = text.substr(position);
  // With from "AB" and to "ABC", "ABD" becomes "ABCD" while "ABC" is left as it is.
  if (!rest.starts_with(from) || rest.starts_with(to)) return false;
  out.append(to);
  position += from.size();
  return true;
}

std::string funReplace(std::string_view text, std::string_view from, std::string_view to) {
  return scan(text, {{from, to}}, Dollar::Ordinary);
}

std::string funThisToData(const Catalog& catalog, std::string_view text) {
  return scan(text, pairsOf(catalog.strHenkanThis, catalog.strHenkanData, catalog.intHenkanCount),
              Dollar::Ordinary);
}

std::string funDataToThis(const Catalog& catalog, std::string_view text) {
  return scan(text, pairsOf(catalog.strHenkanData, catalog.strHenkanThis, catalog.intHenkanCount),
              Dollar::Protects);
}

std::string funZensou(const Catalog& catalog, std::string_view text, int run) {
  std::string renamed =
      scan(text, pairsOf(catalog.strZenKon, catalog.strZenZen, catalog.intZenCount), Dollar::Ordinary);
  const char* suffix = nullptr;
  switch (run) {
    case 3: case 4: suffix = "_2"; break;
    case 5: case 6: suffix = "_3"; break;
    case 7: case 8: suffix = "_4"; break;
    case 9: case 10: suffix = "_5"; break;
    // Any run outside 3 to 10 returns here with the "_1" names the pairs wrote.
    default: return renamed;
  }
  // This has to follow the pair pass, which brings in the "_1" names. It changes every "_1" in the
  // text, whether or not a pair wrote it.
  return funReplace(renamed, "_1", suffix);
}

std::string funThisToData(const TrimmedCatalog& catalog, std::string_view text) {
  return scan(text, pairsOf(catalog.strHenkanThis, catalog.strHenkanData, catalog.intHenkanCount),
              Dollar::Ordinary);
}

std::string funDataToThis(const TrimmedCatalog& catalog, std::string_view text) {
  return scan(text, pairsOf(catalog.strHenkanData, catalog.strHenkanThis, catalog.intHenkanCount),
              Dollar::Ordinary);
}

}  // namespace kv
