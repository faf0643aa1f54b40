#pragma once
// What every window program does first: make sure there is a display (else
// say so in one line and end, instead of Qt's abort), then a QApplication
// with a font that has every kana and kanji and Qt's own texts (standard
// buttons, file dialogs) in Japanese.
//
//   int main(int argc, char** argv) {
//     if (!kv::gui::requireDisplay("KVFavorites", "KVFavorites --generate", std::cerr)) return 1;
//     kv::gui::GuiApplication app(argc, argv, "本日のお気に入り");
//     …
//     return app.exec();
//   }

#include <QApplication>
#include <QTranslator>
#include <iosfwd>
#include <string>

namespace kv::gui {

// The line printed when there is no display: names the program, xvfb-run and
// the modes that need none (batchModes, e.g. "KVAnalyze --run / --init";
// empty for a program that has none).
std::string noDisplayMessage(const std::string& program, const std::string& batchModes);

// True when windows can be shown; otherwise writes noDisplayMessage to err.
// Call before creating the QApplication.
bool requireDisplay(const std::string& program, const std::string& batchModes, std::ostream& err);

class GuiApplication {
 public:
  // The font families tried in order for the program's texts.
  static const QStringList& fontFamilies();
  static constexpr double kFontPointSize = 10.0;

  // applicationName also names the per-user settings file.
  GuiApplication(int& argc, char** argv, const QString& applicationName);

  QApplication& qt() { return app_; }
  int exec() { return QApplication::exec(); }
  // Qt's standard texts are Japanese (the translation was found).
  bool hasJapaneseQtTexts() const { return qtTranslated_; }

 private:
  QApplication app_;
  QTranslator qtTranslator_;
  bool qtTranslated_ = false;
};

}  // namespace kv::gui
