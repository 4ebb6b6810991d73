#include "platform/display_sync.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <cstdlib>

namespace platform {

void syncWithDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11) return;
  // Qt's offscreen platform answers as an X11 one too, without a connection.
  xcb_connection_t* connection = x11->connection();
  if (!connection) return;
  // A round trip: the server answers only after the requests before it.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace platform
