#include "FitCache.h"

#include <utility>

namespace {
// Enough for the ten slots and an undo history's worth of edits; a fit is a few hundred bytes.
constexpr size_t kKept = 64;
} // namespace

TFitCache::TFitCache(QObject* Parent) : QObject(Parent) {
    fPool.setMaxThreadCount(1);
    fRunner = [this](std::function<void()> Work) { fPool.start(std::move(Work)); };
}

TFitCache::~TFitCache() {
    // A fit under way posts its result to this object; it must be done before the object goes.
    fPool.waitForDone();
}

std::string TFitCache::KeyOf(const TLightSettingsClass& Schema) {
    return Schema.AsJSON();
}

std::optional<TSlotPlay> TFitCache::Find(const TLightSettingsClass& Schema) const {
    const auto it = fFits.find(KeyOf(Schema));
    if (it == fFits.end()) return std::nullopt;
    return it->second;
}

TSlotPlay TFitCache::Settle(const TLightSettingsClass& Schema) {
    const std::string key = KeyOf(Schema);
    if (const auto it = fFits.find(key); it != fFits.end()) return it->second;
    TLightSettingsClass built = Schema;
    const TSlotPlay play = AnalyseSlot(built, true);
    Store(key, play);
    return play;
}

void TFitCache::Want(const TLightSettingsClass& Schema) {
    fWanted = KeyOf(Schema);
    fWantedSchema = Schema;
    if (!fRunning) Start();
}

void TFitCache::Drop() {
    fWanted.reset();
    fWantedSchema.reset();
}

std::optional<TSlotPlay> TFitCache::SettleWanted() {
    if (!fWantedSchema) return std::nullopt;
    const TLightSettingsClass schema = *fWantedSchema;
    Drop();
    return Settle(schema);
}

void TFitCache::Start() {
    fRunning = true;
    fRunner([this, key = *fWanted, schema = *fWantedSchema]() mutable {
        std::optional<TSlotPlay> play;
        try {
            play = AnalyseSlot(schema, true);
        } catch (...) {
            // A schema that cannot be built shows its error at the next commit, on the GUI thread.
        }
        QMetaObject::invokeMethod(
            this, [this, key, play] { Finished(key, play); }, Qt::QueuedConnection);
    });
}

void TFitCache::Finished(const std::string& Key, const std::optional<TSlotPlay>& Play) {
    fRunning = false;
    if (Play) Store(Key, *Play);
    if (!fWanted) return;
    if (*fWanted != Key) {
        // A newer schema was wanted meanwhile: build it now, unless it is known already.
        const auto known = fFits.find(*fWanted);
        if (known == fFits.end()) {
            Start();
            return;
        }
        const TSlotPlay play = known->second;
        Drop();
        emit arrived(play);
        return;
    }
    Drop();
    if (Play) emit arrived(*Play);
}

void TFitCache::Store(const std::string& Key, const TSlotPlay& Play) {
    if (fFits.insert_or_assign(Key, Play).second) fOrder.push_back(Key);
    while (fOrder.size() > kKept) {
        fFits.erase(fOrder.front());
        fOrder.pop_front();
    }
}
