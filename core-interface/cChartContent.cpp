#include "cChartContent.h"

#include <utility>

namespace {

// The data set owns its items.
class cChartItems : public FXDict {
public:
  ~cChartItems() override { clear(); }

protected:
  void deleteData(void* p) override { delete static_cast<sChartObject*>(p); }
};

void copyItems(const FXDict* from, FXDict* to) {
  to->clear();
  for (FXint i = from->first(); i < from->size(); i = from->next(i))
    to->insert(from->key(i), new sChartObject(*static_cast<const sChartObject*>(from->data(i))));
}

}  // namespace

cChartContent::cChartContent(FXuint t) : type(t), data(new cChartItems) {}

cChartContent::cChartContent(const cChartContent& other)
    : title(other.title),
      hAxisTitle(other.hAxisTitle),
      vAxisTitle(other.vAxisTitle),
      type(other.type),
      data(new cChartItems) {
  copyItems(other.data, data);
}

cChartContent::cChartContent(cChartContent&& other)
    : title(other.title),
      hAxisTitle(other.hAxisTitle),
      vAxisTitle(other.vAxisTitle),
      type(other.type),
      data(other.data) {
  other.data = new cChartItems;
}

cChartContent& cChartContent::operator=(const cChartContent& other) {
  if (this == &other) return *this;
  title = other.title;
  hAxisTitle = other.hAxisTitle;
  vAxisTitle = other.vAxisTitle;
  type = other.type;
  copyItems(other.data, data);
  return *this;
}

cChartContent& cChartContent::operator=(cChartContent&& other) noexcept {
  if (this == &other) return *this;
  title = other.title;
  hAxisTitle = other.hAxisTitle;
  vAxisTitle = other.vAxisTitle;
  type = other.type;
  std::swap(data, other.data);
  return *this;
}

cChartContent::~cChartContent() { delete data; }
