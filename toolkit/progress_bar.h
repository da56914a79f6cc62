// A progress bar: how far a long task has gone, as a bar that fills from left to right.
#pragma once

#include <string>

#include "toolkit/control.h"

class TProgressBar : public TControl {
 public:
  static constexpr const char kKindName[] = "TProgressBar";
  static constexpr int kDefaultHeight = 17;

  explicit TProgressBar(std::string name);
  const char* KindName() const override { return kKindName; }

  // The bar is empty at Min and full at Max; Position lies between them.
  int Min() const { return min_; }
  int Max() const { return max_; }
  // Sets both ends; Position is brought inside them.
  void SetRange(int min, int max);
  int Position() const { return position_; }
  // Moves the bar; a position outside the range is taken as the nearer end.
  void SetPosition(int position);

  // Min, Max, Position and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};
