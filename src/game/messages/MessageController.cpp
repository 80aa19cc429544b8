/*
 * Creates floating messages and the event note as scene sprites, and keeps a reference to the
 * latest of each so that other code can reach or close it later.
 */
#include "game/messages/MessageController.h"

#include "game/GameServices.h"
#include "game/messages/TForceForm.h"
#include "game/messages/TGameMessage.h"

namespace zelgara {

TGameMessage& MessageController::ShowMessage(float x, float y, int targetX, int targetY, const std::string& text) {
    auto& message = svc_.Scene.Create<TGameMessage>(svc_);
    message.X = x;
    message.Y = y;
    message.TargetX = targetX;
    message.TargetY = targetY;
    message.Text = text;
    GameMessage = &message;
    return message;
}

void MessageController::ShowEventNote() {
    auto& note = svc_.Scene.Create<TForceForm>(svc_);
    // An empty event text leaves in place the default note set by the constructor.
    if (!svc_.State.LastEventText.empty()) note.Note = svc_.State.LastEventText;
    ForceForm = &note;
}

void MessageController::HideEventNote() {
    // Does nothing when the reference holds no note.
    if (TForceForm* note = ForceForm.Get()) note->Die();
}

}  // namespace zelgara
