// The benchmark's strings: realistic user-interface texts in 40 languages.
//
// Lengths follow what user interfaces hold: mostly labels of one to three words, phrases and
// tooltips, some sentences and a few paragraphs. Texts carry the usual markup of language
// files: entities (&amp; accelerators, quotes, numeric references), the escapes \n and \t,
// a literal \\n now and then, a raw line break and a CDATA section here and there.
#include "corpus.h"

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "tools/common/tool_support.h"

namespace bench {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  // The whole stream follows from the seed, and the state is the one member, so two objects with
  // equal seeds answer alike draw for draw.
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state steps by an odd constant, so it visits all 2^64 values before it repeats. The shifts
  // and multiplications scramble a copy only; the state itself stays a plain counter.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Takes n from 1 upwards, since a remainder by zero is undefined. Each call uses up one Next(),
  // so adding, dropping or moving a draw changes everything drawn after it from the same object.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // Both ends can come up: Between(1, 4) is 1 + Below(4), so 1 to 4. It needs lo <= hi, because
  // the unsigned difference would wrap otherwise.
  std::size_t Between(std::size_t lo, std::size_t hi) { return lo + Below(hi - lo + 1); }
  // Draws out of 1000 like PerMille, so Percent(30) holds for the draws 0 to 299.
  bool Percent(std::size_t p) { return Below(1000) < p * 10; }
  bool PerMille(std::size_t p) { return Below(1000) < p; }

 private:
  std::uint64_t state_;
};

