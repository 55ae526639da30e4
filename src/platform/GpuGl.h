// Ways of making the OpenGL device beyond the one the program uses.
#pragma once
#include <memory>

#include "platform/Gpu.h"

namespace gpu {

// The plain form of the OpenGL device, against which the program's own form
// is checked pixel for pixel: a texture of its own for every slot, each blend
// state set as it is named, and one draw for every quad.
std::unique_ptr<Device> MakeGlDeviceDrawingEachQuad(void* sdlWindow);

}  // namespace gpu
