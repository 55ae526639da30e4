/*
 * Holds the effect animations as constant rows built at compile time, with the lookups
 * SelectEffect uses. R packs one line of columns into an EffectRow, and small wrappers around it
 * switch on the rarer flags. FindEffectRow finds an id by binary search and then steps on to the
 * row in force at the phase, so the rows must stay sorted, which a static_assert checks. A row
 * names its angle set by number, and EffectAngleSet turns that number into six angle updates. The
 * pointers, references and span handed out refer to static tables, so they stay valid for the
 * whole run and callers own nothing.
 */
#include "battle_scene/EffectTable.h"

#include <algorithm>
#include <array>

namespace {

using enum EffectMotion;

// The lowest int16_t value, far from the real columns. Zero could not mark an unused column,
// because many drift rows really want a start or step of 0.
constexpr int _ = -32768;  // a column the row's motion does not use: the default stays
// Markers written in the scale columns in place of a size. They are negative so that they cannot
// be mistaken for a real scale in quarters.
constexpr int kShrink = -12;
constexpr int kGrow = -6;

// The choice is made on the int before narrowing. For example, an unused start x becomes the
// default 144, while a given 36 stays 36.
constexpr int16_t OrDefault(int v, int fallback) {
    return static_cast<int16_t>(v == _ ? fallback : v);
}

// One row, in the order of the columns: id, first phase, motion, particles,
// trail length, cell, scale x and y in quarters (or a pulse), flip, blend,
// start x, drift y, step x, lift step, angle set.
constexpr EffectRow R(int id, int firstPhase, EffectMotion motion, int n, int length, int column,
                      int row, int scaleX, int scaleY, int flip, int blend, int startX, int driftY,
                      int stepX, int liftStep, int angleSet) {
    // Value initialisation leaves wobble, skipSpinYZ and restartOnEntry false; only the wrappers
    // below turn them on.
    EffectRow r{};
    r.magicId = static_cast<int16_t>(id);
    r.firstPhase = static_cast<int8_t>(firstPhase);
    r.motion = motion;
    r.particleCount = static_cast<int8_t>(n);
    // An int8_t ends at 127, so the longest trail of 96 points fits, but a length of 128 would
    // not.
    r.trailLength = static_cast<int8_t>(length);
    r.cellColumn = static_cast<int8_t>(column);
    r.cellRow = static_cast<int8_t>(row);
    // Scale x alone decides the kind of scale. A pulse marker written only in the y column would
    // be stored as a fixed scale of that negative number, so pulsing rows carry the marker in both
    // columns.
    r.scale = scaleX == kShrink ? EffectScale::Shrinking
                                : (scaleX == kGrow ? EffectScale::Growing : EffectScale::Fixed);
    // A pulsing row stores 0 instead of the marker; Apply works out its scale from the pulse and
    // does not read these two fields.
    r.scaleXQuarters = static_cast<int8_t>(r.scale == EffectScale::Fixed ? scaleX : 0);
    r.scaleYQuarters = static_cast<int8_t>(r.scale == EffectScale::Fixed ? scaleY : 0);
    r.flip = static_cast<int8_t>(flip);
    r.blendMode = static_cast<int8_t>(blend);
    // Seek and Sweep rows leave the four columns from here on unused and so carry 144, 48, 0 and
    // 0. Orbit rows give only the radius.
    r.startX = OrDefault(startX, kDefaultEffect.startX);
    r.driftY = OrDefault(driftY, kDefaultEffect.driftY);
    r.stepX = OrDefault(stepX, kDefaultEffect.stepX);
    r.liftStep = OrDefault(liftStep, kDefaultEffect.liftStep);
    r.angleSet = static_cast<int8_t>(angleSet);
    return r;
}
// The three wrappers take the row by value and return the changed copy, so they work inside the
// constexpr table and can be nested when a row needs more than one flag.
constexpr EffectRow Wobbling(EffectRow r) {
    r.wobble = true;
    return r;
}
// Sets the flag that is handed on to the motion as EffectParams::skipSpinYZ; the row's angle set
// still updates the YZ angles as usual.
constexpr EffectRow WithoutThirdSpin(EffectRow r) {
    r.skipSpinYZ = true;
    return r;
}
// Meant for a later row of an id: SelectEffect acts on the flag only at frame 0 of the row's own
// first phase, so the trails are laid afresh once and not on each frame.
constexpr EffectRow Restarting(EffectRow r) {
    r.restartOnEntry = true;
    return r;
}

// Keep the rows in rising id order, and rows of one id in rising phase order. As an example of
// reading a line, id 4 has four orbiting particles with 96-point trails, cell column 0 row 2, a
// scale of 3 quarters both ways, flip 0, blend 0, radius 36 and angle set 2. Ids may be left out:
// 8 to 10, 26, 74, 87 and 103 have no row and run with the defaults. Id 75 has two rows, an orbit
// for phases 0 to 4 and a restarting drift from phase 5.
constexpr EffectRow kRows[] = {
    R(1, 0, Orbit, 4, 5, 0, 1, 3, 3, 0, 0, 36, _, _, _, 1),
    R(2, 0, Orbit, 4, 5, 0, 1, 5, 5, 0, 0, 36, _, _, _, 1),
    R(3, 0, Orbit, 4, 5, 0, 1, 8, 8, 0, 0, 72, _, _, _, 1),
    R(4, 0, Orbit, 4, 96, 0, 2, 3, 3, 0, 0, 36, _, _, _, 2),
    R(5, 0, Orbit, 4, 96, 0, 2, 5, 5, 0, 0, 36, _, _, _, 2),
    R(6, 0, Orbit, 4, 96, 0, 2, 8, 8, 0, 0, 36, _, _, _, 2),
    R(7, 0, Orbit, 4, 96, 5, 2, 4, 4, 0, 0, 18, _, _, _, 3),
    R(11, 0, Drift, 4, 1, 7, 2, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(12, 0, Drift, 4, 1, 0, 3, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(13, 0, Drift, 4, 1, 1, 3, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(14, 0, Drift, 4, 1, 2, 3, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(15, 0, Drift, 4, 1, 3, 3, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(16, 0, Drift, 4, 1, 4, 3, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(17, 0, Drift, 4, 1, 6, 2, 6, 6, 0, 0, 72, 24, 0, 1, 4),
    R(18, 0, Drift, 4, 10, 5, 2, 6, 6, 0, 0, 18, 6, 0, 1, 3),
    R(19, 0, Drift, 4, 10, 5, 3, 4, 4, 0, 0, 18, 6, 0, 2, 3),
    R(20, 0, Drift, 4, 10, 6, 3, 6, 6, 0, 0, 36, 12, -1, 0, 3),
    R(21, 0, Drift, 4, 10, 7, 3, 4, 4, 0, 0, 18, 6, 0, 1, 5),
    R(22, 0, Drift, 4, 10, 0, 4, 4, 4, 0, 0, 18, 6, 0, 1, 6),
    R(23, 0, Drift, 4, 10, 1, 4, 6, 6, 0, 0, 18, 6, 0, 0, 7),
    R(24, 0, Drift, 4, 10, 2, 4, 6, 4, 0, 0, 18, 6, 0, 0, 5),
    R(25, 0, Drift, 4, 10, 3, 4, 6, 6, 0, 0, 18, 18, 0, 0, 8),
    R(27, 0, Orbit, 4, 10, 3, 9, 2, 2, 0, 0, 72, _, _, _, 1),
    R(28, 0, Orbit, 4, 10, 4, 2, 2, 2, 0, 0, 72, _, _, _, 1),
    R(29, 0, Orbit, 4, 10, 4, 2, 2, 2, 0, 0, 72, _, _, _, 1),
    R(30, 0, Drift, 4, 3, 4, 5, 4, 6, 0, 0, 72, 24, 0, 1, 3),
    R(31, 0, Drift, 1, 1, 1, 5, 4, 4, 0, 0, 0, 0, 0, 0, 9),
    R(32, 0, Drift, 4, 1, 2, 5, 4, 10, 0, 0, 0, 0, 0, 0, 10),
    R(33, 0, Drift, 4, 10, 4, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(34, 0, Drift, 4, 10, 5, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(35, 0, Drift, 4, 10, 6, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(36, 0, Drift, 4, 10, 4, 4, 4, 4, 2, 0, 0, 0, 0, -1, 11),
    R(37, 0, Drift, 4, 10, 5, 4, 4, 4, 2, 0, 0, 0, 0, -1, 11),
    R(38, 0, Drift, 4, 10, 6, 4, 4, 4, 2, 0, 0, 0, 0, -1, 11),
    R(39, 0, Drift, 4, 10, 7, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(40, 0, Drift, 4, 10, 0, 5, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(41, 0, Drift, 4, 10, 7, 4, 4, 4, 2, 0, 0, 0, 0, -1, 11),
    R(42, 0, Drift, 4, 10, 0, 5, 4, 4, 2, 0, 0, 0, 0, -1, 11),
    R(43, 0, Orbit, 4, 96, 0, 0, 2, 2, 0, 0, 54, _, _, _, 12),
    R(44, 0, Drift, 4, 96, 0, 0, 1, 3, 0, 0, 48, 48, 0, 3, 12),
    R(45, 0, Orbit, 4, 96, 0, 0, 4, 4, 0, 0, 144, _, _, _, 13),
    R(46, 0, Drift, 4, 96, 0, 0, 4, 4, 0, 0, 144, 48, 0, 4, 13),
    R(47, 0, Orbit, 4, 96, 5, 0, 3, 2, 0, 0, 72, _, _, _, 13),
    R(48, 0, Orbit, 4, 96, 3, 0, 3, 3, 0, 0, 144, _, _, _, 14),
    R(49, 0, Drift, 4, 96, 1, 1, 4, 8, 0, 0, 144, 48, 0, 8, 13),
    R(50, 0, Drift, 4, 96, 5, 0, 8, 8, 0, 0, 288, 24, 0, 8, 15),
    R(51, 0, Drift, 4, 96, 3, 1, 2, 16, 0, 1, 12, 6, 0, 96, 13),
    R(52, 0, Drift, 4, 96, 3, 1, 3, 16, 0, 1, 36, 12, 0, 96, 13),
    R(53, 0, Drift, 4, 96, 4, 1, 4, 8, 0, 1, 72, 24, 0, 48, 13),
    R(54, 0, Drift, 4, 96, 4, 1, 8, 8, 0, 1, 144, 48, 0, 32, 13),
    R(55, 0, Drift, 4, 96, 5, 1, 2, 4, 0, 0, 0, 0, 1, 2, 13),
    R(56, 0, Orbit, 4, 96, 6, 1, 2, 2, 0, 0, 108, _, _, _, 16),
    R(57, 0, Drift, 4, 96, 5, 1, 4, 4, 0, 0, 72, 24, 2, 4, 13),
    R(58, 0, Drift, 4, 96, 6, 1, 4, 8, 0, 0, 144, 48, 1, 4, 17),
    R(59, 0, Orbit, 4, 96, 1, 2, 8, 4, 0, 1, 18, _, _, _, 18),
    R(60, 0, Orbit, 4, 96, 1, 2, 4, 6, 0, 1, 108, _, _, _, 18),
    R(61, 0, Orbit, 4, 96, 1, 2, 16, 10, 0, 1, 18, _, _, _, 18),
    R(62, 0, Orbit, 4, 96, 1, 2, 8, 12, 0, 1, 144, _, _, _, 19),
    R(63, 0, Drift, 4, 96, 3, 2, 2, 2, 0, 0, 18, 6, 1, 1, 20),
    WithoutThirdSpin(R(64, 0, Drift, 4, 96, 3, 2, 2, 2, 0, 0, 72, 24, 0, 4, 20)),
    R(65, 0, Orbit, 4, 96, 3, 2, 6, 6, 0, 0, 216, _, _, _, 21),
    R(66, 0, Drift, 4, 96, 3, 2, 8, 8, 0, 0, 288, 48, 2, 4, 20),
    R(67, 0, Drift, 4, 96, 1, 1, 16, 8, 0, 0, 384, 48, 0, 8, 13),
    R(68, 0, Drift, 4, 96, 3, 2, 16, 8, 0, 0, 384, 48, 0, 8, 22),
    R(69, 0, Drift, 4, 96, 4, 1, 4, 8, 0, 0, 384, 48, 0, 8, 13),
    R(70, 0, Drift, 4, 96, 0, 0, 8, 8, 0, 0, 48, 48, 8, 16, 22),
    R(71, 0, Drift, 4, 96, 5, 5, 12, 8, 0, 0, 384, 48, 8, 8, 23),
    R(72, 0, Drift, 4, 10, 4, 5, 16, 6, 0, 0, 72, 24, 0, 2, 4),
    R(73, 0, Drift, 4, 96, 2, 2, 16, 6, 0, 0, 216, 72, 4, 2, 24),
    R(75, 0, Orbit, 4, 10, 7, 5, 4, 4, 0, 0, 144, _, _, _, 25),
    Restarting(R(75, 5, Drift, 4, 96, 1, 3, 8, 4, 0, 0, 72, 24, 0, 16, 26)),
    R(76, 0, Drift, 1, 1, 1, 5, 4, 4, 0, 0, 0, 0, 0, 0, 9),
    R(77, 0, Orbit, 4, 5, 3, 6, 8, 8, 0, 0, 72, _, _, _, 1),
    R(78, 0, Orbit, 4, 5, 4, 6, 8, 8, 0, 0, 72, _, _, _, 1),
    R(79, 0, Orbit, 4, 5, 7, 5, 8, 8, 0, 0, 144, _, _, _, 25),
    R(80, 0, Drift, 4, 96, 1, 4, 12, 8, 0, 0, 480, 96, -2, 2, 27),
    R(81, 0, Drift, 4, 1, 2, 5, 4, 10, 0, 0, 0, 0, 0, 0, 10),
    R(82, 0, Drift, 4, 10, 4, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(83, 0, Drift, 4, 10, 6, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(84, 0, Drift, 4, 96, 0, 4, 8, 8, 0, 0, 384, 48, -16, 8, 22),
    R(85, 0, Drift, 4, 96, 1, 6, 8, 8, 0, 0, 432, 48, -16, 8, 22),
    R(86, 0, Drift, 4, 96, 2, 6, 8, 8, 0, 0, 432, 48, 1, 8, 28),
    R(88, 0, Drift, 4, 96, 6, 5, 12, 8, 0, 0, 432, 48, 0, 8, 22),
    R(89, 0, Seek, 2, 10, 5, 6, 4, 4, kFlipByCaster, 0, _, _, _, _, 29),
    R(90, 0, Orbit, 4, 96, 6, 6, 4, 4, 0, 0, 144, _, _, _, 22),
    R(91, 0, Drift, 2, 5, 1, 4, 8, 8, 0, 0, 144, 48, -2, 0, 27),
    R(92, 0, Seek, 2, 5, 7, 1, 4, 8, kFlipByCaster, 0, _, _, _, _, 29),
    Wobbling(R(93, 0, Seek, 2, 96, 1, 7, 4, 4, kFlipByCaster, 0, _, _, _, _, 30)),
    R(94, 0, Sweep, 2, 96, 2, 1, 1, 32, kFlipByCaster, 0, _, _, _, _, 22),
    R(95, 0, Sweep, 2, 96, 2, 7, kShrink, kShrink, 0, 0, _, _, _, _, 30),
    R(96, 0, Orbit, 4, 96, 3, 5, 4, 4, 0, 0, 144, _, _, _, 22),
    R(97, 0, Orbit, 4, 96, 2, 0, 4, 4, 0, 0, 144, _, _, _, 22),
    R(98, 0, Drift, 4, 10, 4, 4, 4, 4, 0, 0, 0, 0, 0, 1, 11),
    R(99, 0, Drift, 4, 10, 5, 3, 4, 4, 0, 0, 18, 6, 0, 2, 3),
    R(100, 0, Seek, 2, 10, 0, 7, 4, 12, kFlipByCaster, 0, _, _, _, _, 31),
    R(101, 0, Seek, 2, 10, 1, 4, 8, 8, kFlipByCaster, 0, _, _, _, _, 32),
    R(102, 0, Sweep, 2, 96, 1, 7, kShrink, kShrink, 0, 0, _, _, _, _, 30),
    R(104, 0, Sweep, 2, 96, 6, 6, kGrow, kGrow, 0, 0, _, _, _, _, 30),
    R(105, 0, Sweep, 2, 96, 5, 3, kGrow, kGrow, 0, 0, _, _, _, _, 30),
    R(106, 0, Sweep, 2, 96, 0, 0, kGrow, kGrow, 0, 0, _, _, _, _, 30),
    R(107, 0, Sweep, 2, 96, 4, 0, kGrow, kGrow, 0, 0, _, _, _, _, 30),
    R(108, 0, Drift, 4, 1, 1, 7, 4, 4, 0, 0, 144, 0, 0, 0, 25),
    R(109, 0, Orbit, 4, 5, 4, 6, 8, 8, 0, 0, 72, _, _, _, 1),
    R(110, 0, Sweep, 2, 96, 1, 2, kGrow, kGrow, 0, 0, _, _, _, _, 30),
    R(111, 0, Orbit, 4, 96, 6, 1, 2, 2, 0, 0, 108, _, _, _, 16),
    R(112, 0, Sweep, 2, 96, 2, 7, kGrow, kGrow, 0, 0, _, _, _, _, 33),
    R(113, 0, Drift, 4, 96, 0, 0, 3, 3, 0, 0, 48, 48, 0, 1, 12),
    R(114, 0, Orbit, 4, 96, 3, 0, 2, 2, 0, 0, 72, _, _, _, 14),
    R(115, 0, Drift, 1, 96, 3, 1, 2, 16, 0, 0, 0, 0, 1, 96, 22),
    R(116, 0, Drift, 4, 2, 1, 4, kGrow, kGrow, 0, 0, 144, 48, -2, 2, 33),
    R(117, 0, Drift, 4, 96, 5, 1, 2, 1, 0, 0, 18, 48, 1, 2, 13),
    R(118, 0, Drift, 4, 96, 3, 2, 4, 4, 0, 0, 72, 24, 0, 0, 34),
};

// Kept apart from kRows because it is not found by id: every item shares it, whatever the phase.
// Its id of 0 is a filler that no lookup compares.
constexpr EffectRow kItemRow = R(0, 0, Orbit, 4, 15, 6, 0, 3, 3, 0, 0, 72, _, _, _, 1);

// Compares each row with the one before it, which is enough to prove the whole table sorted. It
// runs at compile time, so a misplaced row stops the build.
constexpr bool RowsInOrder() {
    for (size_t i = 1; i < std::size(kRows); ++i) {
        const EffectRow& a = kRows[i - 1];
        const EffectRow& b = kRows[i];
        if (a.magicId > b.magicId) return false;
        // Equal phases are refused as well, so an id cannot have two rows competing for the same
        // phase.
        if (a.magicId == b.magicId && a.firstPhase >= b.firstPhase) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "FindEffectRow searches the rows by id");

// The empty braces take AngleUpdate's own defaults, AngleOp::Keep with value 0, so the angle is
// left as it was.
constexpr AngleUpdate Keep() {
    return {};
}
// The amount is added on each frame the row is in force, with 256 to a full turn: Add(16) goes
// round in 16 frames and Add(4) in 64.
constexpr AngleUpdate Add(int n) {
    return {AngleOp::Add, static_cast<int16_t>(n)};
}
// Writes the same angle on each frame, which holds it still. Set(0) is therefore not the same as
// Keep(), which leaves an angle from an earlier action in place.
constexpr AngleUpdate Set(int n) {
    return {AngleOp::Set, static_cast<int16_t>(n)};
}

// Columns: spin XY, spin XZ, spin YZ, quad angle Z, Y, X.
constexpr AngleSet kAngleSets[kEffectAngleSets + 1] = {
    {},                                                        // no set 0
    {{Keep(), Add(11), Set(20), Keep(), Add(4), Set(212)}},    // A1
    {{Keep(), Add(11), Set(0), Add(4), Keep(), Set(20)}},      // A2
    {{Keep(), Add(13), Set(0), Keep(), Add(4), Set(20)}},      // A3
    {{Keep(), Add(11), Set(0), Keep(), Add(4), Set(20)}},      // A4
    {{Keep(), Add(13), Set(0), Keep(), Keep(), Set(20)}},      // A5
    {{Keep(), Add(13), Set(0), Keep(), Add(8), Set(20)}},      // A6
    {{Keep(), Add(13), Set(0), Add(9), Keep(), Set(20)}},      // A7
    {{Keep(), Add(13), Set(0), Add(8), Keep(), Set(20)}},      // A8
    {{Keep(), Add(13), Set(0), Add(16), Keep(), Set(20)}},     // A9
    {{Keep(), Keep(), Set(0), Keep(), Add(16), Set(20)}},      // A10
    {{Keep(), Add(13), Set(0), Keep(), Add(13), Set(20)}},     // A11
    {{Keep(), Add(15), Set(20), Keep(), Add(16), Set(20)}},    // A12
    {{Keep(), Add(16), Set(20), Keep(), Add(16), Set(20)}},    // A13
    {{Keep(), Add(16), Add(16), Add(4), Add(16), Set(20)}},    // A14
    {{Keep(), Add(16), Set(20), Add(16), Add(16), Set(20)}},   // A15
    {{Keep(), Add(16), Set(20), Add(8), Add(16), Set(20)}},    // A16
    {{Keep(), Add(16), Set(212), Add(8), Add(16), Set(212)}},  // A17
    {{Keep(), Add(16), Set(20), Add(8), Keep(), Set(20)}},     // A18
    {{Keep(), Add(16), Set(20), Add(16), Keep(), Set(20)}},    // A19
    {{Keep(), Add(16), Set(212), Add(4), Keep(), Set(20)}},    // A20
    {{Keep(), Add(8), Set(212), Add(4), Keep(), Set(20)}},     // A21
    {{Keep(), Add(11), Set(20), Keep(), Add(11), Set(20)}},    // A22
    {{Keep(), Add(11), Set(20), Add(16), Add(11), Set(20)}},   // A23
    {{Keep(), Add(11), Set(64), Keep(), Add(4), Set(20)}},     // A24
    {{Keep(), Add(11), Set(20), Keep(), Add(4), Set(20)}},     // A25
    {{Keep(), Keep(), Set(20), Keep(), Add(11), Set(20)}},     // A26
    {{Keep(), Add(11), Set(20), Add(16), Add(4), Set(20)}},    // A27
    {{Keep(), Add(15), Set(20), Keep(), Add(15), Set(20)}},    // A28
    {{Keep(), Keep(), Set(11), Set(0), Keep(), Add(11)}},      // A29
    {{Keep(), Keep(), Set(20), Add(11), Keep(), Set(20)}},     // A30
    {{Keep(), Keep(), Set(32), Keep(), Keep(), Set(32)}},      // A31
    {{Keep(), Keep(), Keep(), Add(11), Keep(), Keep()}},       // A32
    {{Keep(), Keep(), Set(20), Add(5), Keep(), Set(20)}},      // A33
    {{Keep(), Add(16), Set(212), Add(5), Keep(), Set(20)}},    // A34
};

}  // namespace

// Returns null for an id without a row, which callers must test before use. With id 75, phase 4
// gives its first row and phase 5 its second.
const EffectRow* FindEffectRow(int magicId, int phase) {
    const auto byId = [](const EffectRow& r, int id) { return r.magicId < id; };
    // Finds the first row whose id is not below magicId. With several rows for one id, that is the
    // one with the lowest first phase.
    const EffectRow* row = std::lower_bound(std::begin(kRows), std::end(kRows), magicId, byId);
    // The end test has to come first, since id 119 lands past the last row. A gap such as 74 lands
    // on the next id, 75, and is caught by the second test.
    if (row == std::end(kRows) || row->magicId != magicId) return nullptr;
    // Checks that a next row exists before reading row[1], as id 118 sits at the very end. The
    // loop moves on while the next row has the same id and its first phase has been reached, so
    // the latest row that has begun wins.
    while (row + 1 != std::end(kRows) && row[1].magicId == magicId && phase >= row[1].firstPhase)
        ++row;
    return row;
}

// Gives a reference and not a pointer because, unlike a spell, an item use cannot miss its row.
const EffectRow& ItemEffectRow() {
    return kItemRow;
}

const AngleSet& EffectAngleSet(int n) {
    // The array has one entry more than there are sets, so set numbers index it directly. Numbers
    // such as 0 or 35 fall back to entry 0, whose six updates are all Keep.
    return kAngleSets[n >= 1 && n <= kEffectAngleSets ? n : 0];
}

// A view of kRows without a copy, for code that needs to walk the whole table.
std::span<const EffectRow> EffectRows() {
    return kRows;
}