// Works in the manner of FNV-1a: xor in a byte, then multiply, with unsigned overflow wrapping as
// intended. The seed goes into the start value, so one text gives unrelated streams for different
// seeds. Seeds and texts of the whole corpus hang on this result.
std::uint64_t Hash(std::string_view text, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ull ^ seed;
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Word lists by Language::vocabulary, built once on the first call. Word() picks by position, so
// adding, removing or reordering words changes the generated texts of that language, and files
// written earlier no longer match.
const std::map<std::string, std::vector<std::string>, std::less<>>& Vocabularies() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> words = {
      {"en",
       {"File",       "Open",       "Save",    "Close",    "Settings", "View",      "Edit",
        "Insert",     "Delete",     "Changes", "Apply",    "Size",     "Font",      "User",
        "Connection", "Device",     "Printer", "Error",    "Warning",  "Operation", "completed",
        "could",      "not",        "be",      "the",      "and",      "or",        "with",
        "please",     "check",      "network", "password", "language", "interface", "preview",
        "quality",    "resolution", "folder",  "result",   "access",   "denied",    "successfully",
        "update",     "available",  "Do",      "you",      "want",     "to",        "continue",
        "selected",   "items",      "of"}},
      {"de", {"Datei",      "Öffnen",        "Speichern",   "Schließen",   "Einstellungen",
              "Ansicht",    "Bearbeiten",    "Einfügen",    "Löschen",     "Änderungen",
              "Übernehmen", "Größe",         "Schriftart",  "Benutzer",    "Verbindung",
              "Gerät",      "Drucker",       "Fehler",      "Warnung",     "Hinweis",
              "Vorgang",    "abgeschlossen", "wird",        "konnte",      "nicht",
              "werden",     "gespeichert",   "geöffnet",    "für",         "über",
              "zurück",     "weiter",        "Seite",       "Fenster",     "Werkzeuge",
              "Hilfe",      "Ordner",        "Verzeichnis", "Suche",       "Ergebnis",
              "Vorschau",   "Qualität",      "Farbe",       "Auflösung",   "Netzwerk",
              "Passwort",   "Anmeldung",     "Sprache",     "Oberfläche",  "möchten",
              "Sie",        "die",           "der",         "das",         "und",
              "oder",       "mit",           "bitte",       "prüfen",      "Maßstab",
              "Schlüssel",  "Zugriff",       "verweigert",  "erfolgreich", "Aktualisierung",
              "verfügbar",  "Größenänderung"}},
      {"fr",
       {"Fichier",
        "Ouvrir",
        "Enregistrer",
        "Fermer",
        "Paramètres",
        "Affichage",
        "Édition",
        "Insérer",
        "Supprimer",
        "Modifications",
        "Appliquer",
        "Taille",
        "Police",
        "Utilisateur",
        "Connexion",
        "Périphérique",
        "Imprimante",
        "Erreur",
        "Avertissement",
        "Opération",
        "terminée",
        "impossible",
        "de",
        "le",
        "la",
        "les",
        "et",
        "ou",
        "avec",
        "veuillez",
        "vérifier",
        "réseau",
        "mot",
        "passe",
        "langue",
        "interface",
        "aperçu",
        "qualité",
        "résolution",
        "dossier",
        "répertoire",
        "résultat",
        "accès",
        "refusé",
        "réussi",
        "mise",
        "à",
        "jour",
        "disponible",
        "créer",
        "élément",
        "système",
        "sécurité",
        "prêt",
        "déjà"}},
      {"es",
       {"Archivo",
        "Abrir",
        "Guardar",
        "Cerrar",
        "Configuración",
        "Vista",
        "Edición",
        "Insertar",
        "Eliminar",
        "Cambios",
        "Aplicar",
        "Tamaño",
        "Fuente",
        "Usuario",
        "Conexión",
        "Dispositivo",
        "Impresora",
        "Error",
        "Advertencia",
        "Operación",
        "completada",
        "no",
        "se",
        "pudo",
        "el",
        "la",
        "los",
        "y",
        "o",
        "con",
        "por",
        "favor",
        "compruebe",
        "red",
        "contraseña",
        "idioma",
        "interfaz",
        "previa",
        "calidad",
        "resolución",
        "carpeta",
        "directorio",
        "resultado",
        "acceso",
        "denegado",
        "éxito",
        "actualización",
        "disponible",
        "crear",
        "elemento",
        "sistema",
        "seguridad",
        "¿Desea",
        "continuar?",
        "año",
        "más"}},
      {"ru",
       {"Файл",
        "Открыть",
        "Сохранить",
        "Закрыть",
        "Параметры",
        "Вид",
        "Правка",
        "Вставить",
        "Удалить",
        "Изменения",
        "Применить",
        "Размер",
        "Шрифт",
        "Пользователь",
        "Соединение",
        "Устройство",
        "Принтер",
        "Ошибка",
        "Предупреждение",
        "Операция",
        "завершена",
        "не",
        "удалось",
        "и",
        "или",
        "с",
        "пожалуйста",
        "проверьте",
        "сеть",
        "пароль",
        "язык",
        "интерфейс",
        "предварительный",
        "просмотр",
        "качество",
        "разрешение",
        "папка",
        "каталог",
        "результат",
        "доступ",
        "запрещён",
        "успешно",
        "обновление",
        "доступно",
        "создать",
        "элемент",
        "система",
        "безопасность",
        "ещё",
        "объём"}},
      {"el", {"Αρχείο",        "Άνοιγμα",    "Αποθήκευση",   "Κλείσιμο", "Ρυθμίσεις", "Προβολή",
              "Επεξεργασία",   "Εισαγωγή",   "Διαγραφή",     "Αλλαγές",  "Εφαρμογή",  "Μέγεθος",
              "Γραμματοσειρά", "Χρήστης",    "Σύνδεση",      "Συσκευή",  "Εκτυπωτής", "Σφάλμα",
              "Προειδοποίηση", "λειτουργία", "ολοκληρώθηκε", "δεν",      "ήταν",      "δυνατό",
              "και",           "ή",          "με",           "παρακαλώ", "ελέγξτε",   "δίκτυο",
              "κωδικός",       "γλώσσα"}},
      {"ar",
       {"ملف",     "فتح",       "حفظ",    "إغلاق",   "الإعدادات", "عرض",      "تحرير",   "إدراج",
        "حذف",     "التغييرات", "تطبيق",  "الحجم",   "الخط",      "المستخدم", "الاتصال", "الجهاز",
        "الطابعة", "خطأ",       "تحذير",  "العملية", "اكتملت",    "لا",       "يمكن",    "و",
        "أو",      "مع",        "من",     "فضلك",    "تحقق",      "الشبكة",   "كلمة",    "المرور",
        "اللغة",   "الواجهة",   "معاينة", "الجودة",  "الدقة",     "المجلد",   "النتيجة", "الوصول",
        "مرفوض",   "بنجاح",     "تحديث",  "متاح"}},
      {"fa",
       {"پرونده", "باز",   "کردن",    "ذخیره", "بستن",   "تنظیمات", "نما",     "ویرایش",
        "درج",    "حذف",   "تغییرات", "اعمال", "اندازه", "قلم",     "کاربر",   "اتصال",
        "دستگاه", "چاپگر", "خطا",     "هشدار", "عملیات", "انجام",   "شد",      "نمی‌توان",
        "و",      "یا",    "با",      "لطفاً",  "بررسی",  "شبکه",    "گذرواژه", "زبان"}},
      {"he", {"קובץ",  "פתח",     "שמור",  "סגור",   "הגדרות", "תצוגה", "עריכה", "הוסף",
              "מחק",   "שינויים", "החל",   "גודל",   "גופן",   "משתמש", "חיבור", "התקן",
              "מדפסת", "שגיאה",   "אזהרה", "הפעולה", "הושלמה", "לא",    "ניתן",  "או",
              "עם",    "אנא",     "בדוק",  "רשת",    "סיסמה",  "שפה",   "ממשק"}},
      {"ja", {"ファイル",     "開く",       "保存",         "閉じる",     "設定",         "表示",
              "編集",         "挿入",       "削除",         "変更",       "適用",         "サイズ",
              "フォント",     "ユーザー",   "接続",         "デバイス",   "プリンター",   "エラー",
              "警告",         "操作",       "完了しました", "できません", "を",           "に",
              "は",           "が",         "と",           "の",         "してください", "確認",
              "ネットワーク", "パスワード", "言語",         "プレビュー", "品質",         "解像度",
              "フォルダー",   "結果",       "アクセス",     "拒否",       "正常に",       "更新",
              "利用可能"}},
      {"zh-cn", {"文件", "打开", "保存",   "关闭", "设置", "视图", "编辑", "插入",   "删除",
                 "更改", "应用", "大小",   "字体", "用户", "连接", "设备", "打印机", "错误",
                 "警告", "操作", "已完成", "无法", "和",   "或",   "与",   "的",     "请",
                 "检查", "网络", "密码",   "语言", "界面", "预览", "质量", "分辨率", "文件夹",
                 "结果", "访问", "被拒绝", "成功", "更新", "可用"}},
      {"zh-tw", {"檔案",   "開啟", "儲存", "關閉", "設定",   "檢視",   "編輯", "插入",
                 "刪除",   "變更", "套用", "大小", "字型",   "使用者", "連線", "裝置",
                 "印表機", "錯誤", "警告", "作業", "已完成", "無法",   "和",   "或",
                 "與",     "的",   "請",   "檢查", "網路",   "密碼",   "語言", "介面"}},
      {"ko", {"파일", "열기",         "저장",     "닫기", "설정", "보기",      "편집",
              "삽입", "삭제",         "변경",     "적용", "크기", "글꼴",      "사용자",
              "연결", "장치",         "프린터",   "오류", "경고", "작업",      "완료되었습니다",
              "할",   "수",           "없습니다", "및",   "또는", "와",        "을",
              "를",   "확인하십시오", "네트워크", "암호", "언어", "인터페이스"}},
      {"th",
       {"ไฟล์",      "เปิด",          "บันทึก",   "ปิด",    "การตั้งค่า", "มุมมอง",  "แก้ไข",      "แทรก",
        "ลบ",       "การเปลี่ยนแปลง", "นำไปใช้", "ขนาด",  "แบบอักษร", "ผู้ใช้",    "การเชื่อมต่อ", "อุปกรณ์",
        "เครื่องพิมพ์", "ข้อผิดพลาด",     "คำเตือน", "สำเร็จ", "ไม่",      "สามารถ", "และ",       "หรือ"}},
  };
  return words;
}

