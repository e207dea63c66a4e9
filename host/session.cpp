/*
 * Carries the plug-ins from loading to unloading for one command line. Run opens the events files
 * first, so a bad path ends the session before any plug-in code runs, and it calls Unload whatever
 * happened before. Once loaded, a plug-in is called through Guard, which turns an exception into
 * an Error line; Error also sets failed_, from which Run takes the exit code. The entries of
 * eventFiles_ and options_.events match by index, and host_ is set only from StartPlugins on.
 */
#include "host/session.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "host/escape.h"
#include "host/events.h"
#include "host/main_loop.h"
#include "host/messages.h"
#include "platform/exceptions.h"
#include "platform/text/codepage.h"

namespace kx::host {

namespace {

// The text that names an exception in a report.
std::string Describe(std::exception_ptr error) {
  // Throws the stored exception again so that the handlers can sort it by type; `error` must not
  // be null. An Exception also gives its class name, other standard exceptions only their message.
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + " \"" + e.what() + "\"";
  } catch (const std::exception& e) {
    return "an exception \"" + std::string(e.what()) + "\"";
  } catch (...) {
    return "an exception of unknown type";
  }
}

}  // namespace

void TSession::Error(const std::string& text) {
  std::fprintf(err_, "%.*s%s\n", static_cast<int>(msg::kPrefix.size()), msg::kPrefix.data(), text.c_str());
  // Does not end the session; nothing clears the flag again, so one error is enough for exit code
  // 1.
  failed_ = true;
}

void TSession::Progress(const std::string& text) {
  if (!options_.quiet)
    std::fprintf(err_, "%.*s%s\n", static_cast<int>(msg::kPrefix.size()), msg::kPrefix.data(), text.c_str());
}

// Lets no exception out, so the callers' loops go on to the next plug-in. What the call should
// have stored keeps its earlier value then, which is why callers set up their variables first.
void TSession::Guard(const std::string& what, const TPluginLibrary& lib, const std::function<void()>& call) {
  try {
    call();
  } catch (...) {
    Error(FormatMessage(msg::kCallThrew, {what, lib.DisplayName(), Describe(std::current_exception())}));
  }
}

std::string TSession::Query(const char* what, TPluginLibrary& lib, const std::function<void(BSTR*)>& call) {
  BStr result;
  Guard(what, lib, [&] { call(result.Out()); });
  return WideToUtf8(result.Get());
}

bool TSession::OpenEventFiles() {
  for (const EventSource& source : options_.events) {
    // Adds an entry for every source, also for those without a file, so that index i means the
    // same source in both lists.
    eventFiles_.emplace_back();
    if (!source.fromFile || source.path == "-") continue;
    std::error_code ec;
    // Opening a folder as a stream can succeed and fail only at the first read, so it is caught
    // here. A missing path is no folder and goes on to the open below.
    if (std::filesystem::is_directory(source.path, ec)) {
      Error(FormatMessage(msg::kEventsIsFolder, {source.path}));
      return false;
    }
    auto file = std::make_unique<std::ifstream>(source.path, std::ios::binary);
    if (!*file) {
      Error(FormatMessage(msg::kCannotReadEvents, {source.path}));
      return false;
    }
    eventFiles_.back() = std::move(file);
  }
  return true;
}

bool TSession::LoadLibraries() {
  for (const std::string& path : options_.libraries) {
    try {
      // The first failure stops the loading; the libraries already in libs_ stay there for Unload
      // to release.
      libs_.push_back(TPluginLibrary::Load(path));
    } catch (const LoadError& e) {
      Error(e.what());
      return false;
    }
  }
  return true;
}

