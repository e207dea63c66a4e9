/*
 * Finds out whether a Qt application can run here and creates one when the process has none.
 * Acquire first looks for an existing application, then asks DisplayProblem, and constructs
 * QApplication only after an empty answer. DisplayProblem picks its probe from QT_QPA_PLATFORM; a
 * probe connects to the display's local socket and closes it again.
 */
#include "scripthost/ui/QtApplication.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kx::tambrel::ui {

namespace {

// An unset variable and an empty one look the same to the callers, which test only for empty().
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// True when a local stream socket at `path` accepts a connection.
bool SocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // The path must be strictly shorter than sun_path so that the zeroed address keeps a null after
  // it: with Linux's 108 bytes, 107 is the longest that passes.
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}

// ":N" and ":N.S" are local servers with a socket to probe; a remote
// display ("host:N") cannot be probed cheaply and is taken as usable.
bool X11DisplayAnswers(std::string_view display) {
  if (display.empty()) return false;
  if (display.front() != ':') return true;
  // ":0.1" becomes "0.1" and then "0", so the socket is /tmp/.X11-unix/X0. Without a dot, find
  // gives npos and the whole number stays.
  std::string_view number = display.substr(1);
  number = number.substr(0, number.find('.'));
  if (number.empty()) return false;
  return SocketAnswers("/tmp/.X11-unix/X" + std::string(number));
}

bool WaylandDisplayAnswers(std::string_view display) {
  if (display.empty()) return false;
  // An absolute path is probed as it stands. A plain name is looked up in the runtime directory:
  // "wayland-0" with /run/user/1000 gives /run/user/1000/wayland-0.
  if (display.front() == '/') return SocketAnswers(std::string(display));
  const std::string_view runtime = Env("XDG_RUNTIME_DIR");
  if (runtime.empty()) return false;
  return SocketAnswers(std::string(runtime) + "/" + std::string(display));
}

}  // namespace

std::string DisplayProblem() {
  std::string_view platform = Env("QT_QPA_PLATFORM");
  // Cuts off the options after the platform's name, so "xcb:option" is compared as "xcb".
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") {
    return X11DisplayAnswers(Env("DISPLAY")) ? std::string() : "DISPLAY names no X server that answers";
  }
  if (platform.starts_with("wayland")) {
    return WaylandDisplayAnswers(Env("WAYLAND_DISPLAY")) ? std::string()
                                                         : "WAYLAND_DISPLAY names no compositor that answers";
  }
  if (!platform.empty()) return {};  // offscreen, minimal, vnc, eglfs...: no server needed
  if (WaylandDisplayAnswers(Env("WAYLAND_DISPLAY")) || X11DisplayAnswers(Env("DISPLAY"))) return {};
  return "neither DISPLAY nor WAYLAND_DISPLAY names a display that answers";
}

std::unique_ptr<TQtApplication> TQtApplication::Acquire(std::string& problem) {
  std::unique_ptr<TQtApplication> hold(new TQtApplication);
  // The hold returned here has a null owned_, so destroying it leaves the host's application
  // alone.
  if (QCoreApplication::instance()) {  // the host's own application
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return hold;
    problem = "the host's Qt application has no widgets";
    return nullptr;
  }
  problem = DisplayProblem();
  if (!problem.empty()) return nullptr;
  // Qt keeps references to both for the application's lifetime.
  static int argc = 1;
  static char name[] = "tambrel";
  static char* argv[] = {name, nullptr};
  hold->owned_ = std::make_unique<QApplication>(argc, argv);
  // Otherwise Qt would quit its event loop when the last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  return hold;
}

// Defined here because deleting owned_ needs the complete QApplication, which the header only
// declares.
TQtApplication::~TQtApplication() = default;

}  // namespace kx::tambrel::ui
