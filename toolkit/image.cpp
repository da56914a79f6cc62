// An image: a rectangle that shows a picture.
#include "toolkit/image.h"

#include "toolkit/property_values.h"

bool TImage::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Stretch") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetStretch(v); });
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

void TImage::SetPicture(TPictureDrawer drawer) {
  picture_ = std::move(drawer);
  StateChanged(TChange::kLook);
}

TWindowParams TImage::WindowParams() const { return {nullptr, 0, 0, 0}; }

void TImage::Paint(HDC dc) {
  RECT area;
  GetClientRect(Handle(), &area);
  if (picture_) {
    picture_(dc, area, stretch_);
  } else {
    FillRect(dc, &area, ParentBackgroundBrush(dc));
  }
}
