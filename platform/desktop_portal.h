#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace platform {

// Opens web addresses and files as the desktop itself does: through the XDG desktop portal
// (org.freedesktop.portal.OpenURI on the session bus), which uses the browser the user chose
// in the desktop's settings. Each request is answered later; one the portal could not carry
// out (no portal, no answer, or a failure it reports) runs its fallback instead.
class DesktopPortal {
 public:
  // False, with the fallback not run, when there is no session bus to ask.
  bool openUri(const QString& uri, std::function<void()> fallback);
  bool openFile(const QString& path, std::function<void()> fallback);

 private:
  bool ask(const QString& method, const QVariant& what, std::function<void()> fallback);

  // The parent of the requests still waiting for their answer.
  QObject requests_;
  quint64 tokens_ = 0;
};

// One request: the portal's Response signal, or the failed call, settles it, once.
class PortalRequest : public QObject {
  Q_OBJECT
 public:
  PortalRequest(std::function<void()> fallback, QObject* parent);
  void failed();

 public slots:
  void answered(uint response, const QVariantMap& results);

 private:
  std::function<void()> fallback_;
};

}  // namespace platform
