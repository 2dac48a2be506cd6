#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "save_file.h"

namespace kelvo {

// True when `url` is a document of `origin` ("http://127.0.0.1:PORT"), nothing looser: the same
// scheme, host and port, followed by the end or a path, query or fragment.
bool isOwnOrigin(std::string_view url, std::string_view origin);

// `script` wrapped so that it runs only in a document of exactly `origin`, port included: the
// browser views' own filters for injected scripts know hosts but not ports, and any program of
// the machine can serve pages on another loopback port.
std::string forOriginOnly(std::string_view script, std::string_view origin);

// Runs the page's calls of goSave, goLoad, goFullscreen, goQuit and goExport. One instance lives
// on the window thread; every call is handled where it arrives, one at a time in the page's order, and
// its answer goes through the window work queue, so no promise settles within the call itself.
class HostFunctions {
  public:
    struct Window {
        std::function<void(std::function<void()>)> dispatch;  // window work queue
        std::function<void(const std::string& script)> evaluate;
        std::function<void()> toggleFullscreen;
        std::function<void()> quit;
    };

    HostFunctions(SaveFile save, std::string origin, Window window);

    // A message from the page's channel. Messages from documents of any other origin are
    // dropped unanswered: only the game's own page may touch the save file.
    void onMessage(std::string_view documentUrl, std::string_view message);

  private:
    void answer(std::string script);

    SaveFile save_;
    std::string origin_;
    Window window_;
};

}  // namespace kelvo
