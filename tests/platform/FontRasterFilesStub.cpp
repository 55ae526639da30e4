// Stands in for the file layer's path conversion until it is linked in; the
// real definition replaces this weak one.
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/WStr.h"

namespace plat {

__attribute__((weak)) std::string NativePath(std::u16string_view path) {
    std::string out = wstr::ToUtf8(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

}  // namespace plat
