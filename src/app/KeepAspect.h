// Keeps the client area at 16:9 while the user drags an edge or a corner.
#pragma once

struct SizingRect {
    int left, top, right, bottom;
};

enum SizingEdge {
    kEdgeLeft = 1,
    kEdgeRight = 2,
    kEdgeTop = 3,
    kEdgeTopLeft = 4,
    kEdgeTopRight = 5,
    kEdgeBottom = 6,
    kEdgeBottomLeft = 7,
    kEdgeBottomRight = 8,
};

// fh, fv: the frame's horizontal and vertical size around the client area.
void KeepAspectOnSizing(int edge, SizingRect& r, int fh, int fv);
