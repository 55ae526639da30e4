// Stand-in until the window part of the platform layer lands: no window.
#include "platform/Window.h"

namespace plat {
void* NativeWindowHandle() {
    return nullptr;
}
}  // namespace plat
