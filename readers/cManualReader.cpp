/*
 * Shared steps of the hand-operated readers: prompt builds the instruction box from the filter
 * texts and the caller's steps, receive gathers one reader message a byte at a time up to its end
 * byte, and fieldValue turns a field into a number held to single precision.
 */
#include "cManualReader.h"

#include "cSerialLink.h"
#include "kvMessage.h"
#include "kvReaderValues.h"
#include "kvWaitCursor.h"

static bool readerWavelength(int nm) { return nm >= 190 && nm <= 1000; }

bool cManualReader::prompt(const char* steps) {
  // Checked only when there is a measuring wavelength; an out-of-range filterA is cleared, and the
  // filtering line is then left out.
  if (!filterA.empty()) {
    if (!readerWavelength(kvWavelength(filterA))) filterA = "";
    if (!readerWavelength(kvWavelength(filterB))) filterB = "";
  }
  FXString text = "Preparing to read data...\n\n";
  if (!filterA.empty()) {
    text += "Please use ";
    text += filterB.empty() ? "single wavelength filtering of " + filterA
                            : "double wavelength filtering of " + filterA + " and " + filterB;
    text += ".\n\n";
  }
  text += steps;
  text += "If you would like to cancel the operation please press \"Cancel\".";
  kvWaitCursor::end();
  // The filter texts come from the assay: the facade shows them as text.
  if (kvMessage::warning(nullptr, MBOX_OK_CANCEL, "Preparing data...", text) != MBOX_CLICKED_OK) {
    link->flush();
    return false;
  }
  kvWaitCursor::begin();
  kvWaitCursor::pendingEvents();
  return true;
}

int cManualReader::receive(char* buffer, int capacity, char end) {
  int count = 0;
  while (count < capacity) {
    char byte = 0;
    // A zero byte is what a time-out leaves: the reader fell silent.
    if (link->input(&byte, 1) == -1 || link->received() != 1 || byte == 0) return -1;
    buffer[count++] = byte;
    if (byte == end) break;
  }
  return count;
}

double cManualReader::fieldValue(const char* field, int length) {
  // The cast to float drops precision before the value returns as a double.
  return static_cast<float>(kvFieldNumber(field, length));
}
