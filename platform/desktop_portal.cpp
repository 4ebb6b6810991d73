#include "platform/desktop_portal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace platform {

namespace {

const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.OpenURI"_s;
// A portal that is started on the first request answers within a few seconds; past this
// the page is opened the other way rather than leaving the user waiting.
constexpr int kCallTimeoutMs = 10000;
// The portal's answers: 0 done, 1 cancelled by the user (then nothing more is tried).
constexpr uint kDone = 0;
constexpr uint kCancelled = 1;

}  // namespace

PortalRequest::PortalRequest(std::function<void()> fallback, QObject* parent)
    : QObject(parent), fallback_(std::move(fallback)) {}

void PortalRequest::failed() {
  const auto fallback = std::exchange(fallback_, nullptr);
  deleteLater();
  if (fallback) fallback();
}

void PortalRequest::answered(uint response, const QVariantMap&) {
  if (response != kDone && response != kCancelled) {
    failed();
    return;
  }
  fallback_ = nullptr;
  deleteLater();
}

bool DesktopPortal::openUri(const QString& uri, std::function<void()> fallback) {
  return ask(u"OpenURI"_s, uri, std::move(fallback));
}

bool DesktopPortal::openFile(const QString& path, std::function<void()> fallback) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The message carries a copy of the descriptor.
  const QDBusUnixFileDescriptor file(fd);
  ::close(fd);
  return ask(u"OpenFile"_s, QVariant::fromValue(file), std::move(fallback));
}

bool DesktopPortal::ask(const QString& method, const QVariant& what,
                        std::function<void()> fallback) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // The portal answers on a request object named after our bus name and a token of ours;
  // listening there before asking means no answer can come too early.
  const QString token = u"pochiponsw%1"_s.arg(++tokens_);
  QString sender = bus.baseService().mid(1);
  sender.replace(u'.', u'_');
  const QString requestPath = kPath + u"/request/"_s + sender + u'/' + token;
  auto* request = new PortalRequest(std::move(fallback), &requests_);
  bus.connect(kService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, request,
              SLOT(answered(uint, QVariantMap)));

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call << QString() << what << QVariantMap{{u"handle_token"_s, token}};
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), request);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request,
                   [request](QDBusPendingCallWatcher* finished) {
                     finished->deleteLater();
                     if (finished->isError()) request->failed();
                   });
  return true;
}

}  // namespace platform
