// Whether the music fade out or in has begun. Kept between calls for the run;
// a fade clears its flag only when it completes.
#pragma once

extern bool fadeOutRunning;
extern bool fadeInRunning;
