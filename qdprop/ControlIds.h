// The ids of the library's windows and of every control in them: the numbers a window dump
// shows (`window 1000 ...`, `1054 Button ...`) and that an agent or script clicks, types into
// and reads. The library's own templates and pages take their ids from here, so these are the
// numbers on screen; they stay stable from release to release. Ids are unique within one
// window only: each window has its own namespace. OK is 1 and Cancel 2 in every window that
// has them (IDOK, IDCANCEL). Plain constants, no code: include it from any thread.
#pragma once

#include "qdprop/Version.h"

namespace qdprop::ids {

// Dialog templates: the number after `window` in a dump.
inline constexpr int IDD_FOLDER_PROP = 1000;   // "Folder Property"
inline constexpr int IDD_INBOX_SET = 1003;     // "Inbox Settings"
inline constexpr int IDD_FILE_INFO = 1013;     // the "Information" page
inline constexpr int IDD_FILE_CONTENT = 1033;  // the "File Content" page
inline constexpr int IDD_EXIF = 1049;          // the "EXIF" page
inline constexpr int IDD_GLOSSARY = 1054;      // "Add/Remove Keywords" (and authors)

// The file property sheet itself (besides OK and Cancel).
namespace sheet {
inline constexpr int IDC_HELP = 1000;  // the sheet's Apply button, renamed "Help" and hidden
}  // namespace sheet

// The "Information" page (template 1013).
namespace info {
inline constexpr int IDC_TITLE_LABEL = 1014;
inline constexpr int IDC_AUTHOR_LABEL = 1015;
inline constexpr int IDC_KEYWORDS_LABEL = 1016;
inline constexpr int IDC_DATE_LABEL = 1017;  // hidden
inline constexpr int IDC_MEMO_LABEL = 1018;
inline constexpr int IDC_TITLE = 1019;
inline constexpr int IDC_AUTHOR = 1020;
inline constexpr int IDC_KEYWORDS = 1021;
inline constexpr int IDC_DATE = 1022;  // date picker, hidden
inline constexpr int IDC_MEMO = 1023;
inline constexpr int IDC_VOICE_GROUP = 1024;
inline constexpr int IDC_ADD_VOICE = 1025;
inline constexpr int IDC_DELETE_VOICE = 1026;
inline constexpr int IDC_PLAY_VOICE = 1027;
inline constexpr int IDC_RECORD_VOICE = 1028;
inline constexpr int IDC_READONLY_LABEL = 1029;
inline constexpr int IDC_READONLY = 1030;           // the read-only check box
inline constexpr int IDC_AUTHOR_GLOSSARY = 1031;    // "+/-"
inline constexpr int IDC_KEYWORDS_GLOSSARY = 1032;  // "+/-"
inline constexpr int IDC_CATEGORY_LABEL = 1033;
inline constexpr int IDC_CATEGORY = 1034;
inline constexpr int IDC_VOICE_INFO = 1050;  // the voice memo's state, or a sound's format
}  // namespace info

// The "File Content" page (template 1033).
namespace content {
inline constexpr int IDC_FILENAME_LABEL = 1034;
inline constexpr int IDC_TYPE_LABEL = 1035;
inline constexpr int IDC_RESOLUTION_LABEL = 1036;
inline constexpr int IDC_SIZE_LABEL = 1037;
inline constexpr int IDC_CREATE_LABEL = 1038;
inline constexpr int IDC_FILENAME = 1039;
inline constexpr int IDC_TYPE = 1040;
inline constexpr int IDC_RESOLUTION = 1041;
inline constexpr int IDC_CREATE = 1042;
inline constexpr int IDC_SIZE = 1043;
inline constexpr int IDC_UNIT_LABEL = 1044;
inline constexpr int IDC_UNIT = 1045;         // Pixel / Inch / Centimeter
inline constexpr int IDC_WIDTH_MARK = 1046;   // owner-drawn: the width's dimension mark
inline constexpr int IDC_HEIGHT_MARK = 1047;  // owner-drawn: the height's dimension mark
inline constexpr int IDC_PREVIEW = 1048;      // owner-drawn: the preview frame
inline constexpr int IDC_MODIFY_LABEL = 1051;
inline constexpr int IDC_MODIFY = 1052;
inline constexpr int IDC_GROUP = 1053;
}  // namespace content

// The "EXIF" page (template 1049).
namespace exif {
inline constexpr int IDC_REPORT = 1050;
inline constexpr int IDC_AUDIO_LABEL = 1051;
inline constexpr int IDC_AUDIO_FILE = 1052;
inline constexpr int IDC_PLAY_AUDIO = 1053;
}  // namespace exif

// The "Folder Property" dialog (template 1000).
namespace folder {
inline constexpr int IDC_DATE = 1001;  // date picker, hidden
inline constexpr int IDC_TITLE = 1002;
inline constexpr int IDC_AUTHOR = 1003;
inline constexpr int IDC_KEYWORDS = 1004;
inline constexpr int IDC_MEMO = 1005;
inline constexpr int IDC_TITLE_LABEL = 1006;
inline constexpr int IDC_KEYWORDS_LABEL = 1007;
inline constexpr int IDC_AUTHOR_LABEL = 1008;
inline constexpr int IDC_DATE_LABEL = 1009;  // hidden
inline constexpr int IDC_MEMO_LABEL = 1010;
inline constexpr int IDC_KEYWORDS_GLOSSARY = 1011;  // "+/-"
inline constexpr int IDC_AUTHOR_GLOSSARY = 1012;    // "+/-"
inline constexpr int IDC_SET_AS_INBOX = 1054;       // check box
inline constexpr int IDC_INBOX_SETTINGS = 1055;     // "Settings..."
}  // namespace folder

// The "Inbox Settings" dialog (template 1003).
namespace inbox {
inline constexpr int IDC_ATTACH_MAIL = 1056;  // check box: bring from an e-mail folder
inline constexpr int IDC_MAIL_FOLDER = 1057;
inline constexpr int IDC_ATTACH_FOLDER = 1058;  // check box: bring from a fax or other folder
inline constexpr int IDC_LOCAL_FOLDER = 1059;
inline constexpr int IDC_BROWSE_MAIL = 1060;   // "Browser..."
inline constexpr int IDC_BROWSE_LOCAL = 1061;  // "Browser..."
inline constexpr int IDC_BRING = 1062;         // the label above both
inline constexpr int IDC_DO_DISPATCH = 1065;   // check box: classify after bringing
inline constexpr int IDC_SEPARATOR = -1;       // the separator line has no id of its own
}  // namespace inbox

// The glossary dialog "Add/Remove Keywords" (template 1054), for authors and keywords alike.
namespace glossary {
inline constexpr int IDC_NAME_LABEL = 1055;
inline constexpr int IDC_ADD = 1056;
inline constexpr int IDC_REMOVE = 1057;
inline constexpr int IDC_NAMES = 1058;  // the list of entries
inline constexpr int IDC_NAME = 1059;   // the entry being added
inline constexpr int IDC_GROUP = 1060;
}  // namespace glossary

}  // namespace qdprop::ids
