
#include "SimulatedController.h"

#include "DimmerIdentity.h"
#include "ReportHandOff.h"

#include "HidIoThread.h"

#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include <poll.h>
#include <sys/prctl.h>
#include <time.h>

namespace {
THidDeviceInfo DimmerInfo() {
    THidDeviceInfo d;
    d.Path = TSimulatedController::DIMMERPATH;
    d.ProductName = DIMMERPRODUCT;
    d.VendorID = DIMMERVENDORID;
    d.ProductID = DIMMERPRODUCTID;
    return d;
}
} // namespace

bool SimulatedLatencyWait(std::chrono::steady_clock::time_point Due, TWakeup& Wake) {
    // Fine-grained sleeps: the default 50 us slack would show in every delayed answer.
    thread_local const bool slack = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slack;
    const auto coarse = Due - std::chrono::microseconds(1000);
    const auto now = std::chrono::steady_clock::now();
    if (now < coarse) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(coarse - now).count();
        const timespec sleep{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd fd{Wake.Fd(), POLLIN, 0};
        if (::ppoll(&fd, 1, &sleep, nullptr) > 0) return false;
    }
    while (std::chrono::steady_clock::now() < Due) {
        if (!Wake.Armed()) return false;
        SpinPause();
    }
    return true;
}

// What travels between a claimed simulated device's two sides: the responses the model decided
// on the controller's thread and the moments the I/O thread wrote the requests, paired in order
// whichever comes first, and the answers that pairing released, waiting for their due time.
struct TSimulatedController::TSimWire {
    struct TAnswer {
        std::chrono::steady_clock::time_point Due;
        std::vector<uint8_t> Bytes;
    };
    std::mutex Mutex;
    std::deque<TDimmerResponse> Decided;
    std::deque<std::chrono::steady_clock::time_point> Written;
    std::deque<TAnswer> Answers;
    bool Gone = false;
    bool ReadError = false;

    // Under Mutex. The answer's latency runs from the moment its request was written.
    void Pair() {
        while (!Decided.empty() && !Written.empty()) {
            TDimmerResponse r = std::move(Decided.front());
            Decided.pop_front();
            const auto written = Written.front();
            Written.pop_front();
            if (r.Answer && !Gone)
                Answers.push_back({written + std::chrono::milliseconds(r.LatencyMs), std::move(r.Bytes)});
        }
    }
};

// The simulated device as its I/O thread sees it.
class TSimulatedController::TSimHandle : public THidHandle {
  public:
    explicit TSimHandle(std::shared_ptr<TSimWire> Wire) : fWire(std::move(Wire)) {}

    int Write(const uint8_t*, std::size_t Count) override {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(fWire->Mutex);
        fWire->Written.push_back(now);
        fWire->Pair();
        return static_cast<int>(Count);
    }

    int Read(uint8_t* Data, std::size_t Size) override {
        std::lock_guard lock(fWire->Mutex);
        if (fWire->ReadError) return -1;
        if (fWire->Answers.empty() || std::chrono::steady_clock::now() < fWire->Answers.front().Due) return 0;
        const std::vector<uint8_t> bytes = std::move(fWire->Answers.front().Bytes);
        fWire->Answers.pop_front();
        const std::size_t n = std::min(Size, bytes.size());
        std::copy_n(bytes.begin(), n, Data);
        return static_cast<int>(n);
    }

    unsigned Wait(TWakeup& Wake) override {
        std::chrono::steady_clock::time_point due;
        {
            std::lock_guard lock(fWire->Mutex);
            if (fWire->ReadError) return hwReport;
            if (!fWire->Answers.empty()) due = fWire->Answers.front().Due;
        }
        if (due == std::chrono::steady_clock::time_point{}) {
            pollfd fd{Wake.Fd(), POLLIN, 0};
            return ::poll(&fd, 1, -1) > 0 ? unsigned{hwWoken} : 0u;
        }
        return SimulatedLatencyWait(due, Wake) ? unsigned{hwReport} : unsigned{hwWoken};
    }

  private:
    std::shared_ptr<TSimWire> fWire;
};

// A claimed simulated device: each write goes to its firmware model at once, on the controller's
// thread (so the model needs no lock), and then, like a real device's, to the I/O thread.
class TSimulatedController::TSimDevice : public THidDevice {
  public:
    TSimDevice(TSimulatedController& Controller, const TEntry& Entry)
        : THidDevice(Controller, Entry.Info), fSim(Controller), fModel(Entry.Model),
          fWire(std::make_shared<TSimWire>()),
          fIo(
              std::make_unique<TSimHandle>(fWire), &Controller,
              [this](const uint8_t* Data, uint16_t Size) { fSim.DeliverData(*this, 0, Data, Size); },
              [this] { fSim.DeliverDataError(*this, EIO); }) {}

