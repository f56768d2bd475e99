// What to tell a person whose command line the parser refused: the word that is no command or
// option, with the one they likely meant ("unknown command 'fiel'; did you mean 'file'?").
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// The message (without the tool's name before it) for the arguments after the program's name
// that `tool` refused with `parserMessage`: the first unknown command or option, with advice;
// a missing command; else the parser's own message with the help command to read.
std::string UsageAdvice(const CLI::App& tool, const std::vector<std::string>& args,
                        const std::string& parserMessage);

// The help text of the command that `words` name below `tool` ("catalogue", "list"), or of the
// tool for none; throws BadInput, with advice, at the first word that names no command.
std::string HelpOfCommand(const CLI::App& tool, const std::vector<std::string>& words);
