#include "platform/posix_profile.h"

namespace lm::platform {

std::string ReadProfileText(std::string_view, std::string_view, std::string_view) { return {}; }

std::string WriteProfileText(std::string_view file, std::string_view, std::string_view,
                             std::string_view) {
  return std::string(file);
}

}  // namespace lm::platform
