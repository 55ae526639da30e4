// Any bytes as dir.txt: both copies of the folder are terminated inside their
// buffers, and written back and read again the text is the same.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFiles.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "platform/WStr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    fuzzfiles::Messages messages;
    const auto read = std::make_unique<System>();
    if (!CLoadFile(read.get(), nullptr).ReadDirFile(folder.Write("dir.txt", data, size)))
        std::abort();
    if (!messages.held.Messages().empty()) std::abort();
    if (wstr::Length(read->dirSetting, kDirSettingUnits) >= kDirSettingUnits ||
        wstr::Length(read->dirText, kPathUnits) >= kPathUnits)
        std::abort();

    const std::u16string again = folder.ProgramPath() + u"again.txt";
    if (!CLoadFile(read.get(), nullptr).WriteDirFile(again)) std::abort();
    const auto reread = std::make_unique<System>();
    if (!CLoadFile(reread.get(), nullptr).ReadDirFile(again)) std::abort();
    if (wstr::View(read->dirSetting, kDirSettingUnits) !=
            wstr::View(reread->dirSetting, kDirSettingUnits) ||
        wstr::View(read->dirText, kPathUnits) != wstr::View(reread->dirText, kPathUnits))
        std::abort();
    return 0;
}
