// The system's own words on the windows it draws (the buttons of a property sheet and of a
// message box, the file dialog, the folder chooser), in the person's language as the system
// would show them: the first of win32::UserLanguages() that the system speaks (English, German,
// French, Japanese), else English. An "&" marks the shortcut letter.
#pragma once

namespace win32 {

enum class SystemText {
    Ok,
    Cancel,
    Apply,              // a property sheet's "&Apply"
    Yes,
    No,
    OpenCaption,        // the file dialog's title when it opens a file
    OpenButton,
    SaveAsCaption,
    SaveButton,
    BrowseForFolder,    // the folder chooser's title
    MakeNewFolder,      // the folder chooser's button
    NewFolder,          // the name of the folder it makes
    LocalDisk,          // a fixed drive without a label, as the chooser names it
    CdDrive,            // a CD-ROM drive without a label
    // Why a folder cannot take a new name; "%1" stands for the name, "%2" for the characters
    // a name may not hold.
    NameEmpty,
    NameReservedCharacter,
    NameDots,
    NameTrailingDotOrSpace,
    NameDevice,
    NameTaken,
    NameTooLong,
    RenameFailed,
};

// Static text, valid for ever.
const wchar_t* SystemTextOf(SystemText text);

}  // namespace win32
