#pragma once

#include <cmath>

namespace zelgara {

// "Rounded to the nearest whole number" everywhere in the game: halves go
// to the even neighbour (2.5 -> 2, 3.5 -> 4), as the default rounding mode
// of the floating-point unit does. One helper so that no place rounds
// halves up by mistake.
inline double RoundEven(double value) { return std::nearbyint(value); }
inline int RoundToInt(double value) { return int(std::lrint(value)); }

}  // namespace zelgara
