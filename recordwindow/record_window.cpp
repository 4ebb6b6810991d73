#include "recordwindow/record_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "recordwindow/use_page.h"
#include "trialpages/trial_pages.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

namespace {
constexpr int kGap = 8;
}

RecordWindow::RecordWindow(const host::Context& context)
    : QWidget(nullptr, Qt::Window), context_(context), pages_(new QTabWidget(this)) {
  setWindowTitle(u"記録"_s);
  setAccessibleName(u"記録"_s);
  // The tester goes on when this window is left open; closing the main window ends both.
  setAttribute(Qt::WA_QuitOnClose, false);
  QFont font(ui::kDesignedProportionalFont.toString());
  font.setPixelSize(14);
  setFont(font);
  pages_->setAccessibleName(u"記録のページ"_s);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  pages_->addTab(new UsePage(context_, this), u"スイッチの使用"_s);
  trialpages::addTrialPages(*pages_, context_);
  resize(900, 720);
}

void RecordWindow::showEvent(QShowEvent* event) {
  if (!placed_) placeBesideMainWindow();
  placed_ = true;
  QWidget::showEvent(event);
}

void RecordWindow::placeBesideMainWindow() {
  if (!context_.mainWindow) return;
  // To the right of the main window, else to its left; on a desktop too narrow for
  // either, as near as it fits.
  const QRect main = context_.mainWindow->frameGeometry();
  QPoint at(main.right() + kGap, main.top());
  if (const QScreen* screen = context_.mainWindow->screen()) {
    const QRect desk = screen->availableGeometry();
    if (at.x() + width() > desk.right() && main.left() - kGap - width() >= desk.left())
      at.setX(main.left() - kGap - width());
    at.setX(std::clamp(at.x(), desk.left(), std::max(desk.left(), desk.right() - width())));
    at.setY(std::clamp(at.y(), desk.top(), std::max(desk.top(), desk.bottom() - height())));
  }
  move(at);
}

}  // namespace recordwindow
