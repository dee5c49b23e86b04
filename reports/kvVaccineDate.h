#pragma once
// The estimate of the vaccination date report without any window: per case,
// the days after the bleed date at which the titers fall to a target titer,
// by halving the mean titer once per half-life or from percentile titers, and
// the rows and texts of its page.
#include <fx.h>

#include <vector>

struct sReportReadings;

// The choices of a run, as the option dialog hands them over.
struct sVaccineDateOptions {
  int formulaType = 1;  // 1 halving, 2 percentile
  int meanType = 2;     // 1 arithmetic, 2 geometric (halving only)
  int sortType = 1;     // 1 by assay id, 2 by case id
  double targetTiter = 100;
  double halfLife = 2.35;
  double percentile1 = 75;
  double percentile2 = 25;  // 0: no second percentile
  double samplingDay = 0;
};

// The titers of one case in walk order, with their sum and log sum.
struct sCaseTiters {
  std::vector<double> list;
  double sum = 0;
  double logSum = 0;  // decimal logarithms of the entries that are not 0
  // A titer of -9999 or lower (no valid ratio) enters as 0.
  void add(double titer);
};

// What a case's row shows. Every value is held as a double: titers of a
// steep titer equation go past the 32-bit range.
struct sVaccineEstimate {
  bool hasTiters = false;  // false: the case gave no titer at all
  double A = 0, M = 0, SD = 0, CV = 0;
  double t1 = 0, t2 = 0;
  long long days1 = 0, days2 = 0;
};

// Whole days of an estimate, halves away from zero; 0 for a value that is no
// finite number.
long long kvWholeDays(double x);

// Days of the halving method before rounding: M halved once per half-life
// while the half stays at or above T, the rest interpolated in the last
// half-life. 0 unless M is a finite number above T.
double kvHalvingDays(double M, double T, double halfLife);

// The entries cut toward zero and sorted ascending.
std::vector<double> kvPercentileEntries(const std::vector<double>& titers);
// The sorted entry at percentile p (round(p / 100 * k), kept inside the list);
// the list must not be empty.
double kvPercentileTiter(const std::vector<double>& sorted, double p);
// Days of the percentile method before rounding: the distance of t to T on
// the base-2 scale times the half-life, plus 4 less the sampling day. 0
// unless t is a finite number above T.
double kvPercentileDays(double t, double T, double halfLife, double samplingDay);

// The statistics and days of a case.
sVaccineEstimate kvEstimate(const sCaseTiters& titers, const sVaccineDateOptions& o);

// The date a number of days after the bleed date ("%Y-%m-%d"), or the bleed
// date as stored when it does not read as a date from 1970-01-01 on
// (computed then false).
FXString kvEstimatedDate(const FXString& bleedDate, long long days, bool* computed = nullptr);

// The cells of a case's row and of the header, 7 (halving) or 8 (percentile).
std::vector<FXString> kvVaccineDateCells(const sVaccineDateOptions& o, const FXString& assayId,
                                         const FXString& caseId, const FXString& bleedDate,
                                         const sVaccineEstimate& e);
std::vector<FXString> kvVaccineDateHeader(const sVaccineDateOptions& o);

// The parameter lines under the title ("key: value", numbers in %G).
std::vector<FXString> kvVaccineDateParameters(const sVaccineDateOptions& o);

// The rows of every loaded case, evaluated (replicates averaged, only the
// titer computed) and ordered by the sort choice. False when there is no case
// or memory ran out (memoryOut set).
bool kvVaccineDateRows(sReportReadings& loaded, const sVaccineDateOptions& o,
                       std::vector<std::vector<FXString>>& rows, bool* memoryOut = nullptr);
