/*
 * Checks the device and, when it is hung or reset, releases and creates it again. The message box
 * appears even when that succeeds.
 */
#include "app/MessageTexts.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"

long CDx_Gr::RecoverDevice(int* created) {
    long reason = GetDeviceRemovedReason();
    if (reason == 0) return GetDeviceRemovedReason();
    if (reason == kDxgiErrorDeviceHung || reason == kDxgiErrorDeviceReset) {
        ReleaseAll();
        const int result = InitDevice();
        // Written before the result is judged, so a failure reaches the caller too.
        if (created) *created = result;
        plat::MessageBox(kDeviceFailed, kCaptionMessage);
        if (result < 0) return result;
        GetDeviceRemovedReason();
        return 0;
    }
    plat::MessageBox(kDeviceFailed, kCaptionMessage);
    return reason;
}
