#pragma once
// The case lists under report charts, and the age order of chronologies:
// shared by the side-by-side, combine and vaccination history reports, apart
// from any window.
#include <fx.h>

#include <functional>
#include <vector>

// The items joined by the separator (after every item but the last), a line
// break before an item that takes the running width beyond `limit`; the
// width then restarts at that item's. `width` measures an item as written,
// its separator included.
FXString kvCaseList(const std::vector<FXString>& items, const FXString& separator, int limit,
                    const std::function<int(const FXString&)>& width);

// The age value of a chart label: every "-" removed, the rest read in base
// 10, so that 12-3 gives 123 and 12 gives 12 (0 out of the 32-bit range).
int kvAgeValue(const FXString& label);

// The exchange passes of the chronology order over entries of these age
// values: pass p compares i and i + 1 for i < n - p and exchanges them when
// the second is younger, or, at equal ages, when `equalExchange(i)` says so;
// passes go on while one exchanged. `exchange(i)` swaps entries i and i + 1
// of everything the caller keeps in that order.
void kvAgePasses(std::vector<int> ages, const std::function<void(int)>& exchange,
                 const std::function<bool(int)>& equalExchange = nullptr);
