#pragma once
// What long work does before it blocks: the application's wait cursor,
// counted here as the toolkit counts it (an end with no wait cursor shown does
// nothing), and letting pending events run. Works without a display (tests).
class kvWaitCursor {
public:
  // Lets the events waiting now run (and windows just shown paint).
  static void pendingEvents();
  static void begin();
  static void end();
  // How many begins are not yet ended.
  static int depth();
  // Ends every begin (for tests that start afresh).
  static void reset();
};