// Code points of a UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> Letters(std::string_view utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Starting at 1 makes the loop advance even on a stray continuation byte. Bytes of the form
    // 10xxxxxx then join the letter before them: "é" is C3 A9, so n ends at 2.
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// Whether words are parted by blanks. Korean counts as spaced; Japanese, Chinese and Thai words
// are run together.
bool Spaced(Script script) {
  return script != Script::Japanese && script != Script::Chinese && script != Script::Thai;
}

// One word in the language: from its word list, or made of syllables with its own letters.
std::string Word(const Language& language, Random& random) {
  if (!language.vocabulary.empty()) {
    // The result of find is used unchecked, so every non-empty vocabulary in Languages() must be a
    // key of Vocabularies(), and its list must hold at least one word.
    const auto& words = Vocabularies().find(language.vocabulary)->second;
    return words[random.Below(words.size())];
  }
  // The alphabets are split into one string per letter, because Cyrillic letters take two bytes in
  // UTF-8 and indexing the bytes would cut them apart. Being static, they are split only once.
  static const std::vector<std::string> latinConsonants = Letters("bcdfghjklmnprstvz");
  static const std::vector<std::string> latinVowels = Letters("aeiou");
  static const std::vector<std::string> cyrillicConsonants = Letters("бвгдзклмнпрстфхцчш");
  static const std::vector<std::string> cyrillicVowels = Letters("аеиоуяю");
  // Any script other than Cyrillic falls back to Latin letters here, so a language in another
  // script needs a word list.
  const bool cyrillic = language.script == Script::Cyrillic;
  const auto& consonants = cyrillic ? cyrillicConsonants : latinConsonants;
  const auto& vowels = cyrillic ? cyrillicVowels : latinVowels;
  const std::vector<std::string> extra = Letters(language.letters);
  std::string word;
  // Each syllable is a consonant, a vowel or extra letter, and sometimes a closing consonant, so a
  // word has 2 to 12 letters.
  const std::size_t syllables = random.Between(1, 4);
  for (std::size_t s = 0; s < syllables; ++s) {
    word += consonants[random.Below(consonants.size())];
    // A language without extra letters, such as Indonesian, stops at the empty test and spends no
    // draw on the percentage. Giving it letters would therefore shift all later draws too.
    if (!extra.empty() && random.Percent(30)) {
      word += extra[random.Below(extra.size())];
    } else {
      word += vowels[random.Below(vowels.size())];
    }
    if (random.Percent(25)) word += consonants[random.Below(consonants.size())];
  }
  return word;
}

