/*
 * Finds files by binary search in a span that must be sorted by path, and recognises folders only
 * as prefixes of file paths.
 */
#include "web_files.h"

#include <algorithm>
#include <string>

namespace kelvo {

const WebFile* WebTree::find(std::string_view path) const {
    auto it = std::lower_bound(files_.begin(), files_.end(), path,
                               [](const WebFile& f, std::string_view p) { return f.path < p; });
    return it != files_.end() && it->path == path ? &*it : nullptr;
}

bool WebTree::isFolder(std::string_view path) const {
    std::string prefix(path);
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    // Paths sharing a prefix sort together, so for "/js/" the search lands on "/js/ui.js" when
    // that is the first file below it.
    auto it = std::lower_bound(files_.begin(), files_.end(), std::string_view(prefix),
                               [](const WebFile& f, std::string_view p) { return f.path < p; });
    return it != files_.end() && it->path.substr(0, prefix.size()) == prefix;
}

}  // namespace kelvo
