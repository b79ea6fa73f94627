// Window-free geometry of the skin kit: nine-part and frame pieces, anchored corners. Runs natively and
// under Wine.
#include <gtest/gtest.h>

#include <vector>

#include "skinui/anchorcorner.h"
#include "skinui/ninepart.h"

// Found by argument-dependent lookup, so it lives beside NinePartPiece.
static bool operator==(const NinePartPiece& a, const NinePartPiece& b)
{
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.xs == b.xs && a.ys == b.ys &&
           a.ws == b.ws && a.hs == b.hs;
}

namespace {

std::vector<NinePartPiece> Nine(int x, int y, int cx, int cy, int l, int t, int r, int b, int W, int H)
{
    NinePartPiece pieces[9];
    const int n = CalcNinePartPieces(x, y, cx, cy, l, t, r, b, W, H, pieces);
    return std::vector<NinePartPiece>(pieces, pieces + n);
}

TEST(NinePartTest, CornersKeepTheirSizeEdgesAndCentreStretch)
{
    // A 30 x 20 picture with insets 4, 3, 5, 2 drawn at (10, 20) in 100 x 50.
    const std::vector<NinePartPiece> expected = {
        {10, 20, 4, 3, 0, 0, 4, 3},        // top-left corner
        {10, 23, 4, 45, 0, 3, 4, 15},      // left edge
        {14, 20, 91, 3, 4, 0, 21, 3},      // top edge
        {105, 20, 5, 3, 25, 0, 5, 3},      // top-right corner
        {105, 23, 5, 45, 25, 3, 5, 15},    // right edge
        {14, 68, 91, 2, 4, 18, 21, 2},     // bottom edge
        {105, 68, 5, 2, 25, 18, 5, 2},     // bottom-right corner
        {10, 68, 4, 2, 0, 18, 4, 2},       // bottom-left corner
        {14, 23, 91, 45, 4, 3, 21, 15},    // centre
    };
    EXPECT_EQ(Nine(10, 20, 100, 50, 4, 3, 5, 2, 30, 20), expected);
}

TEST(NinePartTest, ANarrowDestinationKeepsOnlyCornersAndSideEdges)
{
    // Narrower than left + right inset: the top edge, the bottom edge and the centre have no width.
    const std::vector<NinePartPiece> pieces = Nine(0, 0, 8, 40, 5, 5, 5, 5, 20, 20);
    ASSERT_EQ(pieces.size(), 6u);
    const NinePartPiece corners[] = {{0, 0, 5, 5, 0, 0, 5, 5}, {3, 0, 5, 5, 15, 0, 5, 5},
                                     {3, 35, 5, 5, 15, 15, 5, 5}, {0, 35, 5, 5, 0, 15, 5, 5}};
    for (const NinePartPiece& corner : corners) {
        bool found = false;
        for (const NinePartPiece& p : pieces)
            found = found || p == corner;
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
    for (const NinePartPiece& p : pieces)
        EXPECT_NE(p.xs, 5) << "the top edge, the bottom edge and the centre are skipped";
}

TEST(NinePartTest, ZeroInsetsDrawTheCentreAloneOverEverything)
{
    const std::vector<NinePartPiece> expected = {{3, 4, 50, 60, 0, 0, 16, 16}};
    EXPECT_EQ(Nine(3, 4, 50, 60, 0, 0, 0, 0, 16, 16), expected);
    EXPECT_TRUE(Nine(0, 0, 0, 10, 0, 0, 0, 0, 16, 16).empty());  // an empty destination draws nothing
}

TEST(NinePartTest, FrameDrawsFourBordersOverTheFullWidth)
{
    NinePartPiece pieces[4];
    ASSERT_EQ(CalcFramePieces(10, 10, 100, 40, 3, 3, 3, 3, 20, 20, pieces), 4);
    const NinePartPiece expected[] = {
        {10, 13, 3, 34, 0, 3, 3, 14},     // left column
        {10, 10, 100, 3, 3, 0, 14, 3},    // top row, full width
        {107, 13, 3, 34, 17, 3, 3, 14},   // right column
        {10, 47, 100, 3, 3, 17, 14, 3},   // bottom row
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pieces[i] == expected[i]) << i;
    EXPECT_EQ(CalcFramePieces(0, 0, 100, 40, 0, 0, 0, 0, 20, 20, pieces), 0);
}

TEST(AnchorTest, CornersFollowTheirEdges)
{
    struct Case {
        int mode, x, y;
        int cornerX, cornerY;
    } const cases[] = {{0, 10, 20, 10, 20}, {1, 10, 20, 190, 20}, {2, 10, 20, 10, 80}, {3, 10, 20, 190, 80},
                       {3, 0, 0, 200, 100}};
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_TRUE(AnchorCorner(c.mode, c.x, c.y, 200, 100, x, y)) << c.mode;
        EXPECT_EQ(x, c.cornerX) << c.mode;
        EXPECT_EQ(y, c.cornerY) << c.mode;
    }
    int x = 7, y = 8;
    EXPECT_FALSE(AnchorCorner(4, 1, 1, 200, 100, x, y));
    EXPECT_FALSE(AnchorCorner(-1, 1, 1, 200, 100, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

}  // namespace
