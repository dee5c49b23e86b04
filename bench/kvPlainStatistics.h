#pragma once
// Groups and statistics as a plain loop works them out: the floor the
// program's evaluation is measured against.
#include <algorithm>
#include <cmath>
#include <vector>

// whole: mean, geometric mean, SD and CV shown as whole numbers (EU, titer).
inline void kvPlainStatistics(const std::vector<double>& v, bool whole, double out[6]) {
  double min = 999999, max = 0, sum = 0, logs = 0;
  for (double x : v) {
    min = std::min(min, x);
    max = std::max(max, x);
    sum += x;
    if (x != 0) logs += std::log10(x);
  }
  const double n = static_cast<double>(v.size()), mean = sum / n;
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  const double sd = std::sqrt(squares / n);
  const double s[6] = {min, max, mean, std::pow(10.0, logs / n), sd,
                       mean != 0 ? std::round(sd * 100 / mean * 10) / 10 : 0};
  for (int i = 0; i < 6; i++) out[i] = whole && i >= 2 ? std::round(s[i]) : s[i];
}

// The group of v: the number of the first n limits before the first above it.
inline double kvPlainGroup(double v, const double* limits, int n) {
  if (v == -9999) return -9999;
  if (v <= 0) return 0;
  int g = 0;
  while (g < n && !(limits[g] > v)) g++;
  return g;
}
