// Planted: a fuzzer reaching into the plug-in.
#include "platform/unicode.h"
#include "plugin/locale_mgr_plugin.h"
