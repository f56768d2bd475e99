// The host tool's automation language: one action per line on the window on top; a line whose
// first non-blank character is "#" is a comment.
//   click ID | type ID TEXT | insert ID TEXT | select ID INDEX | page INDEX | dump | dump all
//   key enter|ctrl+enter|tab|shift+tab|escape|space|up|down|home|end|alt+LETTER
//   answer ok|cancel|yes|no | choose PATH | choose cancel | expect ID TEXT | shot FILE.png
// TEXT is the rest of the line, unquoted. A script is checked whole before anything runs; lines
// are read in one pass, so their length is bounded only by the script's own size.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/afx/StepAgent.h"

struct ScriptAction {
    int line = 0;
    // click, type, insert, select, page, key, dump, answer, choose, expect, shot
    std::string verb;
    int id = 0;        // control id, page or item index
    // The text of type/insert/expect, the key's name, the answer, the chosen path, "all" for
    // dump, the picture's file for shot.
    std::string text;
};

// Parses the script; throws std::invalid_argument naming the line for a malformed action.
std::vector<ScriptAction> ParseScript(std::istream& in);

// Pictures of the window on top: `shot` writes one to the given file, and `dumped` hears every
// dump (for --screenshot). Either may throw OperatorError when the picture cannot be written;
// an empty function takes no picture.
struct ScriptPictures {
    std::function<void(HWND window, const std::string& file)> shot;
    std::function<void(HWND window)> dumped;
};

// Turns the actions into agent steps; dump output goes to `out`. A failed expectation throws
// OperatorError with `expectFailed` set, so the caller can tell it from bad input.
void AddScriptSteps(const std::vector<ScriptAction>& actions, CStepAgent& agent,
                    std::function<void(const std::string&)> out, bool* expectFailed,
                    ScriptPictures pictures = {});
