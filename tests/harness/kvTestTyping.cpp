/*
 * Turns a string into key strokes sent through kvStroke to a focused text control whose whole text
 * is selected, so the typed characters replace the selection. A newline becomes Return, and each
 * other character is pressed by its code with its own text.
 */
#include "kvTestTyping.h"

#include <fxkeys.h>

#include "kvTestSupport.h"

static void press(FXWindow* window, FXuint code, const FXString& text = FXString()) {
  kvStroke(window, code, text);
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
