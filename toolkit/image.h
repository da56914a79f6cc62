// An image: a rectangle that shows a picture.
#pragma once

#include <string>

#include "toolkit/control.h"

class TImage : public TControl {
 public:
  static constexpr const char kKindName[] = "TImage";

  explicit TImage(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // Whether the picture is resampled to fill the control rather than drawn at its own size.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { UpdateState(stretch_, stretch); }

  // Stretch and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

 private:
  bool stretch_ = false;
};
