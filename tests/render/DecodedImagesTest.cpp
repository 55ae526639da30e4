// The decoded-image cache: one decode per file, its memory bound, files read
// again once dropped, and failures that are reported every time.
#include "render/DecodedImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "render/CLoadTex.h"
#include "render/Dib.h"
#include "support/MessageLog.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSheetBytes = 512 * 512 + sizeof(Dib);

class DecodedImagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path grp = fs::path(TAVO_BUILD_DIR) / "data" / "grp";
        fs::copy_file(grp / "blank000.png", dir / "a.png");
        fs::copy_file(grp / "hero0041.png", dir / "b.png");
        fs::copy_file(grp / "hero0042.png", dir / "c.png");
    }
    std::u16string Path(const char* name) { return dir.ProgramPath(name); }

    TempDir dir;
    std::vector<testsupport::Box> boxes;
    testsupport::RecordBoxes record{boxes};
    CLoadTex loader{nullptr};
};

TEST_F(DecodedImagesTest, AFileIsDecodedOnceAndServedFromMemoryAfter) {
    DecodedImages images;
    Dib direct;
    ASSERT_TRUE(loader.DecodePng(Path("b.png"), direct));
    auto first = images.Get(Path("b.png"), loader);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bits, direct.bits);
    EXPECT_EQ(first->colours, direct.colours);
    // Gone from the disk, still served: the second request decoded nothing.
    fs::remove(dir / "b.png");
    EXPECT_EQ(images.Get(Path("b.png"), loader), first);
    EXPECT_EQ(images.Count(), 1u);
    EXPECT_EQ(images.Bytes(), kSheetBytes);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodedImagesTest, OverTheBoundTheLeastRecentlyUsedIsDroppedAndReadAgain) {
    DecodedImages images(2 * kSheetBytes);
    auto a = images.Get(Path("a.png"), loader);
    ASSERT_NE(images.Get(Path("b.png"), loader), nullptr);
    ASSERT_NE(images.Get(Path("a.png"), loader), nullptr);  // b is now the oldest
    ASSERT_NE(images.Get(Path("c.png"), loader), nullptr);
    EXPECT_EQ(images.Count(), 2u);
    EXPECT_EQ(images.Bytes(), 2 * kSheetBytes);

    // a is held, b was dropped: with both files gone only a is still served.
    fs::remove(dir / "a.png");
    fs::remove(dir / "b.png");
    EXPECT_EQ(images.Get(Path("a.png"), loader), a);
    EXPECT_EQ(images.Get(Path("b.png"), loader), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "b.png") + u" ファイルが見つかりません");

    // An image handed out stays whole after the cache drops it.
    images.SetLimit(0);
    EXPECT_EQ(images.Count(), 1u);  // the newest stays
    images.Clear();
    EXPECT_EQ(images.Count(), 0u);
    EXPECT_EQ(images.Bytes(), 0u);
    EXPECT_EQ(a->bits.size(), 512u * 512u);
}

