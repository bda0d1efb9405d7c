// The best fit of a schema, kept per schema and built off the GUI thread, so typing in the editor
// never waits for it. A fit takes up to tens of milliseconds on a hard schema; the standard steps
// show until it arrives, and a fit that arrives for a schema no longer shown is kept but not shown.
#pragma once

#include "LightSettings.h"
#include "UploadPlan.h"

#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

class TFitCache : public QObject {
    Q_OBJECT
  public:
    explicit TFitCache(QObject* Parent = nullptr);
    ~TFitCache() override;

    // The schema as handed (before its build), as a key: its values.
    static std::string KeyOf(const TLightSettingsClass& Schema);

    // `Schema`'s play with "best passend" (AnalyseSlot with the fit) when it is known already.
    std::optional<TSlotPlay> Find(const TLightSettingsClass& Schema) const;
    // Known or built now, on this thread; kept for the next time.
    TSlotPlay Settle(const TLightSettingsClass& Schema);

    // `Schema` is the one shown now: its fit is built off this thread and `arrived` follows, unless
    // another schema is wanted (or Drop) before it is done. One fit is built at a time; of the
    // schemas wanted meanwhile only the last is built next.
    void Want(const TLightSettingsClass& Schema);
    // Nothing is wanted any more: a fit under way is kept but not shown.
    void Drop();
    bool Pending() const { return fWanted.has_value(); }
    // The wanted fit built now on this thread (for a command that needs it exact at once), or
    // nothing when none is pending. Nothing is wanted afterwards.
    std::optional<TSlotPlay> SettleWanted();

    // Where the work runs: by default a worker thread of this cache's own. Tests run it by hand, to
    // finish fits in the order they choose. The work hands its result back through the event loop.
    using TRunner = std::function<void(std::function<void()> Work)>;
    void SetRunner(TRunner Runner) { fRunner = std::move(Runner); }

  signals:
    // The fit of the wanted schema.
    void arrived(const TSlotPlay& Play);

  private:
    void Start();
    void Finished(const std::string& Key, const std::optional<TSlotPlay>& Play);
    void Store(const std::string& Key, const TSlotPlay& Play);

    QThreadPool fPool;
    TRunner fRunner;
    bool fRunning = false;
    std::optional<std::string> fWanted;
    std::optional<TLightSettingsClass> fWantedSchema;
    std::map<std::string, TSlotPlay> fFits;
    std::deque<std::string> fOrder; // oldest first, to forget the oldest beyond a few dozen
};
