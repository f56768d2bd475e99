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
};

// Static text, valid for ever.
const wchar_t* SystemTextOf(SystemText text);

}  // namespace win32
