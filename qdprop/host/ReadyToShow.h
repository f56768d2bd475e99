// What an entry point checks before it builds a window: an open host profile, and someone to
// operate the window (EnsureAgent). When either is missing the call shows nothing: one line on
// standard error says why, and the entry point returns 0.
#pragma once

// True when the call can go on; otherwise false after the line
// "libqdprop: <entryPoint> shows nothing: <reason>" on standard error.
bool ReadyToShow(const char* entryPoint);
