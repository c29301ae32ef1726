// A message box for people running a host on Windows: a dialog built in code, with the caption,
// the text and the buttons of the style, labelled from the record's caption slots (the English
// label where a slot is empty or there is no record). The box is laid out right to left when the
// style asks for it (MB_RTLREADING) or when the caption or text starts, at its first letter, in
// a right-to-left script (Hebrew, Arabic and the scripts around them). The result is the Windows
// result code of the button chosen; closing the box (Esc, the close button) answers Cancel when
// the box has a Cancel button and the only button otherwise. A box that cannot be shown answers
// Cancel (2).
//
// Test hook: with XMESSAGEBOX_TEST_ANSWER set to a result code, the box describes what it shows
// in the file XMESSAGEBOX_TEST_LOG names (UTF-8: caption, text, each button's result and label,
// whether it is laid out right to left, the default button), read back from its windows, saves
// a picture of its client area as painted in the file XMESSAGEBOX_TEST_SCREENSHOT names (a
// 24-bit BMP), when that is set, and then presses that button itself (an answer that is not one
// of its buttons closes it).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "message_box_buttons.h"
#include "message_box_text.h"

namespace {

constexpr int kTextId = 100;
constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kButtonHeight = 24;
constexpr int kMinButtonWidth = 80;
constexpr int kMaxTextWidth = 440;
constexpr uint32_t kRtlReadingStyle = 0x00100000;  // MB_RTLREADING
constexpr UINT_PTR kTestHookTimer = 1;
constexpr UINT kTestHookDelayMs = 300;  // long enough for the box to be on the screen

struct Button {
  int32_t result;
  std::wstring label;
};

struct Box {
  std::wstring caption;
  std::wstring text;
  std::vector<Button> buttons;
  std::size_t defaultButton = 0;
  bool rightToLeft = false;
  int32_t testAnswer = 0;  // 0: no test hook
  std::wstring testLog;
  std::wstring testScreenshot;
};

bool IsRightToLeftLetter(wchar_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

// Whether the first letter of `text` (ASCII letters and the right-to-left scripts counted) is
// right to left.
bool StartsRightToLeft(const std::wstring& text) {
  for (const wchar_t c : text) {
    if (IsRightToLeftLetter(c)) return true;
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0x00C0 && c < 0x0590)) {
      return false;
    }
  }
  return false;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

std::string Utf8(const std::wstring& text) {
  return xmb::LogEscaped(xmb::Utf8Of(reinterpret_cast<const LMChar*>(text.c_str())));
}

// The test hook's description, read back from the dialog's windows.
void DescribeForTest(HWND dialog, const Box& box) {
  std::string log = "caption=" + Utf8(WindowText(dialog)) + "\n";
  log += "text=" + Utf8(WindowText(::GetDlgItem(dialog, kTextId))) + "\n";
  for (const Button& button : box.buttons) {
    log += "button" + std::to_string(button.result) + "=" +
           Utf8(WindowText(::GetDlgItem(dialog, button.result))) + "\n";
  }
  const LONG_PTR exStyle = ::GetWindowLongPtrW(dialog, GWL_EXSTYLE);
  log += std::string("rtl=") + ((exStyle & WS_EX_LAYOUTRTL) != 0 ? "1" : "0") + "\n";
  log += "default=" + std::to_string(box.buttons[box.defaultButton].result) + "\n";
  HANDLE file = ::CreateFileW(box.testLog.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, log.data(), static_cast<DWORD>(log.size()), &written, nullptr);
  ::CloseHandle(file);
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
      written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

// The client area as the screen shows it, as a bottom-up 24-bit BMP.
void SaveScreenshot(HWND dialog, const std::wstring& path) {
  ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client{};
  ::GetClientRect(dialog, &client);
  // On the screen; a window laid out right to left maps its client origin to the right edge.
  RECT onScreen = client;
  ::MapWindowPoints(dialog, HWND_DESKTOP, reinterpret_cast<POINT*>(&onScreen), 2);
  const POINT origin{onScreen.left < onScreen.right ? onScreen.left : onScreen.right, onScreen.top};
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;
  HDC windowDc = ::GetDC(nullptr);
  HDC memoryDc = ::CreateCompatibleDC(windowDc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, width, height);
  const HGDIOBJ previous = ::SelectObject(memoryDc, bitmap);
  ::BitBlt(memoryDc, 0, 0, width, height, windowDc, origin.x, origin.y, SRCCOPY);
  ::SelectObject(memoryDc, previous);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::string pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), '\0');
  const int rows = ::GetDIBits(memoryDc, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memoryDc);
  ::ReleaseDC(nullptr, windowDc);
  if (rows != height) return;

  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  header.bfOffBits = sizeof(header) + sizeof(info);
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
  bytes += pixels;
  WriteWholeFile(path, bytes);
}

