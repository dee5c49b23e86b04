#pragma once
// The program's process-wide state inside a test program or benchmark.
#include <fx.h>

class cLanguage;

// The application object of this program (oApplicationManager), made and
// initialised once with HOME in a fresh folder; `create` also creates its
// windows (needs a display). A modal window that no kvAttendant attends is
// answered by it at once (kvTestSupport.h). A program with windows must ask for them on its
// first call: the display is opened then or never.
FXApp* kvTestApp(bool create = true);

// How many X events of a type (KeyRelease, ButtonRelease ...) with a detail
// (the key code, the button) the application has dispatched: fake input
// through the X server has been taken once its last event has.
unsigned long kvDispatched(int type, unsigned detail);

// What a program with windows lacks here, or null: the language package
// (KV_SOURCE_DIR naming the source tree) or a display. A benchmark reports
// it and stops, rather than waiting on a box that no one sees. Opens the
// display when there is one.
const char* kvWindowsMissing();

// The English package of the source tree (loaded once) made oLanguage, so
// that code under test shows its real texts. Does not touch the application.
cLanguage* kvLoadEnglish();

// Puts every process-wide state back as the program starts, with English as
// the language: the core's hooks and the window wiring, message queues and
// their seams, the wait cursor, the reading ids given out, the formula
// variables, the serial link's clock, simulated reader and last request, the
// scripted plates of the readers, the print system, the clock and the
// settings. Every new static the program gets is reset here.
void kvResetProgramState();

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"): what a benchmark
// reports of its memory.
double kvStatusKB(const char* key);
