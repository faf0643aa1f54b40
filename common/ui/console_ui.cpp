/*
 * Prints each box and label, then passes the call to ScriptedUi, which records it and supplies the
 * answer.
 */
#include "common/ui/console_ui.h"

namespace kv {

ConsoleUi::ConsoleUi(std::string program, std::ostream& labels) : program_(std::move(program)), labels_(labels) {}

MsgAnswer ConsoleUi::msgBox(const MessageBox& box) {
  std::cerr << "[" << (box.caption.empty() ? program_ : box.caption) << "] " << box.text << '\n';
  const bool yesNo = box.buttons == MsgButtons::YesNo || box.buttons == MsgButtons::YesNoCancel;
  if (answerYes && yesNo) {
    const MsgAnswer answer = *answerYes ? MsgAnswer::Yes : MsgAnswer::No;
    std::cerr << "  → " << (*answerYes ? "はい" : "いいえ") << '\n';
    // Replaces the whole queue, so the base call below takes exactly this answer and any queued
    // earlier are dropped.
    msgAnswers.assign(1, answer);
  }
  return ScriptedUi::msgBox(box);
}

void ConsoleUi::progressLabel(const std::string& label2) {
  std::string oneLine = label2;
  for (char& ch : oneLine)
    if (ch == '\n' || ch == '\r') ch = ' ';
  labels_ << oneLine << '\n';
  ScriptedUi::progressLabel(label2);
}

}  // namespace kv
