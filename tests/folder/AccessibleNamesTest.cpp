// The names a screen reader gives the controls of the folder dialog and its inbox settings.
#include <gtest/gtest.h>

#include "DriveFiles.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ShowFolderProp.h"
#include "support/AccessibleNames.h"
#include "support/TestProfile.h"

namespace {

TEST(AccessibleNamesTest, FolderDialogAndInboxSettings) {
    TestProfile profile;
    MakeDriveFolder("C:\\Docs\\Inbox");
    std::map<int, std::wstring> folder, inbox;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        folder = AccessibleNames(op.Window());
        op.Click(1054);
        op.Click(1055);
    });
    agent.Then([&](WindowOperator& op) {
        op.Click(1056);
        op.Click(1058);
        inbox = AccessibleNames(op.Window());
        op.Click(IDCANCEL);
    });
    agent.Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    ScopedAgent scoped(&agent);
    FolderPropRecord record;
    record.strPath = L"C:\\Docs\\Inbox";
    ShowFolderProp(&record);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    ExpectNames({
        {&folder, 1003, L"Author :"},             // the label before it
        {&folder, 1012, L"Author: +/-"},          // a repeated button says what it serves
        {&folder, 1011, L"Keywords: +/-"},
        {&inbox, 1057, L"Your e-mail folder:"},   // the check box that governs it
        {&inbox, 1060, L"Your e-mail folder: Browser..."},
        {&inbox, 1059, L"Fax folder or a special folder:"},
    });
}

}  // namespace
