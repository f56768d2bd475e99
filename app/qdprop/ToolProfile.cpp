#include "ToolProfile.h"

#include <sstream>

#include "InputFile.h"
#include "ToolError.h"
#include "siblings/hostkit/HostProfile.h"

namespace {

// The characters of the text as bytes, enough to tell blanks, comments and control
// characters: a UTF-16LE file (with its byte order mark) by the low bytes of its ASCII units.
std::string AsBytes(const std::string& text) {
    if (text.size() < 2 || text[0] != '\xFF' || text[1] != '\xFE') {
        return text;
    }
    std::string bytes;
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        bytes += text[i + 1] == 0 ? text[i] : 'x';
    }
    return bytes;
}

// Why the text of host.ini gives no profile; empty when it is usable.
std::string HostIniProblem(const std::string& text) {
    const std::string bytes = AsBytes(text);
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return "it holds binary data";
        }
    }
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != ';') {
            return std::string();
        }
    }
    return "it is empty";
}

void CheckHostIni(const std::string& folder) {
    const std::string path = folder + "/host.ini";
    bool exists = false;
    NotARegularFile(path, &exists);
    if (!exists) {
        return;  // a new profile, or one that Open refuses as no profile
    }
    std::string text;
    try {
        text = ReadInputFile(path, "it");
    } catch (const BadInput& e) {
        throw BadInput("the profile's host.ini is unusable: " + std::string(e.what()));
    }
    if (const std::string problem = HostIniProblem(text); !problem.empty()) {
        throw BadInput("the profile's host.ini is unusable: " + problem + ": " + path);
    }
}

}  // namespace

void OpenProfile(const std::string& folder) {
    const std::string chosen = folder.empty() ? HostProfile::UserFolder() : folder;
    CheckHostIni(chosen);
    std::string error;
    if (!HostProfile::Instance().Open(chosen, &error)) {
        throw BadInput(error);
    }
}