// A text being built twice over: as written into the file and as a reader must answer it.
struct Text {
  // The two strings must grow together: decoding the entities and escapes of xml has to give
  // exactly text. Append through Both and Put rather than to one string alone.
  std::string xml, text;
  // Only for pieces that read the same as written: no markup characters, entities or backslash
  // escapes.
  void Both(std::string_view s) {
    xml += s;
    text += s;
  }
  // For pieces that differ, such as "&amp;" in the file and "&" in the answer.
  void Put(std::string_view written, std::string_view read) {
    xml += written;
    text += read;
  }
};

// Appends count words, or nothing for a count of zero. Separators, ampersands and quotes all draw
// from the same generator as the words, so they fall in different places from language to
// language.
void Words(Text& out, const Language& language, Random& random, std::size_t count) {
  const bool spaced = Spaced(language.script);
  for (std::size_t w = 0; w < count; ++w) {
    if (w > 0 && spaced) out.Both(" ");
    // The blank before the ampersand is already out, so a spaced text becomes "Open &amp; Save"
    // and an unspaced one gets the bare entity. The test on w keeps the ampersand from standing
    // first.
    if (w > 0 && random.PerMille(15)) {
      out.Put(spaced ? "&amp; " : "&amp;", spaced ? "& " : "&");
    }
    if (random.PerMille(10)) {
      // The word is drawn once and kept, because a second call to Word() would give the answer a
      // different word from the file.
      const std::string word = Word(language, random);
      out.Put("&quot;" + word + "&quot;", "\"" + word + "\"");
    } else {
      out.Both(Word(language, random));
    }
  }
}

