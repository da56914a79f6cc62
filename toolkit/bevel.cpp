// A bevel: an etched line or frame that separates parts of a window.
#include "toolkit/bevel.h"

#include "toolkit/property_values.h"

namespace {

constexpr TEnumName<TBevelShape> kBevelShapeNames[] = {
    {"bsBox", bsBox},           {"bsFrame", bsFrame},         {"bsTopLine", bsTopLine}, {"bsBottomLine", bsBottomLine},
    {"bsLeftLine", bsLeftLine}, {"bsRightLine", bsRightLine}, {"bsSpacer", bsSpacer}};
constexpr TEnumName<TBevelStyle> kBevelStyleNames[] = {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}};

}  // namespace

bool TBevel::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Shape") {
    return ApplyEnumValue(kBevelShapeNames, value, error, [this](TBevelShape v) { SetShape(v); });
  }
  if (property == "Style") {
    return ApplyEnumValue(kBevelStyleNames, value, error, [this](TBevelStyle v) { SetStyle(v); });
  }
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TBevel::WindowParams() const {
  // Drawn by the toolkit, so that a line lies exactly where the shape says, on the parent's
  // background; it takes no clicks.
  return {nullptr, 0, 0, 0};
}

void TBevel::Paint(HDC dc) {
  RECT area;
  GetClientRect(Handle(), &area);
  FillRect(dc, &area, ParentBackgroundBrush(dc));
  // A lowered bevel has its shadow line first (top, left) and its highlight line after it; a
  // raised one the reverse.
  const UINT edge = style_ == bsLowered ? EDGE_ETCHED : EDGE_BUMP;
  switch (shape_) {
    case bsBox:
    case bsFrame:
      DrawEdge(dc, &area, shape_ == bsBox ? (style_ == bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER) : edge, BF_RECT);
      break;
    case bsTopLine:
      DrawEdge(dc, &area, edge, BF_TOP);
      break;
    case bsBottomLine:
      area.top = area.bottom - 2;
      DrawEdge(dc, &area, edge, BF_TOP);
      break;
    case bsLeftLine:
      DrawEdge(dc, &area, edge, BF_LEFT);
      break;
    case bsRightLine:
      area.left = area.right - 2;
      DrawEdge(dc, &area, edge, BF_LEFT);
      break;
    case bsSpacer:
      break;
  }
}

bool TBevel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // A line takes no clicks: they go to what lies beneath.
  if (message == WM_NCHITTEST) {
    result = HTTRANSPARENT;
    return true;
  }
  return TControl::OnMessage(message, wParam, lParam, result);
}
