#pragma once

#include "scene/TSpriteEx.h"

#include <string>

namespace zelgara {

class Game;

// The event note: the text of the last disaster, shown while the pointer
// rests on the notepad button.
class TForceForm : public TSpriteEx {
public:
    TForceForm(TSprite* parent, Game& game);

    std::string Note;

    void DoDraw() override;
    const char* ClassName() const override { return "TForceForm"; }
    void DumpFields(FieldSink& out) const override { out.Field("Note", Note); }

private:
    Game& game_;
};

}  // namespace zelgara
