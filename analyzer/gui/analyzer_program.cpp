/*
 * Starts the program on screen: the start-up object calls back to create the main window, then the
 * files given are opened in it and the event loop runs until exit.
 */
#include "analyzer/gui/analyzer_program.h"

#include <iostream>

#include "analyzer/gui/analyzer_session.h"
#include "analyzer/gui/main_window.h"
#include "common/gui/gui_application.h"

namespace kv::analyzer::gui {

// Members are built in declaration order, so state_ is ready before startup_ receives it, although
// this list does not name it.
AnalyzerProgram::AnalyzerProgram()
    : progress_(QString::fromUtf8(kAppTitle), QString::fromStdString(versionText())),
      ui_(QString::fromUtf8(kAppTitle), progress_),
      startup_(state_, ui_) {}

AnalyzerProgram::~AnalyzerProgram() = default;

MainWindow* AnalyzerProgram::start() {
  const StartupResult started = startup_.Main([this] {
    main_ = std::make_unique<MainWindow>(AnalyzerSession{state_, ui_, startup_});
    ui_.setMainWindow(main_.get());
    main_->show();
  });
  if (!started.ok) {
    failure_ = started.failure;
    main_.reset();
    return nullptr;
  }
  return main_.get();
}

int runAnalyzerWindows(int argc, char** argv, const std::vector<std::string>& files) {
  if (!kv::gui::requireDisplay("KVAnalyze", "KVAnalyze --init / --run 条件ファイル.kvb", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QString::fromUtf8(kAppTitle));
  // Declared after app, so it is destroyed first, while Qt is still running.
  AnalyzerProgram program;
  MainWindow* main = program.start();
  if (!main) {
    std::cerr << "KVAnalyze: 起動できませんでした: " << program.failure() << '\n';
    return 1;
  }
  for (const auto& file : files) main->openConditionFile(file);
  return app.exec();
}

}  // namespace kv::analyzer::gui
