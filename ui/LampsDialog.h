// "Lampen...": the program's lamps (per lamp the watts it draws and the PPFD it gives at 100 %) and
// the price of a kWh. Every box may stay empty: that value is not set.
#pragma once

#include "LampSettings.h"

#include <QDialog>

#include <array>

class QLineEdit;

class TLampsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TLampsDialog(const TLampSettings& Lamps, QWidget* Parent = nullptr);

    // What the boxes say; valid after the dialogue was accepted.
    TLampSettings Settings() const { return fSettings; }

    // The boxes, named edWatts1..5, edPpfd1..5 and edPrice.
    QLineEdit* Watts(size_t Lamp) const { return fWatts[Lamp]; }
    QLineEdit* Ppfd(size_t Lamp) const { return fPpfd[Lamp]; }
    QLineEdit* Price() const { return fPrice; }

    void accept() override;

  private:
    std::array<QLineEdit*, LAMPCOUNT> fWatts{};
    std::array<QLineEdit*, LAMPCOUNT> fPpfd{};
    QLineEdit* fPrice = nullptr;
    TLampSettings fSettings;
};
