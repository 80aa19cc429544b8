#pragma once

#include "scene/TSpriteEx.h"

#include <string>

namespace zelgara {

struct GameServices;

// The event note: the text of the last disaster, shown while the pointer
// rests on the notepad button.
class TForceForm : public TSpriteEx {
public:
    TForceForm(TSprite* parent, GameServices& services);

    std::string Note;

    void DoDraw() override;
    const char* ClassName() const override { return "TForceForm"; }
    void Fields(FieldVisitor& out) override {
        TSpriteEx::Fields(out);
        out.Field("Note", Note);
    }

private:
    GameServices& svc_;
};

}  // namespace zelgara
