#include "Script.h"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"

namespace {

bool ParseInt(const std::string& word, int* value) {
    if (word.empty()) {
        return false;
    }
    size_t used = 0;
    try {
        *value = std::stoi(word, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size();
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return std::string();
    }
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::vector<ScriptAction> ParseScript(std::istream& in) {
    std::vector<ScriptAction> actions;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto bad = [&](const std::string& why) {
            return std::invalid_argument("script line " + std::to_string(number) + ": " + why +
                                         ": " + line);
        };
        std::istringstream words(line);
        ScriptAction a;
        a.line = number;
        words >> a.verb;
        std::string first;
        words >> first;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ') {
            rest.erase(0, 1);
        }
        if (a.verb == "click" || a.verb == "page") {
            if (!ParseInt(first, &a.id) || !rest.empty()) {
                throw bad("expects one number");
            }
        } else if (a.verb == "type" || a.verb == "expect") {
            // The text is the rest of the line as written, inner and trailing spaces kept.
            static const std::regex form(R"(^\s*\S+\s+(\S+) ?(.*?)\r?$)");
            std::smatch match;
            if (!ParseInt(first, &a.id) || !std::regex_match(raw, match, form)) {
                throw bad("expects a control id and a text");
            }
            a.text = match[2].str();
        } else if (a.verb == "select") {
            int index = 0;
            if (!ParseInt(first, &a.id) || !ParseInt(Trim(rest), &index)) {
                throw bad("expects a control id and an item index");
            }
            a.text = std::to_string(index);
        } else if (a.verb == "key") {
            if (first != "enter" || !rest.empty()) {
                throw bad("the only key is enter");
            }
        } else if (a.verb == "dump") {
            if (!(first.empty() || first == "all") || !rest.empty()) {
                throw bad("dump takes nothing or all");
            }
            a.text = first;
        } else if (a.verb == "answer") {
            if (!(first == "ok" || first == "cancel" || first == "yes" || first == "no") ||
                !rest.empty()) {
                throw bad("answer takes ok, cancel, yes or no");
            }
            a.text = first;
        } else if (a.verb == "choose") {
            a.text = Trim(line.substr(line.find("choose") + 6));
            if (a.text.empty()) {
                throw bad("choose takes a path or cancel");
            }
        } else {
            throw bad("unknown action");
        }
        actions.push_back(a);
    }
    return actions;
}

void AddScriptSteps(const std::vector<ScriptAction>& actions, CStepAgent& agent,
                    std::function<void(const std::string&)> out, bool* expectFailed) {
    for (const ScriptAction& a : actions) {
        agent.Then([a, out, expectFailed](WindowOperator& op) {
            const std::string where = "script line " + std::to_string(a.line) + ": ";
            try {
                if (a.verb == "click") {
                    op.Click(a.id);
                } else if (a.verb == "type") {
                    op.Type(a.id, win32::Widen(a.text));
                } else if (a.verb == "select") {
                    op.Select(a.id, std::stoi(a.text));
                } else if (a.verb == "page") {
                    op.ShowPage(a.id);
                } else if (a.verb == "key") {
                    op.PressEnter();
                } else if (a.verb == "dump") {
                    out(DumpWindow(op.Window(), a.text == "all"));
                } else if (a.verb == "answer") {
                    op.Answer(a.text);
                } else if (a.verb == "choose") {
                    op.Choose(a.text);
                } else if (a.verb == "expect") {
                    const std::string shown = win32::Narrow(op.Text(a.id));
                    if (shown != a.text) {
                        *expectFailed = true;
                        throw OperatorError("control " + std::to_string(a.id) + " shows " +
                                            JsonQuote(win32::Widen(shown)) + ", not " +
                                            JsonQuote(win32::Widen(a.text)));
                    }
                }
            } catch (const OperatorError& e) {
                throw OperatorError(where + e.what());
            }
        });
    }
}
