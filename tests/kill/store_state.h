#pragma once
// What a kill must not harm, read from a store (or a mirror) file: whether
// SQLite finds the file sound, every favorite with all its columns, and a
// fingerprint of the tables a command replaces as a whole.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv::test {

// A favorite's columns by name, each as text ("<NULL>" for Null).
using FavoriteColumns = std::map<std::string, std::string>;
// Favorites by 名称.
using Favorites = std::map<std::string, FavoriteColumns>;

// "ok", or what PRAGMA integrity_check (or opening the file) said.
std::string integrityOf(const std::string& path);

// The favorites of a store (table お気に入り); nullopt when they cannot be read.
std::optional<Favorites> favoritesOf(const std::string& store);

// The same favorite, the column 登録日時 (the time of the write) aside.
bool sameFavorite(const FavoriteColumns& a, const FavoriteColumns& b);

// Row count and a hash of every row of the table in a fixed order; "" when
// the table does not exist.
std::string fingerprintOf(const std::string& path, const std::string& table, const std::string& where = {});

// The tables of a database file other than SQLite's own.
std::vector<std::string> tablesOf(const std::string& path);

}  // namespace kv::test
