// The manual control window: five sliders that drive the lamps live, and four buttons that take
// the slider levels over into one row of the schema editor. It only raises events; the main
// window connects them.
#pragma once

#include "ModeTypes.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QSlider;
class QSpinBox;

namespace Ui {
class TManualForm;
}

using TManualChangedEvent =
    std::function<void(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5)>;
using TSetIntervalEvent = TManualChangedEvent;
using TSetPeakEvent = TManualChangedEvent;
using TSetEveningEvent = TManualChangedEvent;
using TSetNightEvent = TManualChangedEvent;

class TManualForm : public QDialog {
    Q_OBJECT
  public:
    explicit TManualForm(QWidget* Owner = nullptr);
    ~TManualForm() override;

    const TManualChangedEvent& OnManualChanged() const { return fOnManualChanged; }
    void SetOnManualChanged(TManualChangedEvent h) { fOnManualChanged = std::move(h); }
    const TSetIntervalEvent& OnSetInterval() const { return fOnSetInterval; }
    void SetOnSetInterval(TSetIntervalEvent h) { fOnSetInterval = std::move(h); }
    const TSetPeakEvent& OnSetPeak() const { return fOnSetPeak; }
    void SetOnSetPeak(TSetPeakEvent h) { fOnSetPeak = std::move(h); }
    const TSetEveningEvent& OnSetEvening() const { return fOnSetEvening; }
    void SetOnSetEvening(TSetEveningEvent h) { fOnSetEvening = std::move(h); }
    const TSetNightEvent& OnSetNight() const { return fOnSetNight; }
    void SetOnSetNight(TSetNightEvent h) { fOnSetNight = std::move(h); }

    void DoManualChanged(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void DoSetInterval(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void DoSetPeak(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void DoSetEvening(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void DoSetNight(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);

    // Puts the sliders at `Levels` without raising anything: where the lamps are when the window
    // opens.
    void SetLevels(const TLevels& Levels);
    // The five slider positions.
    TLevels Levels() const;

    // The dimmer refused or did not answer: "Fout opgetreden !" shows in the window, and the
    // sliders stop sending (manual mode has ended; "S&top" still closes).
    void ShowFailure();
    bool Failed() const { return fFailed; }

    Ui::TManualForm& Form() { return *ui; }

    // The modal result of "S&top": the toolkit's abort result.
    static constexpr int mrAbort = 3;

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    void tbLightChange();
    void btnIntervalClick();
    void btnPeakClick();
    void btnEveningClick();
    void btnNightClick();
    // Calls Event with this window and the five slider positions.
    void Raise(void (TManualForm::*Event)(QObject*, int32_t, int32_t, int32_t, int32_t, int32_t));

    void ShowLevels();
    // Each lamp's slider and number box.
    std::array<std::pair<QSlider*, QSpinBox*>, LAMPCOUNT> Rows() const;

    std::unique_ptr<Ui::TManualForm> ui;
    bool fFailed = false;
    TManualChangedEvent fOnManualChanged;
    TSetIntervalEvent fOnSetInterval;
    TSetPeakEvent fOnSetPeak;
    TSetEveningEvent fOnSetEvening;
    TSetNightEvent fOnSetNight;
};

// The manual control window while it is open.
extern TManualForm* ManualForm;
