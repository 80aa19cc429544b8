#pragma once

#include "gui/layout/LayoutFile.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace zelgara {

class LayoutTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a layout in its text form, the way a designer writes it:
//
//   object frmAdd: TAForm          // class after the colon
//     Left = 312                   // integers, $hex, negative numbers
//     Text = 'Новый игрок'         // strings in single quotes ('' is a quote)
//     Color.TopLeft = $FFFFF6DC    // properties of sub-objects
//     TextVerticalAlign = vTop     // identifiers; True and False
//     Lines.Strings = (            // lists of values
//       'Игрок')
//     object btnOk: TAButton
//     end
//   end
//
// `//` starts a comment. Errors name the source and the line.
LayoutObject ParseLayoutText(std::string_view text, const std::string& sourceName);

}  // namespace zelgara
