/*
 * Turns an OpenDialog's '|'-separated filter into Qt name filters and runs either an installed
 * chooser or Qt's file dialog. parseFilter splits the filter into description and pattern pairs;
 * patterns() and dialogNameFilters() each parse it again on every call, so edits to filter take
 * effect at once. dialogNameFilters adds the ".jpeg" alias and bracket globs for matching in any
 * case. execute() records a path only when one comes back, so fileName() keeps its previous value
 * after a cancel. The chooser is a single function shared by every instance.
 */
#include "ui/open_dialog.h"

#include <QFileDialog>
#include <QWidget>
#include <vector>

#include "ui/control.h"

namespace ui {

namespace {

struct FilterEntry {
  QString description;
  QStringList patterns;
};

// "desc|pat1;pat2|desc2|pat3": pairs joined by '|', blanks around patterns ignored.
std::vector<FilterEntry> parseFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  std::vector<FilterEntry> entries;
  // A trailing description with no pattern part is dropped: "A|*.a|B" splits into three parts and
  // gives one entry, A; an empty filter gives none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry entry{parts[i], {}};
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
      if (!pattern.trimmed().isEmpty()) entry.patterns << pattern.trimmed();
    }
    // An entry whose patterns are all blank is still added, with an empty pattern list.
    entries.push_back(entry);
  }
  return entries;
}

// Each letter becomes a set of its two cases: "*.JPG" -> "*.[jJ][pP][gG]".
QString anyCase(const QString& pattern) {
  QString glob;
  for (const QChar c : pattern) {
    // Characters with no case difference, such as '*', '.' or digits, are copied as they are.
    if (c.toLower() != c.toUpper())
      glob += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else
      glob += c;
  }
  return glob;
}

// JPEG pictures are read by either extension, so a dialog for "*.jpg" shows both.
QStringList withJpegAlias(const QString& pattern) {
  // Any spelling of "*.jpg" keeps its own form and adds a lower-case "*.jpeg", which anyCase later
  // widens to both cases.
  if (pattern.compare(QLatin1String("*.jpg"), Qt::CaseInsensitive) == 0)
    return {pattern, QStringLiteral("*.jpeg")};
  return {pattern};
}

// An index outside the entries means the first.
qsizetype entryAt(int filterIndex, qsizetype count) {
  // filterIndex 1 maps to entry 0; 0, negatives and values past the count also give entry 0, so
  // filterIndex 3 with 2 entries gives 0.
  const qsizetype index = filterIndex - 1;
  return index >= 0 && index < count ? index : 0;
}

OpenDialog::Chooser& installedChooser() {
  // A function-local static, created on first use and shared by every OpenDialog.
  static OpenDialog::Chooser chooser;
  return chooser;
}

std::optional<QString> runFileDialog(const OpenDialog& request, QWidget* parent) {
  QFileDialog dialog(parent);
  // Qt's own dialog, so that the bracket patterns behave the same on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The combo box then shows only the descriptions, not the long bracket globs.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // When the file need not exist, a typed name that matches no file is still returned.
  dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = request.dialogNameFilters();
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The same index rule as patterns(), so both agree on the current entry; there is one name
    // filter per parsed entry.
    dialog.selectNameFilter(filters[entryAt(request.filterIndex, filters.size())]);
  }
  // Cancel, or an accept with no file, gives nullopt; otherwise only the first selected path is
  // used.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

OpenDialog::OpenDialog(Control& owner) : owner_(owner) {}

bool OpenDialog::execute() {
  // An installed chooser replaces the dialog entirely; otherwise the dialog is parented to the
  // owner's top-level window.
  const std::optional<QString> chosen = installedChooser()
                                            ? installedChooser()(*this)
                                            : runFileDialog(*this, owner_.widget()->window());
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

// An empty function brings back the real dialog, since execute tests the chooser for emptiness.
void OpenDialog::setChooser(Chooser chooser) { installedChooser() = std::move(chooser); }

QStringList OpenDialog::patterns() const {
  const std::vector<FilterEntry> entries = parseFilter(filter);
  if (entries.empty()) return {};
  // The raw patterns, without the case brackets or the jpeg alias that dialogNameFilters adds.
  return entries[entryAt(filterIndex, static_cast<qsizetype>(entries.size()))].patterns;
}

QStringList OpenDialog::dialogNameFilters() const {
  QStringList filters;
  for (const FilterEntry& entry : parseFilter(filter)) {
    QStringList globs;
    for (const QString& pattern : entry.patterns) {
      for (const QString& alias : withJpegAlias(pattern)) globs << anyCase(alias);
    }
    // "Pictures|*.jpg" gives "Pictures (*.[jJ][pP][gG] *.[jJ][pP][eE][gG])"; an entry without
    // patterns gives "description ()".
    filters << entry.description + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

}  // namespace ui
