#pragma once
// The first start without VELK.INI: the message that says where the file
// goes, and (for an installed suite, which ships the demo generator
// kvracegen) the demo race data set up in its place.

#include <string>

namespace kv {

// windowsFolder()/VELK.INI.
std::string velkIniPath();

// What a user without VELK.INI is told: the file, where it goes and what it
// holds.
std::string velkIniMissingText();

// kvracegen beside the running program of an installed suite; "" when there
// is none (the demo cannot be offered).
std::string demoGeneratorProgram();

// Generates `years` years of demo races into app/demo-data, takes the demo's
// catalog and KVHensaD.mdb into the app folder and writes VELK.INI naming the
// data into windowsFolder(). Blocks until the generator ends. False, with
// `error` saying why, when any step fails.
bool createDemoData(const std::string& generator, const std::string& app, int years, std::string& error);

}  // namespace kv
