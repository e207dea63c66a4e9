// The automation classes every script can create by name, with which the
// class registry (platform/automation/ole_registry.h) starts.
#pragma once

#include <string_view>
#include <vector>

#include "platform/automation/ole_registry.h"

namespace kx::automation {

struct StandardClass {
  std::string_view progId;
  OleClassFactory factory;
};

std::vector<StandardClass> StandardClasses();

}  // namespace kx::automation
