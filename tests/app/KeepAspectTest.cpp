#include "app/KeepAspect.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    int edge;
    SizingRect in;
    SizingRect out;
};
}  // namespace

TEST(KeepAspectOnSizing, AdjustsTheRectangleByEdge) {
    const int fh = 16, fv = 39;  // a frame of 4 x 4 and a caption of 23
    const Case cases[] = {
        // Width dragged: the height follows, the top stays.
        {kEdgeRight, {0, 0, 656, 500}, {0, 0, 656, 360 + fv}},
        {kEdgeLeft, {100, 50, 756, 500}, {100, 50, 756, 50 + 360 + fv}},
        // Height dragged: the width follows, the left stays.
        {kEdgeBottom, {0, 0, 900, 360 + fv}, {0, 0, 640 + fh, 360 + fv}},
        {kEdgeTop, {10, 20, 900, 20 + 360 + fv}, {10, 20, 10 + 640 + fh, 20 + 360 + fv}},
        // Corners: too narrow moves a side edge, otherwise the top or bottom edge.
        {kEdgeTopLeft, {0, 0, 656, 1000}, {656 - 1724, 0, 656, 1000}},
        {kEdgeTopLeft, {0, 0, 400, 399}, {400 - 656, 0, 400, 399}},
        {kEdgeTopLeft, {0, 0, 2000, 399}, {0, 399 - 1155, 2000, 399}},
        {kEdgeTopRight, {0, 0, 400, 399}, {0, 0, 656, 399}},
        {kEdgeTopRight, {0, 0, 2000, 399}, {0, 399 - 1155, 2000, 399}},
        {kEdgeBottomLeft, {500, 0, 900, 399}, {900 - 656, 0, 900, 399}},
        {kEdgeBottomLeft, {0, 0, 2000, 399}, {0, 0, 2000, 1155}},
        {kEdgeBottomRight, {0, 0, 400, 399}, {0, 0, 656, 399}},
        {kEdgeBottomRight, {0, 0, 656, 1000}, {0, 0, 1724, 1000}},
        {kEdgeBottomRight, {0, 0, 2000, 399}, {0, 0, 2000, 1155}},
        // Exactly 16:9 takes the second branch (the height is recomputed, unchanged).
        {kEdgeBottomRight, {0, 0, 1280 + fh, 720 + fv}, {0, 0, 1280 + fh, 720 + fv}},
        // Truncation toward zero: 1001 x 0.5625 = 563.06.
        {kEdgeRight, {0, 0, 1001 + fh, 10}, {0, 0, 1001 + fh, 563 + fv}},
        // Other edges leave it alone.
        {0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {9, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SizingRect r = c.in;
        KeepAspectOnSizing(c.edge, r, fh, fv);
        EXPECT_EQ(r.left, c.out.left) << "edge " << c.edge;
        EXPECT_EQ(r.top, c.out.top) << "edge " << c.edge;
        EXPECT_EQ(r.right, c.out.right) << "edge " << c.edge;
        EXPECT_EQ(r.bottom, c.out.bottom) << "edge " << c.edge;
    }
}
