/*
 * Translates file-type filters into Qt's form and reads a default extension back out of a single
 * translated entry.
 */
#include "common/gui/file_filter.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::gui {

QString toQtFileFilter(std::string_view filter) {
  if (filter.empty()) return {};
  const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
  QStringList entries;
  // Parts alternate between description and pattern; a last description without a partner gets "*"
  // below.
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    if (patterns.isEmpty()) patterns = QStringLiteral("*");
    // "*.txt; *.csv" becomes "*.txt *.csv": simplified() collapses the doubled space.
    patterns.replace(';', ' ');
    patterns = patterns.simplified();
    const QString shown = "(" + patterns + ")";
    if (description.isEmpty()) {
      // Spaces are ignored in the comparison, so "Text( *.txt )" with pattern "*.txt" is kept
      // unchanged.
      entries << shown;
    } else if (QString(description).remove(' ').endsWith(QString(shown).remove(' '))) {
      entries << description;
    } else {
      entries << description + " " + shown;
    }
  }
  return entries.join(QStringLiteral(";;"));
}

QString defaultSuffixOf(const QString& qtFilterEntry) {
  // Qt reads an entry's patterns from its last parentheses.
  static const QRegularExpression patternList(QStringLiteral(R"(\(([^()]*)\)\s*$)"));
  // Rejects further dots and wildcards: "*.txt" yields "txt", but "*", "*.tar.gz" and "*.t?t"
  // yield nothing.
  static const QRegularExpression plainPattern(QStringLiteral(R"(^\*\.([^*?.\[\]]+)$)"));
  const QRegularExpressionMatch list = patternList.match(qtFilterEntry);
  if (!list.hasMatch()) return {};
  const QString first = list.captured(1).split(' ', Qt::SkipEmptyParts).value(0);
  const QRegularExpressionMatch plain = plainPattern.match(first);
  return plain.hasMatch() ? plain.captured(1) : QString();
}

}  // namespace kv::gui
