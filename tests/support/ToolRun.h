// Runs programs of the build from the end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct ToolRun {
    int status = -1;   // the exit status, -1 when the program did not exit normally
    std::string out;   // standard output and standard error
};

// The build folder (QDPROP_BINARY_DIR in the environment, else where this test was built).
inline std::string BinaryDir() {
    const char* dir = std::getenv("QDPROP_BINARY_DIR");
    return dir != nullptr ? dir : QDPROP_BINARY_DIR;
}

// Runs a shell command line, standard error into standard output.
inline ToolRun Shell(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
