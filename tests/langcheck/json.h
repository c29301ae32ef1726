// json.h: a small JSON reader for checking langcheck's --json output. It rejects anything that
// is not JSON, so a malformed report fails the test that reads it.
#ifndef LOCALEMGR_TESTS_LANGCHECK_JSON_H
#define LOCALEMGR_TESTS_LANGCHECK_JSON_H

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lmtest {

// Holds a parsed JSON value as a tree: `type` tells which of the other members carries the value,
// and the rest keep their defaults. Parse runs a recursive descent in which the readers share one
// position, `at`, and leave it just past what they consumed. A failure is an exception, so no
// partly read tree reaches the caller. Nesting in the text becomes call depth in Value.
struct Json {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  // The member `key`; throws when this is no object or has no such member.
  const Json& operator[](const std::string& key) const {
    if (type != Type::kObject) throw std::runtime_error("not an object: " + key);
    const auto found = object.find(key);
    if (found == object.end()) throw std::runtime_error("no member " + key);
    return found->second;
  }
  bool Has(const std::string& key) const { return type == Type::kObject && object.contains(key); }
  // Truncates toward zero, and gives 0 for a value that is not a number, since `number` keeps its
  // default; check `type` where that matters.
  int Int() const { return static_cast<int>(number); }

  static Json Parse(const std::string& text) {
    std::size_t at = 0;
    Json value = Value(text, at);
    Blanks(text, at);
    if (at != text.size()) throw std::runtime_error("text after the JSON value");
    return value;
  }

 private:
  static void Blanks(const std::string& s, std::size_t& at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t')) {
      ++at;
    }
  }
  static void Expect(const std::string& s, std::size_t& at, char c) {
    Blanks(s, at);
    if (at >= s.size() || s[at] != c) throw std::runtime_error(std::string("expected ") + c);
    ++at;
  }
  // Encodes up to 16 bits, all that four hex digits can give: 0xE9 becomes 0xC3 0xA9, as 0xE9 >> 6
  // is 3 and 0xE9 & 0x3F is 0x29.
  static void Utf8(std::string& out, unsigned c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  static std::string String(const std::string& s, std::size_t& at) {
    Expect(s, at, '"');
    std::string out;
    while (at < s.size() && s[at] != '"') {
      const char c = s[at++];
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("raw control character");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash ending the input leaves `at` at the end, so the Expect for the closing quote
      // throws.
      if (at >= s.size()) break;
      const char e = s[at++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'u':
          if (at + 4 > s.size()) throw std::runtime_error("short \\u escape");
          Utf8(out, static_cast<unsigned>(std::stoul(s.substr(at, 4), nullptr, 16)));
          at += 4;
          break;
        default:
          throw std::runtime_error("bad escape");
      }
    }
    Expect(s, at, '"');
    return out;
  }
  static Json Value(const std::string& s, std::size_t& at) {
    Blanks(s, at);
    if (at >= s.size()) throw std::runtime_error("value expected");
    Json v;
    const char c = s[at];
    if (c == '{') {
      v.type = Type::kObject;
      ++at;
      Blanks(s, at);
      // The empty object is taken here because the loop starts by requiring a key; for the same
      // reason a comma before '}' throws.
      if (at < s.size() && s[at] == '}') return ++at, v;
      for (;;) {
        const std::string key = String(s, at);
        Expect(s, at, ':');
        // A repeated key keeps its last value.
        v.object[key] = Value(s, at);
        Blanks(s, at);
        if (at < s.size() && s[at] == ',') {
          ++at;
          continue;
        }
        Expect(s, at, '}');
        return v;
      }
    }
    if (c == '[') {
      v.type = Type::kArray;
      ++at;
      Blanks(s, at);
      if (at < s.size() && s[at] == ']') return ++at, v;
      for (;;) {
        v.array.push_back(Value(s, at));
        Blanks(s, at);
        if (at < s.size() && s[at] == ',') {
          ++at;
          continue;
        }
        Expect(s, at, ']');
        return v;
      }
    }
    if (c == '"') {
      v.type = Type::kString;
      v.string = String(s, at);
      return v;
    }
    for (const char* word : {"true", "false", "null"}) {
      // compare() stops at the end of the text, so a shorter rest just does not match.
      if (s.compare(at, std::char_traits<char>::length(word), word) == 0) {
        at += std::char_traits<char>::length(word);
        v.type = word[0] == 'n' ? Type::kNull : Type::kBool;
        v.boolean = word[0] == 't';
        return v;
      }
    }
    std::size_t used = 0;
    // std::stod throws by itself when no number starts here, which is where an unexpected
    // character such as a stray ']' ends up; `used` counts from `at`, not from the start of the
    // text.
    v.number = std::stod(s.substr(at), &used);
    if (used == 0) throw std::runtime_error("bad number");
    v.type = Type::kNumber;
    at += used;
    return v;
  }
};

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_LANGCHECK_JSON_H
