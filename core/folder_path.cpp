#include "folder_path.h"

namespace tracktide {

std::string normalizedFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace tracktide
