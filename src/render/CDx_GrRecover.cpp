#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"

// Not called by the main loop, which makes the same check itself.
long CDx_Gr::RecoverDevice() {
    long reason = GetDeviceRemovedReason();
    if (reason == 0) return GetDeviceRemovedReason();
    if (reason == kDxgiErrorDeviceHung || reason == kDxgiErrorDeviceReset) {
        ReleaseAll();
        const int created = InitDevice();
        plat::MessageBox(u"失敗しました。", u"Message");
        if (created < 0) return created;
        GetDeviceRemovedReason();
        return 0;
    }
    plat::MessageBox(u"失敗しました。", u"Message");
    return reason;
}
