// The manager window behind the plug-in's seam: the Qt application and
// TForm1 are created at the first Show (a host that never configures never
// starts Qt) and deleted with this object, in BeforeUnload. Without a usable
// display, Show logs why and lists the scripts as the headless window does.
#pragma once

#include <memory>

#include "scripthost/ManagerWindow.h"

namespace kx::tambrel::ui {

class TForm1;
class TQtApplication;

class TQtManagerWindow final : public IManagerWindow {
 public:
  explicit TQtManagerWindow(const TPluginState& state);
  ~TQtManagerWindow() override;

  void RefreshList() override;
  void Show() override;

  // The window, once shown; null before or without a display.
  TForm1* Form() const { return form_.get(); }

 private:
  bool EnsureForm();

  const TPluginState& state_;
  THeadlessManagerWindow headless_;
  bool displayMissing_ = false;
  // Declared before the form, so the form goes first.
  std::unique_ptr<TQtApplication> app_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace kx::tambrel::ui
