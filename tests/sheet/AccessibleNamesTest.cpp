// The names a screen reader gives the controls of the property sheet's pages and of the
// glossary dialog over it.
#include <gtest/gtest.h>

#include "platform/afx/StepAgent.h"
#include "qdprop/ShowFileProp.h"
#include "support/AccessibleNames.h"
#include "support/ExifFixture.h"
#include "support/TestProfile.h"

namespace {

TEST(AccessibleNamesTest, SheetPagesAndGlossary) {
    TestProfile profile;
    exiftest::ExifFixture exif;
    exif.exif = {exiftest::Entry::Undefined(0x9000, "0220")};
    profile.WriteFile("Pics/p.jpg", "");
    exiftest::WriteBytes(profile.LinuxPath("Pics/p.jpg"), exif.Jpeg());
    std::map<int, std::wstring> info, content, report, glossary;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        info = AccessibleNames(op.Window());
        op.ShowPage(1);
        content = AccessibleNames(op.Window());
        op.ShowPage(2);
        report = AccessibleNames(op.Window());
        op.ShowPage(0);
        op.Click(1031);
    });
    agent.Then([&](WindowOperator& op) {
        glossary = AccessibleNames(op.Window());
        op.Click(IDCANCEL);
    });
    agent.Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    ScopedAgent scoped(&agent);
    FilePropRecord record;
    record.nKind = kKindPicture;
    record.strFolder = L"C:\\Pics\\";
    record.strName = L"p.jpg";
    ShowFileProp(nullptr, &record, TRUE);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    ExpectNames({
        {&info, 1020, L"Author :"},
        {&info, 1031, L"Author: +/-"},       // "+/-" twice: each says its field
        {&info, 1032, L"Keywords: +/-"},
        {&content, 1045, L"Unit:"},          // the label right above the combo box
        {&report, 1050, L"EXIF"},            // the page's one text box: the page's caption
        {&glossary, 1058, L"Author"},        // the group box around the list
    });
}

}  // namespace
