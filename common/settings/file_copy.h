#pragma once
// File copy with the fail-if-exists choice the store maintenance relies on.

#include <string>

namespace kv {

namespace err {
inline constexpr long kFileExists = 58;  // the target file already exists
}

// Copies source to target. With failIfExists an existing target makes the
// copy fail; without it the target is replaced. Returns whether the copy was
// made; a failure is written to the error logger under "Fun_blnCopyFile"
// (53: the source is missing, 58: the target exists, 75: any other failure).
// A copy that fails part-way leaves no half-written new target behind.
bool Fun_blnCopyFile(const std::string& source, const std::string& target, bool failIfExists);

}  // namespace kv
