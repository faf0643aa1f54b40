/*
 * Checks for a display before Qt starts, then sets up the QApplication with font, locale and
 * translation. requireDisplay runs first because QApplication ends the process when it cannot
 * connect. The constructor body relies on app_ being built in the initialiser list.
 */
#include "common/gui/gui_application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <ostream>

#include "common/ui/display_check.h"

namespace kv::gui {

std::string noDisplayMessage(const std::string& program, const std::string& batchModes) {
  // With batchModes "X --run" the middle part is added; it ends in a comma, so the xvfb-run advice
  // completes its sentence.
  std::string line = program + ": 画面（ディスプレイ）に接続できないためウィンドウを開けません。";
  if (!batchModes.empty()) line += "画面なしで実行するには " + batchModes + " を、";
  return line + "仮想画面でウィンドウを開くには xvfb-run " + program + " を使ってください。";
}

bool requireDisplay(const std::string& program, const std::string& batchModes, std::ostream& err) {
  if (hasDisplay(processDisplayEnvironment())) return true;
  err << noDisplayMessage(program, batchModes) << '\n';
  return false;
}

const QStringList& GuiApplication::fontFamilies() {
  static const QStringList families{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                                    QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic")};
  return families;
}

GuiApplication::GuiApplication(int& argc, char** argv, const QString& applicationName) : app_(argc, argv) {
  QApplication::setApplicationName(applicationName);

  QFont font = QApplication::font();
  font.setFamilies(fontFamilies());
  font.setPointSizeF(kFontPointSize);
  QApplication::setFont(font);

  // Without the translation (qt6-translations-l10n) the buttons read "Yes",
  // "Cancel": usable, so the program goes on.
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  // Tries names from qtbase_ja_JP down to shorter forms such as qtbase_ja. The translator is a
  // member because QApplication keeps only a pointer to it.
  qtTranslated_ = qtTranslator_.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (qtTranslated_) QApplication::installTranslator(&qtTranslator_);
}

}  // namespace kv::gui
