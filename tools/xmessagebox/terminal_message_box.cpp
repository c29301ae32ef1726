// A message box on the terminal, for people running a host on a POSIX system.
//
// The box is drawn on the controlling terminal (/dev/tty), not on the host's own output, and
// the answer is read from there as a line: the number of a button, the start of its label
// (letter case ignored for ASCII; the first letter is enough unless two labels share it), or
// an empty line for the default button. The result is the Windows result code of the button
// chosen. Without a terminal, or at the end of its input, the answer is Cancel (2).
//
// Buttons are those of the style's low four bits, in the Windows order; the icon comes from
// bits 4-7 and the default button from bits 8-11. A record whose captionFlag is set supplies
// the labels from its caption slots; an empty slot, or no record, gives the English label.
//
// Caption, text and labels come from language files, so they are shown inert: a control
// character appears as an escape (\x1b, \r, \u009b) and cannot move the cursor, clear the
// screen or retitle the terminal. Only the text's line breaks (LF, or CR LF) break its lines.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "message_box_buttons.h"
#include "message_box_text.h"
#include "tools/common/tool_support.h"

namespace {

using xmb::ButtonKind;
using xmb::ButtonsOf;
using xmb::kIdCancel;

const char* IconOf(uint32_t style) {
  switch (style & 0xF0u) {
    case 0x10:
      return "[x] ";
    case 0x20:
      return "[?] ";
    case 0x30:
      return "[!] ";
    case 0x40:
      return "[i] ";
    default:
      return "";
  }
}

struct Button {
  int32_t result;
  std::string label;
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The button an answer line names, if exactly one.
std::optional<std::size_t> Choose(const std::vector<Button>& buttons, std::size_t defaultButton,
                                  std::string_view line) {
  line = Trimmed(line);
  if (line.empty()) return defaultButton;
  if (line.find_first_not_of("0123456789") == std::string_view::npos && line.size() < 4) {
    const std::size_t number = std::stoul(std::string(line));
    if (number >= 1 && number <= buttons.size()) return number - 1;
    return std::nullopt;
  }
  std::optional<std::size_t> match;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!StartsWithIgnoringCase(buttons[i].label, line)) continue;
    if (match) return std::nullopt;  // ambiguous
    match = i;
  }
  return match;
}

class Terminal {
 public:
  Terminal() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~Terminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return fd_ >= 0; }

  void Write(std::string_view text) {
    while (!text.empty()) {
      const ssize_t put = ::write(fd_, text.data(), text.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(put));
    }
  }

  // One line without its line feed; nothing at the end of input.
  std::optional<std::string> ReadLine() {
    std::string line;
    for (;;) {
      char c = 0;
      const ssize_t got = ::read(fd_, &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (line.empty()) return std::nullopt;
        return line;
      }
      if (c == '\n') return line;
      line += c;
    }
  }

 private:
  int fd_;
};

// The message as lines of the box: shown inert, each line indented.
std::string Indented(const std::string& text) {
  std::string unified;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    unified += text[i];
  }
  std::string out = "  ";
  for (const char c : toolsupport::Printable(unified, toolsupport::LineFeeds::kKept)) {
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
}

}  // namespace

XMESSAGEBOX_EXPORT int32_t XMESSAGEBOX_CALL XMessageBox(void* /*owner*/, const LMChar* text,
                                                        const LMChar* caption, uint32_t style,
                                                        MessageBoxParams* params) {
  try {
    Terminal terminal;
    if (!terminal.ok()) return kIdCancel;

    std::vector<Button> buttons;
    for (const ButtonKind& kind : ButtonsOf(style)) {
      std::size_t length = 0;
      const LMChar* recorded = xmb::RecordLabel(params, kind, &length);
      const std::string label = recorded != nullptr
                                    ? toolsupport::Printable(xmb::Utf8Of(recorded, length))
                                    : std::string(kind.englishLabel);
      buttons.push_back({kind.result, label});
    }
    const std::size_t defaultButton = xmb::DefaultButton(style, buttons.size());

    std::string box = "\n";
    box += IconOf(style);
    box += toolsupport::Printable(xmb::Utf8Of(caption));
    box += "\n\n";
    box += Indented(xmb::Utf8Of(text));
    box += "\n\n ";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      box += " ";
      box += i == defaultButton ? "<" : "[";
      box += std::to_string(i + 1) + " " + buttons[i].label;
      box += i == defaultButton ? ">" : "]";
    }
    box += "\n";
    terminal.Write(box);

    for (;;) {
      terminal.Write("Choose 1-" + std::to_string(buttons.size()) +
                     ", the start of a label, or Enter for <" + buttons[defaultButton].label +
                     ">: ");
      const std::optional<std::string> line = terminal.ReadLine();
      if (!line) {
        terminal.Write("\n");
        return kIdCancel;
      }
      if (const auto chosen = Choose(buttons, defaultButton, *line)) {
        return buttons[*chosen].result;
      }
      terminal.Write("No single button matches \"" + toolsupport::Printable(Trimmed(*line)) +
                     "\".\n");
    }
  } catch (...) {
    return kIdCancel;
  }
}
