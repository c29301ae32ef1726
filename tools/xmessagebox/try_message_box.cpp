// xmessagebox-try: shows one message box through a message-box library, the way the locale
// manager calls it, and prints the answer.
//
//   xmessagebox-try LIBRARY STYLE CAPTION TEXT [--label SLOT=TEXT]... [--out FILE]
//
// STYLE is decimal or 0x-hexadecimal. Each --label puts TEXT into caption slot SLOT of a record
// whose captionFlag is 1 (without any --label no record is passed). The answer is printed as
// "answer=N" and, with --out, also written to FILE once the box has returned.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "message_box_text.h"
#include "platform/platform.h"
#include "platform/unicode.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s LIBRARY STYLE CAPTION TEXT [--label SLOT=TEXT]... [--out FILE]\n",
                 argv[0]);
    return 64;
  }
  const std::string library = argv[1];
  const auto style = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0));
  const auto caption = xmb::Utf16Of(argv[3]);
  const auto text = xmb::Utf16Of(argv[4]);
  std::string outFile;
  auto record = std::make_unique<MessageBoxParams>();
  bool withRecord = false;
  for (int i = 5; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--out") {
      outFile = value;
    } else if (option == "--label" && value.find('=') != std::string::npos) {
      const int slot = std::atoi(value.substr(0, value.find('=')).c_str());
      if (slot < 0 || slot >= localemgr::kCaptionSlotCount) continue;
      const auto label = xmb::Utf16Of(value.substr(value.find('=') + 1))
                             .substr(0, localemgr::kMessageBoxTextLength - 1);
      label.copy(record->captions[slot], label.size());
      record->captionFlag = 1;
      withRecord = true;
    }
  }

  // Loaded as the locale manager loads it: by full path, through the platform layer.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(library, error);
  lm::platform::DynamicLibrary loaded;
  if (error || !loaded.Load(lm::Utf8ToUtf16(full.native()).c_str())) {
    std::fprintf(stderr, "cannot load %s\n", library.c_str());
    return 66;
  }
  auto* entry = reinterpret_cast<XMessageBoxFunc>(loaded.FindEntry("XMessageBox"));
  if (entry == nullptr) {
    std::fprintf(stderr, "no XMessageBox in %s\n", library.c_str());
    return 66;
  }
  const int32_t answer =
      entry(nullptr, text.c_str(), caption.c_str(), style, withRecord ? record.get() : nullptr);
  loaded.Unload();

  std::printf("answer=%d\n", static_cast<int>(answer));
  if (!outFile.empty()) {
    std::ofstream(outFile + ".part") << answer << "\n";
    std::rename((outFile + ".part").c_str(), outFile.c_str());
  }
  return 0;
}
