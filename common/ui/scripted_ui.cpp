/*
 * Stands in for a person: calls are recorded in public lists and answers are taken from the front
 * of public queues. The progress methods share a check counter and a cancel flag, which
 * progressShow resets for each run.
 */
#include "common/ui/scripted_ui.h"

namespace kv {
namespace {

template <typename T>
T take(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T v = std::move(queue.front());
  queue.pop_front();
  return v;
}

}  // namespace

MsgAnswer ScriptedUi::msgBox(const MessageBox& box) {
  messages.push_back(box);
  // Runs before the answer is taken, so a handler can still queue the answer to this very box.
  if (onMessage) onMessage(box);
  return take(msgAnswers, firstButton(box.buttons));
}

std::optional<std::string> ScriptedUi::inputBox(const std::string&, const std::string&, const std::string&) {
  return take(inputAnswers, std::optional<std::string>());
}

std::optional<std::string> ScriptedUi::openFileName(const FileDialog&) {
  // Open and save dialogs draw on the same queue, so file answers must be queued in the order the
  // dialogs appear.
  return take(fileAnswers, std::optional<std::string>());
}

std::optional<std::string> ScriptedUi::saveFileName(const FileDialog&) {
  return take(fileAnswers, std::optional<std::string>());
}

void ScriptedUi::progressShow() {
  progressVisible = true;
  cancelled_ = false;
  checks_ = 0;
}

void ScriptedUi::progressLabel(const std::string& label2) { progressLabels.push_back(label2); }

bool ScriptedUi::progressCancelled() {
  ++checks_;
  // With cancelAfterChecks at 2, the first two checks give false and the third true; 0 cancels at
  // the first. Once set, the flag stays until the next progressShow.
  if (cancelAfterChecks >= 0 && checks_ > cancelAfterChecks) cancelled_ = true;
  return cancelled_;
}

void ScriptedUi::progressHide() { progressVisible = false; }

void ScriptedUi::doEvents() { ++doEventsCalls; }

void ScriptedUi::setClipboardText(const std::string& text) { clipboard.push_back(text); }

std::optional<std::string> ScriptedUi::baseSettingsDialog(const std::string& currentUser) {
  baseSettingsShown.push_back(currentUser);
  return take(baseSettingsAnswers, std::optional<std::string>());
}

std::vector<std::string> ScriptedUi::messageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(m.text);
  return texts;
}

}  // namespace kv
