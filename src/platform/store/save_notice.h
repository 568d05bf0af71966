#pragma once
// What the save tells the player in the game, beside the longer message for the terminal.
namespace tatami {

enum class SaveNotice {
    None,
    CannotSave,        // the disk refuses our writes just now; the game goes on and keeps trying
    SavingAgain,       // it takes them again
    Restored,          // the save was damaged (or lost) and came back from its backup
    StartedAfresh,     // the save was damaged and had no good backup: a new record
    Unsaved,           // the save cannot be used or written here: this run is not saved
    InUse,             // another copy of the game has it open
    Newer,             // a newer version of the game made it
    Lost,              // the game is closing and its last changes could not be written: they are lost
    NoBrowserStorage,  // the browser refuses its storage (a private window, storage off, no room)
    AddToHomeScreen,   // the browser may clear a site's storage: kept on the home screen it keeps it
};
inline constexpr int kSaveNotices = 11;

}  // namespace tatami
