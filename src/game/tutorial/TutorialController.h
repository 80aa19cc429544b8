#pragma once

#include "scene/SpriteRef.h"

namespace zelgara {

struct GameServices;
class ContractController;
class FieldController;
class ScreenController;
class Ttutorial;

// The tutorial of a new game: one hint bubble that leads the player through
// eighteen steps, from the first tilled plot to the market. Each step hides
// the game buttons the player should not use yet, and the step moves on when
// the player does what its hint asks (or clicks the bubble, where the hint
// only tells something). Step 19 is the end: every button is back and the
// bubble goes.
class TutorialController {
public:
    static constexpr int kFirstStep = 1;
    static constexpr int kDone = 19;

    TutorialController(GameServices& services, ScreenController& screens, FieldController& field,
                       ContractController& contracts);

    // The bubble of a new game, with its welcome, at step 1.
    void Create();

    // The bubble's tick: the end of the tutorial, or the rule of the current
    // step (which may pass on to the next steps whose conditions already
    // hold).
    void Move(Ttutorial& hint);
    // A click on the bubble: it hides, and the steps that only tell
    // something move on.
    void Click(Ttutorial& hint);

    SpriteRef<Ttutorial> Tutorial;

    GameServices& Services() const { return svc_; }

private:
    enum class Until;
    enum class Also;
    struct StepRule;
    static const StepRule& RuleOf(int step);

    bool Holds(Until condition) const;
    void Advance(Ttutorial& hint, const StepRule& rule);
    void ApplyAlso(Ttutorial& hint, Also also);
    void SetButtons(unsigned mask, bool visible) const;

    GameServices& svc_;
    ScreenController& screens_;
    FieldController& field_;
    ContractController& contracts_;
};

}  // namespace zelgara
