#include "UsageAdvice.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

#include "NearestWord.h"
#include "ToolError.h"

namespace {

std::vector<const CLI::App*> CommandsOf(const CLI::App& command) {
    return command.get_subcommands([](const CLI::App*) { return true; });
}

// The command's command of that name; null when it has none.
const CLI::App* CommandNamed(const CLI::App& command, const std::string& name) {
    const std::vector<const CLI::App*> commands = CommandsOf(command);
    const auto sub = std::find_if(commands.begin(), commands.end(),
                                  [&](const CLI::App* c) { return c->check_name(name); });
    return sub == commands.end() ? nullptr : *sub;
}

// The words that name a command after the tool's name ("catalogue list"); empty for the tool.
std::string WordsOf(const CLI::App& command) {
    const CLI::App* parent = command.get_parent();
    if (parent == nullptr) {
        return {};
    }
    const std::string above = WordsOf(*parent);
    return above.empty() ? command.get_name() : above + " " + command.get_name();
}

// "catalogue list: " before a message about that command; nothing for the tool's own.
std::string Prefix(const CLI::App& command) {
    const std::string words = WordsOf(command);
    return words.empty() ? words : words + ": ";
}

std::string HelpOf(const CLI::App& command) {
    const std::string words = WordsOf(command);
    return "see 'qdprop help" + (words.empty() ? words : " " + words) + "'";
}

std::string ListOf(const std::vector<const CLI::App*>& commands) {
    std::string list;
    for (const CLI::App* command : commands) {
        list += (list.empty() ? "" : ", ") + command->get_name();
    }
    return list;
}

std::string UnknownCommand(const CLI::App& command, const std::string& typed) {
    std::vector<std::string> names;
    for (const CLI::App* sub : CommandsOf(command)) {
        names.push_back(sub->get_name());
    }
    const std::string what = Prefix(command) + "unknown command '" + typed + "'";
    if (const std::optional<std::string> meant = NearestWord(typed, names)) {
        return what + "; did you mean '" + *meant + "'?";
    }
    return what + "; the commands are " + ListOf(CommandsOf(command));
}

// The option `name` ("--json", "-h") of the command or of a command above it, which it takes
// too; null when none has it.
const CLI::Option* OptionOf(const CLI::App& command, const std::string& name) {
    for (const CLI::App* c = &command; c != nullptr; c = c->get_parent()) {
        if (const CLI::Option* option = c->get_option_no_throw(name);
            option != nullptr && option->nonpositional()) {
            return option;
        }
    }
    return nullptr;
}

std::string UnknownOption(const CLI::App& command, const std::string& typed) {
    std::vector<std::string> names;
    for (const CLI::App* c = &command; c != nullptr; c = c->get_parent()) {
        for (const CLI::Option* option : c->get_options()) {
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
        }
    }
    const std::string text = Prefix(command) + "unknown option '" + typed + "'";
    if (const std::optional<std::string> meant = NearestWord(typed, names)) {
        return text + "; did you mean '" + *meant + "'?";
    }
    return text + "; " + HelpOf(command);
}

}  // namespace

std::string UsageAdvice(const CLI::App& tool, const std::vector<std::string>& args,
                        const std::string& parserMessage) {
    const CLI::App* command = &tool;
    bool isValue = false;  // the argument is the value of the option before it
    for (const std::string& arg : args) {
        if (isValue) {
            isValue = false;
            continue;
        }
        if (arg == "--") {
            break;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const CLI::Option* option = OptionOf(*command, name);
            if (option == nullptr) {
                return UnknownOption(*command, name);
            }
            isValue = equals == std::string::npos && option->get_type_size_max() > 0;
            continue;
        }
        if (CommandsOf(*command).empty()) {
            continue;  // one of the command's own arguments
        }
        const CLI::App* sub = CommandNamed(*command, arg);
        if (sub == nullptr) {
            return UnknownCommand(*command, arg);
        }
        command = sub;
    }
    if (isValue) {
        return Prefix(*command) + "option '" + args.back() + "' needs a value; " + HelpOf(*command);
    }
    if (!CommandsOf(*command).empty()) {
        return Prefix(*command) + "a command is required: " + ListOf(CommandsOf(*command)) + "; " +
               HelpOf(*command);
    }
    // "The following argument ..." reads on after the command's name; "PATH is required" keeps
    // its capitals.
    std::string message = parserMessage;
    if (message.size() > 1 && std::islower(static_cast<unsigned char>(message[1]))) {
        message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    }
    return Prefix(*command) + message + "; " + HelpOf(*command);
}

std::string HelpOfCommand(const CLI::App& tool, const std::vector<std::string>& words) {
    const CLI::App* command = &tool;
    for (const std::string& word : words) {
        const CLI::App* sub = CommandNamed(*command, word);
        if (sub == nullptr) {
            throw BadInput(CommandsOf(*command).empty()
                               ? "'" + WordsOf(*command) + "' has no command '" + word + "'"
                               : UnknownCommand(*command, word));
        }
        command = sub;
    }
    // From the formatter: the tool's own help() would show the help of the command parsed.
    const std::string name = WordsOf(*command);
    return command->get_formatter()->make_help(command, name.empty() ? "qdprop" : "qdprop " + name,
                                               CLI::AppFormatMode::Normal);
}
