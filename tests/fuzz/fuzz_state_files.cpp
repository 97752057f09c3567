// libFuzzer target: reading the first field and the first line of a state file.
#include "lifecycle/state_files.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tracktide;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto line = firstLine(content);
    const auto field = firstField(content);
    // A line exists exactly when the content is not empty, and a field exactly when a line does.
    if (line.has_value() != !content.empty() || field.has_value() != line.has_value()) std::abort();
    if (!line) return 0;
    if (line->find_first_of("\r\n") != std::string::npos) std::abort();
    // The line lies within the content, and the field within the line.
    if (line->size() > content.size() || field->size() > line->size()) std::abort();
    if (field->find('\n') != std::string::npos) std::abort();
    // The result is not checked; the call only must not crash or trip a sanitizer.
    hasFirstRunToken(*field);
    return 0;
}
