// "Natuur...": one schema's calendar settings (the sun of a place, the moon's light in the night, an
// acclimation over days), each switched on or off by its group's check box.
#pragma once

#include "NatureSettings.h"

#include <QDate>
#include <QDialog>

#include <array>

#include <memory>

namespace Ui {
class TNatureDialog;
}

class TNatureDialog : public QDialog {
    Q_OBJECT
  public:
    // A place offered by name; "Eigen coördinaten" takes the boxes as typed.
    struct TPlace {
        const char* Name;
        int32_t Latitude;  // micro-degrees
        int32_t Longitude; // micro-degrees
    };
    static const std::array<TPlace, 10>& Places();

    // `Today` fills the start of an acclimation that is switched on for the first time.
    TNatureDialog(const TNatureSettings& Settings, const QDate& Today, QWidget* Parent = nullptr);
    ~TNatureDialog() override;

    // What the boxes say; a group switched off gives no setting.
    TNatureSettings Settings() const;
    Ui::TNatureDialog& Form() { return *ui; }

  private:
    void PlaceChosen();
    void ClockChosen();
    std::unique_ptr<Ui::TNatureDialog> ui;
};
