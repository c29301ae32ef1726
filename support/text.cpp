/*
 * Converts text through the platform's converters; a conversion that reports failure gives a fresh
 * empty string, not a partly filled one.
 */
#include "support/text.h"

#include <new>

#include "platform/platform.h"

namespace lm {

WString ToWide(const char* text, unsigned codePage) {
  try {
    WString out;
    if (text == nullptr || !platform::MultiByteToWide(text, codePage, out)) return WString();
    return out;
  } catch (const std::bad_alloc&) {
    // Caught first, because the catch-all below would turn it into an empty string.
    throw;
  } catch (...) {
    return WString();
  }
}

std::string ToNarrow(const LMChar* text, unsigned codePage) {
  try {
    std::string out;
    if (text == nullptr || !platform::WideToMultiByte(text, codePage, out)) return std::string();
    return out;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return std::string();
  }
}

}  // namespace lm
