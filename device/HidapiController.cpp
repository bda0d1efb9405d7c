#include "HidapiController.h"

#include "HidDescriptor.h"
#include "ReportFrame.h"
#include "ReportHandOff.h"

#include <hidapi.h>
#ifdef LX751_HAVE_UDEV
#include <libudev.h>
#endif

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

std::string ToUtf8(const wchar_t* w) {
    std::string out;
    if (!w) return out;
    for (; *w; ++w) {
        const auto c = static_cast<uint32_t>(*w);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Opening is what hidapi does to claim the device; trying it here tells which ones we may use
// and, for the rest, why not (mostly "Permission denied" without the udev rule).
std::string OpenProblem(const std::string& Path) {
    const int fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

// /dev/hidrawN -> the descriptor the kernel shows for it, if any.
std::vector<uint8_t> ReadReportDescriptor(const std::string& Path) {
    const auto slash = Path.rfind('/');
    const std::string node = slash == std::string::npos ? Path : Path.substr(slash + 1);
    std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<THidDeviceInfo> ListBus() {
    std::vector<THidDeviceInfo> out;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        THidDeviceInfo info;
        info.Path = d->path ? d->path : "";
        info.ProductName = ToUtf8(d->product_string);
        info.VendorID = d->vendor_id;
        info.ProductID = d->product_id;
        info.OpenError = OpenProblem(info.Path);
        out.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return out;
}

bool SameListing(const std::vector<THidDeviceInfo>& a, const std::vector<THidDeviceInfo>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Path != b[i].Path || a[i].ProductName != b[i].ProductName ||
            a[i].VendorID != b[i].VendorID || a[i].ProductID != b[i].ProductID ||
            a[i].OpenError != b[i].OpenError)
            return false;
    return true;
}

} // namespace

// A claimed device: the hidapi handle and its reader thread, which hands every input report
// to the controller's thread and waits until it is taken before reading the next.
class THidapiController::TDevice : public THidDevice {
  public:
    TDevice(THidapiController& Controller, const THidDeviceInfo& Info, hid_device* Handle)
        : THidDevice(Controller, Info), fCtl(Controller), fHandle(Handle),
          fHandOff(&Controller, [this](const uint8_t* Data, uint16_t Size) { Deliver(Data, Size); }) {
        const THidOutputLayout layout = ParseHidOutputLayout(ReadReportDescriptor(Info.Path));
        fNumbered = layout.NumberedReports;
        fOutputLength = layout.ReportLength > 0 ? std::min(layout.ReportLength, REPORTSIZE) : REPORTSIZE;
        fReader = std::thread([this] { Read(); });
    }

    ~TDevice() override {
        *fAlive = false;
        fStop = true;
        // Wakes a reader that waits for this thread to take a report; then it sees the stop.
        fHandOff.Cancel();
        fReader.join();
        hid_close(fHandle);
    }

    int32_t OutputReportLength() const override { return fOutputLength; }

  protected:
    bool DoWriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) override {
        const int n = hid_write(fHandle, Data, static_cast<std::size_t>(Count));
        Written = n < 0 ? 0 : n;
        return n == Count;
    }

  private:
    void Read() {
        std::vector<uint8_t> buf(REPORTSIZE);
        while (!fStop) {
            const int n = hid_read_timeout(fHandle, buf.data(), buf.size(), 100);
            if (n == 0) continue;
            if (n < 0) {
                // Mostly the device going away; the device change follows through udev.
                QMetaObject::invokeMethod(
                    &fCtl,
                    [alive = fAlive, this] {
                        if (*alive) fCtl.DeliverDataError(*this, 1);
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (!fHandOff.Deliver(std::vector<uint8_t>(buf.begin(), buf.begin() + n))) return;
        }
    }

    void Deliver(const uint8_t* Data, uint16_t Size) {
        // Numbered reports start with their ID; otherwise the ID is the 0 that is not sent.
        if (fNumbered && Size > 0)
            fCtl.DeliverData(*this, Data[0], Data + 1, static_cast<uint16_t>(Size - 1));
        else
            fCtl.DeliverData(*this, 0, Data, Size);
    }

    THidapiController& fCtl;
    hid_device* fHandle;
    bool fNumbered = false;
    int32_t fOutputLength = REPORTSIZE;
    std::atomic<bool> fStop{false};
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
    TReportHandOff fHandOff;
    std::thread fReader;
};

THidapiController::THidapiController(QObject* Owner) : THidController(Owner) {
    hid_init();
    fLastListing = ListBus();
    RebuildDeviceList(fLastListing);
    if (!StartUdevMonitor()) {
        fPollTimer.setInterval(1000);
        QObject::connect(&fPollTimer, &QTimer::timeout, this, [this] { Poll(); });
        fPollTimer.start();
    }
    // The first notification comes once the event loop runs, never from here.
    PostDeviceChange();
}

THidapiController::~THidapiController() {
    fUdevNotifier.reset();
#ifdef LX751_HAVE_UDEV
    if (fUdevMonitor) udev_monitor_unref(fUdevMonitor);
    if (fUdev) udev_unref(fUdev);
#endif
    hid_exit();
}

bool THidapiController::StartUdevMonitor() {
#ifdef LX751_HAVE_UDEV
    // Without a running udev daemon the monitor is silent: poll instead.
    if (::access("/run/udev/control", F_OK) != 0) return false;
    fUdev = udev_new();
    if (!fUdev) return false;
    fUdevMonitor = udev_monitor_new_from_netlink(fUdev, "udev");
    if (!fUdevMonitor ||
        udev_monitor_filter_add_match_subsystem_devtype(fUdevMonitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(fUdevMonitor) < 0) {
        if (fUdevMonitor) udev_monitor_unref(fUdevMonitor);
        fUdevMonitor = nullptr;
        udev_unref(fUdev);
        fUdev = nullptr;
        return false;
    }
    fUdevNotifier =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(fUdevMonitor), QSocketNotifier::Read);
    QObject::connect(fUdevNotifier.get(), &QSocketNotifier::activated, this, [this] {
        while (udev_device* dev = udev_monitor_receive_device(fUdevMonitor))
            udev_device_unref(dev);
        Changed();
    });
    return true;
#else
    return false;
#endif
}

void THidapiController::Changed() {
    fLastListing = ListBus();
    RebuildDeviceList(fLastListing);
    PostDeviceChange();
}

void THidapiController::Poll() {
    std::vector<THidDeviceInfo> now = ListBus();
    if (SameListing(now, fLastListing)) return;
    fLastListing = std::move(now);
    RebuildDeviceList(fLastListing);
    PostDeviceChange();
}

std::unique_ptr<THidDevice> THidapiController::CheckOutByIndex(int32_t Idx) {
    if (Idx < 0 || Idx >= static_cast<int32_t>(fDevices.size())) return nullptr;
    const THidDeviceInfo& info = fDevices[static_cast<std::size_t>(Idx)];
    hid_device* handle = hid_open_path(info.Path.c_str());
    if (!handle) return nullptr;
    return std::make_unique<TDevice>(*this, info, handle);
}

std::vector<THidDeviceInfo> THidapiController::AllDevices() const {
    return ListBus();
}
