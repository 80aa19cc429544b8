#pragma once

#include "scene/SpriteRef.h"

#include <string>

namespace zelgara {

struct GameServices;
class TForceForm;
class TGameMessage;

// The floating messages that refuse an action or tell its outcome, and the
// event note with the last disaster's text.
class MessageController {
public:
    explicit MessageController(GameServices& services) : svc_(services) {}

    // A floating message at (x, y) drifting to (targetX, targetY).
    TGameMessage& ShowMessage(float x, float y, int targetX, int targetY, const std::string& text);
    // The event note while the pointer rests on the notepad; closing it
    // when the pointer leaves.
    void ShowEventNote();
    void HideEventNote();

    SpriteRef<TGameMessage> GameMessage;
    SpriteRef<TForceForm> ForceForm;

private:
    GameServices& svc_;
};

}  // namespace zelgara
