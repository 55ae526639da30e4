// The graphics lists the start-up reads from the data folder: the base rows,
// the first scenario's rows and the rows every scenario shares.
#pragma once

inline constexpr char16_t kBaseGraphicsList[] = u"grp\\grp_0003.txt";
inline constexpr char16_t kFirstScenarioGraphicsList[] = u"scn\\scn000_1.txt";
inline constexpr char16_t kSharedGraphicsList[] = u"scn\\scn000_2.txt";
