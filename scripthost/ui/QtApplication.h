// The plug-in's hold on Qt's application object. A host that is itself a
// Qt program already has one, which the plug-in uses and never deletes;
// otherwise the plug-in creates its own and deletes it when the hold goes
// (in BeforeUnload, before the host unloads the library).
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace kx::tambrel::ui {

// Why no window can be shown here, or empty when a display is usable:
// QT_QPA_PLATFORM names a platform without a screen server (offscreen,
// minimal, ...), or DISPLAY / WAYLAND_DISPLAY names one that accepts a
// connection. Qt would abort the host on a missing or dead display.
std::string DisplayProblem();

class TQtApplication {
 public:
  // Null, with `problem` set, when there is no usable display.
  static std::unique_ptr<TQtApplication> Acquire(std::string& problem);
  ~TQtApplication();
  TQtApplication(const TQtApplication&) = delete;
  TQtApplication& operator=(const TQtApplication&) = delete;

  bool OwnsApplication() const { return owned_ != nullptr; }

 private:
  TQtApplication() = default;
  std::unique_ptr<QApplication> owned_;
};

}  // namespace kx::tambrel::ui
