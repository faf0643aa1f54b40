#pragma once
// The Ui of the batch modes: answers like ScriptedUi and reports what a
// person would have seen — progress labels on standard output, message boxes
// on standard error.

#include <iostream>

#include "common/ui/scripted_ui.h"

namespace kv::analyzer {

class ConsoleUi : public ScriptedUi {
 public:
  MsgAnswer msgBox(const MessageBox& box) override {
    std::cerr << "[" << (box.caption.empty() ? "KVAnalyze" : box.caption) << "] " << box.text << '\n';
    return ScriptedUi::msgBox(box);
  }
  void progressLabel(const std::string& label2) override {
    std::string oneLine = label2;
    for (char& ch : oneLine)
      if (ch == '\n') ch = ' ';
    std::cout << oneLine << '\n';
    ScriptedUi::progressLabel(label2);
  }
};

}  // namespace kv::analyzer
