// The start-up cost of the Windows DLL as a host built with the MSVC C++ ABI sees it: each round
// loads LocaleMgrPlugin.dll from Plugins\LocaleMgrPlugin\ beside this program, calls
// CreatePlugin, Initialize and QueryService(16452), one GetString, releases the plug-in and
// unloads the library. Prints the minimum and the median of the rounds in microseconds (the
// first round, which reads the files from disk, apart).
//
// No framework is given and the service is reached by static_cast (valid in both ABIs for the
// object QueryService hands out), so the same program measures the GNU-ABI flavour, which an
// MSVC-ABI host could not narrow. Built like tests/abi/msvc_host.cpp (no C++ library).
//   startup_msvc.exe [ROUNDS]      (ROUNDS from 1 to 1000, 50 by default)
#include "LocaleMgr/IBasePlugin.h"
#include "LocaleMgr/ILocaleMgrService.h"

extern "C" {
__declspec(dllimport) void* __stdcall LoadLibraryW(const wchar_t* path);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameW(void* module, wchar_t* buffer,
                                                                 unsigned long size);
__declspec(dllimport) int __stdcall QueryPerformanceCounter(long long* counter);
__declspec(dllimport) int __stdcall QueryPerformanceFrequency(long long* frequency);
__declspec(dllimport) wchar_t* __stdcall GetCommandLineW();
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
int __cdecl printf(const char* format, ...);
int __cdecl fflush(void* stream);

// What the MSVC static run time would give: the type_info virtual table (nothing calls through
// it) and the marker that a program uses floating point.
extern const void* const benchTypeInfoVtable[2] __asm__("??_7type_info@@6B@");
const void* const benchTypeInfoVtable[2] = {nullptr, nullptr};
int _fltused = 0;
}

namespace {

using CreatePluginEntry = IBasePlugin*(__cdecl*)();

void Fail(const char* what) {
  printf("startup: %s\n", what);
  fflush(nullptr);
  ExitProcess(1);
}

// The last argument of the command line, as a number of rounds; 50 when there is none.
int Rounds() {
  const wchar_t* line = GetCommandLineW();
  const wchar_t* last = line;
  for (const wchar_t* c = line; *c != 0; ++c) {
    if (*c == L' ') last = c + 1;
  }
  if (last == line || *last == 0) return 50;
  int rounds = 0;
  for (; *last != 0; ++last) {
    if (*last < L'0' || *last > L'9' || rounds > 1000) Fail("ROUNDS must be from 1 to 1000");
    rounds = rounds * 10 + (*last - L'0');
  }
  if (rounds < 1 || rounds > 1000) Fail("ROUNDS must be from 1 to 1000");
  return rounds;
}

long long Now() {
  long long counter = 0;
  QueryPerformanceCounter(&counter);
  return counter;
}

long long Round(const wchar_t* path) {
  const long long start = Now();
  void* module = LoadLibraryW(path);
  if (module == nullptr) Fail("cannot load Plugins\\LocaleMgrPlugin\\LocaleMgrPlugin.dll");
  auto create = reinterpret_cast<CreatePluginEntry>(GetProcAddress(module, "CreatePlugin"));
  if (create == nullptr) Fail("no CreatePlugin");
  IBasePlugin* plugin = create();
  IBaseInterface* base = nullptr;
  if (plugin == nullptr || !plugin->Initialize() || !plugin->QueryService(16452, &base)) {
    Fail("the plug-in did not start");
  }
  const LMChar* ok = static_cast<ILocaleMgrService*>(base)->GetString(
      LM_TEXT("IDS_OK"), LM_TEXT("XFramePlugin"), nullptr);
  if (ok == nullptr || *ok == 0) Fail("no IDS_OK");
  plugin->Release();
  FreeLibrary(module);
  return Now() - start;
}

}  // namespace

int main() {
  wchar_t path[300] = {};
  const unsigned long length = GetModuleFileNameW(nullptr, path, 260);
  if (length == 0 || length >= 260) Fail("cannot read the executable's path");
  unsigned long end = length;
  while (end > 0 && path[end - 1] != L'\\') --end;
  const wchar_t relative[] = L"Plugins\\LocaleMgrPlugin\\LocaleMgrPlugin.dll";
  for (unsigned long i = 0; i < sizeof(relative) / sizeof(relative[0]); ++i) {
    path[end + i] = relative[i];
  }

  const int rounds = Rounds();
  long long frequency = 1;
  QueryPerformanceFrequency(&frequency);
  const long long first = Round(path);
  static long long times[1000];
  for (int i = 0; i < rounds; ++i) {
    const long long t = Round(path);
    int j = i;
    for (; j > 0 && times[j - 1] > t; --j) times[j] = times[j - 1];
    times[j] = t;
  }
  // In floating point: wine's msvcrt lacks the 64-bit division helper.
  const auto micro = [&](long long ticks) {
    return static_cast<long>(static_cast<double>(ticks) * 1e6 / static_cast<double>(frequency));
  };
  printf("startup: first round %ld us; %d rounds: min %ld us, median %ld us\n", micro(first),
         rounds, micro(times[0]), micro(times[rounds / 2]));
  fflush(nullptr);
  ExitProcess(0);
  return 0;
}
