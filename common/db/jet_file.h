#pragma once
// Recognises the database files of the original engine (Access .mdb of Jet3
// or Jet4, and .accdb of ACE) by their header, whatever their name: the data
// service's velk_*.mdb files are of this kind, while the suite's own *.mdb
// files are SQLite.

#include <string>

namespace kv::db {

enum class JetFormat {
  NotJet,  // missing, unreadable, or any other kind of file
  Jet3,    // "Standard Jet DB", version 0 (Access 97)
  Jet4,    // "Standard Jet DB", version 1 (Access 2000-2003)
  Ace,     // "Standard ACE DB", version 2 or more (Access 2007 and later)
};

JetFormat jetFormatOf(const std::string& path);

bool isJetFile(const std::string& path);

}  // namespace kv::db
