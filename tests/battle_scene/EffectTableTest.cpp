/*
 * Holds the effect table to figures copied by hand. Chosen rows and angle sets are compared field
 * by field, and sums over all rows and all sets cover the rest, since one wrong cell shifts a
 * total. The lookup by id and phase is also tried with ids that have no row and with id 75, which
 * changes row in mid action.
 */
#include <gtest/gtest.h>

#include "battle_scene/EffectTable.h"

namespace {

using enum EffectMotion;

struct RowCase {
    // The phase is only passed to the lookup; ExpectRow does not compare it.
    int id, phase;
    EffectMotion motion;
    int n, length, column, row;
    EffectScale scale;
    // scaleX and scaleY count for Fixed rows only, so the zeros given for Shrinking and Growing
    // rows are not compared.
    int scaleX, scaleY, flip, blend, startX, driftY, stepX, liftStep, angleSet;
    // Defaulted and placed last, so a row lists them only when one is true. Setting restart means
    // writing out the two before it, as the second row of id 75 does.
    bool wobble = false, skipSpinYZ = false, restart = false;
};

// Rows copied by hand from the published table, one of each kind.
constexpr RowCase kRows[] = {
    {1, 0, Orbit, 4, 5, 0, 1, EffectScale::Fixed, 3, 3, 0, 0, 36, 48, 0, 0, 1},
    {20, 0, Drift, 4, 10, 6, 3, EffectScale::Fixed, 6, 6, 0, 0, 36, 12, -1, 0, 3},
    {36, 0, Drift, 4, 10, 4, 4, EffectScale::Fixed, 4, 4, 2, 0, 0, 0, 0, -1, 11},
    {51, 0, Drift, 4, 96, 3, 1, EffectScale::Fixed, 2, 16, 0, 1, 12, 6, 0, 96, 13},
    {64, 0, Drift, 4, 96, 3, 2, EffectScale::Fixed, 2, 2, 0, 0, 72, 24, 0, 4, 20, false, true},
    {75, 4, Orbit, 4, 10, 7, 5, EffectScale::Fixed, 4, 4, 0, 0, 144, 48, 0, 0, 25},
    {75, 5, Drift, 4,  96,    1,     3,   EffectScale::Fixed, 8, 4, 0, 0, 72,
     24, 0, 16,    26, false, false, true},
    {80, 0, Drift, 4, 96, 1, 4, EffectScale::Fixed, 12, 8, 0, 0, 480, 96, -2, 2, 27},
    {93, 0, Seek, 2, 96, 1, 7, EffectScale::Fixed, 4, 4, kFlipByCaster, 0, 144, 48, 0, 0, 30, true},
    {95, 0, Sweep, 2, 96, 2, 7, EffectScale::Shrinking, 0, 0, 0, 0, 144, 48, 0, 0, 30},
    {115, 0, Drift, 1, 96, 3, 1, EffectScale::Fixed, 2, 16, 0, 0, 0, 0, 1, 96, 22},
    {116, 0, Drift, 4, 2, 1, 4, EffectScale::Growing, 0, 0, 0, 0, 144, 48, -2, 2, 33},
};

void ExpectRow(const EffectRow& r, const RowCase& c) {
    EXPECT_EQ(r.magicId, c.id);
    EXPECT_EQ(r.motion, c.motion);
    EXPECT_EQ(r.particleCount, c.n);
    EXPECT_EQ(r.trailLength, c.length);
    EXPECT_EQ(r.cellColumn, c.column);
    EXPECT_EQ(r.cellRow, c.row);
    EXPECT_EQ(r.scale, c.scale);
    // In the other two modes the size comes from the running pulse, not from these two fields.
    if (c.scale == EffectScale::Fixed) {
        EXPECT_EQ(r.scaleXQuarters, c.scaleX);
        EXPECT_EQ(r.scaleYQuarters, c.scaleY);
    }
    EXPECT_EQ(r.flip, c.flip);
    EXPECT_EQ(r.blendMode, c.blend);
    EXPECT_EQ(r.startX, c.startX);
    EXPECT_EQ(r.driftY, c.driftY);
    EXPECT_EQ(r.stepX, c.stepX);
    EXPECT_EQ(r.liftStep, c.liftStep);
    EXPECT_EQ(r.angleSet, c.angleSet);
    EXPECT_EQ(r.wobble, c.wobble);
    EXPECT_EQ(r.skipSpinYZ, c.skipSpinYZ);
    EXPECT_EQ(r.restartOnEntry, c.restart);
}

TEST(EffectTableTest, RowsMatchThePublishedTable) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(testing::Message() << "magic id " << c.id << " phase " << c.phase);
        // Id 75 stands in kRows twice, because phase 4 and phase 5 must lead to different rows.
        const EffectRow* r = FindEffectRow(c.id, c.phase);
        // Stops the test on a failed lookup, before the pointer is followed below.
        ASSERT_NE(r, nullptr);
        ExpectRow(*r, c);
    }
    SCOPED_TRACE("item row");
    // The item row is fetched by its own function and carries magicId 0, an id for which
    // FindEffectRow returns null.
    ExpectRow(ItemEffectRow(),
              {0, 0, Orbit, 4, 15, 6, 0, EffectScale::Fixed, 3, 3, 0, 0, 72, 48, 0, 0, 1});
}

