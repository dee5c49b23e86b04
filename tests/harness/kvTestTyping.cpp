#include "kvTestTyping.h"

#include <fxkeys.h>

static void press(FXWindow* window, FXuint code, const FXString& text = FXString()) {
  FXEvent ev;
  ev.type = SEL_KEYPRESS;
  // No modifier: left unset, a Control bit turns "v" into a paste.
  ev.state = 0;
  ev.code = code;
  ev.text = text;
  window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
  ev.type = SEL_KEYRELEASE;
  window->handle(window, FXSEL(SEL_KEYRELEASE, 0), &ev);
}

static void typeKeys(FXWindow* window, const std::string& text) {
  if (text.empty()) press(window, KEY_BackSpace);
  for (char c : text) {
    if (c == '\n')
      press(window, KEY_Return);
    else
      press(window, static_cast<unsigned char>(c), FXString(c, 1));
  }
}

void kvType(FXTextField* field, const std::string& text) {
  field->setFocus();
  field->selectAll();
  typeKeys(field, text);
}

void kvType(FXText* area, const std::string& text) {
  area->setFocus();
  area->selectAll();
  typeKeys(area, text);
}

void kvEnter(FXTextField* field) { press(field, KEY_Return); }
