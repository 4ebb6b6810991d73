#include "ui/form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/frame_request.h"
#include "platform/frame_watch.h"
#include "ui/accessible_face.h"
#include "ui/application.h"

namespace ui {

namespace {

// The frame's height in the window's design, used until the window manager has framed it.
constexpr int kDesignFrameHeight = 25;
// How long the first show waits for the window manager to say which frame it will give.
constexpr std::chrono::milliseconds kFrameAnswerWait{1000};

// The offscreen and minimal platforms report a made-up frame; no window manager frames
// their windows, so the design's frame stands there.
bool windowManagerFrames() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

class Form::Window : public QWidget, public AccessibleFace {
 public:
  explicit Window(Form& form) : form_(form) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    winId();  // the native window exists from now on, so its exposure can be watched
    windowHandle()->installEventFilter(this);
    // The window manager may settle the frame after the last move, resize or exposure.
    frameWatch_ = std::make_unique<platform::FrameWatch>(winId(), [this] { measureFrame(); });
  }
  ~Window() override { windowHandle()->removeEventFilter(this); }

  int frameHeight = kDesignFrameHeight;
  int frameWidth = 0;
  enum class Placement { AsItIs, DesktopCentre, OwnerCentre } placement = Placement::AsItIs;
  const Form* owner = nullptr;
  QEventLoop* modalLoop = nullptr;
  struct Command {
    QString menuText;
    std::function<void()> run;
  };
  std::vector<Command> commands;

  // A plain widget would read as a filler; a modal form is a dialog.
  QAccessible::Role accessibleRole() const override {
    return isModal() ? QAccessible::Dialog : QAccessible::Window;
  }
  void addAccessibleStates(QAccessible::State& state) const override { state.modal = isModal(); }

  void applyClientHeight() { setFixedHeight(std::max(0, form_.outerHeight_ - frameHeight)); }

  // The window is mapped at its outer height in the frame the window manager says it will
  // give: fitting the client area to the frame after mapping would expose it once more.
  void askFrameBeforeFirstMap() {
    if (frameAsked_ || !windowManagerFrames()) return;
    frameAsked_ = true;
    if (const auto frame = platform::askFrameExtents(winId(), kFrameAnswerWait)) applyFrame(*frame);
  }

  void place() {
    const QSize outer(width() + frameWidth, form_.outerHeight_);
    QRect around;
    if (placement == Placement::DesktopCentre && screen())
      around = screen()->geometry();
    else if (placement == Placement::OwnerCentre && owner)
      around = owner->widget()->frameGeometry();
    if (around.isValid()) move(around.center() - QPoint(outer.width() / 2, outer.height() / 2));
  }

 protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
        measureFrame();
        break;
      default:
        break;
    }
    return QWidget::event(event);
  }

  // The form's own surface was exposed: shown, restored or uncovered. Child repaints
  // never come here, and under X11 a restored window gets this but no paint event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
      measureFrame();
      app().invoke(form_.onPaint);
    }
    return false;
  }

  void closeEvent(QCloseEvent* event) override {
    // A query that throws keeps the form open, as a refusal would.
    bool canClose = false;
    app().invoke([&] {
      bool allowed = true;
      if (form_.onCloseQuery) form_.onCloseQuery(allowed);
      canClose = allowed;
    });
    if (!canClose) {
      event->ignore();
      return;
    }
    app().invoke(form_.onClose);
    event->accept();
  }

  // Only the form's own surface: a control under the pointer keeps its right-click.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (commands.empty() || childAt(event->pos()) != nullptr) {
      event->ignore();
      return;
    }
    QMenu menu(this);
    for (const Command& command : commands) {
      QAction* action = menu.addAction(command.menuText);
      connect(action, &QAction::triggered, this, [run = command.run] { app().invoke(run); });
    }
    menu.exec(event->globalPos());
  }

  void hideEvent(QHideEvent* event) override {
    if (modalLoop && !isVisible()) modalLoop->quit();
    QWidget::hideEvent(event);
  }

 private:
  // Once the window manager has framed the window, its real frame replaces the design's.
  // The frame comes from the native window: the widget's own frame geometry keeps the
  // frame as it was at the last move or resize.
  void measureFrame() {
    if (!windowManagerFrames()) return;
    applyFrame(windowHandle()->frameMargins());
  }

  void applyFrame(const QMargins& frame) {
    const int height = frame.top() + frame.bottom();
    const int width = frame.left() + frame.right();
    if (height <= 0 || (height == frameHeight && width == frameWidth)) return;
    frameHeight = height;
    frameWidth = width;
    applyClientHeight();
  }

  Form& form_;
  std::unique_ptr<platform::FrameWatch> frameWatch_;
  bool frameAsked_ = false;
};

Form::Form(const QString& caption)
    : Control(new Window(*this)), window_(static_cast<Window*>(widget())) {
  outerHeight_ = window_->height() + window_->frameHeight;
  setCaption(caption);
}

Form::Form(const QString& caption, const QString& fontFamily, int fontHeight) : Form(caption) {
  setFontFamily(fontFamily);
  setFont(fontHeight, false);
}

Form::~Form() = default;

QString Form::caption() const { return window_->windowTitle(); }

void Form::setCaption(const QString& caption) { window_->setWindowTitle(caption); }

void Form::setClientSize(int width, int height) {
  window_->setFixedSize(width, height);
  outerHeight_ = height + window_->frameHeight;
}

int Form::clientWidth() const { return window_->width(); }

int Form::clientHeight() const { return window_->height(); }

void Form::setHeight(int height) {
  outerHeight_ = height;
  window_->applyClientHeight();
}

void Form::setColor(const QColor& color) {
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, color);
  window_->setPalette(palette);
  window_->setAutoFillBackground(true);
}

void Form::centerOnDesktop() { window_->placement = Window::Placement::DesktopCentre; }

void Form::centerOn(const Form& owner) {
  window_->placement = Window::Placement::OwnerCentre;
  window_->owner = &owner;
}

void Form::addCommand(const QString& menuText, const QKeySequence& key, std::function<void()> run) {
  auto* shortcut = new QShortcut(key, window_);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window_, [run] { app().invoke(run); });
  window_->commands.push_back({menuText, std::move(run)});
}

void Form::show() {
  if (!window_->isVisible()) {
    window_->askFrameBeforeFirstMap();
    window_->place();
  }
  window_->show();
}

void Form::showModal() {
  window_->setWindowModality(Qt::ApplicationModal);
  show();
  if (window_->isVisible()) {
    QEventLoop loop;
    window_->modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    window_->modalLoop = nullptr;
  }
  window_->setWindowModality(Qt::NonModal);
}

void Form::close() { window_->close(); }

void Form::minimize() { window_->showMinimized(); }

bool Form::minimized() const { return window_->isMinimized(); }

}  // namespace ui
