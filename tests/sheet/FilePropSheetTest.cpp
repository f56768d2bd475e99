// The document's property sheet as a person sees it: which pages, their tab names, the button
// row, and the resource handle around the call.
#include "qdprop/sheet/FilePropSheet.h"

#include <gtest/gtest.h>

#include "platform/afx/ModuleState.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"
#include "qdprop/ShowFileProp.h"
#include "support/ExifFixture.h"
#include "support/TestProfile.h"

namespace {

// Opens the property sheet and lets a CStepAgent work it: a step queued before the call runs while
// the modal sheet is up, copies what it sees into locals and presses a button so that the call can
// return. Look does this for one record and hands back a SheetView, so the checks run after the
// sheet has gone. Each test has its own TestProfile, which holds the files and strings the sheet
// finds. Two tests make a HostModule current around the sheet to check whose resources are used.
struct SheetView {
    std::wstring caption;
    std::vector<std::wstring> tabs;
    int page = -1;
    RECT ok{}, cancel{};
    bool applyOrHelpVisible = false;
    // Cancel gives 0 and OK gives 1, so -1 cannot be mistaken for either before the call has
    // returned.
    int result = -1;
};

// The folder keeps its trailing backslash because the local path is folder and name glued
// together; without it the record would point at C:\Docsa.txt instead of the file written here.
FilePropRecord LocalDocument(const TestProfile& profile, int kind, const char* name) {
    profile.WriteFile(std::string("Docs/") + name, "some bytes");
    FilePropRecord record;
    record.nKind = kind;
    record.strFolder = L"C:\\Docs\\";
    record.strName = win32::Widen(name);
    return record;
}

// Opens the sheet, looks at it, then presses the button `close`.
SheetView Look(FilePropRecord& record, int close = IDCANCEL) {
    SheetView view;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        // Everything is copied out of the window during the step, since the handle is of no use
        // once the click below has closed the sheet.
        HWND sheet = op.Window();
        view.caption = sheet->text;
        view.tabs = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)->items;
        view.page = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)->curSel;
        view.ok = GetDlgItem(sheet, IDOK)->rect;
        view.cancel = GetDlgItem(sheet, IDCANCEL)->rect;
        for (HWND child : sheet->children) {
            // A leftover button is looked for by id as well as by caption, so that renaming it or
            // renumbering it alone does not hide it from the check. A hidden one does not count.
            const bool named = child->id == ID_APPLY_NOW || child->id == 1000 ||
                               child->text == L"Help" || child->text == L"&Apply";
            view.applyOrHelpVisible |= named && IsWindowVisible(child);
        }
        op.Click(close);
    });
    ScopedAgent scoped(&agent);
    view.result = ShowFileProp(nullptr, &record, TRUE);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return view;
}

