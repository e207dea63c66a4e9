// The seam for the script manager window. The plug-in creates the window
// (hidden) in PluginInit, refreshes and shows it in PluginConfigure, and
// frees it in BeforeUnload. The real window lives in scripthost/ui/; the
// headless one below stands in for it where there is no display.
#pragma once

#include <memory>

namespace kx::tambrel {

struct TPluginState;

class IManagerWindow {
 public:
  virtual ~IManagerWindow() = default;
  // Rebuilds the list of scripts from the registry.
  virtual void RefreshList() = 0;
  // Shows the window without making it modal; a window already shown comes
  // to the front.
  virtual void Show() = 0;
};

// The headless window: it has nothing to draw, so Show writes the script
// list it would show (name, state, number of errors) to standard error,
// one script a line, and RefreshList takes the list anew. Standard output
// stays the host's.
class THeadlessManagerWindow final : public IManagerWindow {
 public:
  // `state` is the process-wide state; its registry may come and go.
  explicit THeadlessManagerWindow(const TPluginState& state) : state_(state) {}
  void RefreshList() override;
  void Show() override;

 private:
  const TPluginState& state_;
  std::size_t listed_ = 0;
};

// The window for the plug-in (the Qt one); `state` outlives it.
std::unique_ptr<IManagerWindow> CreateManagerWindow(const TPluginState& state);

}  // namespace kx::tambrel
