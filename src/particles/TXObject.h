#pragma once

#include "platform/Geometry.h"

namespace zelgara {

// The base of the particle classes: something with a position on the screen.
class TXObject {
public:
    virtual ~TXObject();

    PointF Position() const { return position_; }

protected:
    PointF position_;
};

}  // namespace zelgara
