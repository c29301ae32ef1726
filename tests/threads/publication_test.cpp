// Readers that never take the string cache's lock, on threads of their own, and a writer on
// another that reads files, publishes them, converts their texts and gives them successors:
// the readers find nothing but what the publication hands them, and synchronise by nothing
// else (no lock, no barrier between the writer's work and their reads; the threads are joined
// only at the end). Under ThreadSanitizer (the tsan preset) a publication without the ordering
// it needs shows as a reported race; without it, as a wrong text.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../resources/table_texts.h"
#include "resources/language_file.h"
#include "resources/published_tables.h"

namespace lm {
namespace {

using lmtest::W;

constexpr int kFiles = 40;  // enough for the index to be replaced by a fuller one twice
constexpr int kIds = 30;

std::string Name(int f) { return "Module" + std::to_string(f); }
// Long texts, converted on their first lookup (by the writer, while the readers look).
std::string TextOf(int f, int i, const std::string& edition) {
  return Name(f) + " text " + std::to_string(i) + " " + edition +
         ", long enough to be kept as read until its first lookup";
}

std::string Document(int f, const std::string& edition) {
  std::string document = "<zeltdoc><module>";
  for (int i = 0; i < kIds; ++i) {
    document += "<item name=\"IDS_" + std::to_string(i) + "\">" + TextOf(f, i, edition) + "</item>";
    if (i % 3 == 0) document += "<item name=\"IDS_" + std::to_string(i) + "_kiosk\">kiosk</item>";
  }
  return document + "</module></zeltdoc>";
}

TEST(Threads, ReadersSeeTablesPublishedByAnotherThreadWithoutALock) {
  StringTables tables;
  std::vector<WString> keys;  // module name + language, the name and language as its parts
  for (int f = 0; f < kFiles; ++f) keys.push_back(W(Name(f) + "_de-de"));
  const WString language = W("_de-de");
  const WString suffix = W("_kiosk");
  // Set only when the writer fails, so that the readers stop waiting for it.
  std::atomic<bool> writerFailed{false};

  const std::size_t readers = 4;
  std::atomic<std::size_t> started{0};  // relaxed: it orders nothing the readers read

  // The writer: each file read, published by module and language and its texts converted one
  // by one; then each given a successor read whole (as the rest of a deferred file is) and
  // converted again; then each read again with other texts (another successor).
  std::thread writer([&] {
    while (started.load(std::memory_order_relaxed) < readers) std::this_thread::yield();
    // The links for the suffix made first, then the texts converted one at a time, each
    // published before the next: the readers wait for each.
    const auto settle = [&suffix](Succession& file) {
      WString scratch;
      file.Current().FindCustomised(W("IDS_0"), suffix, scratch);
      for (int i = 0; i < kIds; ++i) {
        file.Current().Find(W("IDS_" + std::to_string(i)));
        std::this_thread::yield();
      }
    };
    for (int f = 0; f < kFiles; ++f) {
      StringTable table;
      if (!ReadLanguageDocument(Document(f, "first"), table)) return writerFailed.store(true);
      const WString& key = keys[static_cast<std::size_t>(f)];
      tables.Insert(key, std::move(table));
      const WStringView view(key);
      const std::size_t nameSize = view.size() - language.size();
      tables.Publish(key, false, view.substr(0, nameSize), view.substr(nameSize));
      Succession& file = *tables.Find(key);
      settle(file);
    }
    for (int f = 0; f < kFiles; ++f) {
      auto whole = std::make_unique<StringTable>();
      if (!ReadLanguageDocument(Document(f, "second"), *whole)) return writerFailed.store(true);
      Succession& file = *tables.Find(keys[static_cast<std::size_t>(f)]);
      file.Succeed(std::move(whole));
      settle(file);
    }
    for (int f = 0; f < kFiles; ++f) {
      StringTable again;
      if (!ReadLanguageDocument(Document(f, "third"), again)) return writerFailed.store(true);
      Succession& file = *tables.Find(keys[static_cast<std::size_t>(f)]);
      file.StoreAll(again);
      settle(file);
    }
  });

  // A reader waits for each file and each text as the writer publishes them, then reads the
  // characters; it goes on until it has seen every file's last edition.
  std::vector<std::string> wrong(readers);
  std::vector<std::thread> running;
  for (std::size_t r = 0; r < readers; ++r) {
    running.emplace_back([&, r] {
      started.fetch_add(1, std::memory_order_relaxed);
      std::vector<bool> seen(kFiles, false);  // the last edition of the file
      const auto waiting = [&writerFailed] {
        std::this_thread::yield();
        return !writerFailed.load(std::memory_order_relaxed);
      };
      for (int f = static_cast<int>(r) % kFiles, done = 0; done < kFiles; f = (f + 1) % kFiles) {
        const WString name = W(Name(f));
        Succession* file = nullptr;
        while ((file = tables.FindPublished(false, name, language)) == nullptr) {
          if (!waiting()) return;
        }
        bool last = true;
        for (int i = 0; i < kIds; ++i) {
          const WString id = W("IDS_" + std::to_string(i));
          const LMChar* text = nullptr;
          StringTable::Pending pending;
          const WStringView customised = i % 3 == 0 ? WStringView(suffix) : WStringView();
          while (!std::as_const(*file).Current().TryFindCustomised(id, customised, text, pending)) {
            if (!waiting()) return;
          }
          if (text == nullptr) {
            wrong[r] = "no text for " + Name(f) + " " + std::to_string(i);
            return;
          }
          const std::string found = lmtest::Text(text);
          if (i % 3 == 0) {
            if (found != "kiosk") wrong[r] = found;
            continue;
          }
          if (found == TextOf(f, i, "first") || found == TextOf(f, i, "second")) {
            last = false;
          } else if (found != TextOf(f, i, "third")) {
            wrong[r] = found;
            return;
          }
        }
        if (last && !seen[static_cast<std::size_t>(f)]) {
          seen[static_cast<std::size_t>(f)] = true;
          ++done;
        }
      }
    });
  }
  writer.join();
  for (std::thread& thread : running) thread.join();
  ASSERT_FALSE(writerFailed.load());
  for (std::size_t r = 0; r < readers; ++r) EXPECT_EQ(wrong[r], "") << "reader " << r;
}

}  // namespace
}  // namespace lm
