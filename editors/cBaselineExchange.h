#pragma once
// The baseline list window's Export and Import: baselines moved between
// databases through exchange files, which hold only baselines.
#include <fx.h>

#include <vector>

class cBaselineExchange {
public:
  // The exchange file save dialog of the case export.
  static FXString getFileNameEx();
  // Its open dialog, with the baseline import's confirmation.
  static FXString getFileNameIm();
  // Export: the baselines of the given ids (the selected rows, top to
  // bottom) into the file the user chooses.
  static void onCmdExport(const std::vector<FXString>& ids);
  // Import: every baseline of the file the user chooses, under a new id
  // where its own is taken.
  static void onCmdImport();

  // Without a window: the same with the file name given (empty: nothing).
  static void exportTo(const std::vector<FXString>& ids, const FXString& name);
  static void importFrom(const FXString& name);
};
