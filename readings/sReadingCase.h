#pragma once
// One case of a reading: its stored data and its place on the plates.
#include <fx.h>

#include <vector>

struct sReadingCase {
  FXString id;
  FXString readingId;
  // The reading id was drawn by this window (a new reading's, or one a save
  // drew because the control ODs changed) and no save has stored the case
  // under it yet. Another copy may have stored a reading under the same id
  // meanwhile: the save looks again inside its write. When the row's write
  // failed, the retry keeps it, so the case joins the cases of its reading
  // that were stored with it.
  bool idDrawn = false;
  int count = 0;       // samples
  int replicates = 0;  // positions per sample minus 1
  FXString age;
  int factor = 1;      // 1..4
  int startCell = 0;   // position of the first sample on its start plate
  int startPlate = 0;  // plate of the reading holding the first sample
  int pairs = 0;       // 1 when each sample takes two wells
  int plateCount = 0;  // plates the samples occupy
  // Replicate r of sample s, well k at ((s * (replicates + 1)) + r) * w + k.
  std::vector<double> sampleValues;
  // One block per plate from the start plate, in the stored layout of the
  // reading's controls (sReading::blockStride values each).
  std::vector<double> controlValues;
  FXString templateId;
  FXString veterinarian;
  FXString controlText;  // controls_defs as it was when the case was read
  FXString readingDate;
  FXString technician;
  FXString reason;
  FXString lot;
  FXString expDate;
  FXString spType;
  FXString bleedDate;
  FXString comments;
  FXString population;
  // The assay id is the reading's (sReading::assayId); cases do not copy it.
  FXString breed1;
  FXString breed2;
  int readingIndex = 0;

  int controlValueCount() const { return static_cast<int>(controlValues.size()); }
};
