#pragma once
// The application's wait cursor, counted here as the toolkit counts it: an end
// with no wait cursor shown does nothing. Works without a display (tests).
class kvWaitCursor {
public:
  static void begin();
  static void end();
  // How many begins are not yet ended.
  static int depth();
  // Ends every begin (for tests that start afresh).
  static void reset();
};