TEST(EffectTableTest, IdsWithoutARowFindNone) {
    // Takes in gaps between ids as well as values below and above the used range; each must give a
    // null pointer and not a neighbouring row.
    for (int id : {-1, 0, 8, 9, 10, 26, 74, 87, 103, 119, 120, 4999, 5000})
        EXPECT_EQ(FindEffectRow(id, 0), nullptr) << id;
    // Id 75 changes row at phase 5 and keeps the second to the end.
    EXPECT_EQ(FindEffectRow(75, 4)->motion, Orbit);
    EXPECT_EQ(FindEffectRow(75, 12)->motion, Drift);
    // The id after the doubled one must still find its own row, which a lookup counting one row
    // per id would miss by one.
    EXPECT_EQ(FindEffectRow(76, 0)->magicId, 76);
}

// Sums over the 112 magic rows, taken from the published rows; startX,
// driftY, stepX and liftStep only where the row's motion uses them.
TEST(EffectTableTest, ColumnSumsMatchThePublishedTable) {
    int rows = 0, n = 0, length = 0, column = 0, row = 0, blend = 0, sets = 0;
    int scaleX = 0, scaleY = 0, fixed = 0, flip2 = 0, byCaster = 0;
    int startX = 0, driftY = 0, stepX = 0, lift = 0;
    int motions[4] = {};
    for (const EffectRow& r : EffectRows()) {
        ++rows;
        n += r.particleCount;
        length += r.trailLength;
        column += r.cellColumn;
        row += r.cellRow;
        blend += r.blendMode;
        sets += r.angleSet;
        if (r.scale == EffectScale::Fixed) {
            ++fixed;
            // Summed for Fixed rows only: 103 of the 112, which leaves 9 that shrink or grow.
            scaleX += r.scaleXQuarters;
            scaleY += r.scaleYQuarters;
        }
        flip2 += r.flip == 2;
        byCaster += r.flip == kFlipByCaster;
        // The enum value serves as the index, so the motions must stay within 0 to 3. The four
        // counts expected below, 30 + 68 + 5 + 9, add up to the 112 rows.
        ++motions[static_cast<int>(r.motion)];
        // Seek and Sweep rows can hold a startX too, such as the 144 of ids 93 and 95, and those
        // are left out of this sum.
        if (r.motion == Orbit || r.motion == Drift) startX += r.startX;
        if (r.motion == Drift) {
            driftY += r.driftY;
            stepX += r.stepX;
            lift += r.liftStep;
        }
    }
    EXPECT_EQ(rows, 112);
    EXPECT_EQ(n, 409);
    EXPECT_EQ(length, 6026);
    EXPECT_EQ(column, 333);
    EXPECT_EQ(row, 338);
    EXPECT_EQ(blend, 8);
    EXPECT_EQ(sets, 1639);
    EXPECT_EQ(fixed, 103);
    EXPECT_EQ(scaleX, 558);
    EXPECT_EQ(scaleY, 616);
    EXPECT_EQ(flip2, 5);
    EXPECT_EQ(byCaster, 6);
    EXPECT_EQ(motions[static_cast<int>(Orbit)], 30);
    EXPECT_EQ(motions[static_cast<int>(Drift)], 68);
    EXPECT_EQ(motions[static_cast<int>(Seek)], 5);
    EXPECT_EQ(motions[static_cast<int>(Sweep)], 9);
    EXPECT_EQ(startX, 9540);
    EXPECT_EQ(driftY, 1536);
    EXPECT_EQ(stepX, -9);
    EXPECT_EQ(lift, 535);
}

TEST(EffectTableTest, AngleSetsMatchThePublishedTable) {
    struct SetCase {
        int set;
        AngleUpdate updates[kEffectAngleCount];
    };
    // A default AngleUpdate has the operation Keep, which leaves the angle as it is.
    constexpr AngleUpdate keep{};
    // The cast is needed because braces do not allow an int variable to narrow to int16_t.
    auto add = [](int v) { return AngleUpdate{AngleOp::Add, static_cast<int16_t>(v)}; };
    auto set = [](int v) { return AngleUpdate{AngleOp::Set, static_cast<int16_t>(v)}; };
    const SetCase cases[] = {
        {1, {keep, add(11), set(20), keep, add(4), set(212)}},
        {14, {keep, add(16), add(16), add(4), add(16), set(20)}},
        {17, {keep, add(16), set(212), add(8), add(16), set(212)}},
        {29, {keep, keep, set(11), set(0), keep, add(11)}},
        {32, {keep, keep, keep, add(11), keep, keep}},
    };
    for (const SetCase& c : cases) {
        for (int a = 0; a < kEffectAngleCount; ++a) {
            EXPECT_EQ(EffectAngleSet(c.set).angles[a].op, c.updates[a].op) << c.set << " " << a;
            EXPECT_EQ(EffectAngleSet(c.set).angles[a].value, c.updates[a].value)
                << c.set << " " << a;
        }
    }
    // Per angle, the sums of the steps and of the set values over A1..A34.
    const int adds[kEffectAngleCount] = {0, 361, 16, 169, 205, 11};
    const int sets[kEffectAngleCount] = {0, 0, 1255, 0, 0, 1036};
    for (int a = 0; a < kEffectAngleCount; ++a) {
        int added = 0, setTo = 0;
        for (int n = 1; n <= kEffectAngleSets; ++n) {
            const AngleUpdate& u = EffectAngleSet(n).angles[a];
            if (u.op == AngleOp::Add) added += u.value;
            if (u.op == AngleOp::Set) setTo += u.value;
        }
        EXPECT_EQ(added, adds[a]) << a;
        EXPECT_EQ(setTo, sets[a]) << a;
    }
    // Numbers just outside 1 to 34 must give a set that changes no angle, instead of reading
    // beyond the table.
    for (int n : {0, 35, -1})
        for (const AngleUpdate& u : EffectAngleSet(n).angles) EXPECT_EQ(u.op, AngleOp::Keep);
}

}  // namespace
