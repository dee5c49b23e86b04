/*
 * Makes reading ids from the clock seconds followed by one random draw. Every id given out is kept
 * in a process-wide set, so one run never hands out the same id twice. The database is also asked
 * whether a case already holds the id. start seeds the generator, next draws, and make does both.
 */
#include "cReadingIdMaker.h"

#include <set>
#include <string>

#include "cDataLink.h"
#include "kvPlatform.h"
#include "kvSql.h"

static std::set<std::string>& givenOut() {
  static std::set<std::string> ids;
  return ids;
}

void cReadingIdMaker::start(time_t now) { kvSrand(static_cast<unsigned int>(now)); }

bool cReadingIdMaker::isStored(cDataLink* link, const FXString& id) {
  if (!link || !link->isOpened()) return false;
  kvResult res = link->query("SELECT 1 FROM t_gncases WHERE reading_oid=" + kvQuote(id) + " LIMIT 1;", false);
  return res && res->getRowCount() > 0;
}

FXString cReadingIdMaker::next(cDataLink* link, time_t now) {
  // The generator has 32768 values; once they are all taken for one second,
  // the following second is used.
  for (long long seconds = now;; seconds++) {
    for (int draw = 0; draw < 32768; draw++) {
      FXString id = FXStringFormat("%lld%d", seconds, kvRand());
      // An id given out before, or one a stored case already holds, is drawn again.
      if (givenOut().count(id.text()) || isStored(link, id)) continue;
      givenOut().insert(id.text());
      return id;
    }
  }
}

FXString cReadingIdMaker::make(cDataLink* link, time_t now) {
  start(now);
  return next(link, now);
}

void cReadingIdMaker::forget() { givenOut().clear(); }
