// Planted: the platform layer reaching up into support.
#include <string>

#include "platform/wstring.h"
#include "support/text.h"
