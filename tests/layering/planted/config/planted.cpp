// Planted: config reaching up into service.
#include "config/short_codes.h"
#include "service/host_link.h"
