// The host tool's pictures of its windows: `--screenshot DIR` at every dump and the `shot`
// action, drawn offscreen on a machine without a display. The sanitizer build runs these too,
// so the tool's whole Qt path is checked for leaks there.
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "support/ToolTest.h"

namespace {

// The width and height a PNG file's header states; nothing when the file is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return std::nullopt;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature, kSignature + 8, header)) {
        return std::nullopt;
    }
    const auto big = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | header[at + 3];
    };
    return std::make_pair(big(16), big(20));
}

class ScreenshotToolTest : public ToolTest {
protected:
    // The bundled sample picture's sheet, which has all three pages.
    ToolRun Sample(const std::string& args) const {
        return Qdprop("file 'C:\\Docs\\sample.jpg' " + args);
    }
};

TEST_F(ScreenshotToolTest, DefaultRunPhotographsEveryPage) {
    const std::string dir = m_dir.Path("shots");
    const ToolRun run = Sample("--screenshot '" + dir + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* name : {"dump-01.png", "dump-02.png", "dump-03.png"}) {
        SCOPED_TRACE(name);
        const auto size = PngSize(dir + "/" + name);
        ASSERT_TRUE(size.has_value());
        // The whole sheet, not a control or an empty picture.
        EXPECT_GT(size->first, 400u);
        EXPECT_GT(size->second, 400u);
    }
}

TEST_F(ScreenshotToolTest, ShotActionAndDumpsInOneScript) {
    const std::string dir = m_dir.Path("shots");
    const std::string glossaryShot = m_dir.Path("glossary.png");
    // A nested dialog is photographed on its own, the sheet at the dump after it closed.
    const std::string script = Script("s.txt", "click 1032\nshot " + glossaryShot +
                                                   "\nclick 2\npage 1\ndump\nclick 2\n");
    const ToolRun run = Sample("--screenshot '" + dir + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto glossary = PngSize(glossaryShot);
    const auto sheet = PngSize(dir + "/dump-01.png");
    ASSERT_TRUE(glossary.has_value());
    ASSERT_TRUE(sheet.has_value());
    EXPECT_NE(*glossary, *sheet);
}

}  // namespace
