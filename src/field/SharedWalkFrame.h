// The walk frame all actors of animMode 5 show together: 0..47, advanced by
// one per field frame and never reset or saved.
#pragma once

inline int sharedWalkFrame = 0;
