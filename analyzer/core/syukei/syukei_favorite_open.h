#pragma once
// Opening an aggregated favorite: its keys and ranges go back into the key
// slots of a new analysis window and its statistics table into the result
// grid; the condition grid stays empty.

#include <functional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/syukei/syukei_open_model.h"

namespace kv::analyzer::syukei {

// LoadNewDoc: a new, empty analysis window of the main window.
using NewAnalysisWindow = std::function<AnalysisWindowModel&()>;
// Shows frmSyukeiOpen modally: runs its Form_Load and returns when the user
// has pressed "OK" or "キャンセル".
using ShowSyukeiOpen = std::function<void(SyukeiOpenModel&)>;

// subSyukeiFavoOpen: shows the open window, then subSyukeiFavoLoad when a name
// was chosen. Returns the number of windows opened.
int subSyukeiFavoOpen(AnalyzerState& state, const ShowSyukeiOpen& showModal, const NewAnalysisWindow& loadNewDoc);

// subSyukeiFavoLoad: one new window per 集計お気に入り row named strFavoName
// (normally one), captioned with the name: key slots i−1 := trimmed
// 集計KEYi / 集計RANGEi; vaSpread2 := the statistics table (titles = its
// column names, cells by its column types, values as the list view writes
// them); the last window shows its result tab. Failures are reported under
// "subSyukeiFavoLoad". Returns the number of windows opened.
int subSyukeiFavoLoad(AnalyzerState& state, const std::string& strFavoName, const NewAnalysisWindow& loadNewDoc);

}  // namespace kv::analyzer::syukei