std::string_view FullStop(const Language& language) {
  switch (language.script) {
    case Script::Japanese:
    case Script::Chinese:
      return "。";
    default:
      return ".";
  }
}

// Sentences separated by escapes, blanks or (rarely) a raw line break.
void Sentences(Text& out, const Language& language, Random& random, std::size_t count) {
  for (std::size_t s = 0; s < count; ++s) {
    if (s > 0) {
      // One draw picks the separator: 35 in 100 a line break escape, 5 a double one, 2 a tab, 1 a
      // literal backslash, 1 a raw break. The other 56 give a blank, or nothing at all in the
      // unspaced scripts, where the full stop alone parts the sentences.
      const std::size_t kind = random.Below(100);
      if (kind < 35) {
        // The file receives two characters, a backslash and an n; the reader must answer one line
        // feed.
        out.Put("\\n", "\n");
      } else if (kind < 40) {
        out.Put("\\n\\n", "\n\n");
      } else if (kind < 42) {
        out.Put("\\t", "\t");
      } else if (kind < 43) {
        // The file holds two backslashes and an n, the answer one backslash and an n. A reader
        // that expanded the second backslash together with the n would answer a line break and
        // fail here.
        out.Put(" \\\\n ", " \\n ");  // a literal backslash and n
      } else if (kind < 44) {
        out.Both("\n");  // a line break written as such
      } else if (Spaced(language.script)) {
        out.Both(" ");
      }
    }
    Words(out, language, random, random.Between(5, 16));
    out.Both(FullStop(language));
  }
}

// Two generators keep form and wording apart. ModuleItems seeds shape without the language, so an
// id is a label, phrase or message in all languages alike, with the same number of words or
// sentences; words differs per language. A draw moved from one to the other breaks that.
Text Content(const Language& language, Random& shape, Random& words) {
  Text out;
  // Drawn before the CDATA test, so a CDATA item can replace any kind of text. The ranges below
  // give 55 labels, 27 phrases, 14 messages and 4 help paragraphs in 100.
  const std::size_t kind = shape.Below(100);
  if (shape.PerMille(5)) {
    // Markup kept literally.
    std::string inner = "<b>" + Word(language, words) + "</b> " + Word(language, words);
    // A parser takes the content of a CDATA section as it stands, so the tags belong to the answer
    // and nothing is escaped. The content must not contain the closing mark "]]>".
    out.Put("<![CDATA[" + inner + "]]>", inner);
    return out;
  }
  if (kind < 55) {
    // A label: a menu entry with an accelerator, a button, a field caption.
    if (shape.Percent(4)) out.Put("&amp;", "&");
    Words(out, language, words, shape.Between(1, 3));
    // Draws 0 to 7 add three dots, 8 to 14 a colon and 15 the ellipsis character; the other 84 in
    // 100 leave the label bare.
    const std::size_t tail = shape.Below(100);
    if (tail < 8) {
      out.Both("...");
    } else if (tail < 15) {
      out.Both(":");
    } else if (tail < 16) {
      // A hexadecimal reference; the phrases below use a decimal one, so a reader has to decode
      // both forms.
      out.Put("&#x2026;", "…");
    }
  } else if (kind < 82) {
    // A phrase or a tooltip.
    if (shape.Percent(2)) out.Put("&lt;", "<");
    Words(out, language, words, shape.Between(3, 9));
    if (shape.Percent(2)) out.Put("&gt;", ">");
    if (shape.Percent(1)) out.Put(" &#169; ", " © ");
    if (shape.Percent(1)) out.Put("&apos;", "'");
  } else if (kind < 96) {
    Sentences(out, language, words, shape.Between(1, 3));  // a message
  } else {
    Sentences(out, language, words, shape.Between(4, 9));  // a paragraph of help
  }
  return out;
}

