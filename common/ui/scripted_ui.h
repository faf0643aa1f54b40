#pragma once
// A Ui that needs no person: it records every box, label and clipboard text,
// and answers from queues filled beforehand (defaults when a queue is empty:
// the first button, cancelled inputs, no file). Used by tests and the batch
// modes, where recorded messages are printed to standard error.

#include <deque>
#include <functional>
#include <vector>

#include "common/ui/ui.h"

namespace kv {

class ScriptedUi : public Ui {
 public:
  // Answers, consumed in order.
  std::deque<MsgAnswer> msgAnswers;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<std::optional<std::string>> baseSettingsAnswers;
  // Cancel the progress after this many checks (negative: never).
  long cancelAfterChecks = -1;

  // What was shown.
  std::vector<MessageBox> messages;
  std::vector<std::string> progressLabels;
  std::vector<std::string> clipboard;
  std::vector<std::string> baseSettingsShown;
  bool progressVisible = false;
  long doEventsCalls = 0;

  // Called with each message box as it is shown (batch modes print them).
  std::function<void(const MessageBox&)> onMessage;

  MsgAnswer msgBox(const MessageBox& box) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& caption,
                                      const std::string& defaultText) override;
  std::optional<std::string> openFileName(const FileDialog& dialog) override;
  std::optional<std::string> saveFileName(const FileDialog& dialog) override;
  void progressShow() override;
  void progressLabel(const std::string& label2) override;
  bool progressCancelled() override;
  void progressHide() override;
  void doEvents() override;
  void setClipboardText(const std::string& text) override;
  std::optional<std::string> baseSettingsDialog(const std::string& currentUser) override;

  // The texts of every message shown, for compact assertions.
  std::vector<std::string> messageTexts() const;

 private:
  bool cancelled_ = false;
  long checks_ = 0;
};

}  // namespace kv
