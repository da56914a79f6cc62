// A panel: a plain container for other controls, with an optional etched or raised frame.
#include "toolkit/panel.h"

#include "toolkit/property_values.h"

namespace {

constexpr TEnumName<TBevelCut> kBevelCutNames[] = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};

}  // namespace

bool TPanel::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "Color") return ApplyValue(ParseColorValue, value, error, [this](TColor c) { SetColor(c); });
  if (property == "BevelOuter") {
    return ApplyEnumValue(kBevelCutNames, value, error, [this](TBevelCut c) { SetBevelOuter(c); });
  }
  if (property == "BevelInner") {
    return ApplyEnumValue(kBevelCutNames, value, error, [this](TBevelCut c) { SetBevelInner(c); });
  }
  if (property == "BevelWidth") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int w) { SetBevelWidth(w); });
  }
  if (property == "ParentBackground") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool b) { SetParentBackground(b); });
  }
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TPanel::WindowParams() const {
  // The Tab key and the access keys look inside the panel for its controls.
  return {nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0};
}

TColor TPanel::BackgroundColor() const { return parentBackground_ ? kColorDialogFace : color_; }

HBRUSH TPanel::BackgroundBrush() {
  const TColor color = BackgroundColor();
  if (IsSystemColor(color)) return SystemColorBrush(color);
  if (!brush_.Valid()) brush_.Reset(CreateSolidBrush(color));
  return brush_.Get();
}

void TPanel::ApplyChange(TChange change) {
  if (change == TChange::kColor) brush_.Reset();
  TControl::ApplyChange(change);
  // The children draw their backgrounds in the panel's colour.
  if (change == TChange::kColor) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH TPanel::OnChildColor(TControl& child, HDC dc) {
  // Texts and boxes stand on the panel's own background.
  return child.PrepareDrawing(dc, BackgroundBrush(), ResolvedColor(BackgroundColor()));
}

bool TPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
    case DM_GETDEFID:
      // A text box of many lines takes Escape and Enter itself and hands them to its parent as
      // a dialog's box would: they belong to the window, not to the panel in between.
      result = SendMessageW(GetAncestor(Handle(), GA_ROOT), message, wParam, lParam);
      return true;
    case WM_COMMAND:
      if (lParam != 0) break;
      result = SendMessageW(GetAncestor(Handle(), GA_ROOT), message, wParam, lParam);
      return true;
    default:
      break;
  }
  return TControl::OnMessage(message, wParam, lParam, result);
}

namespace {

// The edge flags of one frame.
UINT FrameEdge(TBevelCut cut, bool outer) {
  if (cut == bvLowered) return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
  if (cut == bvRaised) return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
  return 0;
}

}  // namespace

void TPanel::Paint(HDC dc) {
  RECT area;
  GetClientRect(Handle(), &area);
  FillRect(dc, &area, BackgroundBrush());
  // The outer frame, then the inner one inside it, each BevelWidth pixels wide.
  for (const bool outer : {true, false}) {
    const TBevelCut cut = outer ? bevelOuter_ : bevelInner_;
    if (cut == bvNone) continue;
    for (int i = 0; i < bevelWidth_; ++i) {
      if (const UINT edge = FrameEdge(cut, outer)) DrawEdge(dc, &area, edge, BF_RECT);
      InflateRect(&area, -1, -1);
    }
  }
}
