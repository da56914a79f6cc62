// A panel: a plain container for other controls, with an optional etched or raised frame.
#pragma once

#include <string>

#include "base/handles.h"
#include "toolkit/color.h"
#include "toolkit/control.h"

// The look of one of a panel's two frames.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TControl {
 public:
  static constexpr const char kKindName[] = "TPanel";
  using TBevelCut = ::TBevelCut;
  using enum ::TBevelCut;

  explicit TPanel(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }
  bool AcceptsChildren() const override { return true; }

  // The background colour; the dialog face colour unless set.
  TColor Color() const { return color_; }
  void SetColor(TColor color) { UpdateState(color_, color, TChange::kColor); }
  // The outer and inner frames, drawn BevelWidth pixels wide each; neither is drawn unless set.
  // A lowered frame has the shadow at its top and left and the highlight at its bottom and
  // right; a raised one the reverse.
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut) { UpdateState(bevelOuter_, cut, TChange::kLook); }
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut cut) { UpdateState(bevelInner_, cut, TChange::kLook); }
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width) { UpdateState(bevelWidth_, width, TChange::kLook); }
  // Whether the panel shows its parent's (themed) background instead of painting its own Color.
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool parentBackground) { UpdateState(parentBackground_, parentBackground, TChange::kColor); }

  // Caption, Color, BevelOuter, BevelInner, BevelWidth, ParentBackground and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  // The brush of the panel's background, as its children's backgrounds take it.
  HBRUSH BackgroundBrush();

  HBRUSH OnChildColor(TControl& child, HDC dc) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  TWindowParams WindowParams() const override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc) override;
  void ApplyChange(TChange change) override;

 private:
  // The colour the panel shows: its own, or the dialog face when it shows its parent's.
  TColor BackgroundColor() const;

  TBrushHandle brush_;  // of an own colour; the system's brushes are shared
  TColor color_ = kColorDialogFace;
  TBevelCut bevelOuter_ = bvNone;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  bool parentBackground_ = true;
};
