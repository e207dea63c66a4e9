/*
 * Runs GLib's default main context and feeds it signals, posted calls and lines read from file
 * descriptors. Each source holds a raw pointer to the loop or into its State, so the destructor
 * removes the sources before State frees what they point to. Quit both sets a flag and stops the
 * GLib loop: the flag also ends line delivery and keeps a later Run from starting.
 */
#include "host/main_loop.h"

#include <glib-unix.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

namespace kx::host {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kReadSize = 64 * 1024;

// One watched input, and the bytes of a line not yet ended.
struct LineWatch {
  int fd = -1;
  const std::atomic<bool>* quitting = nullptr;
  std::string pending;
  std::function<void(std::string_view)> onLine;
  std::function<void(bool)> onEnd;

  // Called when `fd` is readable (or closed): one read, its whole lines.
  bool ReadSome() {
    char buffer[kReadSize];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n > 0) {
      pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t start = 0;
      // If a read brings ab, a newline and cd, onLine gets ab, and cd waits for the next read. The
      // flag is tested before each line because onLine may itself lead to Quit.
      for (std::size_t end; !*quitting && (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
        onLine(std::string_view(pending).substr(start, end - start));
      pending.erase(0, start);
      return true;
    }
    // At the end of input or on an error, a last line without a newline is still delivered.
    if (!pending.empty() && !*quitting) onLine(pending);
    pending.clear();
    onEnd(n < 0);
    return false;
  }
};

}  // namespace

struct TMainLoop::State {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);  // the default context: Qt's
  std::atomic<bool> quitting{false};
  // Every source this loop attached, destroyed with it.
  std::vector<GSource*> sources;
  // Held by pointer so that the addresses given to GLib stay valid when the vector grows.
  std::vector<std::unique_ptr<LineWatch>> watches;
  std::vector<std::unique_ptr<std::function<void()>>> posted;

  void Attach(GSource* source, GSourceFunc call, void* data) {
    g_source_set_callback(source, call, data, nullptr);
    g_source_attach(source, nullptr);
    sources.push_back(source);
  }
};

TMainLoop::TMainLoop() : state_(std::make_unique<State>()) {
  for (int signal : kSignals) {
    state_->Attach(
        g_unix_signal_source_new(signal),
        [](gpointer self) -> gboolean {
          static_cast<TMainLoop*>(self)->Quit();
          return G_SOURCE_CONTINUE;
        },
        this);
  }
}

TMainLoop::~TMainLoop() {
  for (GSource* source : state_->sources) {
    // Destroying detaches the source from the context, which holds its own reference; unref alone
    // would leave it able to fire.
    g_source_destroy(source);  // a source already done is left as it is
    g_source_unref(source);
  }
  g_main_loop_unref(state_->loop);
}

void TMainLoop::Run() {
  // A quit requested before g_main_loop_run would be lost on the GLib loop alone, hence the flag.
  if (!state_->quitting) g_main_loop_run(state_->loop);
}

void TMainLoop::Quit() {
  state_->quitting = true;
  g_main_loop_quit(state_->loop);
}

bool TMainLoop::Quitting() const { return state_->quitting; }

void TMainLoop::Post(std::function<void()> call) {
  state_->posted.push_back(std::make_unique<std::function<void()>>(std::move(call)));
  state_->Attach(
      g_idle_source_new(),
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Runs once; the function object stays in posted until the TMainLoop is destroyed.
        return G_SOURCE_REMOVE;
      },
      state_->posted.back().get());
}

void TMainLoop::WatchLines(int fd, std::function<void(std::string_view)> onLine,
                           std::function<void(bool)> onEnd) {
  auto watch = std::make_unique<LineWatch>();
  watch->fd = fd;
  watch->quitting = &state_->quitting;
  watch->onLine = std::move(onLine);
  watch->onEnd = std::move(onEnd);
  LineWatch* w = watch.get();
  state_->watches.push_back(std::move(watch));
  // Hang-up and error also wake the watch, so that ReadSome gets to report the end through onEnd.
  GSource* source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  // An fd source calls back with (fd, condition, data).
  g_source_set_callback(
      source,
      G_SOURCE_FUNC(+[](gint, GIOCondition, gpointer data) -> gboolean {
        return static_cast<LineWatch*>(data)->ReadSome() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      }),
      w, nullptr);
  g_source_attach(source, nullptr);
  state_->sources.push_back(source);
}

}  // namespace kx::host
