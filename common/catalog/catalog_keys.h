#pragma once
// The pieces of a catalog key line, shared by the full and the trimmed
// catalog readers. A key line is its key word, for indexed keys a fixed
// number of index digits right after it, "=", then the value, untrimmed:
//   Count=12    Link01=D番組データ    Table003=D直前情報データ
// Positions are 1-based characters of the line. Each helper throws KvError
// (13 not a number, 6 too big, 9 index outside its table) for the reader to
// report with the file and the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The 16-bit number the line holds from character firstChar on, charCount
// characters long (all the rest when charCount is npos).
std::int16_t numberAt(std::string_view line, std::size_t firstChar,
                      std::size_t charCount = std::string_view::npos);

// The line from character firstChar to its end.
std::string valueFrom(std::string_view line, std::size_t firstChar);

// Empties a table numbered from 1 and gives it entries 1 to count (entry 0
// unused). A count below 1 leaves the table as it is.
void sizeOneBased(std::vector<std::string>& table, std::int16_t count);

// Reads "<word><digits>=<value>" (digits characters of index right after
// the word of wordLength characters) into table[index] of a table numbered
// from 1: an index of 0 or past the end is KvError 9.
void storeIndexed(std::string_view line, std::size_t wordLength, std::size_t digits,
                  std::vector<std::string>& table);

// One line of a section of numbered pairs: "Count=" sizes both tables,
// "<firstWord>NN=" and "<secondWord>NN=" (two index digits) fill them.
// [HENKAN] This/Data and [ZENSOU1] Kon/Zen are read this way.
void readPairLine(std::string_view line, std::string_view firstWord, std::string_view secondWord,
                  std::int16_t& count, std::vector<std::string>& first, std::vector<std::string>& second);

// KvError 9 unless index names an entry of a table of size entries starting
// at firstIndex.
void checkIndex(int index, std::size_t size, int firstIndex);

// The store file of a DbName= value: a value holding ":" (a drive) or
// starting with "/" is a full path; any other is a file in appPath.
std::string storePath(const std::string& appPath, const std::string& value);

}  // namespace kv
