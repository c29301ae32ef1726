/*
 * Checks the names a catalogue supplies and turns them into the path of a language file within the
 * install tree. ModuleNameProblem and LanguageCodeProblem look at text only and return a phrase
 * that completes a sentence about the name, while LanguageFileInTree consults the file system. The
 * name checks belong before the path is built, because LanguageFileInTree joins module and code
 * into it without testing them again. Shown quotes such text for messages.
 */
#include "tree_paths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>

#include "platform/unicode.h"
#include "tools/scan/scan.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// Covers C0, DEL and the C1 range 0x80-0x9F, so it needs a decoded code point: as raw bytes, the
// C1 values also occur inside ordinary UTF-8 sequences.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Changes ASCII letters only, whatever the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, in any letter case, alone or before a dot:
// Windows opens the device instead of a folder of that name.
bool IsWindowsDeviceName(std::string_view name) {
  // Cuts at the first dot, or keeps the whole name if there is none, then drops blanks: "NUL .txt"
  // gives "NUL ", then "NUL", and matches as "nul".
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::transform(stem.begin(), stem.end(), stem.begin(), LowerAscii);
  static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
  // The length test comes first, so stem[3] exists. "com1" matches; "com10" is too long and "com0"
  // is out of range.
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The longest file name that ext4 and NTFS both hold (in UTF-8 bytes; NTFS counts UTF-16 units,
// never more than bytes).
constexpr std::size_t kMaxNameBytes = 255;

// True when `path` is `folder` or lies below it (both free of `.`, `..` and links).
bool IsWithin(const fs::path& folder, const fs::path& path) {
  // Compares whole path components, so /srv/tree2 is not within /srv/tree although the text begins
  // alike. Passing both ends keeps a `path` shorter than `folder` from being read past its end.
  const auto [stop, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  static_cast<void>(unused);
  return stop == folder.end();
}

}  // namespace

std::optional<std::string> ModuleNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  for (const lm::CodePoint cp : lm::CodePoints(name)) {
    const char32_t c = cp.value;
    // Has to precede the tests on `c`, which mean something only for a valid sequence.
    if (!cp.valid) return "is not UTF-8";
    if (c == 0) return "holds a NUL";
    if (IsControl(c)) return "holds a control character";
    if (c == '/' || c == '\\') return "holds a path separator";
    // The cast keeps only the low byte, so U+013C would look like '<' (0x3C); the c < 0x80 test
    // rules out such false matches.
    if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos &&
        c < 0x80) {
      return "holds a character Windows cannot have in a name";
    }
  }
  if (name == "." || name == "..") return "names no folder of its own";
  if (name.back() == '.' || name.back() == ' ')
    return "ends in a dot or blank, which Windows drops";
  if (IsWindowsDeviceName(name)) return "is a device name on Windows";
  return std::nullopt;
}

std::optional<std::string> LanguageCodeProblem(std::string_view code) {
  if (code.empty()) return "is empty";
  if (code.front() != '_') return "does not start with '_'";
  if (code.size() == 1) return "has nothing after the '_'";
  // Goes byte by byte: each byte of a non-ASCII letter falls outside the ranges, so the code is
  // refused.
  for (const char c : code.substr(1)) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return "holds a character other than letters, digits and '-'";
  }
  return std::nullopt;
}

std::string Shown(std::string_view text) {
  std::string out = "\"";
  char escaped[16];
  // Stepping over bad input one byte at a time gives every invalid byte its own \xHH.
  for (const lm::CodePoint cp : lm::CodePoints(text, lm::Step::kEachByte)) {
    const char32_t c = cp.value;
    if (!cp.valid || c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X",
                    static_cast<unsigned char>(text[cp.offset]));
      out += escaped;
      continue;
    }
    if (IsControl(c)) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += text.substr(cp.offset, cp.length);
    }
  }
  return out + "\"";
}

std::optional<fs::path> LanguageFileInTree(const fs::path& root, const std::string& module,
                                           const std::string& code, std::string& problem) {
  std::error_code error;
  // Resolved first, because the final comparison works on components and a link in the root's own
  // path would make a file inside look outside. The tree must exist.
  const fs::path tree = fs::canonical(root, error);
  if (error) {
    problem = "the install tree cannot be resolved: " + error.message();
    return std::nullopt;
  }
  const fs::path folder = fs::canonical(tree / "Plugins" / scan::PathFromUtf8(module), error);
  if (error) {
    problem = "Plugins/" + module + " cannot be resolved: " + error.message();
    return std::nullopt;
  }
  const std::string name = module + code + ".lang";
  // Counts bytes, extension included: module "abc" with "_de-de" makes 3 + 6 + 5 = 14.
  if (name.size() > kMaxNameBytes) {
    problem = "the file name is " + std::to_string(name.size()) + " bytes long, more than the " +
              std::to_string(kMaxNameBytes) + " a file system holds";
    return std::nullopt;
  }
  fs::path file = folder / scan::PathFromUtf8(name);
  // Follows the links of the last component by hand, so that the target may be missing. A file
  // that does not exist is no link and ends the loop, which allows a new language file.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(file, error)); ++hops) {
    const fs::path target = fs::read_symlink(file, error);
    // Up to 40 links are followed; one more is an error, which also ends a circle of links.
    if (error || hops == 40) {
      problem = "the link " + scan::Utf8Path(file) + " cannot be followed" +
                (error ? ": " + error.message() : std::string());
      return std::nullopt;
    }
    // A relative target counts from the folder of the link, not from the working directory.
    file = target.is_absolute() ? target : file.parent_path() / target;
    if (!file.has_filename() || file.filename() == "." || file.filename() == "..") {
      problem = "the link leads to a folder, not a file";
      return std::nullopt;
    }
    // Where the link really leads: its folder with every link and `..` resolved.
    file = fs::weakly_canonical(file.parent_path(), error) / file.filename();
    if (error) {
      problem = "the link cannot be followed: " + error.message();
      return std::nullopt;
    }
  }
  // Tests the folder, which is resolved by now, since the file itself need not exist.
  if (!IsWithin(tree, file.parent_path())) {
    problem = "the language file would lie outside the install tree (" + scan::Utf8Path(file) + ")";
    return std::nullopt;
  }
  return file;
}

}  // namespace langconv
