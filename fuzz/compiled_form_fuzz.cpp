// Compiled forms: the reader given damaged forms of a language document, and forms that are no
// compiled form at all. Input: a language document, "\n--\n", then patches of four bytes each
// (a 16-bit offset into the form, little-endian, a byte to XOR there, and a byte whose low bit
// makes the form's own digest (of its counts and index) right again afterwards, so that the checks
// past it are reached). Without patches the form must match and answer exactly what the XML reader
// gives; with any, the reader must stay in bounds whatever it decides, and a form it accepts may
// leave an id unanswered but never answer one with a text the XML does not give it; unless a
// patch was resealed, an id it leaves unanswered makes the form damaged. The input whole is also
// read as a form of an empty source.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "resources/compiled_form.h"
#include "resources/language_file.h"
#include "support/digest.h"

namespace {

// A copy aligned as a mapping is.
struct Aligned {
  explicit Aligned(std::string_view bytes) : words(bytes.size() / 8 + 1) {
    if (!bytes.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
    view = std::string_view(reinterpret_cast<const char*>(words.data()), bytes.size());
  }
  std::vector<std::uint64_t> words;
  std::string_view view;
};

// Every id the view lists looked up, and every text read to its NUL: a form made by hand may
// index its entries wrongly (then an id is not found), but no lookup may leave its bytes.
void CheckLookups(const lm::CompiledView& view) {
  std::vector<lm::WString> ids;
  view.ForEach([&](lm::WStringView id, lm::WStringView text) {
    lmfuzz::Check(lm::WStringView(text.data()).size() == text.size() ||
                      text.find(LMChar()) != lm::WStringView::npos,
                  "a listed text ends with its NUL");
    ids.emplace_back(id);
  });
  for (const lm::WString& id : ids) {
    if (const LMChar* found = view.Find(id)) {
      (void)lm::WStringView(found).size();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  {
    const Aligned whole(input);
    lm::CompiledView view;
    if (view.Read(whole.view, "") == lm::CompiledVerdict::kMatches) CheckLookups(view);
  }

  const std::string source(lmfuzz::TakePart(input, "\n--\n"));
  std::string compiled;
  if (!lm::CompileLanguageDocument(source, 0, compiled)) return 0;
  const bool patched = input.size() >= 4;
  bool resealed = false;
  for (; input.size() >= 4; input.remove_prefix(4)) {
    const std::size_t offset = static_cast<unsigned char>(input[0]) +
                               std::size_t{static_cast<unsigned char>(input[1])} * 256;
    const std::size_t at = offset % compiled.size();
    compiled[at] = static_cast<char>(compiled[at] ^ input[2]);
    if ((input[3] & 1) != 0 && compiled.size() >= 80) {
      resealed = true;
      // The digest of the counts and the index, as far as the counts (damaged too) say.
      std::uint32_t counts[2];
      std::memcpy(counts, compiled.data() + 64, sizeof counts);
      const std::uint64_t indexEnd =
          80 + std::uint64_t{counts[1]} * 8 + std::uint64_t{counts[0]} * 16;
      const std::size_t end =
          indexEnd < compiled.size() ? static_cast<std::size_t>(indexEnd) : compiled.size();
      const std::uint64_t digest = lm::DigestOf(std::string_view(compiled).substr(64, end - 64));
      std::memcpy(compiled.data() + 48, &digest, sizeof digest);
    }
  }
  const Aligned form(compiled);
  lm::CompiledView view;
  const lm::CompiledVerdict verdict = view.Read(form.view, source);
  if (verdict != lm::CompiledVerdict::kMatches) {
    lmfuzz::Check(patched, "a form just compiled matches its source");
    lmfuzz::Check(view.size() == 0, "a refused form answers nothing");
    return 0;
  }
  CheckLookups(view);
  lm::StringTable table;
  lmfuzz::Check(lm::ReadLanguageDocument(source, table), "a compiled document is usable");
  std::map<lm::WString, lm::WString> xml;
  table.ForEach(
      [&](lm::WStringView id, lm::WStringView text) { xml[lm::WString(id)] = lm::WString(text); });
  std::map<lm::WString, lm::WString> fromForm;
  view.ForEach([&](lm::WStringView id, lm::WStringView text) {
    const auto same = xml.find(lm::WString(id));
    lmfuzz::Check(same != xml.end() && same->second == text,
                  "every entry the form lists is one of the XML's");
    fromForm[lm::WString(id)] = lm::WString(text);
  });
  lmfuzz::Check(patched || fromForm == xml, "the form holds what the XML reader gives");
  for (const auto& [id, text] : xml) {
    const LMChar* found = view.Find(id);
    lmfuzz::Check(found == nullptr || lm::WStringView(found) == text,
                  "the form answers an id with the XML's text or not at all");
    lmfuzz::Check(found != nullptr || (patched && (resealed || view.Damaged())),
                  "an id the form leaves unanswered makes it damaged");
  }
  return 0;
}
