/*
 * Copies and moves chart contents whose items and legend live in two heap dictionaries, each owned
 * by one cChartContent. A copy rebuilds both dictionaries entry by entry, with a new sChartObject
 * for each item. A move hands the dictionaries over. The destructor deletes both, and the item
 * dictionary deletes its sChartObjects as it is cleared.
 */
#include "cChartContent.h"

#include <utility>

namespace {

// The data set owns its items.
class cChartItems : public FXDict {
public:
  ~cChartItems() override { clear(); }

protected:
  // clear(), called in copyItems and in the destructor, frees each item through this.
  void deleteData(void* p) override { delete static_cast<sChartObject*>(p); }
};

void copyItems(const FXDict* from, FXDict* to) {
  // Clearing first frees the target's old items before the copies go in.
  to->clear();
  for (FXint i = from->first(); i < from->size(); i = from->next(i))
    to->insert(from->key(i), new sChartObject(*static_cast<const sChartObject*>(from->data(i))));
}

void copyLegend(const FXStringDict* from, FXStringDict* to) {
  to->clear();
  for (FXint i = from->first(); i < from->size(); i = from->next(i)) to->insert(from->key(i), from->data(i));
}

}  // namespace

cChartContent::cChartContent(FXuint t) : type(t), data(new cChartItems), legend(new FXStringDict) {}

cChartContent::cChartContent(const cChartContent& other)
    : title(other.title),
      hAxisTitle(other.hAxisTitle),
      vAxisTitle(other.vAxisTitle),
      type(other.type),
      data(new cChartItems),
      legend(new FXStringDict),
      clusters(other.clusters) {
  copyItems(other.data, data);
  copyLegend(other.legend, legend);
}

cChartContent::cChartContent(cChartContent&& other) noexcept
    : title(other.title),
      hAxisTitle(other.hAxisTitle),
      vAxisTitle(other.vAxisTitle),
      type(other.type),
      data(other.data),
      legend(other.legend),
      clusters(other.clusters) {
  // The source gets fresh empty dictionaries, so its destructor and any later use touch none of
  // the moved ones.
  other.data = new cChartItems;
  other.legend = new FXStringDict;
}

cChartContent& cChartContent::operator=(const cChartContent& other) {
  // Without this check, copyItems would clear the source's items before reading them.
  if (this == &other) return *this;
  title = other.title;
  hAxisTitle = other.hAxisTitle;
  vAxisTitle = other.vAxisTitle;
  type = other.type;
  clusters = other.clusters;
  copyItems(other.data, data);
  copyLegend(other.legend, legend);
  return *this;
}

cChartContent& cChartContent::operator=(cChartContent&& other) noexcept {
  if (this == &other) return *this;
  title = other.title;
  hAxisTitle = other.hAxisTitle;
  vAxisTitle = other.vAxisTitle;
  type = other.type;
  clusters = other.clusters;
  // After the swap, other's destructor frees this object's old items.
  std::swap(data, other.data);
  std::swap(legend, other.legend);
  return *this;
}

cChartContent::~cChartContent() {
  delete data;
  delete legend;
}
