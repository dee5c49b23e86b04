#pragma once
// The one way the program shows message boxes and the choice box.
// Texts are always passed as data ("%s"), never as a format.
#include <fx.h>

#include <deque>
#include <functional>
#include <vector>

class kvMessage {
public:
  enum Kind { ERROR, WARNING, QUESTION, INFORMATION, CHOICE, INPUT };

  // owner: the window that owns the box; null means the main window when it
  // exists, else the application. opts: MBOX_OK, MBOX_YES_NO, ...
  // initial: the answer whose button starts with the focus, the one Enter
  // gives (MBOX_CLICKED_NO where Yes destroys stored data); 0 keeps the
  // toolkit's first button. Returns MBOX_CLICKED_*.
  static FXuint error(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text, FXuint initial = 0);
  static FXuint warning(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text,
                        FXuint initial = 0);
  static FXuint question(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text,
                         FXuint initial = 0);
  static FXuint information(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text,
                            FXuint initial = 0);
  // The answer Enter gives on a box of these buttons and that initial answer.
  static FXuint enterAnswer(FXuint opts, FXuint initial);
  // Box owned by the application itself (fatal errors, the language choice).
  static FXuint appError(FXuint opts, const FXString& caption, const FXString& text);
  // Choice box of the items, each shown on one line (its TABs and line
  // breaks as blanks): item i is line i. Returns the chosen index or -1.
  static FXint choice(FXWindow* owner, const FXString& caption, const FXString& text, FXIcon* icon,
                      const std::vector<FXString>& items);

  // Input box for a whole number from lo to hi; `value` holds the number
  // shown first and, on OK, the one entered. False on Cancel.
  static bool getInteger(FXWindow* owner, const FXString& caption, const FXString& label, FXint& value, FXint lo,
                         FXint hi);
  // The queued answer that cancels an input box.
  static const FXint CANCELLED = -2147483647 - 1;

  // Test seam. While `answers` holds values, boxes are not shown: each one is
  // recorded in `shown` and answered from the front of the queue. With the
  // queue empty and `unexpected` set, a box is not shown either: it is
  // recorded, told to `unexpected`, and declined (Cancel where the box has
  // it, else No, else OK; a choice or an input box: Cancel), so that the code
  // goes on and never repeats what failed.
  struct Shown {
    Kind kind;
    FXString caption;
    FXString text;
    int waitCursor = 0;  // wait cursor depth while the box was up
    FXuint enter = 0;    // the answer Enter would have given (MBOX_CLICKED_*)
  };
  static std::deque<FXint> answers;
  static std::vector<Shown> shown;
  // Called with each box answered from the queue (lets a test react to it).
  static std::function<void(const Shown&)> answered;
  static std::function<void(const Shown&)> unexpected;
  // Called with the application before a real box runs its modal loop.
  static void (*beforeModal)(FXApp*);

  // Width a box needs for its whole caption in the window manager's title bar.
  static FXint titledWidth(FXApp* app, const FXString& caption);

  // The owner used when none is given; set by the main window.
  static FXWindow* defaultOwner;

private:
  // Records a box the seam answers; false when it is to be shown for real.
  static bool seam(Kind kind, const FXString& caption, const FXString& text, FXuint opts, FXuint enter, FXint& answer);
  static FXuint show(Kind kind, FXWindow* owner, bool appOwned, FXuint opts, const FXString& caption,
                     const FXString& text, FXuint initial = 0);
};
