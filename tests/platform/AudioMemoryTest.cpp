// Silent sound memory: zero until written, and given pages only as they are
// written (the point of it: the stream buffers of tracks never played cost
// nothing).
#include "platform/AudioMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// Which pages of the block are resident.
std::vector<bool> Resident(const uint8_t* data, size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> vec((bytes + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<uint8_t*>(data), bytes, vec.data()), 0);
    std::vector<bool> out;
    for (unsigned char v : vec) out.push_back(v & 1);
    return out;
}

TEST(SilentBytes, ReadZeroAndTakePagesOnlyAsTheyAreWritten) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = 3 * 32768;  // one track's stream halves
    plat::SilentBytes block = plat::MakeSilentBytes(bytes);
    ASSERT_NE(block, nullptr);
    uint8_t* data = block.get();
    for (bool r : Resident(data, bytes)) EXPECT_FALSE(r);

    data[5] = 0x7f;
    data[bytes - 1] = 0x11;  // the last byte is in the block
    const std::vector<bool> resident = Resident(data, bytes);
    EXPECT_TRUE(resident.front());
    EXPECT_TRUE(resident.back());
    EXPECT_EQ(std::count(resident.begin(), resident.end(), true), 2) << "one page each";

    EXPECT_EQ(data[5], 0x7f);
    EXPECT_EQ(data[bytes - 1], 0x11);
    data[5] = 0;
    data[bytes - 1] = 0;
    EXPECT_TRUE(std::all_of(data, data + bytes, [](uint8_t b) { return b == 0; }));
    EXPECT_GE(bytes / page, 2u);
}

TEST(SilentBytes, NoBytesGiveAnEmptyBlockAndBlocksAreTheirOwn) {
    EXPECT_EQ(plat::MakeSilentBytes(0), nullptr);
    plat::SilentBytes a = plat::MakeSilentBytes(100);
    plat::SilentBytes b = plat::MakeSilentBytes(100);
    std::fill(a.get(), a.get() + 100, uint8_t{9});
    EXPECT_TRUE(std::all_of(b.get(), b.get() + 100, [](uint8_t v) { return v == 0; }));
    a.reset();
    b.reset();
}

}  // namespace
