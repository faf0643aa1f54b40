#pragma once
// Running the suite's programs end to end: an app folder laid out as the demo
// lays it out (race data from kvracegen, the catalog and KVHensaD.mdb beside
// the initial store, VELK.INI naming the data) and a program run on it with
// its output captured.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace kv::test {

// One shell word, whatever the text holds.
inline std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Lines of a program's output (or of any text), without their line ends:
// line feeds, or the given line end (a CR LF text keeps a lone CR or LF
// inside its line).
inline std::vector<std::string> linesOf(const std::string& text, std::string_view lineEnd = "\n") {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (std::size_t end; (end = text.find(lineEnd, pos)) != std::string::npos; pos = end + lineEnd.size())
    lines.push_back(text.substr(pos, end - pos));
  if (pos < text.size()) lines.push_back(text.substr(pos));
  return lines;
}

// kvracegen into `data`; false when it failed.
inline bool generateRaceData(const std::string& racegen, const std::string& data, const std::string& args) {
  const std::string command = shellQuoted(racegen) + " " + args + " --out " + shellQuoted(data) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

class AppFolder {
 public:
  explicit AppFolder(const TempDir& dir)
      : work(dir.path()), data(dir.file("data")), app(dir.folder("app")), windir(dir.folder("win")) {}

  // Copies what the program folder needs from race data in `raceData` (this
  // folder's own `data` unless given) and writes VELK.INI naming it.
  void layOut(const std::string& initStore, const std::string& raceData = "") {
    const std::string from = raceData.empty() ? data : raceData;
    std::filesystem::copy_file(from + "/KVAnalyze.ini", app + "/KVAnalyze.ini");
    std::filesystem::copy_file(from + "/KVHensaD.mdb", app + "/KVHensaD.mdb");
    std::filesystem::copy_file(initStore, app + "/KVAnalyze_init.mdb");
    writeFileBytes(windir + "/VELK.INI",
                   "[main]\r\nDBDir=" + from + "\r\n[FILENAME]\r\nLOGDAT=KV.log\r\nLOGMAX=1000\r\n");
  }

  // `program args` (args already shell words) in the work folder on this
  // app folder.
  ProgramRun run(const std::string& program, const std::string& args) const {
    const std::string out = work + "/stdout.txt", err = work + "/stderr.txt";
    const std::string command = "cd " + shellQuoted(work) + " && KV_APPDIR=" + shellQuoted(app) +
                                " KV_WINDIR=" + shellQuoted(windir) + " " + shellQuoted(program) + " " + args + " >" +
                                shellQuoted(out) + " 2>" + shellQuoted(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFileBytes(out), readFileBytes(err)};
  }

  std::string work, data, app, windir;
};

}  // namespace kv::test
