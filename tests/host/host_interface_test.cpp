/*
 * Checks the host interface by calling DoAction directly and comparing both the answer handed back
 * and the line printed. Output goes to a temporary file, which the tests read back as one string
 * once the calls are done. The cases cover the answer table, the escaping of fields, calls from
 * several threads at once and the interfaces the object admits to.
 */
#include "host/host_interface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/text/codepage.h"

namespace kx::host {
namespace {

// Captures what the host interface prints.
class Capture {
 public:
  // The file has no name to clean up: closing it in the destructor also deletes it.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* File() const { return file_; }
  std::string Text() const {
    std::string text;
    std::rewind(file_);
    // The character is kept as an int so that EOF stays distinct from the byte 255.
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(HostInterfaceTest, AnswersFromItsTableAndReplacesTheCallersString) {
  // Declared before the host, so it is destroyed after it and the file stays open for as long as
  // the host may print.
  Capture out;
  ComPtr<THostInterface> host(new THostInterface({{"GetPluginDir", "/p/"}, {"Ping", "pöng"}}, out.File()));
  struct Case {
    std::u16string action, params, answer;
  };
  const Case cases[] = {
      {u"GetPluginDir", u"", u"/p/"},
      {u"Ping", u"a\tb", u"pöng"},
      {u"ping", u"", u""},  // names compare exactly
      {u"Unknown", u"x\ny", u""},
  };
  for (const auto& c : cases) {
    BStr answer(u"previous value");  // must be freed by DoAction: leak checkers watch
    host->DoAction(BStr(c.action).Get(), BStr(c.params).Get(), answer.Out());
    EXPECT_EQ(answer.View(), c.answer);
  }
  host->DoAction(nullptr, nullptr, nullptr);  // null strings are empty; no result wanted
  EXPECT_EQ(out.Text(),
            "DoAction\tGetPluginDir\t\n"
            "DoAction\tPing\ta\\tb\n"
            "DoAction\tping\t\n"
            "DoAction\tUnknown\tx\\ny\n"
            "DoAction\t\t\n");
}

TEST(HostInterfaceTest, LinesFromManyThreadsStayWhole) {
  Capture out;
  ComPtr<THostInterface> host(new THostInterface({}, out.File()));
  const std::string params(200, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        BStr answer;
        host->DoAction(BStr(u"Act").Get(), Utf8ToBstr(params).Get(), answer.Out());
      }
    });
  for (auto& t : threads) t.join();
  const std::string line = "DoAction\tAct\t" + params + "\n";
  std::string expected;
  // Eight threads with 50 calls each make 400 lines. As all are equal, their order does not
  // matter, but any mixing within a line shows.
  for (int i = 0; i < 400; ++i) expected += line;
  EXPECT_EQ(out.Text(), expected);
}

TEST(HostInterfaceTest, AnswersOnlyItsOwnInterfaces) {
  Capture out;
  ComPtr<THostInterface> host(new THostInterface({}, out.File()));
  EXPECT_TRUE(host.As<IKXInterface>(IID_IKXInterface));
  EXPECT_TRUE(host.As<IUnknown>(IID_IUnknown));
  EXPECT_FALSE(host.As<IKXPlugIn>(IID_IKXPlugIn));
}

}  // namespace
}  // namespace kx::host
