// The host tool's commands. Each returns the tool's exit status; bad input (a missing file,
// malformed JSON, a bad script) throws BadInput before anything is written.
#pragma once

#include <stdexcept>
#include <string>

constexpr int kExitExpectFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitLeftOpen = 3;
constexpr int kExitFailure = 4;  // the library cannot be loaded, the report not written
constexpr int kExitConflict = 5; // stored, but another run had changed some of the same fields

struct RunOptions {
    std::string path;
    std::string profile;
    std::string recordFile;
    std::string jsonFile;
    std::string scriptFile;
    int allowMemoEdit = 1;
    bool hostImage = false;
    bool hostBitmap = false;
    bool gui = false;           // a person operates real windows
    std::string screenshotDir;  // a PNG of the window on top here at every dump
};

class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The property sheet of one document.
int RunFile(const RunOptions& options);
// The property dialog of one folder.
int RunFolder(const RunOptions& options);
// Prints a picture's Exif report as the EXIF page shows it; 1 and nothing printed without one.
int RunExif(const std::string& profile, const std::string& path);
// Prints the profile's files and folders, one "Key = path" line each.
int RunProfile(const std::string& profile);
