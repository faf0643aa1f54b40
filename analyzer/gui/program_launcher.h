#pragma once
// Starting the companion programs: the graph add-in (KVGraph), today's
// favorites (KVFavorites) and the race viewer add-in (KVView). Each is looked
// up by its ソフトID in Sアドイン管理 (column パス holds the program; a missing
// row means the default name in the program folder) and started detached in
// the program folder. A program that cannot be started shows no message; the
// failure is written to the error log.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"

namespace kv::analyzer::gui {

// The hand-off file of the graph add-in, in the program folder.
inline constexpr const char* kGraphHandoffFile = "KVGraph.csv";

// The program registered under softId, else defaultName in the program
// folder.
std::string registeredProgram(AnalyzerState& state, const std::string& softId, const std::string& defaultName);

// True when Sアドイン管理 has a row for softId.
bool isAddInRegistered(AnalyzerState& state, const std::string& softId);

// Starts program with arguments, detached, in the program folder. False when
// it could not be started (logged under `procedure`).
bool startProgram(const AnalyzerState& state, const std::string& program, const std::vector<std::string>& arguments,
                  const char* procedure);

// subGraphStart: KVGraph /F <folder>/KVGraph.csv /T <title>. The title is one
// argument, blanks and all.
bool subGraphStart(AnalyzerState& state, const std::string& title);
// subFavoToday: KVFavorites without arguments.
bool subFavoToday(AnalyzerState& state);
// subViewStart: KVView without arguments (the registered one, else KVView in
// the program folder or beside the programs), unless a program named
// "KVVIEW" or "KVView" already runs. True when it runs (already or now).
bool subViewStart(AnalyzerState& state);

}  // namespace kv::analyzer::gui
