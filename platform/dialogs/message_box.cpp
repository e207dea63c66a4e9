#include "platform/dialogs/message_box.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace kx {
namespace {

// Without a desktop, a message box is a block of lines on standard error,
// each marked so that it stands out from the program's other output.
void WriteToStandardError(std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    std::fwrite(kMessageBoxPrefix, 1, std::char_traits<char>::length(kMessageBoxPrefix), stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::fflush(stderr);
}

struct MessageService {
  std::mutex lock;
  MessageSink sink = WriteToStandardError;
};

MessageService& Service() {
  static MessageService service;
  return service;
}

}  // namespace

void ShowMessage(std::string_view text) {
  MessageService& s = Service();
  std::lock_guard guard(s.lock);
  s.sink(text);
}

MessageSink SetMessageSink(MessageSink sink) {
  MessageService& s = Service();
  std::lock_guard guard(s.lock);
  if (!sink) sink = WriteToStandardError;
  return std::exchange(s.sink, std::move(sink));
}

}  // namespace kx