    ~TSimDevice() override {
        if (auto* e = fSim.Find(fInfo.Path); e && e->Device == this) {
            e->Claimed = false;
            e->Device = nullptr;
        }
    }

    void Queue(std::vector<uint8_t> Bytes) {
        {
            std::lock_guard lock(fWire->Mutex);
            fWire->Answers.push_back({std::chrono::steady_clock::now(), std::move(Bytes)});
        }
        fIo.Wake();
    }

    void FailRead() {
        {
            std::lock_guard lock(fWire->Mutex);
            fWire->ReadError = true;
        }
        fIo.Wake();
    }

    int32_t OutputReportLength() const override { return REPORTSIZE; }

  protected:
    bool DoWriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) override {
        Written = 0;
        if (!fSim.Find(fInfo.Path)) return false; // pulled out
        Written = Count;
        // To the I/O thread first: the model's work on the request runs while it is written.
        fIo.Write(Data, static_cast<std::size_t>(Count));
        TDimmerResponse r = fModel ? fModel->Write(Data, Count) : TDimmerResponse{};
        const bool unplug = r.Unplug;
        {
            std::lock_guard lock(fWire->Mutex);
            fWire->Decided.push_back(std::move(r));
            if (unplug) {
                // Gone right after this request: its answer and any other on the way are lost.
                fWire->Gone = true;
                fWire->Answers.clear();
            }
            fWire->Pair();
        }
        // The I/O thread may have written it already and gone to sleep without an answer due.
        fIo.Wake();
        if (unplug)
            QMetaObject::invokeMethod(
                &fSim, [sim = &fSim, path = fInfo.Path] { sim->Unplug(path); }, Qt::QueuedConnection);
        return true;
    }

  private:
    TSimulatedController& fSim;
    std::shared_ptr<TSimulatedDimmer> fModel;
    std::shared_ptr<TSimWire> fWire;
    // Last: its thread starts once everything above is in place, and stops before it goes.
    THidIoThread fIo;
};

TSimulatedController::TSimulatedController(TDimmerFaults Faults, bool DimmerPlugged, QObject* Owner)
    : THidController(Owner), fDimmer(std::make_shared<TSimulatedDimmer>()) {
    fDimmer->SetFaults(std::move(Faults));
    if (DimmerPlugged) fBus.push_back({DimmerInfo(), fDimmer, false});
    RebuildDeviceList(AllDevices());
    // The first notification comes once the event loop runs, never from here.
    PostDeviceChange();
}

TSimulatedController::~TSimulatedController() = default;

bool TSimulatedController::DimmerPlugged() const {
    for (const auto& e : fBus)
        if (e.Info.Path == DIMMERPATH) return true;
    return false;
}

void TSimulatedController::SetDimmerPlugged(bool Plugged) {
    if (Plugged == DimmerPlugged()) return;
    if (!Plugged) {
        Unplug(DIMMERPATH);
        return;
    }
    fBus.insert(fBus.begin(), {DimmerInfo(), fDimmer, false});
    Changed();
}

void TSimulatedController::Plug(const THidDeviceInfo& Info, std::shared_ptr<TSimulatedDimmer> Model) {
    fBus.push_back({Info, std::move(Model), false});
    Changed();
}

void TSimulatedController::Unplug(const std::string& Path) {
    const auto before = fBus.size();
    std::erase_if(fBus, [&](const TEntry& e) { return e.Info.Path == Path; });
    if (fBus.size() != before) Changed();
}

void TSimulatedController::Changed() {
    RebuildDeviceList(AllDevices());
    PostDeviceChange();
}

TSimulatedController::TEntry* TSimulatedController::Find(const std::string& Path) {
    for (auto& e : fBus)
        if (e.Info.Path == Path) return &e;
    return nullptr;
}

std::unique_ptr<THidDevice> TSimulatedController::CheckOutByIndex(int32_t Idx) {
    if (Idx < 0 || Idx >= static_cast<int32_t>(fDevices.size())) return nullptr;
    TEntry* e = Find(fDevices[static_cast<std::size_t>(Idx)].Path);
    if (!e || e->Claimed || e->Dead) return nullptr;
    e->Claimed = true;
    ++fClaims;
    auto device = std::make_unique<TSimDevice>(*this, *e);
    e->Device = device.get();
    return device;
}

void TSimulatedController::InjectAnswer(const std::string& Path, std::vector<uint8_t> Bytes) {
    if (TEntry* e = Find(Path); e && e->Device) e->Device->Queue(std::move(Bytes));
}

void TSimulatedController::InjectReadError(const std::string& Path, bool Dead) {
    TEntry* e = Find(Path);
    if (!e) return;
    e->Dead = Dead;
    if (e->Device) e->Device->FailRead();
}

std::vector<THidDeviceInfo> TSimulatedController::AllDevices() const {
    std::vector<THidDeviceInfo> out;
    for (const auto& e : fBus)
        out.push_back(e.Info);
    return out;
}
