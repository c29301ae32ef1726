// Planted: resources reaching sideways into config.
#include "config/language_config.h"
#include "platform/platform.h"
#include "resources/string_table.h"
#include "support/paths.h"
