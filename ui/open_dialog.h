#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui {

class Control;

// The file-open dialog. The filter is in the "description|patterns" form, pairs joined
// by '|', patterns separated by ';' (blanks around them ignored); on this platform the
// patterns match file names without regard to case.
class OpenDialog {
 public:
  explicit OpenDialog(Control& owner);
  QString filter;
  int filterIndex = 1;  // 1-based, as the filter's entries count
  bool fileMustExist = true;

  // Runs the dialog; true with fileName() set when the user chose a file.
  bool execute();
  QString fileName() const { return fileName_; }

  // Test seam: answers in place of the real dialog (std::nullopt = cancelled).
  using Chooser = std::function<std::optional<QString>(const OpenDialog&)>;
  static void setChooser(Chooser chooser);  // empty = the real dialog

  // The patterns of the entry at filterIndex, as glob patterns.
  QStringList patterns() const;
  // The filter as Qt's file dialog takes it: "description (patterns)", each pattern made
  // to match without regard to case ("*.jpg" also standing for "*.jpeg").
  QStringList dialogNameFilters() const;

 private:
  Control& owner_;
  QString fileName_;
};

}  // namespace ui
