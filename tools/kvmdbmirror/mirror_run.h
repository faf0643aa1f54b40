#pragma once
// The work of kvmdbmirror as a function: copies every table of a Jet file
// into a new SQLite file, reporting each step. The program wraps it with its
// standard output and exit status; the fuzz target calls it directly.

#include <functional>
#include <string>

namespace kv::mdbmirror {

// One progress line: a word ("SOURCE", "TABLES", "TABLE", "ROWS", "INDEX",
// "ANALYZE", "DONE") and its value (see main.cpp for their meaning).
using ProgressReport = std::function<void(const char* word, const std::string& value)>;

// Names are decoded by libmdb: makes it produce UTF-8, whatever the caller's
// environment says (Jet3 files are code page 932). Call before mirroring.
void setLibmdbEncodings();

// Mirrors sourcePath into mirrorPath (replaced if it exists; ":memory:" keeps
// the mirror in memory only). Throws SourceError when the source cannot be
// read and MirrorWriteError when the mirror cannot be written; a mirror file
// begun before the failure is removed.
void mirrorJetFile(const std::string& sourcePath, const std::string& mirrorPath, const ProgressReport& report);

}  // namespace kv::mdbmirror
