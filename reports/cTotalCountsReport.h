#pragma once
// The total counts report: per case and over the selection, how many samples
// are positive, suspect, negative or in error by calculation A.
#include <fx.h>

#include "cDialogBox.h"
#include "kvReportLoad.h"

class cMDIReport;
class cSortList;

// The sort choice of the total counts report.
class cDLGReportTC : public cDialogBox {
  FXDECLARE(cDLGReportTC)
protected:
  cDLGReportTC() {}

private:
  cDLGReportTC(const cDLGReportTC&);
  cDLGReportTC& operator=(const cDLGReportTC&);

public:
  enum { ID_APPLY = 65, ID_LAST };
  explicit cDLGReportTC(FXWindow* owner);
  virtual ~cDLGReportTC();
  long onCmdApply(FXObject*, FXSelector, void*);

  FXint sortChoice = 1;  // 1 by assay id, 2 by case id
  FXDataTarget* sortTarget = nullptr;
};

class cTotalCountsReport {
public:
  cTotalCountsReport() : serial(++made) {}
  ~cTotalCountsReport();
  static void openCases(FXMDIClient* client, FXPopup* menu, cSortList& cases);
  void initialOptions() {}
  bool loadReadings(cSortList& cases);
  bool askPrefs();
  bool processReadings();

  cDLGReportTC* dialog = nullptr;
  cMDIReport* window = nullptr;
  int sortBy = 1;
  sReportReadings loaded;
  // Which report object this is, counted from the program's start: a run
  // makes a new one, even where the last one's freed memory is reused.
  const unsigned serial;

private:
  static inline unsigned made = 0;
};

extern cTotalCountsReport* oTotalCountsReport;
