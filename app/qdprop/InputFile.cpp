/*
 * Reads a whole input into memory, from standard input or through win32::OpenRegularFile, and
 * turns a file's failed open or read into BadInput. The open decides; NotARegularFile is asked
 * afterwards, just to word the refusal. Both sources share the bound kMaxInputBytes.
 */
#include "InputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "ToolError.h"
#include "platform/win32/RegularFile.h"

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "of another kind";
}

std::string TooLarge(const std::string& what, const std::string& path) {
    return what + " is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB: " + path;
}

}  // namespace

std::optional<std::string> NotARegularFile(const std::string& path, bool* exists) {
    struct stat st {};
    *exists = stat(path.c_str(), &st) == 0;
    if (!*exists || S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return KindOf(st.st_mode);
}

std::string ReadInputFile(const std::string& path, const std::string& what) {
    std::string text;
    if (path == "-") {
        char buffer[65536];
        // The last, short read fails but still delivers its bytes, which gcount reports. An input
        // of 70000 bytes arrives as 65536, then 4464, and the third read gives 0 and ends the
        // loop.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, static_cast<size_t>(std::cin.gcount()));
            if (text.size() > kMaxInputBytes) {
                throw BadInput(TooLarge(what, "standard input"));
            }
        }
        return text;
    }
    const int fd = win32::OpenRegularFile(path);
    if (fd < 0) {
        // Saved first, as the stat in NotARegularFile can overwrite it.
        const int error = errno;
        bool exists = false;
        if (const auto kind = NotARegularFile(path, &exists)) {
            throw BadInput(what + " is " + *kind + ", not a regular file: " + path);
        }
        throw BadInput("cannot read " + what + " " + path + ": " + std::strerror(error));
    }
    const win32::BoundedRead read = win32::ReadUpTo(fd, kMaxInputBytes, &text);
    // Saved before close, which may change errno and so the reason given below.
    const int error = errno;
    close(fd);
    switch (read) {
        case win32::BoundedRead::Ok:
            return text;
        case win32::BoundedRead::TooLarge:
            throw BadInput(TooLarge(what, path));
        case win32::BoundedRead::Failed:
            throw BadInput("cannot read " + what + " " + path + ": " + std::strerror(error));
    }
    return text;
}
