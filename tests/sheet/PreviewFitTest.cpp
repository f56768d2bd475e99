// The preview's fit into its frame and its place there.
#include "qdprop/sheet/PreviewFit.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewFit, SizeAndPlaceInTheFrame) {
    struct Case {
        const char* name;
        uint32_t width, height;
        int frameWidth, frameHeight;
        PreviewFit fit;
        CRect rect;
    };
    // The side with the larger picture-to-frame ratio limits; a tie goes to the height.
    // PreviewRect gives that side the whole frame and centres the other: 52x69 lies at (88 - 52) /
    // 2 = 18 and still reaches down to 70, though the height came out as 69.
    const Case cases[] = {
        {"wide picture: the width limits", 1600, 1200, 88, 70, {88, 66, true}, {0, 2, 88, 68}},
        // 1600 / (1600 / 70.0f) is 69.99999... in double precision.
        {"tall picture: the height limits", 1200, 1600, 88, 70, {52, 69, false}, {18, 0, 70, 70}},
        {"equal ratios: the height limits", 880, 700, 88, 70, {88, 70, false}, {0, 0, 88, 70}},
        {"smaller than the frame is enlarged", 44, 10, 88, 70, {88, 20, true}, {0, 25, 88, 45}},
        {"one pixel wide", 1, 1000, 88, 70, {0, 70, false}, {44, 0, 44, 70}},
        {"no height", 500, 0, 88, 70, {88, 0, true}, {0, 35, 88, 35}},
        // The limiting side comes out at the frame's size up to rounding.
        {"largest picture", 0xFFFFFFFF, 0xFFFFFFFF, 88, 70, {69, 69, false}, {9, 0, 78, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fit = FitPreview(c.width, c.height, c.frameWidth, c.frameHeight);
        ASSERT_TRUE(fit.has_value());
        EXPECT_EQ(fit->width, c.fit.width);
        EXPECT_EQ(fit->height, c.fit.height);
        EXPECT_EQ(fit->fitWidth, c.fit.fitWidth);
        const CRect rect = PreviewRect(*fit, CRect(0, 0, c.frameWidth, c.frameHeight));
        EXPECT_EQ(rect, c.rect) << rect.left << "," << rect.top << "," << rect.right << ","
                                << rect.bottom;
    }
}

TEST(PreviewFit, NothingToFit) {
    // One side of 0 is not enough to fail, since 500 by 0 has a fit above; here both are 0. A
    // frame 0 wide or -1 high leaves no room for a fit either.
    EXPECT_FALSE(FitPreview(0, 0, 88, 70).has_value());
    EXPECT_FALSE(FitPreview(1600, 1200, 0, 70).has_value());
    EXPECT_FALSE(FitPreview(1600, 1200, 88, -1).has_value());
}

}  // namespace
