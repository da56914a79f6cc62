// A bevel: an etched line or frame that separates parts of a window.
#pragma once

#include <string>

#include "toolkit/control.h"

// What a bevel draws: a frame round its rectangle or one line along one of its edges (a
// spacer draws nothing).
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
// Whether the bevel looks cut into the surface or standing out of it.
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
 public:
  static constexpr const char kKindName[] = "TBevel";
  using TBevelShape = ::TBevelShape;
  using enum ::TBevelShape;
  using TBevelStyle = ::TBevelStyle;
  using enum ::TBevelStyle;

  explicit TBevel(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape) { UpdateState(shape_, shape, TChange::kLook); }
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style) { UpdateState(style_, style, TChange::kLook); }

  // Shape, Style and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  TWindowParams WindowParams() const override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};
