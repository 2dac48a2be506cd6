#pragma once

// The few window-system facilities the host needs, one backend per platform. Everything else in
// the host is plain code that talks to these interfaces.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "fullscreen.h"
#include "window_size.h"

namespace kelvo {

struct ScreenSize {
    unsigned width = 0;  // physical pixels; 0 when the system cannot tell
    unsigned height = 0;
};

struct ViewSettings {
    std::string title;
    WindowSize size;  // outer size of the window frame, physical pixels
    bool centred = true;
    std::filesystem::path viewDataDir;  // the browser view's profile: storage and cache
    bool debug = false;                 // context menu and developer tools
    std::string origin;                 // the only origin the view may show
    // What the window shows until the page paints, 0xRRGGBB: the dark blue at the page's own
    // edge, so that the window goes from dark to the game instead of flashing white.
    std::uint32_t background = 0x0b1430;
};

// The game window with its browser view. Lives on the window thread, which is the thread that
// created it; only dispatch() may be called from other threads.
class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // Smallest outer size the player can drag the window to; the window is not resized.
    virtual void setMinimumSize(WindowSize size) = 0;
    // Script run at the start of every document of the view's origin, before its own scripts.
    virtual void addDocumentStartScript(const std::string& source) = 0;
    // Messages the page posts to the host channel, with the URL of the posting document.
    virtual void onMessage(
        std::function<void(std::string_view url, std::string_view message)> handler) = 0;
    // Runs script in the current document; its result is not waited for.
    virtual void evaluate(const std::string& script) = 0;
    // Adds work to the window work queue, from any thread.
    virtual void dispatch(std::function<void()> task) = 0;
    virtual void navigate(const std::string& url) = 0;
    // The message loop, until terminate() or the window is closed.
    virtual void run() = 0;
    virtual void terminate() = 0;
    // The window as full screen sees it.
    virtual FramedWindow& frame() = 0;
    // True when the loop ended because the browser view failed: while it was being set up,
    // when its page's process ended before the page had finished loading, or when the
    // browser itself ended. The program then ends with status 1.
    virtual bool viewFailed() const = 0;
    // Set when the loop ended because the view never came up: a while after navigate() it had
    // still shown nothing of the page, and nothing else told of a failure. The text for the
    // player's box, with the reason as far as it can be found; the program ends with status 1.
    virtual std::optional<std::string> neverCameUp() const = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Size of the primary monitor.
    virtual ScreenSize screenSize() = 0;
    // An information box with an OK button; returns when the player closes it.
    virtual void messageBox(const std::string& caption, const std::string& text) = 0;
    // Null when the browser view cannot be made.
    virtual std::unique_ptr<GameWindow> createWindow(const ViewSettings& settings) = 0;
    // The text shown when createWindow gives no view.
    virtual std::string missingViewText() = 0;
    // Name of the folder inside the data folder where the browser view keeps its profile.
    virtual std::string viewDataFolder() = 0;
};

// The backend of this build; null with the reason in `error` when the window system cannot be
// reached (no display).
std::unique_ptr<Platform> makePlatform(int& argc, char**& argv, std::string& error);

}  // namespace kelvo
