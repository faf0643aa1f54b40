#pragma once
// Everything that needs a person goes through Ui: message boxes, input boxes,
// file dialogs, the progress window, letting pending events run, the clipboard
// and the small dialogs the start-up asks for. The Qt windows implement it with
// real dialogs; ScriptedUi answers from a queue for tests and batch modes.

#include <optional>
#include <string>

namespace kv {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry };

// The button a box answers with when the user just presses Enter: its first.
inline MsgAnswer firstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
      return MsgAnswer::Retry;
    default:
      return MsgAnswer::OK;
  }
}

struct MessageBox {
  std::string text;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  std::string caption;        // empty: the program's title
  bool systemModal = false;   // stays above every window
};

struct FileDialog {
  std::string title;
  std::string filter;         // "条件ファイル (*.kvb)|*.kvb"
  std::string initialDir;
  std::string fileName;
};

class Ui {
 public:
  virtual ~Ui() = default;

  virtual MsgAnswer msgBox(const MessageBox& box) = 0;
  // nothing when the user cancels
  virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& caption,
                                              const std::string& defaultText) = 0;
  virtual std::optional<std::string> openFileName(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> saveFileName(const FileDialog& dialog) = 0;

  // The progress window (the start-up window reused by long operations).
  // Showing it clears the cancel flag; only its cancel button sets it.
  virtual void progressShow() = 0;
  virtual void progressLabel(const std::string& label2) = 0;
  virtual bool progressCancelled() = 0;
  virtual void progressHide() = 0;

  // Lets pending window events run (cheap: implementations throttle).
  virtual void doEvents() = 0;

  virtual void setClipboardText(const std::string& text) = 0;

  // The base-settings dialog "基本設定": shows currentUser in its text box and
  // returns the text on OK, nothing on cancel.
  virtual std::optional<std::string> baseSettingsDialog(const std::string& currentUser) = 0;

  // Convenience for the common one-button box.
  MsgAnswer message(const std::string& text, MsgIcon icon = MsgIcon::None, const std::string& caption = {},
                    bool systemModal = false) {
    return msgBox({text, MsgButtons::OK, icon, caption, systemModal});
  }
};

}  // namespace kv
