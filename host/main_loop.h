// The event loop kxhost runs while a plug-in's window is open: GLib's main
// loop on the default context, which Qt's event dispatcher shares, so a
// modeless window shown by PluginConfigure stays live. Standard input can
// be read line by line as it arrives, and SIGINT, SIGTERM and SIGHUP end the
// loop, so the plug-ins still get BeforeUnload after Ctrl-C.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kx::host {

class TMainLoop {
 public:
  TMainLoop();
  ~TMainLoop();
  TMainLoop(const TMainLoop&) = delete;
  TMainLoop& operator=(const TMainLoop&) = delete;

  // Runs until Quit() or one of the signals.
  void Run();
  // May be called from any thread, also before Run().
  void Quit();
  bool Quitting() const;

  // Calls `call` once from inside the loop, when nothing else is pending.
  void Post(std::function<void()> call);

  // Reads `fd` without blocking the loop: onLine for each line as it
  // arrives (without its LF; a last line without one counts too), then
  // onEnd once at the end of the input, with `failed` when reading failed.
  void WatchLines(int fd, std::function<void(std::string_view line)> onLine,
                  std::function<void(bool failed)> onEnd);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kx::host
