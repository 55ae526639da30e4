/*
 * Pins the values a fresh System holds before any settings are loaded; most are zero, but both
 * runtime flags below start at 1.
 */
#include <gtest/gtest.h>

#include "app/System.h"

TEST(System, DefaultsBeforeSettingsAreRead) {
    System s;
    EXPECT_EQ(s.metrics.fullScreen, 0);
    EXPECT_EQ(s.metrics.timerMode, 0);
    EXPECT_EQ(s.metrics.framePattern, 0);
    EXPECT_EQ(s.runtime.soundMode, 0);
    EXPECT_EQ(s.runtime.bgmVolume, 0);
    EXPECT_EQ(s.runtime.seVolume, 0);
    EXPECT_EQ(s.runtime.fontQuality, 0);
    EXPECT_EQ(s.runtime.appActive, 1);
    EXPECT_EQ(s.runtime.bgmRestart, 1);
    EXPECT_EQ(s.metrics.screenWidth, 1280);
    EXPECT_EQ(s.metrics.viewWidth, 1248);
    // The pointer starts at this object's own array, not null.
    EXPECT_EQ(s.metrics.optionValuesPtr, s.metrics.optionValues);
    EXPECT_EQ(std::u16string_view(s.dirSetting), u"data\\");
}
