#pragma once
// The viewer's text outputs: four fixed-column text files and two clipboard
// texts made from the rows of the display query, so they follow the filters
// on screen. One module serves the window and the batch command
// (KVFavorites --text / --copy), so both produce the same bytes.
//
// Texts are UTF-8 with CR LF inside the program; files are written in code
// page 932. An output needs every item it reads among the shown items and a
// number in every value it formats; otherwise it gives a message naming the
// item and no text.

#include <string>
#include <vector>

#include "common/db/connection.h"
#include "favorites/core/display_query.h"
#include "favorites/core/display_rows.h"

namespace kv::favorites {

enum class ViewerOutput {
  FullText,      // "テキスト整形して保存"
  MailText,      // "メール用にテキスト整形して保存"
  CompactText,   // "簡易テキスト整形して保存"
  CommentText,   // "コメント付でテキスト整形して保存"
  RaceCopy,      // "レース別にお気に入りをコピー"
  FavoriteCopy,  // "お気に入り別にコピー"
};

// The save dialog's title of a file output, the menu caption of a copy.
const char* viewerOutputTitle(ViewerOutput output);
bool isFileOutput(ViewerOutput output);
// The items the output reads from the display query.
const std::vector<const char*>& viewerOutputItems(ViewerOutput output);

struct OutputText {
  std::string text;     // UTF-8, lines ended by CR LF
  std::string problem;  // why there is no text; "" when there is
  bool ok() const { return problem.empty(); }
};

// The output of these rows, walked in their order (the by-favorite copy
// expects them by group and favorite).
OutputText formatViewerOutput(ViewerOutput output, const DisplayRows& rows);

// Runs the display query (the by-favorite copy in its own order) and formats
// its rows. Throws SqlError when the query cannot be run.
OutputText makeViewerOutput(db::Connection& store, const DisplayQuery& query, ViewerOutput output);

// The file bytes of an output text: code page 932, replacing the file.
// Throws FileError naming the file when it cannot be written.
void writeViewerOutputFile(const std::string& path, const std::string& text);

}  // namespace kv::favorites
