// A fixture for the host tool's end-to-end tests: a fresh folder whose "profile" the tool's first
// run makes as a copy of the default one, and runs of the tool on that profile.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/ToolRun.h"

class ToolTest : public testing::Test {
protected:
    void SetUp() override {
        m_profile = m_dir.Path("profile");
        ASSERT_EQ(Qdprop("profile").status, 0);
    }
    // The build's host tool.
    static std::string Tool() { return BinaryDir() + "/app/qdprop/qdprop"; }
    // The tool with --profile and the arguments (a shell's words), standard error in the output.
    ToolRun Qdprop(const std::string& args) const {
        return Shell("'" + Tool() + "' --profile '" + m_profile + "' " + args);
    }
    // Writes a script file into the test's folder; returns its path.
    std::string Script(const std::string& name, const std::string& text) const {
        m_dir.Write(name, text);
        return m_dir.Path(name);
    }

    TempDir m_dir;
    std::string m_profile;
};