// Fixed ids that ModuleItems adds to the frame module. The array size has to match the list: too
// few entries would compile and leave empty ids at the end.
const std::array<std::string_view, 15> kButtonIds = {
    "IDS_OK",      "IDS_CANCEL",    "IDS_ABORT",    "IDS_RETRY",    "IDS_IGNORE",
    "IDS_YES",     "IDS_NO",        "IDS_HELP",     "IDS_CONTINUE", "IDS_SKIP",
    "IDS_SKIPALL", "IDS_IGNOREALL", "IDS_YESTOALL", "IDS_NOTOALL",  "IDS_REPORT"};

// PlainId picks from this table and the next by position, so a change of order or size renames the
// generated ids.
const std::array<std::string_view, 12> kSections = {"MENU", "DLG",  "BTN", "MSG",  "TIP", "LBL",
                                                    "ERR",  "HELP", "TAB", "STAT", "CTX", "WIZ"};
const std::array<std::string_view, 24> kIdWords = {
    "FILE",   "OPEN",    "SAVE",   "EXPORT", "IMPORT",  "PRINT",   "SETTINGS", "TITLE",
    "DEVICE", "NETWORK", "USER",   "FONT",   "SIZE",    "COLOR",   "PREVIEW",  "CONFIRM",
    "DELETE", "UPDATE",  "STATUS", "LAYOUT", "PROFILE", "HISTORY", "SEARCH",   "ACCOUNT"};

// The seed holds module and index but no language, so an item has the same id in each language
// file. The result looks like "IDS_MENU_FILE_OPEN_7".
std::string PlainId(std::string_view module, std::size_t index) {
  Random random(Hash(module, index * 7919 + 1));
  std::string id = "IDS_";
  id += kSections[random.Below(kSections.size())];
  const std::size_t words = random.Between(1, 3);
  for (std::size_t w = 0; w < words; ++w) {
    id += '_';
    id += kIdWords[random.Below(kIdWords.size())];
  }
  id += '_';
  // Section and words can repeat from one index to the next; the index at the end is what keeps
  // the ids of a module apart.
  id += std::to_string(index);
  return id;
}

}  // namespace

