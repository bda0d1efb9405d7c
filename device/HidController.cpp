/*
 * Holds the controller's shared plumbing: each write is shown to the write observer before the
 * implementation sends it, enumeration walks a copy of the listed devices, and a bus listing is
 * split by whether OpenError is empty.
 */
#include "HidController.h"

#include <QMetaObject>
#include <QPointer>

#include <cstddef>

bool THidDevice::WriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) {
    fController.NotifyWrite(Data, Count);
    return DoWriteFile(Data, Count, Written);
}

void THidController::Enumerate() {
    // A copy: the handler may claim a device, which must not disturb the walk.
    const std::vector<THidDeviceInfo> devices = fDevices;
    if (!fOnEnumerate) return;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (!fOnEnumerate(devices[i], static_cast<int32_t>(i))) break;
}

void THidController::RebuildDeviceList(const std::vector<THidDeviceInfo>& Listing) {
    fDevices.clear();
    fUnopenable.clear();
    for (const auto& d : Listing) {
        if (d.OpenError.empty()) {
            fDevices.push_back(d);
            continue;
        }
        fUnopenable.push_back(d);
    }
}

void THidController::PostDeviceChange() {
    // Queued rather than called directly, so the handler runs later from the event loop, not
    // inside the caller.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (fOnDeviceChange) fOnDeviceChange();
        },
        Qt::QueuedConnection);
}
