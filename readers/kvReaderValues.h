#pragma once
// Values every reader driver reads the same way: wavelengths from the assay's
// filter texts, the nearest installed filter, numbers from reader fields.
#include <fx.h>

// The integer value of a wavelength text: the decimal number at its start
// (leading blanks skipped, a sign allowed, clamped to 32 bits); 0 without one.
int kvWavelength(const FXString& text);

// One installed filter of a reader.
struct sReaderFilter {
  int wavelength;  // nm
  int number;      // the reader's filter number or position
};

// Index of the filter nearest to `wavelength` (count > 0): an entry replaces
// the candidate only when strictly nearer, so ties keep the earlier entry.
// `distance` receives the nearest distance in nm.
int kvNearestFilter(const sReaderFilter* filters, int count, int wavelength, long long* distance);

// The leading whole numbers of a text separated by white space, as
// "%d %d ..." reads them (each clamped to 32 bits): at most `most`, stopping
// at the first word that is not a number. Their count.
int kvScanNumbers(const char* text, int* numbers, int most);

// The number at the start of a field of `length` bytes (it stops at a zero
// byte too): leading blanks, a sign, digits with a decimal point and an
// exponent; the conversion stops at the first character that cannot continue
// a number; 0 when there is none. Only decimal numbers: no "inf", "nan" or hex.
double kvFieldNumber(const char* field, int length);
