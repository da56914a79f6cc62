// A label: a text on its parent's background, sized to its text unless told otherwise.
#pragma once

#include <string>

#include "toolkit/color.h"
#include "toolkit/control.h"

class TLabel : public TControl {
 public:
  static constexpr const char kKindName[] = "TLabel";

  explicit TLabel(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // Whether the label takes the size of its text (measured once it has a window); a label of
  // fixed size keeps the size it was given.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { UpdateState(autoSize_, autoSize, TChange::kLook); }
  // Whether a text wider than the label continues on the next line.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap) { UpdateState(wordWrap_, wordWrap, TChange::kLook); }
  // The text's colour; the system's window-text colour unless set.
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color) { UpdateState(fontColor_, color, TChange::kColor); }
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold) { UpdateState(fontBold_, bold, TChange::kFont); }

  // Caption, AutoSize, WordWrap, FontColor, FontBold and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  // The label's text colour; its background is its parent's.
  HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;
  HFONT WindowFont() const override;

 private:
  // An auto-sized label takes the size of its text in its font.
  void FitToText();

  bool autoSize_ = true;
  bool wordWrap_ = false;
  TColor fontColor_ = kColorWindowText;
  bool fontBold_ = false;
};
