// The host tool's run without a script, in process: message boxes are answered with their
// default button, whatever comes first, and the sheet is printed page by page and cancelled.
#include <gtest/gtest.h>

#include "app/qdprop/DefaultRun.h"
#include "platform/afx/Desktop.h"
#include "qdprop/ShowFileProp.h"
#include "support/TestProfile.h"

namespace {

TEST(DefaultRunTest, AnswersMessageBoxesWithTheirDefaultButtonAndCancelsTheSheet) {
    TestProfile profile;
    profile.WriteFile("Docs/a.pdf", "document");
    std::string printed;
    CStepAgent agent;
    agent.Otherwise(DefaultRunStep([&](const std::string& text) { printed += text; }));
    ScopedAgent scoped(&agent);
    // As a library may ask before its first window: boxes without a Cancel button too.
    EXPECT_EQ(CDesktop::Instance().MessageBox(L"Replace the memo?", L"QDProp", MB_YESNO), IDYES);
    EXPECT_EQ(CDesktop::Instance().MessageBox(L"Go on?", L"QDProp", MB_OKCANCEL), IDOK);
    FilePropRecord record;
    record.nKind = kKindDocument;
    record.strFolder = L"C:\\Docs\\";
    record.strName = L"a.pdf";
    EXPECT_EQ(ShowFileProp(nullptr, &record, TRUE), 0);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    EXPECT_TRUE(CDesktop::Instance().LeftOpen().empty());
    EXPECT_NE(printed.find("messagebox \"QDProp\"\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"Replace the memo?\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("sheet \"File Property\"\ntabs \"Information\" \"File Content\"\npage 0\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\npage 1\n"), std::string::npos) << printed;
}

}  // namespace
