// The layout the field menu's items and magic pages share: a header strip
// over a list of three columns, each row with its cursor bar.
#pragma once

namespace fieldlist {

constexpr int kPageX = 304;
constexpr int kPageW = 879;
constexpr int kHeaderH = 76;
constexpr int kListY = 76;
constexpr int kListH = 604;
constexpr int kBarX = 312;
constexpr int kColumnPitch = 288;
constexpr int kBarY = 86;
constexpr int kBarW = 272;
constexpr int kRowPitch = 20;

}  // namespace fieldlist