TEST(FilePropSheet, PagesAndTabsByKindAndServer) {
    TestProfile profile;
    // The local copies of server files lie under QDProp/Server, so this one belongs to the folder
    // srv/docs.
    profile.WriteFile("QDProp/Server/srv/docs/p.jpg", "x");
    struct Row {
        const char* name;
        int kind;
        const wchar_t* folder;
        std::vector<std::wstring> tabs;
    };
    // File Content belongs to pictures and documents. Information is dropped for those two when
    // the folder is a server's, but a server sound keeps it. Kind 3 gets no page, and the EXIF
    // page needs both the picture kind and Exif data in the file.
    const Row rows[] = {
        {"local picture", kKindPicture, L"C:\\Docs\\", {L"Information", L"File Content"}},
        {"local document", kKindDocument, L"C:\\Docs\\", {L"Information", L"File Content"}},
        {"server picture", kKindPicture, L"srv/docs", {L"File Content"}},
        {"server document", kKindDocument, L"srv/docs", {L"File Content"}},
        {"local sound", kKindSound, L"C:\\Docs\\", {L"Information"}},
        {"server sound", kKindSound, L"srv/docs", {L"Information"}},
        {"unknown kind", 3, L"C:\\Docs\\", {}},
        {"local picture with Exif data", kKindPicture, L"C:\\Pics\\",
         {L"Information", L"File Content", L"EXIF"}},
        {"local document with Exif data gets no EXIF page", kKindDocument, L"C:\\Pics\\",
         {L"Information", L"File Content"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FilePropRecord record = LocalDocument(profile, row.kind, "p.jpg");
        record.strFolder = row.folder;
        // The files in the other folders hold plain text, so a picture there gets no EXIF page.
        // The two Pics rows share the same JPEG contents and differ in kind alone.
        if (record.strFolder == L"C:\\Pics\\") {
            exiftest::ExifFixture exif;
            exif.exif = {exiftest::Entry::Undefined(0x9000, "0220")};
            profile.WriteFile("Pics/p.jpg", "");
            exiftest::WriteBytes(profile.LinuxPath("Pics/p.jpg"), exif.Jpeg());
        }
        record.strYear = record.strModYear = L"2007";
        record.strMonth = record.strModMonth = record.strDay = record.strModDay = L"3";
        const SheetView view = Look(record);
        EXPECT_EQ(view.tabs, row.tabs);
        // A sheet without pages has no selected tab, which reads as -1.
        EXPECT_EQ(view.page, row.tabs.empty() ? -1 : 0);
        EXPECT_EQ(view.caption, L"File Property");
        EXPECT_EQ(view.result, 0);
    }
}

TEST(FilePropSheet, ServerPictureWithExifDataOpensOnFileContent) {
    // The local full path of a server picture (srv/docs/p.jpg) reaches its local copy.
    TestProfile profile;
    exiftest::ExifFixture exif;
    exif.exif = {exiftest::Entry::Undefined(0x9000, "0220")};
    profile.WriteFile("QDProp/Server/srv/docs/p.jpg", "");
    exiftest::WriteBytes(profile.LinuxPath("QDProp/Server/srv/docs/p.jpg"), exif.Jpeg());
    FilePropRecord record;
    record.nKind = kKindPicture;
    // The trailing slash matters: the local path adds no separator, so srv/docs would become
    // srv/docsp.jpg and miss the copy with the Exif data.
    record.strFolder = L"srv/docs/";
    record.strName = L"p.jpg";
    record.strYear = record.strModYear = L"2007";
    record.strMonth = record.strModMonth = record.strDay = record.strModDay = L"3";
    profile.SetString(L"QDProp", L"ISD_EXIF", L"Camera");  // the key is spelled ISD_, not IDS_
    const SheetView view = Look(record);
    EXPECT_EQ(view.tabs, (std::vector<std::wstring>{L"File Content", L"Camera"}));
    EXPECT_EQ(view.page, 0);
}

TEST(FilePropSheet, TitleAndTabNamesComeFromTheStringFile) {
    TestProfile profile;
    profile.SetString(L"QDProp", L"IDS_FILE_PROPERTY", L"Eigenschaften");
    profile.SetString(L"QDProp", L"IDS_FILECONTENTTITLE", L"Dateiinhalt");
    profile.SetString(L"QDProp", L"IDS_FILEINFO", L"Information (de)");
    FilePropRecord record = LocalDocument(profile, kKindDocument, "a.txt");
    EXPECT_EQ(Look(record).caption, L"Eigenschaften");
    EXPECT_EQ(Look(record).tabs, (std::vector<std::wstring>{L"Information (de)", L"Dateiinhalt"}));

    // An unknown kind keeps the caption resource.
    record.nKind = 3;
    EXPECT_EQ(Look(record).caption, L"File Property");
}

TEST(FilePropSheet, OkAndCancelStandWhereCancelAndApplyStood) {
    TestProfile profile;
    FilePropRecord record = LocalDocument(profile, kKindDocument, "a.txt");
    const SheetView view = Look(record);
    EXPECT_FALSE(view.applyOrHelpVisible);
    // Cancel is the right-most button, OK just left of it, the same size and row.
    EXPECT_GT(view.cancel.left, view.ok.right);
    EXPECT_EQ(view.ok.top, view.cancel.top);
    EXPECT_EQ(view.ok.right - view.ok.left, view.cancel.right - view.cancel.left);
    // The exact gap catches a button that was moved or widened while the order of the two still
    // holds.
    EXPECT_EQ(view.cancel.left - view.ok.right, 6);

    EXPECT_EQ(Look(record, IDOK).result, 1);
}

TEST(FilePropSheet, CommandOfTheFormerApplyButtonChangesNothing) {
    TestProfile profile;
    FilePropRecord record = LocalDocument(profile, kKindDocument, "a.txt");
    std::string before;
    std::string after;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        before = DumpWindow(op.Window(), true);
        // Sends the sheet what a click on a button with id 1000 would send, so the command is
        // tried although no such button can be seen. The dumps before and after are compared as
        // text.
        SendMessageW(op.Window(), WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
        after = DumpWindow(op.Window(), true);
        op.Click(IDCANCEL);
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(ShowFileProp(nullptr, &record, TRUE), 0);
    EXPECT_EQ(before, after);
    // No message box came up in answer to the command either.
    EXPECT_TRUE(CDesktop::Instance().Shown().empty());
}

// A module of the host's with no templates of the library, current for the object's lifetime.
struct HostModule {
    HostModule() {
        // The address of the state serves as the handle. It is different from the library's, which
        // is what the comparisons need.
        state.m_hCurrentInstanceHandle = reinterpret_cast<HINSTANCE>(&state);
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
    }
    AFX_MODULE_STATE state;
    // Must stay below state: members are built in declaration order and destroyed in reverse, so
    // the state exists before it becomes current and outlives the object that switches back. The
    // handles are filled in afterwards, in the constructor's body.
    AFX_MAINTAIN_STATE2 current{&state};
};

TEST(FilePropSheet, ResourceHandleIsRestored) {
    TestProfile profile;
    FilePropRecord record = LocalDocument(profile, kKindDocument, "a.txt");
    // The host's own resources are current before the call, and again after it.
    HostModule host;
    HINSTANCE seen = nullptr;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        // Read while the sheet is up, because the library's resources are current only during the
        // call; before and after it the host's handle would be seen.
        seen = AfxGetResourceHandle();
        op.Click(IDOK);
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(ShowFileProp(nullptr, &record, TRUE), 1);
    EXPECT_NE(seen, host.state.m_hCurrentResourceHandle);
    EXPECT_EQ(AfxGetResourceHandle(), host.state.m_hCurrentResourceHandle);
}

TEST(FilePropSheet, NoSheetWhileResourcesWithoutItsTemplatesAreCurrent) {
    TestProfile profile;
    FilePropRecord record = LocalDocument(profile, kKindDocument, "a.txt");
    HostModule host;
    CStepAgent agent;  // no step: any window shown would be left open
    ScopedAgent scoped(&agent);
    // Building the sheet directly goes around ShowFileProp and its switch of resources. The
    // template is then looked for under the host's handle, and DoModal gives up with -1 before a
    // window is left behind.
    CFilePropSheet sheet(&record, TRUE, nullptr);
    EXPECT_EQ(sheet.DoModal(), -1);
    EXPECT_TRUE(CDesktop::Instance().LeftOpen().empty());
}

}  // namespace
