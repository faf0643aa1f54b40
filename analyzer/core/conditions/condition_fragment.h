#pragma once
// The WHERE fragment of one condition row.

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"

namespace kv::analyzer {

// Appends the fragment of one condition row to where (first " AND " when
// where is not empty): the catalog item itemIndex with the row's value text
// (column 6 of vaSpread3) and target index (column 7). Comparison targets
// (2, 4, 6, 8, 10) compare this run's column with that run's; any other
// target uses the item's Type 0 … 9; a plain previous-run target (1, 3, 5,
// 7, 9) moves the fragment to that run (funZensou). An item whose Type is
// outside 0 … 9 adds nothing.
//
// Texts the user typed or picked go into quoted literals with apostrophes
// doubled; numbers of Types 2, 4, 8 and comparison amounts stay unquoted as
// typed, so each must be a plain number (ASCII digits, optional sign, point
// and exponent, blanks around).
//
// Throws KvError for a row it cannot read: item index outside the catalog
// (9), a Type 0 Data entry without ":" or a flag without a Data entry (5), a
// Type 7 multiplier or value, or an unquoted number of Types 2, 4, 8 or of a
// comparison amount, that is not a number (13), a comparison
// operator or sign index outside its list (9). The caller reports it under
// its own name.
void subWhereAdd(const Catalog& catalog, std::string& where, int itemIndex, std::string_view valueText,
                 int target);

}  // namespace kv::analyzer
