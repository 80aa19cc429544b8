#pragma once

// What the scenario tool checks of saved games: that a save holds the game
// as it stood, and that a game continued from it is that game again.

#include "save/SaveRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace zelgara::sim {

// Every value of a record, named as in "Plots[3].CropStage", as text.
std::vector<std::pair<std::string, std::string>> RecordFields(const SaveRecord& record);

// The values that differ between two records, as "NAME: A -> B" (at most
// `limit` of them, then how many more).
std::vector<std::string> RecordDifferences(const SaveRecord& a, const SaveRecord& b, std::size_t limit = 12);

// What a game continued from `saved` must hold when it has been built, before
// it runs a tick: the saved record with the changes a continue makes on
// purpose, given the continued game's record for what is drawn anew.
SaveRecord ExpectedAfterContinue(const SaveRecord& saved, const SaveRecord& continued);

// The differences between a saved record and the record of the game
// continued from it; empty when the continue gave the saved game back.
std::vector<std::string> ContinueDifferences(const SaveRecord& saved, const SaveRecord& continued);

// The record of a game continued from `record` in a world of its own, as a
// program started afresh would continue it (the player's name gives the
// texts that greet the player).
SaveRecord ContinueApart(const SaveRecord& record, const std::string& playerName);

// The state of a save file: "none" when there is no file by that name,
// "sound" when the game would continue it, else "damaged: " and why.
std::string SaveFileStatus(const std::string& path);

}  // namespace zelgara::sim
