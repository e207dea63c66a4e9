// The exception notifier. Tambrel raises every exception of its own
// through Raise(), which hands it to ExceptNotify together with the stack
// at the throw site before throwing: so each one reaches the main log at
// level 1, whether a caller catches it later or not.
//
//   1 Ошибка: <message>
//   1 <one line per stack frame>
//   1
//
// Exceptions that other code throws and Tambrel lets pass are not seen;
// where Tambrel turns such a failure into its own (the script control
// wrapper), it raises through Raise too.
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace kx::tambrel {

class TLog;

// The stack of the calling thread, one text line per frame, innermost
// first: the module, the demangled function with the offset from its start
// and, where debug information exists, the source file and line
//
//   libtambrel.so!kx::tambrel::TScript::LoadSteps()+0x1a3 /src/scripthost/CScript.cpp:107
//
// (a frame without a symbol gives "module!+offset-in-module"). The frames
// of this function itself are skipped, and so are the host's frames below
// the plug-in's entry: the stack ends at the last frame of our own module.
std::vector<std::string> CaptureStack();

// The log that ExceptNotify writes to; null (the default) until the plug-in
// opens its log and again after it closes it, and then nothing is written.
void SetExceptionLog(TLog* log);
TLog* ExceptionLog();

// Writes the exception with its stack lines to the exception log.
void ExceptNotify(const std::exception& error, const std::vector<std::string>& stack);
// True when ExceptNotify would write anything (a log that admits level 1),
// so the stack is only taken when it is wanted.
bool ExceptNotifyWanted();

// Notifies and throws `error`.
template <class E>
[[noreturn]] void Raise(E&& error) {
  if (ExceptNotifyWanted()) ExceptNotify(error, CaptureStack());
  throw std::forward<E>(error);
}

}  // namespace kx::tambrel
