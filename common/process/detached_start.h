#pragma once
// Starting another program of the suite or an add-in as a process of its own,
// as a user would start it: in a working folder, not waited for, and not
// ended with us (it is handed to the system at once, so no zombie is left).

#include <string>
#include <vector>

namespace kv {

// Starts program (a path) with arguments in workingFolder. False, with
// `error` saying why, when the program is missing or not executable or the
// process cannot be made; a program that fails after it started is not seen.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder, std::string& error);

}  // namespace kv
