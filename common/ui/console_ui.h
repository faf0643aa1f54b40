#pragma once
// The Ui of the headless modes: answers like ScriptedUi and writes what a
// person would have seen. Message boxes go to standard error as
// "[caption] text"; progress labels, one line each, go to the stream chosen
// by the program (standard error when standard output carries its result).

#include <iostream>
#include <optional>
#include <string>

#include "common/ui/scripted_ui.h"

namespace kv {

class ConsoleUi : public ScriptedUi {
 public:
  // program: the caption of a box that has none.
  explicit ConsoleUi(std::string program, std::ostream& labels = std::cerr);

  // When set, every Yes/No question gets this answer, echoed after the box.
  std::optional<bool> answerYes;

  MsgAnswer msgBox(const MessageBox& box) override;
  void progressLabel(const std::string& label2) override;

 private:
  std::string program_;
  std::ostream& labels_;
};

}  // namespace kv
