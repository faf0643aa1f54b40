#pragma once
// A pair-bet result grid as a fixed-width text table for terminals and
// scripts: the visible columns only (hidden key values and bet order are
// left out), each as wide as its widest cell in code page 932 bytes
// (full-width 2), numbers right-aligned, texts left-aligned, two blanks
// between columns, one line per row with the titles first, lines ended by LF.

#include <string>

#include "common/grid/grid.h"

namespace kv::analyzer {

std::string pairBetTable(const Grid& grid);

}  // namespace kv::analyzer
