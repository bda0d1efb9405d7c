#include "HidapiController.h"

#include "HidDescriptor.h"
#include "HidIoThread.h"
#include "HidrawSysfs.h"
#include "ReportFrame.h"

#include <hidapi.h>
#ifdef LX751_HAVE_UDEV
#include <libudev.h>
#endif

#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The nodes worth opening: the dimmer's IDs. Its product string is checked by the module.
constexpr uint16_t CANDIDATEVENDORID = 0x0888;
constexpr uint16_t CANDIDATEPRODUCTID = 0x4000;

bool IsCandidate(uint16_t VendorID, uint16_t ProductID) {
    return VendorID == CANDIDATEVENDORID && ProductID == CANDIDATEPRODUCTID;
}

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

// Opening is what hidapi does to claim the device; trying it tells whether we may use it and,
// if not, why (mostly "Permission denied" without the udev rule).
std::string OpenProblem(const std::string& Path) {
    const int fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

std::string NodeName(const std::string& Path) {
    const auto slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// /dev/hidrawN -> the descriptor the kernel shows for it, if any.
std::vector<uint8_t> ReadReportDescriptor(const std::string& SysfsRoot, const std::string& Path) {
    std::ifstream in(SysfsRoot + "/class/hidraw/" + NodeName(Path) + "/device/report_descriptor",
                     std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One opened hidraw device, used by its I/O thread only.
//
// hidapi 0.13 does not give out the descriptor it reads from, and its read can wait for the
// device but not for a request to write. So a second, read-only descriptor of the same node is
// what the thread sleeps on beside its wakeup: the kernel gives every open descriptor its own
// copy of each input report, so this one turns readable whenever hidapi's does. Its copies are
// thrown away; the reports are read through hidapi.
class THidapiHandle : public THidHandle {
  public:
    THidapiHandle(hid_device* Device, int Watch) : fDevice(Device), fWatch(Watch) {}
    ~THidapiHandle() override {
        hid_close(fDevice);
        ::close(fWatch);
    }
    THidapiHandle(const THidapiHandle&) = delete;
    THidapiHandle& operator=(const THidapiHandle&) = delete;

    int Write(const uint8_t* Data, std::size_t Count) override { return hid_write(fDevice, Data, Count); }

    int Read(uint8_t* Data, std::size_t Size) override {
        // Emptied before the read, so a report that arrives after it shows there again.
        uint8_t copy[1024];
        while (::read(fWatch, copy, sizeof copy) > 0) {
        }
        return hid_read_timeout(fDevice, Data, Size, 0);
    }

    unsigned Wait(TWakeup& Wake) override {
        pollfd fds[2] = {{fWatch, POLLIN, 0}, {Wake.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) return errno == EINTR ? 0u : unsigned{hwError};
        unsigned seen = 0;
        if (fds[0].revents & POLLIN) seen |= hwReport;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) seen |= hwError;
        if (fds[1].revents & POLLIN) seen |= hwWoken;
        return seen;
    }

  private:
    hid_device* fDevice;
    int fWatch;
};

} // namespace

// A claimed device: its output report layout, and the I/O thread that owns the hidapi handle.
class THidapiController::TDevice : public THidDevice {
  public:
    TDevice(THidapiController& Controller, const THidDeviceInfo& Info, const THidOutputLayout& Layout,
            std::unique_ptr<THidHandle> Handle)
        : THidDevice(Controller, Info), fCtl(Controller), fNumbered(Layout.NumberedReports),
          fOutputLength(Layout.ReportLength > 0 ? std::min(Layout.ReportLength, REPORTSIZE) : REPORTSIZE),
          fIo(
              std::move(Handle), &Controller,
              [this](const uint8_t* Data, uint16_t Size) { Deliver(Data, Size); },
              [this] { fCtl.DeliverDataError(*this, EIO); }) {}

    int32_t OutputReportLength() const override { return fOutputLength; }

  protected:
    bool DoWriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) override {
        fIo.Write(Data, static_cast<std::size_t>(Count));
        Written = Count;
        return true;
    }

  private:
    void Deliver(const uint8_t* Data, uint16_t Size) {
        // Numbered reports start with their ID; otherwise the ID is the 0 that is not sent.
        if (fNumbered && Size > 0)
            fCtl.DeliverData(*this, Data[0], Data + 1, static_cast<uint16_t>(Size - 1));
        else
            fCtl.DeliverData(*this, 0, Data, Size);
    }

    THidapiController& fCtl;
    bool fNumbered;
    int32_t fOutputLength;
    // Last: its thread starts once everything above is in place, and stops before it goes.
    THidIoThread fIo;
};

THidapiController::THidapiController(QObject* Owner) : THidapiController(THidapiOptions{}, Owner) {}

THidapiController::THidapiController(THidapiOptions Options, QObject* Owner)
    : THidController(Owner), fOptions(std::move(Options)) {
    hid_init();
    RebuildDeviceList(ListBus(false));
    if (!fOptions.UseUdev || !StartUdevMonitor()) {
        fLastCandidates = Candidates();
        fPollTimer.setInterval(fOptions.PollIntervalMs);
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

std::string THidapiController::Probe(const std::string& Path) const {
    return fOptions.Probe ? fOptions.Probe(Path) : OpenProblem(Path);
}

std::vector<THidDeviceInfo> THidapiController::ListBus(bool ProbeAll) const {
    std::vector<THidDeviceInfo> out;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        THidDeviceInfo info;
        info.Path = d->path ? d->path : "";
        info.ProductName = ToUtf8(d->product_string);
        info.VendorID = d->vendor_id;
        info.ProductID = d->product_id;
        if (ProbeAll || IsCandidate(info.VendorID, info.ProductID)) info.OpenError = Probe(info.Path);
        out.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return out;
}

// Read from sysfs; only the nodes that carry the dimmer's IDs are opened.
std::vector<THidapiController::TCandidate> THidapiController::Candidates() const {
    std::vector<TCandidate> out;
    for (const THidrawNode& node : ListHidrawNodes(fOptions.SysfsRoot)) {
        if (!IsCandidate(node.VendorID, node.ProductID)) continue;
        const std::string path = "/dev/" + node.Name;
        out.push_back({path, Probe(path)});
    }
    return out;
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
    RebuildDeviceList(ListBus(false));
    PostDeviceChange();
}

void THidapiController::Poll() {
    std::vector<TCandidate> now = Candidates();
    if (now == fLastCandidates) return;
    fLastCandidates = std::move(now);
    Changed();
}

std::unique_ptr<THidDevice> THidapiController::CheckOutByIndex(int32_t Idx) {
    if (Idx < 0 || Idx >= static_cast<int32_t>(fDevices.size())) return nullptr;
    const THidDeviceInfo& info = fDevices[static_cast<std::size_t>(Idx)];
    hid_device* device = hid_open_path(info.Path.c_str());
    if (!device) return nullptr;
    const int watch = ::open(info.Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (watch < 0) {
        hid_close(device);
        return nullptr;
    }
    // Opened here, before its thread starts; every later call on it is made on that thread.
    return std::make_unique<TDevice>(
        *this, info, ParseHidOutputLayout(ReadReportDescriptor(fOptions.SysfsRoot, info.Path)),
        std::make_unique<THidapiHandle>(device, watch));
}

std::vector<THidDeviceInfo> THidapiController::AllDevices() const {
    return ListBus(true);
}
