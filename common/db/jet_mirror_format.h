#pragma once
// What a Jet mirror file holds besides the mirrored tables: one small
// key/value table that tells which source it was made from and when that
// source last changed. The mirroring program writes it; the database layer
// reads it to decide whether a mirror is still fresh. Header only, so the
// mirroring program can share it without linking the library.

namespace kv::db::jetmirror {

// The table, and its keys. Values are text.
inline constexpr const char* kInfoTable = "_kvmirror";
inline constexpr const char* kKeyLayout = "layout";             // kLayoutVersion
inline constexpr const char* kKeySource = "source";             // path given to the program
inline constexpr const char* kKeySourceSize = "source_size";    // bytes, decimal
inline constexpr const char* kKeySourceMtime = "source_mtime_ns";  // ns since the epoch, decimal
inline constexpr const char* kKeyJetVersion = "jet_version";    // 0 Jet3, 1 Jet4, 2+ ACE
inline constexpr const char* kKeyTables = "tables";             // tables mirrored
inline constexpr const char* kKeyRows = "rows";                 // rows mirrored, all tables
inline constexpr const char* kKeyCreated = "created";           // yyyy/mm/dd hh:nn:ss, UTC

// Raised whenever the mirror's tables or types change meaning, so that
// mirrors written by an older program are rebuilt rather than trusted.
inline constexpr const char* kLayoutVersion = "1";

}  // namespace kv::db::jetmirror
