#pragma once

#include <string>

namespace tracktide::test {

// Media made by tests/media/make-media before the tests run.
inline std::string mediaPath(const std::string& name) { return std::string(TRACKTIDE_TEST_MEDIA) + "/" + name; }

}  // namespace tracktide::test
