// KVView: the race viewer add-in. It shows the race whose key the analyzer's
// lists and the favorites viewer write into KVView.ini (section "KVView",
// key "RACE_KEY", in the program folder) and follows every later change of
// the file; those programs start it without arguments when it is not
// running. Every start registers it in Sアドイン管理 (ソフトID 'KVView');
// "KVView --register" does only that, without a display.

#include <QMessageBox>
#include <iostream>
#include <string>

#include "addins/shared/addin_store.h"
#include "addins/view/core/race_viewer_model.h"
#include "addins/view/gui/race_viewer_window.h"
#include "common/gui/gui_application.h"
#include "common/process/race_viewer.h"

namespace {

constexpr const char* kSoftId = "KVView";
constexpr const char* kAddInName = "レース表示";

}  // namespace

int main(int argc, char** argv) {
  const std::string arg = argc > 1 ? argv[1] : "";
  if (arg == "--help" || arg == "-h") {
    std::cout << "使い方: KVView [--register]\n"
                 "\n"
                 "  プログラムフォルダの KVView.ini（[KVView] RACE_KEY）のレースを表示し、その変更に従います。\n"
                 "  --register   Sアドイン管理に KVView を登録して終了します（画面は不要）。\n";
    return 0;
  }
  if (arg == "--register") {
    kv::addins::AddInStore opened = kv::addins::openAddInStore();
    if (!opened.store || !kv::addins::registerRunningAddIn(*opened.store, kSoftId, kAddInName)) {
      std::cerr << "KVView: " << (opened.failure.empty() ? "Sアドイン管理に登録できませんでした" : opened.failure)
                << '\n';
      return 1;
    }
    std::cout << "KVView: Sアドイン管理に登録しました (" << kv::addins::runningProgramPath() << ")\n";
    return 0;
  }
  if (!kv::gui::requireDisplay("KVView", "KVView --register", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QString::fromUtf8(kv::view::kViewTitle));
  kv::addins::AddInStore opened = kv::addins::openAddInStore();
  if (!opened.store) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kv::view::kViewTitle), QString::fromStdString(opened.failure));
    return 1;
  }
  kv::addins::registerRunningAddIn(*opened.store, kSoftId, kAddInName);
  const std::string iniPath = kv::raceViewerIniPath(opened.catalog.strAppPath);
  kv::view::RaceViewerModel model(opened.store, std::move(opened.catalog), iniPath);
  model.refresh();
  kv::view::gui::RaceViewerWindow window(model);
  window.showModel();
  window.show();
  return app.exec();
}
