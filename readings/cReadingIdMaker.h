#pragma once
// Reading ids: the seconds of the clock followed by one draw of the random
// generator. The generator is shared (the colour chain reseeds it), so two
// readings of the same second could draw alike: an id is drawn again while
// the case table holds it or this run has given it out already.
#include <fx.h>

#include <ctime>

class cDataLink;

class cReadingIdMaker {
public:
  // Seeds the generator with the time, as a new reading or a save begins.
  static void start(time_t now);
  // The next free id for that time. link: the database whose cases must not
  // share it (may be null or closed).
  static FXString next(cDataLink* link, time_t now);
  // start and next together: a new reading's id.
  static FXString make(cDataLink* link, time_t now);
  // True when the case table of link holds a case of that reading id.
  static bool isStored(cDataLink* link, const FXString& id);
  // Forgets the ids given out (tests only).
  static void forget();
};
