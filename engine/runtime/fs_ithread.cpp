#include "engine/runtime/fs_ithread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iproc.h"

namespace kx {

namespace {

struct Job {
  const std::function<void()>* body;
  std::exception_ptr error;
};

void* Run(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    (*job->body)();
  } catch (...) {
    job->error = std::current_exception();
  }
  return nullptr;
}

// Whether the calling thread's stack is already as large as a script
// thread's (it is one, or was made like one).
bool OnScriptSizedStack() {
  // The main thread's stack grows up to the stack limit; the system reports
  // its size only after reading the whole memory map of the process, so a
  // limit below a script thread's stack answers first.
  if (getpid() == gettid()) {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < kScriptStackBytes)
      return false;
  }
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* base = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  return known && size >= kScriptStackBytes;
}

}  // namespace

void RunOnScriptStack(const std::function<void()>& body) {
  // Nested use (a compile on a script worker) stays on the thread it is on.
  if (OnScriptSizedStack()) {
    body();
    return;
  }
  Job job{&body, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kScriptStackBytes);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, &Run, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::runtime_error(std::string("cannot start a script thread: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

const char* ScriptStackLimit() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
  void* base = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!known || size <= 2 * kStackReserveBytes) return nullptr;
  return static_cast<const char*>(base) + kStackReserveBytes;
}

TfsStackLimitScope::TfsStackLimitScope(TfsScript& script)
    : limit_(script.StackLimit()), saved_(limit_) {
  limit_ = ScriptStackLimit();
}

TfsStackLimitScope::~TfsStackLimitScope() { limit_ = saved_; }

}  // namespace kx
