// A progress bar: how far a long task has gone, as a bar that fills from left to right.
#include "toolkit/progress_bar.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "toolkit/property_values.h"

TProgressBar::TProgressBar(std::string name) : TControl(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

void TProgressBar::SetRange(int min, int max) {
  if (max < min) max = min;
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  StateChanged(TChange::kItems);
}

void TProgressBar::SetPosition(int position) {
  UpdateState(position_, std::clamp(position, min_, max_), TChange::kItems);
}

bool TProgressBar::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Min") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetRange(v, max_); });
  if (property == "Max") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetRange(min_, v); });
  if (property == "Position") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetPosition(v); });
  return TControl::SetProperty(property, value, error);
}

TWindowParams TProgressBar::WindowParams() const {
  // The progress bar's class belongs to the common controls, made known once.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)registered;  // a class Windows does not know shows up as a window it refuses
  return {PROGRESS_CLASSW, PBS_SMOOTH, 0, 0};
}

void TProgressBar::HandleCreated() { ApplyChange(TChange::kItems); }

void TProgressBar::ApplyChange(TChange change) {
  if (change == TChange::kItems) {
    // The range and the position: the bar's "items".
    SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
    return;
  }
  TControl::ApplyChange(change);
}
