/*
 * Turns script text into actions, and actions into steps queued on a CStepAgent. ParseScript
 * checks verbs and operands up front, so the steps can use an action's fields without checking
 * them again. Ids are kept as numbers and the other operands as text, which the step converts when
 * it runs. Whether a control or item exists shows only then, as an OperatorError that the step
 * prefixes with its script line.
 */
#include "Script.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"

namespace {

// Accepts a whole word only: for "12x" stoi stops after two characters, used is 2 and size 3, so
// the word is refused, though 12 is already in *value. A word without digits or beyond int makes
// stoi throw, which also gives false. A sign is accepted, so "-1" passes.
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

// A fixed set, so neither the locale nor a negative char from UTF-8 text matters. Trim strips
// fewer characters: it leaves "\v" and "\f".
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The word at or after `at`, which moves past it. Scans once, so any line length is fine.
std::string NextWord(const std::string& s, size_t* at) {
    while (*at < s.size() && IsSpace(s[*at])) {
        ++*at;
    }
    const size_t begin = *at;
    while (*at < s.size() && !IsSpace(s[*at])) {
        ++*at;
    }
    // At the end of the line begin equals the size, which substr allows, so a missing word comes
    // back empty.
    return s.substr(begin, *at - begin);
}

// The text of type, insert and expect: the rest of the line as written after the id and one
// space, inner and trailing blanks kept, the "\r" of a CRLF line dropped. A "\r" inside the
// text is refused.
bool TextAfterId(const std::string& raw, std::string* text) {
    // Works on the raw line, since the trimmed one has lost its trailing blanks. For "type 5  hi
    // \r" `at` is 6 after the id and 7 after one space, which leaves " hi ". With nothing after
    // the id the text is empty and still valid, so `expect 5` asks for an empty control.
    size_t at = 0;
    NextWord(raw, &at);  // the action
    if (NextWord(raw, &at).empty()) {
        return false;
    }
    if (at < raw.size() && raw[at] == ' ') {
        ++at;
    }
    std::string_view rest(raw);
    rest.remove_prefix(at);
    if (!rest.empty() && rest.back() == '\r') {
        rest.remove_suffix(1);
    }
    if (rest.find('\r') != std::string_view::npos) {
        return false;
    }
    *text = std::string(rest);
    return true;
}

// Both the lookup and the error message read this table, so a new row is accepted and listed at
// once. Names match exactly, in lower case.
constexpr std::pair<std::string_view, Key> kKeys[] = {
    {"enter", Key::Enter}, {"ctrl+enter", Key::CtrlEnter}, {"tab", Key::Tab},
    {"shift+tab", Key::ShiftTab}, {"escape", Key::Escape}, {"space", Key::Space},
    {"up", Key::Up}, {"down", Key::Down}, {"home", Key::Home}, {"end", Key::End},
    {"left", Key::Left}, {"right", Key::Right}, {"shift+left", Key::ShiftLeft},
    {"shift+right", Key::ShiftRight}, {"shift+home", Key::ShiftHome},
    {"shift+end", Key::ShiftEnd}, {"ctrl+left", Key::CtrlLeft}, {"ctrl+right", Key::CtrlRight},
    {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"ctrl+a", Key::CtrlA},
    {"ctrl+c", Key::CtrlC}, {"ctrl+x", Key::CtrlX}, {"ctrl+v", Key::CtrlV},
    {"alt+down", Key::AltDown}, {"ctrl+tab", Key::CtrlTab}, {"ctrl+shift+tab", Key::CtrlShiftTab},
    {"ctrl+pgdn", Key::CtrlPageDown}, {"ctrl+pgup", Key::CtrlPageUp}, {"f2", Key::F2},
};

std::string KeyNames() {
    std::string names;
    for (const auto& [name, key] : kKeys) {
        names += std::string(name) + ", ";
    }
    return names + "or alt+LETTER";
}

// alt+LETTER: one ASCII letter or digit.
bool IsMnemonicKey(const std::string& name) {
    // The length test keeps "alt+down", eight characters long, out of here, so it is found in
    // kKeys instead.
    return name.size() == 5 && name.compare(0, 4, "alt+") == 0 &&
           std::isalnum(static_cast<unsigned char>(name[4])) != 0;
}

const Key* KeyNamed(const std::string& name) {
    // Bound by reference: the returned pointer must point into the table, not at a copy that ends
    // with the loop.
    for (const auto& [known, key] : kKeys) {
        if (name == known) {
            return &key;
        }
    }
    return nullptr;
}

// A name that is neither kind would press nothing; ParseScript has refused such names before a
// step is made.
void PressNamedKey(WindowOperator& op, const std::string& name) {
    if (IsMnemonicKey(name)) {
        op.PressMnemonic(static_cast<wchar_t>(name[4]));
    } else if (const Key* key = KeyNamed(name); key != nullptr) {
        op.PressKey(*key);
    }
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

// The first malformed line throws, so no partial list is returned. A script of blanks and comments
// gives an empty list.
std::vector<ScriptAction> ParseScript(std::istream& in) {
    std::vector<ScriptAction> actions;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script file.
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto bad = [&](const std::string& why) {
            return std::invalid_argument("script line " + std::to_string(number) + ": " + why +
                                         ": " + line);
        };
        ScriptAction a;
        a.line = number;
        size_t at = 0;
        a.verb = NextWord(line, &at);
        const std::string first = NextWord(line, &at);
        // The line is already trimmed, so anything left here is a real extra operand: "click 5 6"
        // leaves "6" and is refused, while trailing blanks are not.
        std::string rest = line.substr(at);
        if (!rest.empty() && rest[0] == ' ') {
            rest.erase(0, 1);
        }
        if (a.verb == "click" || a.verb == "page") {
            if (!ParseInt(first, &a.id) || !rest.empty()) {
                throw bad("expects one number");
            }
        } else if (a.verb == "type" || a.verb == "insert" || a.verb == "expect") {
            if (!ParseInt(first, &a.id) || !TextAfterId(raw, &a.text)) {
                throw bad("expects a control id and a text");
            }
        } else if (a.verb == "select") {
            int index = 0;
            if (!ParseInt(first, &a.id) || !ParseInt(Trim(rest), &index)) {
                throw bad("expects a control id and an item index");
            }
            // Stored in plain form ("03" becomes "3"), so the step's stoi cannot fail. The index
            // is not checked against the list's items here.
            a.text = std::to_string(index);
        } else if (a.verb == "key") {
            if ((KeyNamed(first) == nullptr && !IsMnemonicKey(first)) || !rest.empty()) {
                throw bad("key takes " + KeyNames());
            }
            a.text = first;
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
            // Takes all that follows the six letters of the verb, not just the first word, so
            // "choose My File.txt" keeps its inner space.
            a.text = Trim(line.substr(line.find("choose") + 6));
            if (a.text.empty()) {
                throw bad("choose takes a path or cancel");
            }
        } else if (a.verb == "shot") {
            a.text = Trim(line.substr(line.find("shot") + 4));
            // Where the last four characters start: 1 for "a.PNG", which passes because case is
            // ignored. The size test keeps the unsigned subtraction from wrapping on shorter
            // names.
            const size_t dot = a.text.size() >= 4 ? a.text.size() - 4 : std::string::npos;
            if (dot == std::string::npos ||
                !win32::EqualsNoCase(win32::Widen(a.text.substr(dot)), L".png")) {
                throw bad("shot takes a file name ending in .png");
            }
        } else {
            throw bad("unknown action");
        }
        actions.push_back(a);
    }
    return actions;
}

void AddScriptSteps(const std::vector<ScriptAction>& actions, CStepAgent& agent,
                    std::function<void(const std::string&)> out, bool* expectFailed,
                    ScriptPictures pictures) {
    for (const ScriptAction& a : actions) {
        // The step runs after this function has returned, so the action and both callbacks are
        // captured by value. expectFailed stays a pointer, and what it points to must outlive the
        // agent's steps.
        agent.Then([a, out, expectFailed, pictures](WindowOperator& op) {
            const std::string where = "script line " + std::to_string(a.line) + ": ";
            try {
                // Follows the verbs of ParseScript. One accepted there but without a branch here
                // would pass as a step that does nothing.
                if (a.verb == "click") {
                    op.Click(a.id);
                } else if (a.verb == "type") {
                    op.Type(a.id, win32::Widen(a.text));
                } else if (a.verb == "select") {
                    op.Select(a.id, std::stoi(a.text));
                } else if (a.verb == "page") {
                    op.ShowPage(a.id);
                } else if (a.verb == "insert") {
                    op.Insert(a.id, win32::Widen(a.text));
                } else if (a.verb == "key") {
                    PressNamedKey(op, a.text);
                } else if (a.verb == "dump") {
                    out(DumpWindow(op.Window(), a.text == "all"));
                    // The text goes out first, so it is kept even when the picture fails and ends
                    // the step.
                    if (pictures.dumped) {
                        pictures.dumped(op.Window());
                    }
                } else if (a.verb == "shot") {
                    if (pictures.shot) {
                        pictures.shot(op.Window(), a.text);
                    }
                } else if (a.verb == "answer") {
                    op.Answer(a.text);
                } else if (a.verb == "choose") {
                    op.Choose(a.text);
                } else if (a.verb == "expect") {
                    const std::string shown = win32::Narrow(op.Text(a.id));
                    // The comparison is exact, with case and blanks counting. The flag is set
                    // before the throw because the exception type is the same as for any other
                    // failed action.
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
