// The lifecycle driver: loads the plug-ins and makes the contract's calls in
// order, each call to every plug-in in load order:
//
//   RegisterPlugIn, identity   (load)
//   PluginInit                 (with the host interface)
//   PluginConfigure            (--configure)
//   EventRaised                (each event of each source, in order; when
//                               PluginConfigure left a plug-in window open,
//                               inside an event loop that runs until the
//                               window is closed)
//   BeforeUnload
//   release, unload
//
// An exception that escapes a plug-in call is reported and the session goes
// on with the next call; it still ends with a failure exit code.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_interface.h"
#include "host/options.h"
#include "host/plugin_library.h"

namespace kx::host {

class TSession {
 public:
  // `out` gets the DoAction lines (and --identity's), `err` the rest.
  TSession(const HostOptions& options, std::FILE* out, std::FILE* err)
      : options_(options), out_(out), err_(err) {}

  // Runs everything the options ask for; answers the exit code.
  int Run();

 private:
  bool OpenEventFiles();
  bool LoadLibraries();
  void ShowIdentity(TPluginLibrary& lib);
  void StartPlugins();
  void RaiseEvents();
  void RaiseEventsWhileWindowsOpen();
  // The events of source `i` (options_.events), read to its end.
  void RaiseSource(std::size_t i);
  void RaiseEvent(const std::string& type, const std::string& data);
  void StopPlugins();
  void Unload();

  // Runs `call` on one plug-in; reports what it throws.
  void Guard(const std::string& what, const TPluginLibrary& lib, const std::function<void()>& call);
  // One string-returning identity call; empty when it throws.
  std::string Query(const char* what, TPluginLibrary& lib, const std::function<void(BSTR*)>& call);

  void Error(const std::string& text);
  void Progress(const std::string& text);

  const HostOptions& options_;
  std::FILE* out_;
  std::FILE* err_;
  bool failed_ = false;
  // One per event source: the open file, or null (an --event, or "-").
  std::vector<std::unique_ptr<std::ifstream>> eventFiles_;
  ComPtr<THostInterface> host_;
  std::vector<std::unique_ptr<TPluginLibrary>> libs_;
};

}  // namespace kx::host
