#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kelvo {

// One file of the web root carried inside the program, path relative to the root with a leading
// slash ("/index.html", "/js/ui.js").
struct WebFile {
    std::string_view path;
    std::span<const unsigned char> bytes;
};

// The embedded tree, sorted by path; generated at build time from the web root.
std::span<const WebFile> embeddedWebFiles();

// Read-only view of a file tree, looked up by path.
class WebTree {
  public:
    explicit WebTree(std::span<const WebFile> files) : files_(files) {}
    const WebFile* find(std::string_view path) const;
    // True when some file lies below "<path>/".
    bool isFolder(std::string_view path) const;
    std::span<const WebFile> files() const { return files_; }

  private:
    std::span<const WebFile> files_;
};

}  // namespace kelvo
