// The person's languages, most wanted first, from the locale settings of the environment: each
// entry of LANGUAGE (a list separated by ":"), then the first set one of LC_ALL, LC_MESSAGES
// and LANG. Each counts by its language part, lower case ("de" of "de_DE.UTF-8@euro"); a value
// whose language part is not two or three ASCII letters ("C", "POSIX", "../x") names none, and
// a language named twice counts once. Empty when nothing names a language.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace win32 {

// `variable` answers an environment variable's value, or null when it is not set.
std::vector<std::string> UserLanguagesOf(const std::function<const char*(const char*)>& variable);
// The same from this process's environment.
std::vector<std::string> UserLanguages();

}  // namespace win32
