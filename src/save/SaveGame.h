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

// The save before the last, kept beside the file: "NAME.sav.bak".
std::string BackupPath(const std::string& path);

// Writes the record to `path` so that a failure at any point leaves the
// previous file whole: a temporary file beside it is written, flushed and
// then renamed over it. A sound previous file first becomes the backup (a
// damaged one never replaces a sound backup). False when anything failed.
bool WriteSaveFile(const std::string& path, const SaveRecord& record);
// The record of the file, or nullopt when it is missing, unreadable, not a
// regular file, not exactly one record, or damaged: a value outside what a
// game can hold (FindSaveDamage).
std::optional<SaveRecord> ReadSaveFile(const std::string& path);

// A saved game to continue: the file's own record, else the backup's.
struct LoadedSave {
    std::optional<SaveRecord> record;
    bool fromBackup = false;  // the file was refused, the backup taken
};
LoadedSave ReadSaveOrBackup(const std::string& path);
// A save of an older build, named in single-byte Windows-1251 rather than
// UTF-8, takes its UTF-8 name (with its backup), so that no saved game is
// lost to the change. A file under the new name is never replaced.
void AdoptLegacySaveName(const std::string& playerName);
// Whether there is anything to continue: the file or its backup.
bool HasSaveOrBackup(const std::string& path);

}  // namespace zelgara
