#pragma once
// The places of the windows' controls in tab order, which is their Z order:
// indexes into what ChildrenInZOrder gives for the window. A test says
// which window's rows it uses (using namespace options;), so that two
// windows' kExit cannot be mistaken for each other.

namespace e2e {

// The options window (the fixtures' controls_).
namespace options {
enum Row {
    kExit,
    kSaveDefault,
    kDrives,
    kFolders,
    kLabel1,  // "Explore from this Directory:"
    kOnly,
    kLaunch,
    kSingle,
    kDouble,
    kAll,
    kMinimize,
    kState,
    kLabel2,  // "Window State:"
    kSaveFavorite,
    kEditFavorites,
    kRowCount
};
}  // namespace options

// Edit Favorites.
namespace edit_favorites {
enum Row { kList, kDelete, kExit, kRename, kMoveUp, kMoveDown, kExport, kImport, kRowCount };
}  // namespace edit_favorites

}  // namespace e2e
