/*
 * Corrects a dragged window rectangle so that its client area returns to 16:9, leaving the edge or
 * corner opposite the drag in place.
 */
#include "app/KeepAspect.h"

namespace {
constexpr double kWide = 16.0 / 9.0;  // 1.7777777777777777
constexpr double kTall = 0.5625;
}  // namespace

void KeepAspectOnSizing(int edge, SizingRect& r, int fh, int fv) {
    const double cw = r.right - r.left - fh;
    const double ch = r.bottom - r.top - fv;
    // Both candidates are outer sizes: the frame is taken off before scaling and added back after.
    // A client width of 1000 gives 562.5, cut to 562.
    const int widthFromHeight = static_cast<int>(ch * kWide + fh);
    const int heightFromWidth = static_cast<int>(cw * kTall + fv);
    // A corner drag takes the larger candidate: 1000x720 is narrower than 16:9 and widens to 1280,
    // while 1600x720 grows to 900 high. A zero client height skips the division and follows the
    // width.
    const bool narrower = ch != 0 && cw / ch < kWide;
    switch (edge) {
        case kEdgeLeft:
        case kEdgeRight:
            r.bottom = r.top + heightFromWidth;
            break;
        case kEdgeTop:
        case kEdgeBottom:
            r.right = r.left + widthFromHeight;
            break;
        case kEdgeTopLeft:
            if (narrower)
                r.left = r.right - widthFromHeight;
            else
                r.top = r.bottom - heightFromWidth;
            break;
        case kEdgeTopRight:
            if (narrower)
                r.right = r.left + widthFromHeight;
            else
                r.top = r.bottom - heightFromWidth;
            break;
        case kEdgeBottomLeft:
            if (narrower)
                r.left = r.right - widthFromHeight;
            else
                r.bottom = r.top + heightFromWidth;
            break;
        case kEdgeBottomRight:
            if (narrower)
                r.right = r.left + widthFromHeight;
            else
                r.bottom = r.top + heightFromWidth;
            break;
        default:
            break;
    }
}
