// The message-box service: messages reach the installed sink whole, and an
// empty sink brings back the default, which writes to standard error.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/message_box.h"

namespace kx {
namespace {

TEST(MessageBox, SinkReceivesMessagesAndCanBeReplaced) {
  std::string seen;
  MessageSink previous =
      SetMessageSink([&](std::string_view text) { seen += "[" + std::string(text) + "]"; });
  ShowMessage("one");
  ShowMessage("");
  ShowMessage(std::string("two\nlines"));
  EXPECT_EQ(seen, "[one][][two\nlines]");

  SetMessageSink({});
  ::testing::internal::CaptureStderr();
  ShowMessage("to stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\n");
  EXPECT_EQ(seen, "[one][][two\nlines]");
  SetMessageSink(previous);
}

}  // namespace
}  // namespace kx
