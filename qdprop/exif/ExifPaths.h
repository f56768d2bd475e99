// The paths the EXIF page forms from a picture's full path.
#pragma once

#include <string>
#include <string_view>

// The picture's folder: the path up to, not including, its last "\" (or "/", as in a server
// path); the label file and the sound file lie there.
std::wstring FolderOf(std::wstring_view path);
// The sound file beside a picture: its name cut before the last "." with ".wav"; a name
// without "." gives ".wav".
std::wstring SoundFileName(std::wstring_view path);