const std::vector<Language>& Languages() {
  using S = Script;
  // Codes have the form "_xx-yy" in lower case, which PeerLanguage and PosixLocale cut by
  // position. The code also seeds the words, so the two Arabic entries share a word list and still
  // get different texts, and renaming a code changes its texts.
  static const std::vector<Language> languages = {
      {"_en-us", "English", S::Latin, false, "en", ""},
      {"_de-de", "Deutsch", S::Latin, false, "de", ""},
      {"_fr-fr", "Français", S::Latin, false, "fr", ""},
      {"_es-es", "Español", S::Latin, false, "es", ""},
      {"_it-it", "Italiano", S::Latin, false, "", "àèéìòù"},
      {"_pt-br", "Português (Brasil)", S::Latin, false, "", "ãáâàçéêíóôõú"},
      {"_pt-pt", "Português (Portugal)", S::Latin, false, "", "ãáâàçéêíóôõú"},
      {"_nl-nl", "Nederlands", S::Latin, false, "", "éëï"},
      {"_sv-se", "Svenska", S::Latin, false, "", "åäö"},
      {"_da-dk", "Dansk", S::Latin, false, "", "æøå"},
      {"_nb-no", "Norsk bokmål", S::Latin, false, "", "æøå"},
      {"_fi-fi", "Suomi", S::Latin, false, "", "äö"},
      {"_pl-pl", "Polski", S::Latin, false, "", "ąćęłńóśźż"},
      {"_cs-cz", "Čeština", S::Latin, false, "", "áčďéěíňóřšťúůýž"},
      {"_sk-sk", "Slovenčina", S::Latin, false, "", "áäčďéíĺľňóôŕšťúýž"},
      {"_hu-hu", "Magyar", S::Latin, false, "", "áéíóöőúüű"},
      {"_ro-ro", "Română", S::Latin, false, "", "ăâîșț"},
      {"_hr-hr", "Hrvatski", S::Latin, false, "", "čćđšž"},
      {"_sl-si", "Slovenščina", S::Latin, false, "", "čšž"},
      {"_tr-tr", "Türkçe", S::Latin, false, "", "çğıöşü"},
      {"_ca-es", "Català", S::Latin, false, "", "àçèéíïòóúü"},
      {"_et-ee", "Eesti", S::Latin, false, "", "äõöüšž"},
      {"_lv-lv", "Latviešu", S::Latin, false, "", "āčēģīķļņšūž"},
      {"_lt-lt", "Lietuvių", S::Latin, false, "", "ąčęėįšųūž"},
      {"_vi-vn", "Tiếng Việt", S::Latin, false, "",
       "ăâđêôơưạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữự"},
      {"_id-id", "Bahasa Indonesia", S::Latin, false, "", ""},
      {"_ru-ru", "Русский", S::Cyrillic, false, "ru", ""},
      {"_uk-ua", "Українська", S::Cyrillic, false, "", "ґєіїй"},
      {"_bg-bg", "Български", S::Cyrillic, false, "", "йъь"},
      {"_sr-rs", "Српски", S::Cyrillic, false, "", "ђјљњћџ"},
      {"_el-gr", "Ελληνικά", S::Greek, false, "el", ""},
      {"_ar-sa", "العربية (السعودية)", S::Arabic, true, "ar", ""},
      {"_ar-kw", "العربية (الكويت)", S::Arabic, true, "ar", ""},
      {"_fa-ir", "فارسی", S::Arabic, true, "fa", ""},
      {"_he-il", "עברית", S::Hebrew, true, "he", ""},
      {"_ja-jp", "日本語", S::Japanese, false, "ja", ""},
      {"_zh-cn", "简体中文", S::Chinese, false, "zh-cn", ""},
      {"_zh-tw", "繁體中文", S::Chinese, false, "zh-tw", ""},
      {"_ko-kr", "한국어", S::Korean, false, "ko", ""},
      {"_th-th", "ไทย", S::Thai, false, "th", ""},
  };
  return languages;
}

// Compares the full code, underscore included, so "de-de" is not found. The reference points into
// the static list and stays valid; an unknown code throws.
const Language& FindLanguage(std::string_view code) {
  for (const auto& language : Languages()) {
    if (language.code == code) return language;
  }
  throw std::runtime_error("unknown language " + std::string(code));
}

