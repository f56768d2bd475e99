/*
 * Picks the agent that drives the windows and turns the way the run ended into an exit status.
 * Without --gui the constructor fills m_steps from the parsed script or with the default step;
 * with it, m_steps gets nothing and the view module's agent acts. Steps run later, when a window
 * needs an operator, and leave their outcome in m_steps and m_expectFailed, which Trouble reads
 * once the windows have closed.
 */
#include "RunAgent.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "DefaultRun.h"
#include "InputFile.h"
#include "Script.h"
#include "ToolError.h"
#include "ViewModule.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/WindowDump.h"

namespace {

// A picture that cannot be written becomes an OperatorError, so inside a script step it fails that
// step and gains its line number.
void Shoot(HWND window, const std::string& file) {
    std::string error;
    if (!ViewModule::Instance().Screenshot(window, file, &error)) {
        throw OperatorError("screenshot " + file + ": " + error);
    }
}

// The pictures a run takes: `shot` actions, and with --screenshot one at every dump, numbered
// in order (dump-01.png, dump-02.png, ...).
ScriptPictures MakePictures(const RunOptions& o) {
    ScriptPictures pictures;
    pictures.shot = Shoot;
    if (o.screenshotDir.empty()) {
        return pictures;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.screenshotDir, ec);
    if (ec || !std::filesystem::is_directory(o.screenshotDir)) {
        throw BadInput("cannot make the screenshot folder " + o.screenshotDir);
    }
    // Script steps hold copies of this function, so the counter is shared: with one per copy, two
    // dump actions would both write dump-01.png.
    auto count = std::make_shared<int>(0);
    pictures.dumped = [dir = o.screenshotDir, count](HWND window) {
        char name[32];
        std::snprintf(name, sizeof name, "dump-%02d.png", ++*count);
        Shoot(window, (std::filesystem::path(dir) / name).string());
    };
    return pictures;
}

// With --gui, the person on real windows; else null (the script's agent acts).
CAgent* PersonAgent(const RunOptions& o) {
    if (!o.gui) {
        return nullptr;
    }
    if (!o.scriptFile.empty()) {
        throw BadInput("--gui and --script: either a person or a script operates the windows");
    }
    std::string error;
    CAgent* person = ViewModule::Instance().Agent(&error);
    if (person == nullptr) {
        throw BadInput("cannot show real windows: " + error);
    }
    return person;
}

}  // namespace

RunAgent::RunAgent(const RunOptions& o) {
    if (!o.gui) {
        const ScriptPictures pictures = MakePictures(o);
        const auto print = [](const std::string& text) { std::cout << text << std::flush; };
        if (!o.scriptFile.empty()) {
            std::istringstream script(ReadInputFile(o.scriptFile, "the script"));
            try {
                // The steps keep the address of m_expectFailed, one reason this object must not be
                // copied or moved.
                AddScriptSteps(ParseScript(script), m_steps, print, &m_expectFailed, pictures);
            } catch (const std::invalid_argument& e) {
                throw BadInput(e.what());
            }
        } else {
            m_steps.Otherwise(DefaultRunStep(print, pictures.dumped));
        }
    }
    m_person = PersonAgent(o);
}

CAgent* RunAgent::Operator() {
    return m_person != nullptr ? m_person : &m_steps;
}

// The checks run from cause to consequence and the first that applies decides: a failed action may
// also leave actions unrun or a window open, yet its own message is the one told.
std::optional<int> RunAgent::Trouble(bool actionsLeftAreBad) const {
    if (m_steps.HasFailed()) {
        std::cerr << "qdprop: " << m_steps.Failure() << "\n";
        // Both cases are failed steps; the flag set by `expect` separates status 1 from status 2.
        return m_expectFailed ? kExitExpectFailed : kExitBadInput;
    }
    if (actionsLeftAreBad && m_steps.StepsLeft() > 0) {
        std::cerr << "qdprop: the windows closed with " << m_steps.StepsLeft()
                  << " script action(s) left to run\n";
        return kExitBadInput;
    }
    if (!CDesktop::Instance().LeftOpen().empty()) {
        std::cerr << "qdprop: the script ended while a window was open: "
                  << JsonQuote(CDesktop::Instance().LeftOpen().front()) << "\n";
        return kExitLeftOpen;
    }
    return std::nullopt;
}
