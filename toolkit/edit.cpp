// An edit box: one line of text the user types.
#include "toolkit/edit.h"

TEdit::TEdit(std::string name) : TTextBox(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

// ---- Window ----

TWindowParams TEdit::WindowParams() const { return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 0}; }
