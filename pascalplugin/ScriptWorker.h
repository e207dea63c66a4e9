// TScriptWorker: the one thread on which morvane's script runs. It parses
// and compiles the script's text, runs the main block, and then delivers the host's events
// to the script's EventRaised one at a time, in the order they arrived, so
// no two threads are ever inside the script object. Posting an event never
// waits for the script.
//
// Finish ends the worker: the events already queued are still delivered
// while the time limit lasts; after it the script is asked to stop (it
// ends at its next statement) and the worker is joined. Only then may the
// script object go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/runtime/fs_iinterpreter.h"

namespace kx::morvane {

class TScriptWorker {
 public:
  // `script` (not owned) is null when PluginInit could not make one;
  // `failure` then says why (empty when nothing is known). `text` is the
  // script's text, `fileName` the name its errors are told under.
  TScriptWorker(TfsScript* script, std::string text, std::string fileName, std::string failure);
  ~TScriptWorker();
  TScriptWorker(const TScriptWorker&) = delete;
  TScriptWorker& operator=(const TScriptWorker&) = delete;

  // Queues an event (8-bit text) and returns at once.
  void Post(std::string type, std::string data);

  // Delivers what is queued within `limit`, then stops the script and
  // waits for the worker to end. Later posts are dropped.
  void Finish(std::chrono::duration<double> limit);

 private:
  using Event = std::pair<std::string, std::string>;

  void Run();
  // True when the main block may be followed by events (the script compiled).
  bool RunMainBlock();
  void Deliver(const Event& event, bool compiled);
  // The next event, or false once the worker is to end.
  bool NextEvent(Event& event);

  TfsScript* script_;  // not owned
  std::string text_;
  std::string fileName_;
  std::string failure_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Event> queue_;
  bool finishing_ = false;  // no more events will come
  bool done_ = false;       // the worker has left its loop
  std::thread thread_;
};

}  // namespace kx::morvane
