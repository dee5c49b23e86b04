// Any byte string handed to Evaluate gives a value or an error code: no
// crash, no hang, no write outside the caller's text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kvEvaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back(0);
  const size_t length = std::strlen(text.data());

  ClearAllVars();
  double pa = 1.25, na = 0.25;
  SetValue("pa", &pa);
  SetValue("na", &na);

  double result = -1;
  int assigned = -7;
  int code = Evaluate(text.data(), &result, &assigned);

  if (code < 0 || code > 9) std::abort();
  if (code == 0 && assigned != 0 && assigned != 1) std::abort();
  if (code != 0 && assigned != -7) std::abort();
  if (code != 0 && (ERROR != code || ERPOS < -1 || ERPOS > static_cast<int>(length))) std::abort();
  if (std::strlen(ERTOK) > EVAL_TOKLEN) std::abort();
  for (size_t i = 0; i < length; i++)
    if (text[i] >= 'A' && text[i] <= 'Z') std::abort();
  ClearAllVars();
  return 0;
}
