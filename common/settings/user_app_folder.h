#pragma once
// The program folder of an installed suite. Installed programs live in a
// folder nobody may write to (/usr/bin), beside <prefix>/share/kv with the
// shipped catalog, initial store and help. Each user gets an app folder of
// their own under the XDG data home, made from those files on first start;
// the programs' links in it let the suite start its companions from the app
// folder as it always has.

#include <string>

namespace kv {

// <executable folder>/../share/kv when it holds the shipped initial store
// (the program is installed); "" when running from a build.
std::string installedDataFolder();

// $XDG_DATA_HOME/kv, else $HOME/.local/share/kv.
std::string userAppFolder();

// Makes `app` from `shipped`: creates it, copies the shipped files it lacks
// (the catalog and stores are the user's once copied; the help pages are
// replaced by the installed ones), and links the suite's programs found in
// `programs` into it. False, with `error` naming the file, when the folder
// or a file cannot be made.
bool prepareUserAppFolder(const std::string& shipped, const std::string& programs, const std::string& app,
                          std::string& error);

}  // namespace kv
