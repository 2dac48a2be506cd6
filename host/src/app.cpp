#include "app.h"
#include "host_log.h"

#include <cstdio>
#include <memory>

#include "board_policy.h"
#include "calls.h"
#include "data_dir.h"
#include "fullscreen.h"
#include "host_functions.h"
#include "http_server.h"
#include "os/os.h"
#include "save_file.h"
#include "startup_trace.h"
#include "texts.h"
#include "window_size.h"

namespace kelvo {

namespace {

// One running game per data folder: two windows saving over each other would each undo the
// other's progress. The lock lives as long as the returned object; an empty pointer with
// `alreadyRunning` false means the lock could not be taken at all, and the game goes on
// without it as it goes on without a data folder.
std::unique_ptr<os::InstanceLock> lockDataFolder(const std::filesystem::path& folder,
                                                 bool& alreadyRunning) {
    std::unique_ptr<os::InstanceLock> lock;
    std::string error;
    const auto status = os::lockInstance(folder / kLockName, lock, error);
    alreadyRunning = status == os::LockStatus::HeldByOther;
    if (status == os::LockStatus::Failed)
        logLine("%s; not guarding against a second copy", error.c_str());
    return lock;
}

// A box for the player, its text in the log as well: on Windows the log file is all a report
// can be read from afterwards.
void tell(Platform& platform, const std::string& text) {
    std::string line = text;
    for (auto& c : line)
        if (c == '\n') c = ' ';
    logLine("told the player: %s", line.c_str());
    platform.messageBox(kGameTitle, text);
}

}  // namespace

int runGame(int argc, char** argv, const WebTree& web) {
    traceStartup("main");
    initTexts();
    // Each connection of the page's own server costs a descriptor; leave the save room.
    os::raiseOpenFileLimit();
    std::string error;
    auto platform = makePlatform(argc, argv, error);
    if (!platform) {
        logLine("%s", error.c_str());
        logLine("run with --serve to play in a browser instead");
        return 1;
    }

    // A start that failed ends with status 1 once the player has read the box, so a launcher
    // or a script sees the failure too.
    auto server = HttpServer::listen(web, 0, error);
    if (!server) {
        tell(*platform, fill(text(Text::CouldNotStart), {{"reason", error}}));
        return 1;
    }
    server->start();

    const auto folder = dataDir(processEnv(), os::tempFolder());
    // The view cannot start without its folders: found here, the player learns which path is
    // wrong, where WebKitGTK would abort the program without a word.
    if (auto problem = folderProblem(folder)) {
        server->stop();
        tell(*platform, *problem);
        return 1;
    }
    bool alreadyRunning = false;
    const auto lock = lockDataFolder(folder, alreadyRunning);
    if (alreadyRunning) {
        // Nothing of the data folder is touched: the running game owns it. Like the other
        // starts that end in a box instead of the game, this one ends with status 1.
        server->stop();
        logLine("the game is already running on %s", os::pathToUtf8(folder).c_str());
        // Told to the player who starts the game while it already runs on the same folder.
        tell(*platform, text(Text::AlreadyRunning));
        return 1;
    }
    // From here on every line of the log is kept in the data folder as well: on Windows the
    // game has no console, and this is where a player's report can be read from. (A second
    // copy, above, leaves the folder to the running game.)
    hostLog().attach(folder / kHostLogName);
    struct DetachLog {
        ~DetachLog() { hostLog().detach(); }
    } detachLog;
    if (auto problem = folderProblem(folder / platform->viewDataFolder())) {
        server->stop();
        tell(*platform, *problem);
        return 1;
    }
    SaveFile save(folder / kSaveName);
    if (lock) save.removeLeftovers();
    // The page may reach the online board the player set in the game, and no other address;
    // one set during this run is reached from the next start.
    server->setPolicy(pagePolicy(boardOrigin(save.read())));

    const ScreenSize screen = platform->screenSize();
    ViewSettings settings;
    settings.title = kGameTitle;
    settings.size = windowSizeFor(screen.width, screen.height);
    settings.centred = true;
    settings.viewDataDir = folder / platform->viewDataFolder();
    settings.debug = false;
    settings.origin = server->origin();

    auto window = platform->createWindow(settings);
    if (!window) {
        server->stop();
        tell(*platform, platform->missingViewText());
        return 1;
    }
    window->setMinimumSize(kMinimumWindowSize);

    FullscreenToggle fullscreen;
    GameWindow* w = window.get();
    HostFunctions functions(save, server->origin(),
                            HostFunctions::Window{
                                [w](std::function<void()> task) { w->dispatch(std::move(task)); },
                                [w](const std::string& script) { w->evaluate(script); },
                                [w, &fullscreen] { fullscreen.toggle(w->frame()); },
                                [w] { w->terminate(); },
                                [] { return os::picturesFolder(); },
                            });
    window->addDocumentStartScript(HostFunctions::pageScript());
    window->onMessage([&functions](std::string_view url, std::string_view message) {
        functions.onMessage(url, message);
    });

    // The folder itself: "/index.html" is answered with a redirect to it, a round trip more.
    window->navigate(server->origin() + "/");
    window->run();
    const bool failed = window->viewFailed();
    const auto neverCameUp = window->neverCameUp();

    window.reset();
    server->stop();
    if (neverCameUp) {
        tell(*platform, *neverCameUp);
        return 1;
    }
    // The view failed while it was being set up: status 1 and no message (the runtime is
    // there; the missing-runtime box is for a view that cannot be made at all).
    return failed ? 1 : 0;
}

int serveOnly(const WebTree& web) {
    // No save file here, so no lock either: any number of these may run beside the game.
    os::raiseOpenFileLimit();
    // Before the server thread starts, so only the wait below sees the stop request.
    os::prepareStopWait();

    std::string error;
    auto server = HttpServer::listen(web, 0, error);
    if (!server) {
        logLine("could not start the game: %s", error.c_str());
        return 1;
    }
    server->start();
    std::printf("Kelvo Dashmere is served at %s/ (Ctrl+C to stop)\n", server->origin().c_str());
    std::fflush(stdout);

    os::waitForStop();
    server->stop();
    return 0;
}

}  // namespace kelvo
