// Fuzz entry: a --script file's text, parsed as the tool parses it, and its actions turned into
// agent steps. Aborts when a fault escapes as anything but a refusal that names its line, or an
// action breaks the parser's contract.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "FuzzRequire.h"
#include "app/qdprop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ScriptAction> actions;
    try {
        actions = ParseScript(in);
    } catch (const std::invalid_argument& e) {
        Require(std::string(e.what()).rfind("script line ", 0) == 0);
        return 0;
    }
    int previous = 0;
    for (const ScriptAction& a : actions) {
        // One action a line, in order; a word for a verb; no text runs into another line, and
        // a text typed or expected holds no carriage return.
        Require(a.line > previous);
        previous = a.line;
        Require(!a.verb.empty() && a.verb.find_first_of(" \t\r\n") == std::string::npos);
        Require(a.text.find('\n') == std::string::npos);
        if (a.verb == "type" || a.verb == "insert" || a.verb == "expect") {
            Require(a.text.find('\r') == std::string::npos);
        }
    }
    CStepAgent agent;
    bool expectFailed = false;
    AddScriptSteps(actions, agent, [](const std::string&) {}, &expectFailed);
    Require(agent.StepsLeft() == actions.size());
    return 0;
}
