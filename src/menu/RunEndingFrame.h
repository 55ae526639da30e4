// The ending scene: one full-screen picture, then back to the title.
#pragma once

// One frame of the ending; returns 1.
int RunEndingFrame();

// Queues the ending picture as the ending frame does.
void DrawEndingPicture();

// Frames since the ending last tried to return to the title; not saved.
int& EndingCounter();
