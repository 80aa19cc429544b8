/*
 * Declares the game's fixed texts as shared constants: four arrays whose lengths are fixed by
 * their types, so each definition must give exactly that many entries, and inline constexpr
 * strings that every file sees as one object.
 */
#pragma once

#include <array>

namespace zelgara {

extern const std::array<const char*, 22> kFirmNames;
extern const std::array<const char*, 12> kGreetingTemplates;
extern const std::array<const char*, 7> kEventTexts;
extern const std::array<const char*, 16> kTutorialHints;

inline constexpr const char* kNoEventYet = "Пока ещё ничего не произошло...";
inline constexpr const char* kTutorialWelcomeHead = "Добро пожаловать в режим обучения, ";
inline constexpr const char* kTutorialWelcomeTail = "! Чтобы закрыть эту подсказку, просто кликните на неё.";
inline constexpr const char* kTutorialFarewellHead =
    "Торгуйте, выполняйте задания, получайте награды! Успехов и богатого Вам урожая, ";
inline constexpr const char* kTutorialFarewellTail = "!";

}  // namespace zelgara
