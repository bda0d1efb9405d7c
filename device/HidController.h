// The HID device controller the dimmer module runs on: lists the plugged-in HID devices,
// claims one by index, writes its output reports, delivers its input reports and reports
// device changes, all on the thread that owns the controller (the GUI thread).
//
// Two implementations: THidapiController (hidapi + udev, the real bus) and
// TSimulatedController (a simulated dimmer, for tests and --simulate).
#pragma once

#include "DimmerIdentity.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One HID device as the controller lists it: plain values, copied freely.
struct THidDeviceInfo {
    std::string Path;
    std::string ProductName;
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
    // Why the device could not be opened (for example "Permission denied"); empty when it could.
    std::string OpenError;
};

// Whether a listed device is the dimmer: its whole product string and both IDs.
inline bool IsDimmer(const THidDeviceInfo& Device) {
    return Device.ProductName == DIMMERPRODUCT && Device.VendorID == DIMMERVENDORID &&
           Device.ProductID == DIMMERPRODUCTID;
}

class THidController;

// A claimed device. Destroying it gives the device back to the controller, which lists it
// again at the next enumeration while it stays plugged in.
class THidDevice {
  public:
    virtual ~THidDevice() = default;
    THidDevice(const THidDevice&) = delete;
    THidDevice& operator=(const THidDevice&) = delete;

    const THidDeviceInfo& Info() const { return fInfo; }
    const std::string& ProductName() const { return fInfo.ProductName; }
    uint16_t VendorID() const { return fInfo.VendorID; }
    uint16_t ProductID() const { return fInfo.ProductID; }
    // Length of one output report in bytes, its report ID byte included.
    virtual int32_t OutputReportLength() const = 0;
    // Writes Count bytes, report ID first: hands them to the device's I/O thread, which makes
    // every call on the device, and returns at once with Written = Count (0 and false when the
    // device is gone). How the write itself fares is not seen here; a lost request ends in the
    // response time-out. Also shown to the controller's write observer (the command-line tool's
    // transcript).
    bool WriteFile(const uint8_t* Data, int32_t Count, int32_t& Written);

  protected:
    THidDevice(THidController& Controller, THidDeviceInfo Info)
        : fController(Controller), fInfo(std::move(Info)) {}
    virtual bool DoWriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) = 0;

    THidController& fController;
    THidDeviceInfo fInfo;
};

using THidEnumerateEvent = std::function<bool(const THidDeviceInfo& Device, int32_t Idx)>;
using THidDeviceChangeEvent = std::function<void()>;
using THidDeviceDataEvent =
    std::function<void(THidDevice& Device, uint8_t ReportID, const uint8_t* Data, uint16_t Size)>;
// Reading the claimed device failed; its I/O thread has ended and closed it. Error is EIO:
// hidapi tells no more.
using THidDeviceDataErrorEvent = std::function<void(THidDevice& Device, uint32_t Error)>;
using THidWriteObserver = std::function<void(const uint8_t* Data, int32_t Count)>;

class THidController : public QObject {
    Q_OBJECT
  public:
    explicit THidController(QObject* Owner = nullptr) : QObject(Owner) {}
    ~THidController() override = default;

    void SetOnEnumerate(THidEnumerateEvent h) { fOnEnumerate = std::move(h); }
    void SetOnDeviceChange(THidDeviceChangeEvent h) { fOnDeviceChange = std::move(h); }
    void SetOnDeviceData(THidDeviceDataEvent h) { fOnDeviceData = std::move(h); }
    void SetOnDeviceDataError(THidDeviceDataErrorEvent h) { fOnDeviceDataError = std::move(h); }
    void SetWriteObserver(THidWriteObserver h) { fWriteObserver = std::move(h); }

    // Walks the listed devices in list order, calling the enumeration handler with each and its
    // index; stops when the handler returns false.
    void Enumerate();
    // Claims the listed device at Idx and starts delivering its input reports; nullptr when the
    // index is out of range, the device is already claimed or cannot be opened.
    virtual std::unique_ptr<THidDevice> CheckOutByIndex(int32_t Idx) = 0;

    // The devices that could be opened, in list order.
    const std::vector<THidDeviceInfo>& Devices() const { return fDevices; }
    // The devices skipped because they could not be opened, with the reason.
    const std::vector<THidDeviceInfo>& Unopenable() const { return fUnopenable; }
    // Every HID device on the bus, whether or not it could be opened (lx751ctl list --all).
    virtual std::vector<THidDeviceInfo> AllDevices() const = 0;

    void NotifyWrite(const uint8_t* Data, int32_t Count) {
        if (fWriteObserver) fWriteObserver(Data, Count);
    }

  protected:
    // Rebuilds fDevices/fUnopenable from a fresh bus listing; a device that cannot be opened
    // is skipped (kept in fUnopenable with the reason), never retried, and nothing is shown.
    void RebuildDeviceList(const std::vector<THidDeviceInfo>& Listing);
    // Queued: runs the device-change handler once the event loop gets to it.
    void PostDeviceChange();
    void DeliverData(THidDevice& Device, uint8_t ReportID, const uint8_t* Data, uint16_t Size) {
        if (fOnDeviceData) fOnDeviceData(Device, ReportID, Data, Size);
    }
    void DeliverDataError(THidDevice& Device, uint32_t Error) {
        if (fOnDeviceDataError) fOnDeviceDataError(Device, Error);
    }

    std::vector<THidDeviceInfo> fDevices;
    std::vector<THidDeviceInfo> fUnopenable;

  private:
    THidEnumerateEvent fOnEnumerate;
    THidDeviceChangeEvent fOnDeviceChange;
    THidDeviceDataEvent fOnDeviceData;
    THidDeviceDataErrorEvent fOnDeviceDataError;
    THidWriteObserver fWriteObserver;
};
