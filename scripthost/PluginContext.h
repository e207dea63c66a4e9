// What the units of Tambrel share while the plug-in runs: the host and the
// main log. The plug-in object (TambrelMain) owns both; scripts, the
// registry and the host object borrow them through this context, so a unit
// test can give them a host and a log of its own.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/bstr.h"

namespace kx {
class IKXInterface;  // contract/KXPluginIntf.h
}

namespace kx::tambrel {

class TLog;

struct TPluginContext {
  IKXInterface* Host = nullptr;  // borrowed; the reference kept since PluginInit
  TLog* Log = nullptr;           // borrowed; the main log (it may be closed)

  // The host's answer to `action`, all text 8-bit in the active code page.
  // Without a host the answer is empty.
  std::string DoAction(std::string_view action, std::string_view parameters) const;
  // The same with the host's own UTF-16 text, unconverted.
  BStr DoActionWide(std::u16string_view action, std::u16string_view parameters) const;
  // The folder of the plug-in's files, asked anew at every call, in the
  // file system's encoding (UTF-8), not the code page: a path must name
  // its file whatever the scripts' code page is.
  std::string PluginDir() const;
};

}  // namespace kx::tambrel
