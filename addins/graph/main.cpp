// KVGraph: the graph add-in. The analyzer starts it as
//   KVGraph /F <program folder>/KVGraph.csv /T <title>
// and it shows the groups of that result as a bar chart. Every start
// registers it in Sアドイン管理 (ソフトID 'KVGraph'), which is what makes the
// analyzer offer its menu item and toolbar button; "KVGraph --register" does
// only that, without a display.

#include <QMessageBox>
#include <iostream>
#include <string>
#include <vector>

#include "addins/graph/core/graph_command_line.h"
#include "addins/graph/core/graph_data.h"
#include "addins/graph/gui/graph_window.h"
#include "addins/shared/addin_store.h"
#include "common/errors.h"
#include "common/gui/gui_application.h"

namespace {

constexpr const char* kSoftId = "KVGraph";
constexpr const char* kAddInName = "グラフ表示";
constexpr const char* kCaption = "KVGraph";

const char* help() {
  return "使い方: KVGraph /F CSVファイル /T タイトル\n"
         "       KVGraph --register\n"
         "\n"
         "  過去データ分析の集計結果（KVGraph.csv）を棒グラフで表示します。/T の後は行末までがタイトルです。\n"
         "  --register   Sアドイン管理に KVGraph を登録して終了します（画面は不要）。\n";
}

// Registers the running program; the failure, if any, in words.
std::string registerSelf() {
  kv::addins::AddInStore opened = kv::addins::openAddInStore();
  if (!opened.store) return opened.failure;
  if (!kv::addins::registerRunningAddIn(*opened.store, kSoftId, kAddInName))
    return "Sアドイン管理に登録できませんでした（" + opened.catalog.strDBName + "）";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << help();
    return 0;
  }
  std::string error;
  const auto line = kv::graph::parseGraphCommandLine(args, error);
  if (line && line->registerOnly) {
    const std::string failure = registerSelf();
    if (!failure.empty()) {
      std::cerr << "KVGraph: " << failure << '\n';
      return 1;
    }
    std::cout << "KVGraph: Sアドイン管理に登録しました (" << kv::addins::runningProgramPath() << ")\n";
    return 0;
  }
  if (!kv::gui::requireDisplay("KVGraph", "KVGraph --register", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QString::fromUtf8(kCaption));
  const QString caption = QString::fromUtf8(kCaption);
  if (!line) {
    QMessageBox::critical(nullptr, caption, QString::fromStdString(error));
    return 1;
  }
  // Registration failing (no store yet) does not keep the chart from showing.
  const std::string failure = registerSelf();
  if (line->csvPath.empty()) {
    QMessageBox::information(nullptr, caption,
                             QString::fromStdString(failure.empty()
                                                        ? "KVGraph をアドインとして登録しました。グラフは過去データ分析の"
                                                          "「グラフアドイン」から表示します。"
                                                        : failure));
    return failure.empty() ? 0 : 1;
  }
  kv::graph::GraphData data;
  try {
    data = kv::graph::readGraphData(line->csvPath);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, caption,
                          QStringLiteral("グラフのデータを読めませんでした。\n") + QString::fromUtf8(e.what()));
    return 1;
  }
  kv::graph::gui::GraphWindow window(std::move(data), QString::fromStdString(line->title));
  window.show();
  return app.exec();
}
