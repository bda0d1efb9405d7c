
#include "SimulatedController.h"

#include "DimmerIdentity.h"
#include "ReportHandOff.h"

#include <QMetaObject>

#include <atomic>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#ifdef __linux__
#include <sys/prctl.h>
#endif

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

// A claimed simulated device: writes go to its firmware model at once (on the controller's
// thread, so the model needs no lock); the answers wait in a queue for the worker thread,
// which keeps their latency and hands them over like a reader thread.
class TSimulatedController::TSimDevice : public THidDevice {
  public:
    TSimDevice(TSimulatedController& Controller, const TEntry& Entry)
        : THidDevice(Controller, Entry.Info), fSim(Controller), fModel(Entry.Model),
          fHandOff(&Controller,
                   [this](const uint8_t* Data, uint16_t Size) { fSim.DeliverData(*this, 0, Data, Size); }) {
        fWorker = std::thread([this] { Run(); });
    }

    ~TSimDevice() override {
        {
            std::lock_guard lock(fMutex);
            fStop = true;
            fStopFlag = true;
        }
        fWake.notify_all();
        fHandOff.Cancel();
        fWorker.join();
        if (auto* e = fSim.Find(fInfo.Path); e && e->Device == this) {
            e->Claimed = false;
            e->Device = nullptr;
        }
    }

    void Queue(std::vector<uint8_t> Bytes, int32_t LatencyMs) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(LatencyMs);
        {
            std::lock_guard lock(fMutex);
            fQueue.push_back({due, std::move(Bytes)});
            fPending = true;
        }
        fWake.notify_all();
    }

    int32_t OutputReportLength() const override { return REPORTSIZE; }

  protected:
    bool DoWriteFile(const uint8_t* Data, int32_t Count, int32_t& Written) override {
        Written = 0;
        if (!fSim.Find(fInfo.Path)) return false; // pulled out
        Written = Count;
        if (!fModel) return true;
        TDimmerResponse r = fModel->Write(Data, Count);
        if (r.Answer) Queue(std::move(r.Bytes), r.LatencyMs);
        if (r.Unplug) {
            // Gone right after this request: its answer and any other on the way are lost.
            {
                std::lock_guard lock(fMutex);
                fQueue.clear();
                fPending = false;
            }
            QMetaObject::invokeMethod(
                &fSim, [sim = &fSim, path = fInfo.Path] { sim->Unplug(path); }, Qt::QueuedConnection);
        }
        return true;
    }

  private:
    struct TPending {
        std::chrono::steady_clock::time_point Due;
        std::vector<uint8_t> Bytes;
    };

    void Run() {
#ifdef __linux__
        // Fine-grained sleeps: the default 50 µs slack would show in every delayed answer.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
        std::unique_lock lock(fMutex);
        for (;;) {
            if (!fStop && fQueue.empty()) {
                // The next request usually follows at once: look a little while before sleeping.
                lock.unlock();
                const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
                while (!fPending.load() && !fStopFlag.load() && std::chrono::steady_clock::now() < spinUntil)
                    SpinPause();
                lock.lock();
            }
            fWake.wait(lock, [&] { return fStop || !fQueue.empty(); });
            if (fStop) return;
            const auto due = fQueue.front().Due;
            if (std::chrono::steady_clock::now() < due) {
                // Sleep most of the way and spin the last millisecond: waking from a sleep takes
                // tens of microseconds on a busy or virtual machine, which a 1 ms latency would show.
                const auto coarse = due - std::chrono::microseconds(1000);
                fWake.wait_until(lock, coarse, [&] { return fStop || fQueue.empty(); });
                if (fStop) return;
                if (fQueue.empty()) continue;
                lock.unlock();
                while (std::chrono::steady_clock::now() < due) {
                }
                lock.lock();
                if (fStop) return;
                if (fQueue.empty()) continue;
            }
            std::vector<uint8_t> bytes = std::move(fQueue.front().Bytes);
            fQueue.pop_front();
            fPending = !fQueue.empty();
            lock.unlock();
            const bool taken = fHandOff.Deliver(std::move(bytes));
            lock.lock();
            if (!taken) return;
        }
    }

    TSimulatedController& fSim;
    std::shared_ptr<TSimulatedDimmer> fModel;
    std::mutex fMutex;
    std::condition_variable fWake;
    std::deque<TPending> fQueue;
    bool fStop = false;
    // Lock-free views of fStop and !fQueue.empty() for the short spin before sleeping.
    std::atomic<bool> fStopFlag{false};
    std::atomic<bool> fPending{false};
    TReportHandOff fHandOff;
    std::thread fWorker;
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
    if (!e || e->Claimed) return nullptr;
    e->Claimed = true;
    auto device = std::make_unique<TSimDevice>(*this, *e);
    e->Device = device.get();
    return device;
}

void TSimulatedController::InjectAnswer(const std::string& Path, std::vector<uint8_t> Bytes) {
    if (TEntry* e = Find(Path); e && e->Device) e->Device->Queue(std::move(Bytes), 0);
}

std::vector<THidDeviceInfo> TSimulatedController::AllDevices() const {
    std::vector<THidDeviceInfo> out;
    for (const auto& e : fBus)
        out.push_back(e.Info);
    return out;
}