void TSession::ShowIdentity(TPluginLibrary& lib) {
  IKXPlugIn* p = lib.PlugIn();
  const BStr language = Utf8ToBstr(options_.language);
  // A braced list is evaluated from left to right, so the plug-in gets these calls in the order
  // written. All eight are made even when only the name, version and ID are shown.
  const std::pair<const char*, std::string> values[] = {
      {"ID", Query("GetID", lib, [&](BSTR* r) { p->GetID(r); })},
      {"Name", Query("GetName", lib, [&](BSTR* r) { p->GetName(r); })},
      {"Version", Query("GetVersion", lib, [&](BSTR* r) { p->GetVersion(r); })},
      {"Description", Query("GetDescription", lib, [&](BSTR* r) { p->GetDescription(language.Get(), r); })},
      {"Email", Query("GetEmail", lib, [&](BSTR* r) { p->GetEmail(r); })},
      {"Homepage", Query("GetHomepage", lib, [&](BSTR* r) { p->GetHomepage(r); })},
      {"LegalNotice", Query("GetLegalNotice", lib, [&](BSTR* r) { p->GetLegalNotice(r); })},
      {"MinHostVersion", Query("GetMinHostVersion", lib, [&](BSTR* r) { p->GetMinHostVersion(r); })},
  };
  if (!options_.identityOnly) {
    Progress(FormatMessage(msg::kLoaded, {lib.DisplayName(), values[1].second, values[2].second, values[0].second}));
    return;
  }
  // The blank line goes before each plug-in but the first, so none trails the last one.
  if (&lib != libs_.front().get()) std::fputs("\n", out_);
  for (const auto& [label, value] : values) std::fprintf(out_, "%s: %s\n", label, EscapeField(value).c_str());
  std::fflush(out_);
}

void TSession::StartPlugins() {
  std::map<std::string, std::string> answers = {{"GetPluginDir", options_.pluginDir},
                                                {"GetTempDir", options_.tempDir}};
  // Assigning through [] lets --answer replace the two folder answers; an insert would keep the
  // old ones.
  for (const auto& [action, text] : options_.answers) answers[action] = text;
  host_ = ComPtr<THostInterface>(new THostInterface(std::move(answers), out_));
  for (auto& lib : libs_) {
    Progress(FormatMessage(msg::kCalling, {"PluginInit", lib->DisplayName()}));
    Guard("PluginInit", *lib, [&] { lib->PlugIn()->PluginInit(host_.Get()); });
  }
  if (!options_.configure) return;
  const BStr none(u"");
  for (auto& lib : libs_) {
    Progress(FormatMessage(msg::kCalling, {"PluginConfigure", lib->DisplayName()}));
    Guard("PluginConfigure", *lib, [&] { lib->PlugIn()->PluginConfigure(none.Get()); });
  }
}

void TSession::RaiseEvent(const std::string& type, const std::string& data) {
  const BStr wideType = Utf8ToBstr(type);
  const BStr wideData = Utf8ToBstr(data);
  // Escaped, so a line end inside the data cannot break the progress line.
  const std::string call = "EventRaised(\"" + EscapeField(type) + "\", \"" + EscapeField(data) + "\")";
  for (auto& lib : libs_) {
    Progress(FormatMessage(msg::kCalling, {call, lib->DisplayName()}));
    // A fresh string for each plug-in, so one that stores nothing is not credited with the result
    // of the one before.
    BStr result;
    Guard("EventRaised", *lib, [&] { lib->PlugIn()->EventRaised(wideType.Get(), wideData.Get(), result.Out()); });
    if (result.Get())
      Progress(FormatMessage(msg::kEventResult, {lib->DisplayName(), EscapeField(WideToUtf8(result.Get()))}));
  }
}

void TSession::RaiseSource(std::size_t i) {
  const EventSource& source = options_.events[i];
  if (!source.fromFile) {
    RaiseEvent(source.type, source.data);
    return;
  }
  // An --event has already returned above, so a null entry here can only mean standard input.
  std::istream& in = eventFiles_[i] ? *eventFiles_[i] : std::cin;
  if (!ForEachEvent(in, [&](const Event& e) { RaiseEvent(e.type, e.data); }))
    Error(FormatMessage(msg::kCannotReadEvents, {source.path}));
}

