// Planted: a fuzzer reaching into the plug-in.
#include "platform/posix_text.h"
#include "plugin/locale_mgr_plugin.h"
