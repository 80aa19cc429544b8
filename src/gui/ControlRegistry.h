#pragma once

#include "gui/AControls.h"

#include <memory>
#include <string_view>

namespace zelgara {

// The classes a layout file may name, registered by class name. The colour
// classes are known but are no controls, so they cannot be created.
bool IsRegisteredClass(std::string_view className);
// A new control of that class (exact name, as the toolkit matches it), or
// null when the class is unknown or is not a control.
std::unique_ptr<TAControl> CreateControl(std::string_view className);

}  // namespace zelgara
