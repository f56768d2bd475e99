/*
 * Cuts a picture's path at its last separator, by text alone and without touching the disk.
 */
#include "ExifPaths.h"

// A server path ("srv/a/e.jpg") separates with "/".
constexpr const wchar_t* kSeparators = L"\\/";

std::wstring FolderOf(std::wstring_view path) {
    const size_t cut = path.find_last_of(kSeparators);
    return cut == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, cut));
}

std::wstring SoundFileName(std::wstring_view path) {
    const size_t cut = path.find_last_of(kSeparators);
    const std::wstring_view name = cut == std::wstring_view::npos ? path : path.substr(cut + 1);
    // The dot is sought in the name, not the path: "a.b/pic" gives ".wav", and "x/a.b.jpg" gives
    // "a.b.wav".
    const size_t dot = name.find_last_of(L'.');
    return std::wstring(dot == std::wstring_view::npos ? std::wstring_view()
                                                       : name.substr(0, dot)) +
           L".wav";
}
