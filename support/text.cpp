#include "support/text.h"

#include "platform/platform.h"

namespace lm {

WString ToWide(const char* text, unsigned codePage) {
  try {
    WString out;
    if (text == nullptr || !platform::MultiByteToWide(text, codePage, out)) return WString();
    return out;
  } catch (...) {
    return WString();
  }
}

std::string ToNarrow(const LMChar* text, unsigned codePage) {
  try {
    std::string out;
    if (text == nullptr || !platform::WideToMultiByte(text, codePage, out)) return std::string();
    return out;
  } catch (...) {
    return std::string();
  }
}

}  // namespace lm
