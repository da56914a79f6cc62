// A top-level window: the root of its controls, with a modal result and a close query.
#include "toolkit/form.h"

namespace {

constexpr TEnumName<TFormBorderStyle> kBorderStyleNames[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
constexpr TEnumName<TPosition> kPositionNames[] = {{"poDesigned", poDesigned},
                                                   {"poDefault", poDefault},
                                                   {"poScreenCenter", poScreenCenter},
                                                   {"poDesktopCenter", poDesktopCenter},
                                                   {"poMainFormCenter", poMainFormCenter},
                                                   {"poOwnerFormCenter", poOwnerFormCenter}};

}  // namespace

TForm::TForm(std::string name) : TControl(std::move(name)) { SetDefaultVisible(false); }

bool TForm::Close(int modalResult) {
  if (closed_) return true;
  SetModalResult(modalResult);
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) {
    SetModalResult(kModalResultNone);
    return false;
  }
  UpdateState(closed_, true);
  SetVisible(false);
  return true;
}

void TForm::ScaleBy(int numerator, int denominator) {
  if (numerator == denominator) return;
  SetClientWidth(MulDiv(clientWidth_, numerator, denominator));
  SetClientHeight(MulDiv(clientHeight_, numerator, denominator));
  ScaleChildrenBy(numerator, denominator);
}

bool TForm::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "ClientWidth") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetClientWidth(v); });
  }
  if (property == "ClientHeight") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetClientHeight(v); });
  }
  if (property == "BorderStyle") {
    return ApplyEnumValue(kBorderStyleNames, value, error, [this](TFormBorderStyle v) { SetBorderStyle(v); });
  }
  if (property == "SystemMenu") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetSystemMenu(v); });
  }
  if (property == "MinimizeBox") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetMinimizeBox(v); });
  }
  if (property == "MaximizeBox") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetMaximizeBox(v); });
  }
  if (property == "Position") {
    return ApplyEnumValue(kPositionNames, value, error, [this](TPosition v) { SetPosition(v); });
  }
  return TControl::SetProperty(property, value, error);
}

void TForm::ThrowMissingControl(std::string_view name) const {
  throw EFormError("window \"" + Name() + "\" has no control \"" + std::string(name) + "\"");
}

void TForm::ThrowWrongKind(const TControl& control, std::string_view wantedKind) const {
  throw EFormError("control \"" + control.Name() + "\" of window \"" + Name() + "\" is a " + control.KindName() +
                   ", not a " + std::string(wantedKind));
}
