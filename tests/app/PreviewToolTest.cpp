// The host tool on real JPEG, TIFF and PNG files made here: the record filled from the file,
// every preview source reachable, and what the frame and the marks drew in the dump.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/JsonSchema.h"
#include "support/ToolTest.h"

namespace {

class PreviewToolTest : public ToolTest {
protected:
    // Writes a picture under drive C: and returns its drive path.
    std::string Picture(const std::string& relative, const PictureSpec& layout) {
        m_dir.Write("profile/drive_c/" + relative, "");
        EXPECT_TRUE(WritePicture(m_dir.Path("profile/drive_c/" + relative), layout));
        std::string drive = "C:\\" + relative;
        std::replace(drive.begin(), drive.end(), '/', '\\');
        return drive;
    }
    // Runs `file` with the arguments, dumping the File Content page (page 1 after the
    // Information page; a server picture's sheet has none) and cancelling; the JSON report.
    nlohmann::json Report(const std::string& args, std::string* out = nullptr, int page = 1) {
        const std::string json = m_dir.Path("out.json");
        const std::string script = m_dir.Path("cancel.txt");
        m_dir.Write("cancel.txt", "page " + std::to_string(page) + "\ndump\nclick 2\n");
        const ToolRun run = Qdprop("file --json '" + json + "' --script '" + script + "' " + args);
        EXPECT_EQ(run.status, 0) << run.out;
        if (out != nullptr) {
            *out = run.out;
        }
        return CheckedReport(json);
    }
};

TEST_F(PreviewToolTest, RecordIsFilledFromThePicture) {
    struct Case {
        const char* name;
        std::string file;
        PictureSpec layout;
        const char* type;
        int pelsPerMeter;
        const char* frame;
    };
    const Case cases[] = {
        {"JPEG at 300 dpi", "Docs/a.jpg", {PictureFormat::Jpeg, 1600, 1200, 300.0}, "JPEG Image", 11811,
         "1048 Button \"\" @4,42,88,70\n  bitmap @0,2,88,66 88x66\n"},
        {"JPEG stating no resolution", "Docs/n.jpg", {PictureFormat::Jpeg, 1600, 1200, std::nullopt},
         "JPEG Image", 0, "  bitmap @0,2,88,66 88x66\n"},
        {"progressive JPEG", "Docs/p.jpg", {PictureFormat::ProgressiveJpeg, 1200, 1600, 72.0}, "JPEG Image",
         2835, "  bitmap @18,0,52,70 52x69\n"},
        {"TIFF", "Docs/t.tif", {PictureFormat::Tiff, 800, 600, 200.0}, "TIFF Image", 7874,
         "  bitmap @0,2,88,66 88x66\n"},
        {"PNG", "Docs/g.png", {PictureFormat::Png, 300, 300, 96.0}, "PNG Image", 3780,
         "  bitmap @9,0,70,70 70x70\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const nlohmann::json report = Report("'" + Picture(c.file, c.layout) + "'", &out);
        const nlohmann::json& r = report["record"];
        EXPECT_EQ(r["nWidth"], c.layout.width);
        EXPECT_EQ(r["nHeight"], c.layout.height);
        EXPECT_EQ(r["dwPictureWidth"], c.layout.width);
        EXPECT_EQ(r["dwPictureHeight"], c.layout.height);
        EXPECT_EQ(r["strImageType"], c.type);
        EXPECT_EQ(r["nXPelsPerMeter"], c.pelsPerMeter);
        EXPECT_EQ(r["nYPelsPerMeter"], c.pelsPerMeter);
        EXPECT_TRUE(r["hDib"].is_null());
        EXPECT_NE(out.find(c.frame), std::string::npos) << out;
        EXPECT_NE(out.find("1046 Button \"" + std::to_string(c.layout.width) + "\""), std::string::npos);
    }
}

TEST_F(PreviewToolTest, EveryPreviewSourceCanBeReached) {
    const std::string path = "'" + Picture("Docs/s.jpg", {PictureFormat::Jpeg, 1600, 1200}) + "'";
    std::string out;
    Report("--host-image " + path, &out);
    EXPECT_NE(out.find("  bitmap @0,2,88,66 1600x1200\n"), std::string::npos) << out;
    const nlohmann::json report = Report("--host-bitmap " + path, &out);
    EXPECT_NE(out.find("  bitmap @0,2,88,66 88x66\n"), std::string::npos) << out;
    EXPECT_EQ(report["record"]["hDib"], (nlohmann::json{{"width", 256}, {"height", 192}}));
    // Both: the host's image wins.
    Report("--host-bitmap --host-image " + path, &out);
    EXPECT_NE(out.find("  bitmap @0,2,88,66 1600x1200\n"), std::string::npos) << out;

    m_dir.Write("profile/drive_c/Docs/bad-picture.jpg", "not a picture");
    const ToolRun bad = Qdprop("file --host-bitmap 'C:\\Docs\\bad-picture.jpg'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("cannot decode the picture"), std::string::npos) << bad.out;
}

// The image library is the decoders', loaded for the first preview made and not before: a
// picture's facts come from its header, and a document that is no picture never loads it. The
// server catalogue's and the sound module's libraries wait for a server catalogue and a sound.
TEST_F(PreviewToolTest, TheImageLibraryLoadsOnlyForAPreview) {
    struct Case {
        const char* name;
        std::string path;
        int page;
        bool decoders;    // the decoders and the image library are loaded
        const char* drawn;  // in the dump of the page
    };
    m_dir.Write("profile/drive_c/Docs/notes.txt", "no picture\n");
    const std::string picture = Picture("Docs/f.jpg", {PictureFormat::Jpeg, 1600, 1200, 300.0});
    const Case cases[] = {
        {"a picture's sheet on the Information page", picture, 0, false, "1019 Edit \"f.jpg\""},
        {"its File Content page draws the preview", picture, 1, true, "  bitmap @0,2,88,66 88x66\n"},
        {"a document that is no picture", "C:\\Docs\\notes.txt", 1, false, "1048 Button \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = m_dir.Path("facts.json");
        const std::string loads = m_dir.Path("ld-" + std::to_string(c.page));
        m_dir.Write("page.txt", "page " + std::to_string(c.page) + "\ndump\nclick 2\n");
        const ToolRun run = Shell("LD_DEBUG=files LD_DEBUG_OUTPUT='" + loads + "' '" + Tool() + "' --profile '" +
                                  m_profile + "' file --json '" + json + "' --script '" + m_dir.Path("page.txt") +
                                  "' '" + c.path + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.drawn), std::string::npos) << run.out;
        const ToolRun loaded = Shell("cat '" + loads + "'.*");
        EXPECT_EQ(loaded.out.find("libimgdecode.so") != std::string::npos, c.decoders);
        EXPECT_EQ(loaded.out.find("libvips.so") != std::string::npos, c.decoders);
        // Nor what only a server catalogue or a sound needs.
        EXPECT_EQ(loaded.out.find("libpq.so"), std::string::npos);
        EXPECT_EQ(loaded.out.find("libportaudio.so"), std::string::npos);
        EXPECT_EQ(loaded.out.find("libsndfile.so"), std::string::npos);
        Shell("rm -f '" + loads + "'.*");
        if (c.path == picture) {
            const nlohmann::json r = CheckedReport(json)["record"];
            EXPECT_EQ(r["nWidth"], 1600);
            EXPECT_EQ(r["nHeight"], 1200);
            EXPECT_EQ(r["strImageType"], "JPEG Image");
            EXPECT_EQ(r["nXPelsPerMeter"], 11811);
        }
    }
}

TEST_F(PreviewToolTest, ServerPictureGivesTheRecordItsLocalCopysBitmap) {
    Picture("QDProp/Server/srv/docs/w.tif", {PictureFormat::Tiff, 400, 200});
    std::string out;
    const nlohmann::json report = Report("srv/docs/w.tif", &out, 0);
    EXPECT_EQ(report["result"], 0);
    EXPECT_EQ(report["record"]["hDib"], (nlohmann::json{{"width", 256}, {"height", 128}}));
    EXPECT_NE(out.find("1046 Button \"400\""), std::string::npos) << out;
    EXPECT_NE(out.find("  bitmap @0,13,88,44 88x44\n"), std::string::npos) << out;
}

}  // namespace