TEST_F(DecodedImagesTest, OverTheBoundImagesHandedOutGoBeforeThoseDecodedAhead) {
    DecodedImages images(2 * kSheetBytes);
    images.Prefetch(Path("a.png"), loader);  // the oldest, not yet asked for
    ASSERT_NE(images.Get(Path("b.png"), loader), nullptr);
    auto c = images.Get(Path("c.png"), loader);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(images.Count(), 2u);

    // b went, although a is older: a's request is still to come.
    fs::remove(dir / "b.png");
    fs::remove(dir / "c.png");
    EXPECT_EQ(images.Get(Path("c.png"), loader), c);
    EXPECT_EQ(images.Get(Path("b.png"), loader), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "b.png") + u" ファイルが見つかりません");
    EXPECT_EQ(images.Count(), 2u);

    // When dropping images handed out is not enough (the newest, c, stays),
    // those decoded ahead go too; a new one decoded ahead then outlives c.
    images.SetLimit(kSheetBytes);
    EXPECT_EQ(images.Count(), 1u);
    EXPECT_EQ(images.Get(Path("c.png"), loader), c);
    images.Prefetch(Path("a.png"), loader);
    EXPECT_EQ(images.Count(), 1u);
    EXPECT_EQ(images.Get(Path("c.png"), loader), nullptr);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(DecodedImagesTest, AFailureIsNotKeptAndIsReportedEachTime) {
    DecodedImages images;
    EXPECT_EQ(images.Get(Path("missing.png"), loader), nullptr);
    EXPECT_EQ(images.Get(Path("missing.png"), loader), nullptr);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(images.Count(), 0u);
    fs::copy_file(dir / "b.png", dir / "missing.png");
    EXPECT_NE(images.Get(Path("missing.png"), loader), nullptr);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(DecodedImagesTest, ThreadsAskingForTheSameFilesShareOneImageEach) {
    DecodedImages images;
    const std::u16string names[] = {Path("a.png"), Path("b.png"), Path("c.png")};
    std::vector<std::shared_ptr<const Dib>> got(12);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            CLoadTex own(nullptr);
            got[t] = images.Get(names[t % 3], own);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(images.Count(), 3u);
    for (size_t t = 0; t < got.size(); ++t) {
        ASSERT_NE(got[t], nullptr);
        EXPECT_EQ(got[t]->bits, images.Get(names[t % 3], loader)->bits);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DecodedImagesTest, AnImageDecodedAheadIsServedOnlyWhileItsFileIsTheSame) {
    Dib imageB, imageC;
    ASSERT_TRUE(loader.DecodePng(Path("b.png"), imageB));
    ASSERT_TRUE(loader.DecodePng(Path("c.png"), imageC));
    struct Case {
        const char* name;
        void (*change)(TempDir& dir);  // between the decode ahead and the request
        const Dib* served;             // null: the request fails
        const char16_t* reason;        // its message, if any
    };
    const Case cases[] = {
        {"unchanged", [](TempDir&) {}, &imageB, nullptr},
        {"replaced",
         [](TempDir& d) {
             fs::copy_file(d / "c.png", d / "new.png");
             fs::rename(d / "new.png", d / "x.png");
         },
         &imageC, nullptr},
        {"removed", [](TempDir& d) { fs::remove(d / "x.png"); }, nullptr,
         u" ファイルが見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        fs::remove(dir / "x.png");
        fs::copy_file(dir / "b.png", dir / "x.png");
        DecodedImages images;
        images.Prefetch(Path("x.png"), loader);
        EXPECT_EQ(images.Count(), 1u);
        c.change(dir);
        auto got = images.Get(Path("x.png"), loader);
        if (c.served) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->bits, c.served->bits);
            EXPECT_TRUE(boxes.empty());
            // Requested once, it is an ordinary entry: served from memory after.
            fs::remove(dir / "x.png");
            EXPECT_EQ(images.Get(Path("x.png"), loader), got);
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(
                boxes,
                (std::vector<testsupport::Box>{{ShownForm(dir / "x.png") + c.reason, u"Message"}}));
            EXPECT_EQ(images.Count(), 0u);
        }
    }
}

TEST_F(DecodedImagesTest, AFileThatCannotBeDecodedAheadIsLeftToItsRequest) {
    DecodedImages images;
    std::ofstream(dir / "bad.png", std::ios::binary) << "not a picture";
    images.Prefetch(Path("bad.png"), loader);
    images.Prefetch(Path("missing.png"), loader);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(images.Count(), 0u);
    EXPECT_EQ(images.Get(Path("bad.png"), loader), nullptr);
    EXPECT_EQ(images.Get(Path("missing.png"), loader), nullptr);
    EXPECT_EQ(boxes,
              (std::vector<testsupport::Box>{
                  {ShownForm(dir / "bad.png") + u" PNG構造体を初期化出来ません", u"Message"},
                  {ShownForm(dir / "missing.png") + u" ファイルが見つかりません", u"Message"}}));
}

}  // namespace
