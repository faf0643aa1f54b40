#pragma once
// How a grid cell shows what it holds: its kind (the grid's type code) and,
// for decimal cells, the number of decimal places.

#include <cstdint>

namespace kv {

// The grid's cell type codes. Other codes are kept as given and show like
// plain text.
enum class CellKind : std::uint8_t {
  Edit = 1,        // plain text, the kind every cell starts with
  Decimal = 2,     // a number with a fixed number of decimal places
  Integer = 3,     // a whole number
  StaticText = 5,  // text the user cannot edit
};

inline constexpr int kDefaultDecimalPlaces = 2;  // a decimal cell's places until told otherwise
inline constexpr int kMaxDecimalPlaces = 14;

// Packed into 16 bits so that per-row formats stay small.
struct CellFormat {
  CellKind kind = CellKind::Edit;
  std::uint8_t decimalPlaces = 0;  // meaningful for Decimal only

  bool isNumeric() const { return kind == CellKind::Decimal || kind == CellKind::Integer; }
  friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

}  // namespace kv
