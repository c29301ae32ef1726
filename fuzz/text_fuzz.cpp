// The UTF-8 and UTF-16 converters (platform/unicode.h), and the platform's entry points for the
// code pages the library uses.
// The input is taken both as UTF-8 and as UTF-16 code units. Well-formed text makes the round
// trip unchanged; any text converts to well-formed text; the validity test agrees with the
// converter; and the narrow and wide entry points give what the converters give.
#include <string>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace {

bool WellFormedUtf16(lm::WStringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lm;
  using namespace lm::platform;
  const std::string_view narrow(reinterpret_cast<const char*>(data), size);

  const lm::WString wide = Utf8ToUtf16(narrow);
  lmfuzz::Check(WellFormedUtf16(wide), "UTF-8 converts to well-formed UTF-16");
  lmfuzz::Check(wide.size() <= narrow.size(), "no more code units than bytes");
  const std::string back = Utf16ToUtf8(wide);
  lmfuzz::Check(IsValidUtf8(back), "UTF-16 converts to valid UTF-8");
  lmfuzz::Check(IsValidUtf8(narrow) == (back == narrow), "valid UTF-8 makes the round trip");
  lmfuzz::Check(Utf8ToUtf16(back) == wide, "converted text converts back unchanged");

  lm::WString units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const std::string utf8 = Utf16ToUtf8(units);
  lmfuzz::Check(IsValidUtf8(utf8), "UTF-16 converts to valid UTF-8");
  const lm::WString again = Utf8ToUtf16(utf8);
  lmfuzz::Check(again.size() == units.size(), "one unit for every unit or unpaired surrogate");
  lmfuzz::Check(WellFormedUtf16(units) == (again == units), "well-formed UTF-16 round trips");
  lmfuzz::Check(IsValidUtf16(units) == WellFormedUtf16(units), "the UTF-16 validity test");

  // The NUL-terminated entry points stop at the first NUL.
  const std::string terminated(narrow.substr(0, narrow.find('\0')));
  for (const unsigned codePage : {kAnsiCodePage, kUtf8CodePage}) {
    lm::WString out;
    lmfuzz::Check(
        MultiByteToWide(terminated.c_str(), codePage, out) && out == Utf8ToUtf16(terminated),
        "MultiByteToWide is the UTF-8 converter");
    const lm::WString units0(lm::WStringView(units.c_str()));
    std::string narrowOut;
    lmfuzz::Check(
        WideToMultiByte(units0.c_str(), codePage, narrowOut) && narrowOut == Utf16ToUtf8(units0),
        "WideToMultiByte is the UTF-16 converter");
  }
  return 0;
}
