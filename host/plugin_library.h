// One loaded plug-in library and the host's reference to its plug-in.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"

namespace kx::host {

// A library that cannot become a plug-in; the message says why.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPluginLibrary {
 public:
  // dlopen, then RegisterPlugIn; throws LoadError.
  static std::unique_ptr<TPluginLibrary> Load(const std::string& path);

  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;
  // Releases the plug-in (if still held), then unloads the library.
  ~TPluginLibrary();

  // Null once released.
  IKXPlugIn* PlugIn() const { return plugin_.Get(); }
  const std::string& Path() const { return path_; }
  // The library's file name, for messages.
  std::string DisplayName() const;

  // Drops the host's reference; answers the references left, which is 0
  // when the plug-in object was destroyed as it should be.
  ULONG ReleasePlugIn();

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  TPluginLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}

  std::string path_;
  std::unique_ptr<void, Closer> handle_;  // declared before plugin_: unloaded last
  ComPtr<IKXPlugIn> plugin_;
};

}  // namespace kx::host
