// An image: a rectangle that shows a picture.
#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

class TImage : public TControl {
 public:
  static constexpr const char kKindName[] = "TImage";

  explicit TImage(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // Whether the picture is resampled to fill the control rather than drawn at its own size.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { UpdateState(stretch_, stretch, TChange::kLook); }

  // Stretch and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  // What draws the picture into the control's window: given the device context and the
  // rectangle to fill (the control's client area when stretched, the picture's own size
  // otherwise is the drawer's to decide). Without one the image shows its parent's background.
  using TPictureDrawer = std::function<void(HDC dc, const RECT& area, bool stretch)>;
  void SetPicture(TPictureDrawer drawer);
  bool HasPicture() const { return static_cast<bool>(picture_); }

 protected:
  TWindowParams WindowParams() const override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc) override;

 private:
  TPictureDrawer picture_;
  bool stretch_ = false;
};
