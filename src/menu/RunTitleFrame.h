// The frame function of the title scene.
#pragma once

// One title frame; false when the start-up load step failed (its message has
// been shown and the program is to leave).
int RunTitleFrame();
