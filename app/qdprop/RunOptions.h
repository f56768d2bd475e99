// What `qdprop file` and `qdprop folder` are told on the command line.
#pragma once

#include <string>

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
