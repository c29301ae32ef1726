/*
 * Finds where a language file's modules and items stand in its bytes, so that an edit can replace
 * one range and keep the rest. ReadLayout runs a Scanner, which goes from one '<' to the next;
 * each handler returns the offset to go on from, or npos, which ends the scan without a layout. A
 * stack of open elements decides which tags count: a start tag records the offsets known so far
 * and its end tag fills in the others. Matches then ties the layout to the service's reading by
 * index and position.
 */
#include "lang_layout.h"

#include <string>

#include "tools/scan/text_util.h"

namespace langconv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The comment's text, one element per line, each trimmed; blank lines left out.
std::vector<std::string> CommentLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    if (end == npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The white space before `at` on its line; nothing when other text stands there.
std::optional<std::string> IndentBefore(std::string_view bytes, std::size_t at) {
  std::size_t begin = at;
  while (begin > 0 && (bytes[begin - 1] == ' ' || bytes[begin - 1] == '\t')) --begin;
  // Reaching offset 0 counts as the start of a line, so a tag that opens the file has an empty
  // indent rather than none.
  if (begin > 0 && bytes[begin - 1] != '\n') return std::nullopt;
  return std::string(bytes.substr(begin, at - begin));
}

// The scan: one pass over the markup, keeping the open elements' names.
class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  // Moves the layout out at the end, so a Scanner is good for one run.
  std::optional<FileLayout> Run() {
    for (std::size_t at = bytes_.find('<'); at != npos; at = bytes_.find('<', at)) {
      at = Markup(at);
      if (at == npos) return std::nullopt;
    }
    // An element still open at the end would leave its closing offsets unset.
    if (!open_.empty()) return std::nullopt;
    const std::size_t newline = bytes_.find('\n');
    if (newline != npos && newline > 0 && bytes_[newline - 1] == '\r') layout_.lineEnding = "\r\n";
    return std::move(layout_);
  }

 private:
  struct Open {
    std::string name;
    bool module = false;  // a module child of the root
    bool item = false;    // an item child of such a module
  };

  // Takes the markup at `at`; the offset after it, npos when it cannot be followed.
  std::size_t Markup(std::size_t at) {
    const std::string_view rest = bytes_.substr(at);
    if (rest.starts_with("<!--")) return Comment(at);
    if (rest.starts_with("<![CDATA[")) return After(at, "]]>");
    if (rest.starts_with("<?")) return After(at, "?>");
    if (rest.starts_with("<!")) {
      const std::size_t end = After(at, ">");
      // An internal subset holds declarations with their own '>', so the first '>' would not be
      // the end of the declaration.
      return end != npos && rest.substr(0, end - at).find('[') == npos ? end : npos;
    }
    if (rest.starts_with("</")) return EndTag(at);
    return StartTag(at);
  }

  std::size_t After(std::size_t at, std::string_view close) const {
    const std::size_t end = bytes_.find(close, at);
    return end == npos ? npos : end + close.size();
  }

  std::size_t Comment(std::size_t at) {
    // The search starts after the opening "<!--", so that its own dashes cannot serve as part of
    // the "-->".
    const std::size_t end = bytes_.find("-->", at + 4);
    if (end == npos) return npos;
    // Two open elements, the inner one a module: the comment is a direct child of the module, not
    // inside an item or before the module.
    if (open_.size() == 2 && open_.back().module) {
      for (std::string& line : CommentLines(bytes_.substr(at + 4, end - at - 4))) {
        pending_.push_back(std::move(line));
      }
    }
    return end + 3;
  }

  // The end of the tag starting at `at` (after its '>'), quoted values skipped.
  std::size_t TagEnd(std::size_t at) const {
    for (std::size_t i = at + 1; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '"' || c == '\'') {
        // Jumps to the closing quote, so a '>' or '<' within an attribute value does not end the
        // tag.
        i = bytes_.find(c, i + 1);
        if (i == npos) return npos;
      } else if (c == '>') {
        return i + 1;
      } else if (c == '<') {
        return npos;
      }
    }
    return npos;
  }

  std::string NameAt(std::size_t at) const {
    std::size_t end = at;
    while (end < bytes_.size() && !IsSpace(bytes_[end]) && bytes_[end] != '/' &&
           bytes_[end] != '>') {
      ++end;
    }
    return std::string(bytes_.substr(at, end - at));
  }

  std::size_t StartTag(std::size_t at) {
    const std::size_t end = TagEnd(at);
    if (end == npos) return npos;
    const bool selfClosing = bytes_[end - 2] == '/';
    Open element{NameAt(at + 1)};
    if (element.name.empty()) return npos;
    // The element itself is not yet on the stack, so its size here is the number of ancestors: 1
    // for a module, 2 for an item.
    element.module = open_.size() == 1 && open_[0].name == "zeltdoc" && element.name == "module";
    element.item = open_.size() == 2 && open_.back().module && element.name == "item";
    if (element.module) {
      // The 0 is a placeholder until EndTag sets the offset; a self-closing module has no end tag
      // and keeps npos, which AddedItems skips.
      layout_.modules.push_back(LayoutModule{selfClosing ? npos : 0, false, {}});
      pending_.clear();
    }
    if (element.item) Item(at, end, selfClosing);
    if (open_.empty() && layout_.rootEnd == 0) {
      layout_.rootStart = at;
      layout_.rootEnd = end;
    }
    // Must follow the call to Item, which takes the pending comments for the item.
    if (open_.size() == 2) pending_.clear();  // comments before another element are its own
    if (!selfClosing) open_.push_back(std::move(element));
    return end;
  }

  void Item(std::size_t at, std::size_t end, bool selfClosing) {
    LayoutItem item;
    item.start = at;
    item.selfClosing = selfClosing;
    // For <item name="a"/> at offset 0, end is 16 and the text range is empty at 14, so TextEdit
    // can replace the "/>" from there.
    item.textBegin = selfClosing ? end - 2 : end;
    item.textEnd = item.textBegin;
    item.end = end;
    item.module = layout_.modules.size() - 1;
    item.comments = std::move(pending_);
    const scan::Position position = lines_.At(static_cast<std::ptrdiff_t>(at));
    item.line = position.line;
    item.column = position.column;
    // Each item alone on its line overwrites the last one's value; an item that shares its line
    // leaves it as it was.
    if (const auto indent = IndentBefore(bytes_, at)) layout_.itemIndent = *indent;
    layout_.items.push_back(std::move(item));
  }

  std::size_t EndTag(std::size_t at) {
    const std::size_t end = TagEnd(at);
    if (end == npos || open_.empty() || NameAt(at + 2) != open_.back().name) return npos;
    if (open_.back().item) {
      // The last item recorded is the one closing here: an element inside an item has three
      // ancestors and is never recorded as one.
      layout_.items.back().textEnd = at;
      layout_.items.back().end = end;
    }
    if (open_.back().module) {
      layout_.modules.back().close = at;
      const auto indent = IndentBefore(bytes_, at);
      layout_.modules.back().ownLine = indent.has_value();
      layout_.modules.back().indent = indent.value_or("");
    }
    open_.pop_back();
    return end;
  }

  std::string_view bytes_;
  // Built from bytes_, which must therefore stay declared before it.
  scan::LineIndex lines_{bytes_};
  std::vector<Open> open_;
  std::vector<std::string> pending_;  // comment lines since the last element of the module
  FileLayout layout_;
};

}  // namespace

std::optional<FileLayout> ReadLayout(std::string_view bytes) {
  auto layout = Scanner(bytes).Run();
  if (layout && layout->items.empty() && !layout->modules.empty()) {
    // No item to copy: one step deeper than the module's end tag, in its kind of white space.
    const std::string& outer = layout->modules.back().indent;
    // With the end tag indented by two spaces, new items get four; with one tab, two tabs.
    layout->itemIndent = outer + (outer.find('\t') != npos ? "\t" : "  ");
  }
  return layout;
}

bool Matches(const FileLayout& layout, const scan::LanguageFile& file) {
  if (layout.items.size() != file.items.size()) return false;
  // EditedFileText uses an item's index in the scan as its index in the layout, so both lists must
  // agree entry by entry, not just in number.
  for (std::size_t k = 0; k < file.items.size(); ++k) {
    if (layout.items[k].line != file.items[k].line ||
        layout.items[k].column != file.items[k].column) {
      return false;
    }
  }
  return true;
}

}  // namespace langconv
