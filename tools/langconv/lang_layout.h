// lang_layout.h: where each item of a language file stands in its bytes.
//
// An import that changes one text changes only that text's bytes, and export tells the
// translator what the file says around a text; both need the file as it is written, which the
// service's reader (a tree of values) does not keep. ReadLayout scans the bytes once: every item
// element the service reads (a child of a module child of the root), in document order, with
// the byte range of its start tag, its content and its end, the XML comments right before it
// and its line; every such module's closing tag; the file's line ending and indentation.
//
// The scan is lenient and knows only as much XML as a language file needs (comments, CDATA,
// processing instructions, quoted attributes); it answers nothing for a document type
// declaration with an internal subset or markup it cannot follow. What it finds is only used
// once it agrees with the service's own reading (Matches), and every edit is read back before
// it is written (import.h), so a file it misjudges is written as a whole, never wrongly.
#ifndef LOCALEMGR_TOOLS_LANGCONV_LANG_LAYOUT_H
#define LOCALEMGR_TOOLS_LANGCONV_LANG_LAYOUT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scan/model.h"

namespace langconv {

struct LayoutItem {
  std::size_t start = 0;      // its '<'
  std::size_t textBegin = 0;  // after the start tag's '>' (self-closing: at its "/>")
  std::size_t textEnd = 0;    // the end tag's '<' (self-closing: at its "/>")
  std::size_t end = 0;        // after the element
  bool selfClosing = false;
  std::size_t module = 0;             // index into FileLayout::modules
  std::vector<std::string> comments;  // the XML comments right before it, one per line, trimmed
  int line = 0;                       // from 1, as langcheck counts
  int column = 0;
};

struct LayoutModule {
  std::size_t close = 0;  // the '<' of its end tag; npos for a self-closing module
  bool ownLine = false;   // only white space stands before that end tag on its line
  std::string indent;     // the white space before that end tag on its line
};

struct FileLayout {
  std::size_t rootStart = 0;      // the root's start tag: its '<'
  std::size_t rootEnd = 0;        // and after its '>'
  std::vector<LayoutItem> items;  // in document order
  std::vector<LayoutModule> modules;
  std::string lineEnding = "\n";  // the file's first: "\r\n" or "\n"
  std::string itemIndent;         // before the last item alone on its line; none when no item is; a
                           // step deeper than the last module's end tag when there is no item
};

// The layout of a language file's bytes; nothing when the scan cannot follow them.
std::optional<FileLayout> ReadLayout(std::string_view bytes);

// True when the layout's items are those langcheck's scan (the service's walk) found in the
// same file: as many, each at the same line and column.
bool Matches(const FileLayout& layout, const scan::LanguageFile& file);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_LANG_LAYOUT_H
