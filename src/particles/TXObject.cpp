#include "particles/TXObject.h"

namespace zelgara {

// Out of line so that the vtable lives in one object file.
TXObject::~TXObject() = default;

}  // namespace zelgara
