#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calls.h"
#include "save_file.h"

namespace kelvo {

// True when `url` is a document of `origin` ("http://127.0.0.1:PORT"), nothing looser: the same
// scheme, host and port, followed by the end or a path, query or fragment.
bool isOwnOrigin(std::string_view url, std::string_view origin);

// `script` wrapped so that it runs only in a document of exactly `origin`, port included: the
// browser views' own filters for injected scripts know hosts but not ports, and any program of
// the machine can serve pages on another loopback port.
std::string forOriginOnly(std::string_view script, std::string_view origin);

// Runs the page's calls of the host functions (goSave, goLoad, goFullscreen, goQuit, goExport,
// goSavePicture:
// one row each in the table of host_functions.cpp). One instance lives on the window thread;
// every call is handled where it arrives, one at a time in the page's order, and its answer goes
// through the window work queue, so no promise settles within the call itself.
class HostFunctions {
  public:
    struct Window {
        std::function<void(std::function<void()>)> dispatch;  // window work queue
        std::function<void(const std::string& script)> evaluate;
        std::function<void()> toggleFullscreen;
        std::function<void()> quit;
        // The player's Pictures folder (os::picturesFolder in the program), where a picture
        // taken in the game goes; without one it goes beside the save.
        std::function<std::optional<std::filesystem::path>()> picturesFolder;
    };

    HostFunctions(SaveFile save, std::string origin, Window window);

    // A message from the page's channel. Messages from documents of any other origin are
    // dropped unanswered: only the game's own page may touch the save file.
    void onMessage(std::string_view documentUrl, std::string_view message);

    // Every host function's name and arguments, in the table's order.
    static std::span<const Signature> signatures();
    // The script that gives the page every host function (see hostFunctionsScript).
    static std::string pageScript();

  private:
    struct Row;
    static std::span<const Row> table();

    void save(const Call& call);
    void load(const Call& call);
    void fullscreen(const Call& call);
    void quit(const Call& call);
    void exportFile(const Call& call);
    void savePicture(const Call& call);

    void answer(std::string script);

    SaveFile save_;
    std::string origin_;
    Window window_;
};

}  // namespace kelvo