SIZE TextExtent(HDC dc, const std::wstring& text, int maxWidth, UINT flags) {
  RECT rect{0, 0, maxWidth, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              flags | DT_CALCRECT | DT_NOPREFIX);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Builds the controls, sizes the dialog to them and centres it.
void Layout(HWND dialog, const Box& box) {
  ::SetWindowTextW(dialog, box.caption.c_str());
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  HDC dc = ::GetDC(dialog);
  const HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  const SIZE textSize = TextExtent(dc, box.text, kMaxTextWidth, DT_WORDBREAK | DT_EXPANDTABS);
  std::vector<int> widths;
  int buttonsWidth = 0;
  for (const Button& button : box.buttons) {
    const SIZE size = TextExtent(dc, button.label, 1000, DT_SINGLELINE);
    widths.push_back(size.cx + 24 > kMinButtonWidth ? size.cx + 24 : kMinButtonWidth);
    buttonsWidth += widths.back() + (buttonsWidth > 0 ? kGap : 0);
  }
  if (previous != nullptr) ::SelectObject(dc, previous);
  ::ReleaseDC(dialog, dc);

  const int clientWidth =
      2 * kMargin + (textSize.cx > buttonsWidth ? static_cast<int>(textSize.cx) : buttonsWidth);
  const int buttonsTop = kMargin + static_cast<int>(textSize.cy) + 2 * kGap;
  const int clientHeight = buttonsTop + kButtonHeight + kMargin;
  const HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(dialog, GWLP_HINSTANCE));

  const DWORD textExStyle = box.rightToLeft ? WS_EX_RTLREADING : 0;
  HWND text = ::CreateWindowExW(
      textExStyle, L"STATIC", box.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
      kMargin, kMargin, static_cast<int>(textSize.cx), static_cast<int>(textSize.cy), dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), instance, nullptr);
  ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  int x = clientWidth - kMargin - buttonsWidth;
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                        (i == box.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", box.buttons[i].label.c_str(), style, x, buttonsTop, widths[i], kButtonHeight,
        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(box.buttons[i].result)), instance,
        nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == box.defaultButton) ::SetFocus(button);
    x += widths[i] + kGap;
  }

  RECT frame{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ::SetWindowPos(dialog, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

// The answer to closing the box: Cancel when it has one, else its only button; 0 when closing
// means nothing (several buttons, none of them Cancel).
int32_t CloseAnswer(const Box& box) {
  for (const Button& button : box.buttons) {
    if (button.result == xmb::kIdCancel) return xmb::kIdCancel;
  }
  return box.buttons.size() == 1 ? box.buttons.front().result : 0;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* box = reinterpret_cast<const Box*>(lParam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      Layout(dialog, *box);
      // The hook runs once the box is shown.
      if (box->testAnswer != 0) ::SetTimer(dialog, kTestHookTimer, kTestHookDelayMs, nullptr);
      return FALSE;  // the focus is set
    }
    case WM_TIMER: {
      if (wParam != kTestHookTimer) return FALSE;
      ::KillTimer(dialog, kTestHookTimer);
      const auto* box = reinterpret_cast<const Box*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (box == nullptr || box->testAnswer == 0) return TRUE;
      DescribeForTest(dialog, *box);
      if (!box->testScreenshot.empty()) SaveScreenshot(dialog, box->testScreenshot);
      HWND button = ::GetDlgItem(dialog, box->testAnswer);
      ::PostMessageW(dialog, WM_COMMAND,
                     MAKEWPARAM(button != nullptr ? box->testAnswer : IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    case WM_COMMAND: {
      const auto* box = reinterpret_cast<const Box*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (box == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      for (const Button& button : box->buttons) {
        if (button.result == id && HIWORD(wParam) == BN_CLICKED) {
          ::EndDialog(dialog, id);
          return TRUE;
        }
      }
      if (id == IDCANCEL) {  // Esc, or a test answer that names no button
        const int32_t answer = CloseAnswer(*box);
        if (answer != 0 || box->testAnswer != 0) {
          ::EndDialog(dialog, answer != 0 ? answer : xmb::kIdCancel);
        }
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE: {
      const auto* box = reinterpret_cast<const Box*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      const int32_t answer = box != nullptr ? CloseAnswer(*box) : xmb::kIdCancel;
      if (answer != 0) ::EndDialog(dialog, answer);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// An empty dialog (no controls: WM_INITDIALOG makes them) with the system's message font.
std::vector<WORD> DialogTemplate(bool rightToLeft) {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
  dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog->dwExtendedStyle = WS_EX_DLGMODALFRAME | (rightToLeft ? WS_EX_LAYOUTRTL : 0);
  dialog->cdit = 0;
  dialog->cx = 200;
  dialog->cy = 80;
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  words.push_back(0);  // no title (set at WM_INITDIALOG)
  words.push_back(9);  // point size
  for (const wchar_t c : std::wstring(L"MS Shell Dlg")) words.push_back(static_cast<WORD>(c));
  words.push_back(0);
  return words;
}

HINSTANCE ThisLibrary() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisLibrary), &module);
  return module;
}

int32_t Show(void* owner, const LMChar* text, const LMChar* caption, uint32_t style,
             const MessageBoxParams* params) {
  Box box;
  box.caption = caption != nullptr ? caption : L"";
  box.text = text != nullptr ? text : L"";
  for (const xmb::ButtonKind& kind : xmb::ButtonsOf(style)) {
    std::size_t length = 0;
    const LMChar* recorded = xmb::RecordLabel(params, kind, &length);
    box.buttons.push_back({kind.result, recorded != nullptr ? std::wstring(recorded, length)
                                                            : xmb::Utf16Of(kind.englishLabel)});
  }
  box.defaultButton = xmb::DefaultButton(style, box.buttons.size());
  box.rightToLeft = (style & kRtlReadingStyle) != 0 || StartsRightToLeft(box.caption) ||
                    StartsRightToLeft(box.text);
  const std::wstring answer = Environment(L"XMESSAGEBOX_TEST_ANSWER");
  if (!answer.empty()) {
    box.testAnswer = static_cast<int32_t>(std::wcstol(answer.c_str(), nullptr, 10));
    box.testLog = Environment(L"XMESSAGEBOX_TEST_LOG");
    box.testScreenshot = Environment(L"XMESSAGEBOX_TEST_SCREENSHOT");
    if (box.testAnswer == 0) box.testAnswer = -1;  // not a button: closes the box
  }

  const std::vector<WORD> dialog = DialogTemplate(box.rightToLeft);
  const INT_PTR result = ::DialogBoxIndirectParamW(
      ThisLibrary(), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), static_cast<HWND>(owner),
      DialogProc, reinterpret_cast<LPARAM>(&box));
  return result > 0 ? static_cast<int32_t>(result) : xmb::kIdCancel;
}

}  // namespace

XMESSAGEBOX_EXPORT int32_t XMESSAGEBOX_CALL XMessageBox(void* owner, const LMChar* text,
                                                        const LMChar* caption, uint32_t style,
                                                        MessageBoxParams* params) {
  try {
    return Show(owner, text, caption, style, params);
  } catch (...) {
    return xmb::kIdCancel;
  }
}
