// The language list's own files (XFramePlugin's): display names missing, empty or shared,
// button captions too long for the message box, and the right-to-left layout.
#include "check_context.h"
#include "support/constants.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

// The longest caption that passes: 259 is accepted, 260 is reported.
constexpr std::size_t kMaxCaption = 259;

// The file's display name, when it has one; reports it missing or empty otherwise.
const Item* DisplayName(CheckContext& context, const LanguageFile& file) {
  const Item* name = file.Find(WString(lm::kLanguageNameId));
  if (name != nullptr && !name->text.empty()) return name;
  // Both a missing and an empty name end here, with null for the caller, which then keeps the file
  // out of the comparison of shared names. The id is set by hand because a missing name has no
  // item.
  context
      .Add(context.Shipped(file.code) ? Severity::kError : Severity::kWarning, "no-display-name",
           &file,
           std::string(name == nullptr ? "no" : "an empty") + " " + Utf8(lm::kLanguageNameId) +
               ": the language list leaves " + file.code + " out")
      .id = Utf8(lm::kLanguageNameId);
  return nullptr;
}

void CheckCaptions(CheckContext& context, const LanguageFile& file) {
  for (const char* id : kCaptionIds) {
    const Item* caption = file.Find(Wide(id));
    // A caption the file lacks is passed over; missing ids are the coverage check's concern.
    if (caption != nullptr && caption->text.size() > kMaxCaption) {
      context.AddForItem(Severity::kWarning, "long-caption", file, *caption,
                         "the button caption has " + std::to_string(caption->text.size()) +
                             " characters; the message box holds " + std::to_string(kMaxCaption));
    }
  }
}

void CheckLayout(CheckContext& context, const LanguageFile& file) {
  const Item* layout = file.Find(LM_TEXT("IDS_LAYOUT_STYLE"));
  if (layout == nullptr) return;
  // The folded and trimmed copy serves to recognise what was meant; the exact comparison below
  // uses the text as written. " Rtl " becomes "rtl" and is reported, "RTL" is not, and neither is
  // any other value, such as "ltr".
  std::string value = Utf8(FoldCase(layout->text));
  const auto first = value.find_first_not_of(" \t\r\n");
  const auto last = value.find_last_not_of(" \t\r\n");
  // A text of blanks alone has no first character to start from and becomes empty.
  value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  if (value == "rtl" && layout->text != LM_TEXT("RTL")) {
    context.AddForItem(Severity::kWarning, "layout-style", file, *layout,
                       Shortened(layout->text) + " is not exactly \"RTL\": the service lays " +
                           file.code + " out left to right");
  }
}

// Languages whose display names are the same: the list offers each name once.
void CheckSharedNames(CheckContext& context,
                      const std::map<std::string, std::vector<const LanguageFile*>>& byName) {
  for (const auto& [name, files] : byName) {
    if (files.size() < 2) continue;
    // Files were added in the order of the frame module, so the last is the winner. Three
    // languages with one name give two findings, each naming that same winner.
    const LanguageFile* winner = files.back();  // the search returns it last
    for (const LanguageFile* file : files) {
      if (file == winner) continue;
      context
          .Add(Severity::kWarning, "shared-display-name", file,
               "the display name " + Quoted(name) + " is also " + winner->fileName +
                   "'s: the list offers it once, as " + winner->code + ", so " + file->code +
                   " cannot be chosen")
          .id = Utf8(lm::kLanguageNameId);
    }
  }
}

}  // namespace

void CheckLanguageList(CheckContext& context) {
  const Module* frame = context.tree().Find(kFrame);
  // Without the frame module there is no list to check.
  if (frame == nullptr) return;
  std::map<std::string, std::vector<const LanguageFile*>> byName;
  for (const LanguageFile& file : frame->files) {
    // Unusable and misnamed files are reported by CheckFiles, and a file without a code stands for
    // no language.
    if (!file.usable || !file.exactName || file.code.empty()) continue;
    const Item* name = DisplayName(context, file);
    // Names are compared among shipped languages alone, so another file with the same name causes
    // no finding. Its captions and layout are still checked below.
    if (name != nullptr && context.Shipped(file.code)) {
      byName[Utf8(name->text)].push_back(&file);
    }
    CheckCaptions(context, file);
    CheckLayout(context, file);
  }
  // Has to wait for the end of the loop, as a name's winner is known once every file has been
  // seen.
  CheckSharedNames(context, byName);
}

}  // namespace langcheck