void TSession::RaiseEvents() {
  // The loop is entered only if a window is still open after PluginConfigure; otherwise the
  // sources are simply read one after another.
  if (options_.configure && host_->OpenWindows() > 0) {
    RaiseEventsWhileWindowsOpen();
    return;
  }
  for (std::size_t i = 0; i < options_.events.size(); ++i) RaiseSource(i);
}

// A plug-in's window is open after PluginConfigure: the events are raised
// from inside the loop that keeps it live, which runs until the last such
// window is closed or a signal ends it. Standard input is read as its lines
// arrive (a person types them); the sources after it follow its end.
void TSession::RaiseEventsWhileWindowsOpen() {
  TMainLoop loop;
  host_->SetOnLastWindowClosed([&loop] { loop.Quit(); });
  Progress(std::string(msg::kWindowOpen));
  // Shared by reference with the callbacks below, so that raiseFrom can leave and later pick up at
  // the same source.
  std::size_t next = 0;
  std::function<void()> raiseFrom = [&] {
    // Quitting is looked at between sources only: a file that has been started is raised to its
    // end.
    for (; next < options_.events.size() && !loop.Quitting(); ++next) {
      const EventSource& source = options_.events[next];
      if (!source.fromFile || eventFiles_[next]) {
        RaiseSource(next);
        continue;
      }
      // Returns at once, and the loop goes on handling the window while input is awaited. The path
      // is copied because the callback runs after this function's local names are gone.
      loop.WatchLines(
          STDIN_FILENO,
          [this](std::string_view line) {
            Event event;
            if (ParseEventLine(line, event)) RaiseEvent(event.type, event.data);
          },
          [&, path = source.path](bool failed) {
            if (failed) Error(FormatMessage(msg::kCannotReadEvents, {path}));
            // With an --event, "-" and a file as sources 0, 1 and 2, `next` stays 1 while input is
            // read; at its end it becomes 2 and the file follows, even after a failed read.
            ++next;
            raiseFrom();
          });
      return;
    }
  };
  // Posted instead of called, so the first event is raised with the loop already running. Run goes
  // on after the last source until something quits the loop.
  loop.Post(raiseFrom);
  loop.Run();
  // The callback refers to the local loop, so it must be gone before this function returns.
  host_->SetOnLastWindowClosed({});
}

void TSession::StopPlugins() {
  for (auto& lib : libs_) {
    Progress(FormatMessage(msg::kCalling, {"BeforeUnload", lib->DisplayName()}));
    Guard("BeforeUnload", *lib, [&] { lib->PlugIn()->BeforeUnload(); });
  }
  // After BeforeUnload no plug-in may keep the host interface.
  host_->AddRef();
  // If one plug-in reference is left, the count goes from 2 to 3, Release answers 2, and 1 is
  // reported; with none left the result is 0.
  const ULONG others = host_->Release() - 1;  // less our own reference
  if (others) Error(FormatMessage(msg::kHostStillReferenced, {std::to_string(others)}));
}

// Releases every plug-in and checks that each one is destroyed by it.
void TSession::Unload() {
  for (auto& lib : libs_) {
    ULONG left = 0;
    // If Release throws, `left` stays 0 and only the exception is reported.
    Guard("Release", *lib, [&] { left = lib->ReleasePlugIn(); });
    if (left) Error(FormatMessage(msg::kPluginNotDestroyed, {lib->DisplayName(), std::to_string(left)}));
  }
  // Done after the loop, so no library goes away before every plug-in has been released. The
  // session still holds host_ here, so a plug-in can use it until its own end.
  libs_.clear();  // unloads, in load order
}

int TSession::Run() {
  if (OpenEventFiles() && LoadLibraries()) {
    for (auto& lib : libs_) ShowIdentity(*lib);
    if (!options_.identityOnly) {
      StartPlugins();
      RaiseEvents();
      StopPlugins();
    }
  }
  // Also needed when loading stopped halfway, for the libraries loaded by then.
  Unload();
  return failed_ ? 1 : 0;
}

}  // namespace kx::host
