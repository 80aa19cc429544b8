#pragma once

#include "save/SaveRecord.h"

#include <optional>
#include <string>

namespace zelgara {

class Game;

// The saved game of a player: "save/NAME.sav" under the working folder.
// A name that could lead outside the save folder (a separator, "..", a
// control character) has no file at all.
std::optional<std::string> SaveFilePath(const std::string& playerName);

// The record of the game as it stands: the state, the plots with their
// actions and crops and the bags in scene order (the first 200 bags of a
// kind), the stalls, the tool levels and the rewards.
SaveRecord CaptureGame(Game& game);

// Builds the loaded game's scene from a record, in place of a new game:
// the objects of a game with every saved value, no tutorial.
void RestoreGame(Game& game, const SaveRecord& record);

// Writes the record to `path` so that a failure at any point leaves the
// previous file whole: a temporary file beside it is written, flushed and
// then renamed over it. False when anything failed.
bool WriteSaveFile(const std::string& path, const SaveRecord& record);
// The record of the file, or nullopt when it is missing, unreadable, not a
// regular file, or not exactly one record.
std::optional<SaveRecord> ReadSaveFile(const std::string& path);

}  // namespace zelgara