std::vector<Item> ModuleItems(std::string_view module, const Language& language,
                              std::size_t total) {
  // The result depends on the arguments and the tables alone, so a second call with the same
  // arguments recomputes the same items in the same order.
  std::vector<Item> items;
  items.reserve(total);
  // Takes its arguments by value and moves them into the item, so a caller that still needs its id
  // passes a copy.
  auto add = [&](std::string id, Text text, bool customised) {
    items.push_back({std::move(id), std::move(text.xml), std::move(text.text), customised});
  };
  // Mixed into the seeds of the words only, never into those of ids or shapes.
  const std::uint64_t languageSeed = Hash(language.code, 17);
  std::size_t index = 0;
  if (module == kFrameModule) {
    // The name is escaped for the file and left plain for the answer. These two items and the
    // fifteen buttons come before the loop and count towards total; a total below 17 does not cut
    // them short.
    add("IDS_LANGUAGE_NAME",
        Text{toolsupport::XmlEscaped(language.displayName), language.displayName}, false);
    const char* layout = language.rightToLeft ? "RTL" : "LTR";
    add("IDS_LAYOUT_STYLE", Text{layout, layout}, false);
    for (const auto id : kButtonIds) {
      Random shape(Hash(id, 3));
      // Seeded by the button id and the language, without the module.
      Random words(Hash(id, languageSeed));
      Text text;
      // A count of one means no blank or ampersand can appear, though the word may still come in
      // quotes.
      Words(text, language, words, 1);
      add(std::string(id), std::move(text), false);
    }
  }
  // Runs on the number of items, not on index, because some rounds add two.
  while (items.size() < total) {
    Random shape(Hash(module, index * 31 + 5));
    // The same base seed as shape, changed by the language, gives each language its own wording
    // for an unchanged form.
    Random words(Hash(module, (index * 31 + 5) ^ languageSeed));
    std::string id = PlainId(module, index);
    // The id is copied here, since the variant below builds its own id from it.
    add(id, Content(language, shape, words), false);
    // About one id in thirty has a variant for the customisation.
    if (items.size() < total && index % 31 == 7) {
      // Indexes 7, 38, 69 and so on get a second item: the id ending in "_7" is followed by the
      // same id with "_7_kiosk". The check on the size keeps the variant from exceeding total. Its
      // words continue the stream that Content has just used, so its text differs from the plain
      // one and its length varies with the language.
      Text custom;
      Words(custom, language, words, words.Between(1, 4));
      add(id + "_" + std::string(kCustomization), std::move(custom), true);
    }
    // Counts plain ids only; indexes 0 to 30 make 32 items.
    ++index;
  }
  return items;
}

std::string LanguageFile(const std::vector<Item>& items, bool byteOrderMark) {
  std::string out;
  // The mark has to be the very first bytes, ahead of the XML declaration.
  if (byteOrderMark) out += "\xEF\xBB\xBF";
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  for (const auto& item : items) {
    out += "    <item name=\"";
    out += item.id;
    out += "\">";
    // Goes in as it is, because the content is already escaped; escaping again would turn "&amp;"
    // into "&amp;amp;".
    out += item.xml;
    out += "</item>\n";
  }
  out += "  </module>\n</zeltdoc>\n";
  return out;
}

// Expects well-formed UTF-8 and does not check it; a sequence cut off at the end is decoded from
// the bytes that are there.
std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: one to three bytes become one unit and four bytes become two, so the
  // units never outnumber the bytes.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone tells the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "ö", C3 B6, that is 3, and the loop makes it (3 << 6) | 0x36 = 0xF6.
    char32_t c = length == 1 ? lead : (lead & (0x7Fu >> length));
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    }
    i += length;
    if (c >= 0x10000) {
      // Code points above 0xFFFF need a surrogate pair, made of the upper and lower ten bits of
      // what remains. U+1F600 leaves 0xF600, which gives D83D and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Skips the underscore and takes two letters. The territory is lost, so "_zh-cn" and "_zh-tw" both
// give "zh" and cannot be peers side by side under this name.
std::string PeerLanguage(std::string_view code) { return std::string(code.substr(1, 2)); }

std::string PosixLocale(std::string_view code) {
  // Position 4 is just past the hyphen in "_de-de"; substr throws for a code shorter than four
  // characters.
  std::string territory(code.substr(4, 2));
  // Plain ASCII arithmetic, independent of the current locale, and right for lower-case letters
  // only: 'd' becomes 'D'.
  for (char& c : territory) c = static_cast<char>(c - 'a' + 'A');
  return PeerLanguage(code) + "_" + territory + ".UTF-8";
}

}  // namespace bench
