#pragma once
// The catalog file KVAnalyze.ini as a list of lines, decoded from code page
// 932 one at a time so a reader handles (and reports) the lines in order.

#include <string>
#include <vector>

namespace kv {

class CatalogFile {
 public:
  // Reads the file. Throws FileError 53 naming the file when it is missing
  // or cannot be read.
  explicit CatalogFile(std::string path);

  const std::string& path() const { return path_; }
  int lineCount() const { return static_cast<int>(rawLines_.size()); }

  // The line (1-based) in UTF-8. Throws FileError naming the file and the
  // line when its bytes are not CP932.
  std::string line(int lineNumber) const;

 private:
  std::string path_;
  std::vector<std::string> rawLines_;
};

}  // namespace kv
