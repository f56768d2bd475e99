// Runs the same work in several child processes at once, for tests of writers that must not
// lose each other's updates.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

// Runs body(i) for i = 0 .. count - 1, each in a child process of its own, all at once; true
// when every child exited with 0.
inline bool RunSideBySide(int count, const std::function<int(int)>& body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            _exit(body(i));
        }
        if (pid < 0) {
            return false;
        }
        children.push_back(pid);
    }
    bool allDone = true;
    for (const pid_t pid : children) {
        int status = 0;
        allDone = waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0 && allDone;
    }
    return allDone;
}
