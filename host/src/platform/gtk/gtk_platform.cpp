// The GTK 3 + WebKitGTK backend: the game window, its browser view and the screen.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <limits.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "calls.h"
#include "host_functions.h"
#include "host_log.h"
#include "icon_pixels.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/platform.h"
#include "startup_trace.h"
#include "texts.h"
#include "work_queue.h"

namespace kelvo {
namespace {

using gtk::adopt;
using gtk::GObjectPtr;
using gtk::ToplevelPtr;

GdkMonitor* primaryMonitor(GdkDisplay* display) {
    if (!display) return nullptr;
    if (GdkMonitor* m = gdk_display_get_primary_monitor(display)) return m;
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

// WebKit runs the page's process through bubblewrap, and where bubblewrap cannot make its
// namespaces (in some containers, in a chroot whose root is no mount point, with user namespaces
// turned off) WebKit does not fail gently: it aborts the whole program. So bubblewrap is tried
// once first, with the same namespaces. Returns why it failed, or nothing when it works.
// It runs on a thread of its own while GTK opens the display, off the window thread.
std::optional<std::string> sandboxTrouble() {
    const char* argv[] = {"/usr/bin/bwrap", "--ro-bind", "/", "/", "--unshare-pid", "--unshare-ipc",
                          "--unshare-uts", "--unshare-net", "--die-with-parent", "--proc", "/proc",
                          "--dev", "/dev", "--", "/bin/true", nullptr};
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const gboolean spawned = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                                          static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL |
                                                                   G_SPAWN_STDIN_FROM_DEV_NULL),
                                          nullptr, nullptr, nullptr, &err, &status, &error);
    std::optional<std::string> why;
    if (!spawned) {
        why = error ? error->message : "bubblewrap could not be started";
    } else if (!g_spawn_check_wait_status(status, nullptr)) {
        std::string text = err ? err : "";
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (const auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
        why = text.empty() ? "bubblewrap failed" : text;
    }
    if (error) g_error_free(error);
    g_free(err);
    return why;
}

// Whether Mesa is the only EGL vendor glvnd knows of here (its vendor files in the default
// places, none of them another vendor's, and no override in the environment).
bool onlyMesaEgl() {
    if (std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES") || std::getenv("__EGL_VENDOR_LIBRARY_DIRS"))
        return false;
    bool mesa = false;
    for (const char* dir : {"/etc/glvnd/egl_vendor.d", "/usr/share/glvnd/egl_vendor.d"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".json") continue;
            if (name.find("mesa") == std::string::npos) return false;
            mesa = true;
        }
    }
    return mesa;
}

// When the view starts the page's process (inside webkit_web_view_load_uri, on the window
// thread), WebKit sets up EGL, and with Mesa that loads its Gallium driver library and LLVM
// behind it: measured at 25 to 35 ms of the dynamic linker's work, most of the longest hold of
// the window thread at start. (GTK itself loads the driver only on a display where no GTK
// program has run yet, to pick its visuals, and keeps what it found on the screen for the
// next; so on a desktop in use the view pays for it.) The library is loaded here first, on a
// thread of its own while the window thread opens the display and makes the view, and kept;
// when WebKit asks for it, it is already in the process. Every Gallium driver of Mesa is one
// library under many names, so the software one's name loads whichever the graphics card uses.
// Nothing is loaded where Mesa is not the EGL vendor (the view would not load it).
void preloadGlDriver() {
    if (!onlyMesaEgl()) return;
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!egl) return;
    std::string dir;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        dir = paths;
        dir = dir.substr(0, dir.find(':'));
    } else {
        // Mesa's drivers lie in "dri" beside its EGL library.
        char origin[PATH_MAX] = "";
        if (dlinfo(egl, RTLD_DI_ORIGIN, origin) == 0) dir = std::string(origin) + "/dri";
    }
    // As Mesa's own loader opens it, so that nothing is left for the window thread to bind.
    if (!dir.empty()) dlopen((dir + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

// While start-up is traced: how long the window thread goes without getting back to its loop.
// A timer asks to run every few milliseconds; a late run means something held the thread. Every
// hold of 20 ms or more is printed as "kelvo-dashmere: window-thread held MS ms (CPU_MS ms on
// the CPU) until EPOCH_MS", and the longest once the start screen is up. On a busy machine a
// hold is partly other programs' turn on the CPU; the thread's own CPU time tells them apart.
class WindowThreadWatch {
  public:
    void start() {
        lastWall_ = wallMs();
        lastCpu_ = cpuMs();
        source_ = g_timeout_add(kEveryMs, &WindowThreadWatch::tick, this);
    }
    void finish() {
        if (!source_) return;
        tick(this);
        g_source_remove(source_);
        source_ = 0;
        logLine("window-thread longest hold %.1f ms, longest on the CPU %.1f ms", longestWall_,
                longestCpu_);
    }
    ~WindowThreadWatch() {
        if (source_) g_source_remove(source_);
    }

  private:
    static constexpr guint kEveryMs = 4;
    static double wallMs() { return static_cast<double>(g_get_real_time()) / 1000.0; }
    static double cpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static gboolean tick(gpointer self) {
        auto* me = static_cast<WindowThreadWatch*>(self);
        const double wall = wallMs(), cpu = cpuMs();
        const double held = wall - me->lastWall_ - kEveryMs, used = cpu - me->lastCpu_;
        me->lastWall_ = wall;
        me->lastCpu_ = cpu;
        me->longestWall_ = std::max(me->longestWall_, held);
        me->longestCpu_ = std::max(me->longestCpu_, used);
        if (held >= 20)
            logLine("window-thread held %.1f ms (%.1f ms on the CPU) until %.1f", held, used,
                    wall);
        return G_SOURCE_CONTINUE;
    }
    guint source_ = 0;
    double lastWall_ = 0, lastCpu_ = 0, longestWall_ = 0, longestCpu_ = 0;
};

// How long the view may take to show the page before the player is told it never came up:
// far beyond a slow start (well under a second here), short enough to wait through.
constexpr guint kViewStartSeconds = 10;
// A disk with less than this free cannot hold the view's set-up files.
constexpr std::uintmax_t kFullDiskBytes = 256 * 1024;

class GtkGameWindow final : public GameWindow, public FramedWindow {
  public:
    // `sandbox` answers whether bubblewrap works here (see sandboxTrouble).
    GtkGameWindow(const ViewSettings& s, std::shared_future<std::optional<std::string>> sandbox);
    ~GtkGameWindow() override;

    bool ok() const { return view_ != nullptr; }

    // GameWindow
    void setMinimumSize(WindowSize size) override;
    void addDocumentStartScript(const std::string& source) override;
    void onMessage(std::function<void(std::string_view, std::string_view)> handler) override;
    void evaluate(const std::string& script) override;
    void dispatch(std::function<void()> task) override { queue_->post(std::move(task)); }
    void navigate(const std::string& url) override;
    void run() override;
    void terminate() override;
    FramedWindow& frame() override { return *this; }
    bool viewFailed() const override { return viewFailed_; }
    std::optional<std::string> neverCameUp() const override { return neverCameUp_; }

    // FramedWindow
    FrameStyle frameStyle() override;
    void setFrameStyle(const FrameStyle& style) override;
    Rect windowRect() override;
    Rect monitorRect() override;
    void setPosition(const Rect& r, bool raise) override;

  private:
    static gboolean drainQueue(gpointer self);
    static void setIcons(GtkWindow* win);
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer);
    static void onActive(GObject*, GParamSpec*, gpointer self);
    static void onDestroy(GtkWidget*, gpointer self);
    static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer self);
    static gboolean onWebProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean onViewLate(gpointer self);
    std::string whyNothingCameUp() const;
    void tracePage(WebKitWebView* view);

    double scale() const;
    std::optional<Rect> liveFrameRect() const;
    // Width and height the window manager adds around the client area.
    void decorationSize(int& dw, int& dh) const;
    void applyOuterSize(int outerW, int outerH);
    void applyMinimumSize();
    void measureDecorations();
    void makeWindow();

    ViewSettings settings_;
    std::unique_ptr<WorkQueue> queue_;
    gtk::MainLoopPtr loop_;
    ToplevelPtr window_;
    GtkWidget* view_ = nullptr;  // owned by the window once it has one, by this object before
    GObjectPtr<WebKitUserContentManager> content_;
    GObjectPtr<WebKitWebContext> context_;
    std::function<void(std::string_view, std::string_view)> messageHandler_;
    WindowSize minimum_{0, 0};
    bool placed_ = false;
    int decoW_ = 0, decoH_ = 0;
    bool destroyed_ = false;
    bool loaded_ = false;      // the page has finished loading since the last crash of the view
    bool viewFailed_ = false;  // the view died before it ever showed the page
    guint startWatch_ = 0;     // runs out when the page has not come within kViewStartSeconds
    std::optional<std::string> neverCameUp_;
    WindowThreadWatch watch_;  // only while start-up is traced
    GObjectPtr<GCancellable> traceCancel_{g_cancellable_new()};

    // Full-screen bookkeeping: what we asked the window manager for, what it confirmed, and
    // the last frame rectangle of the window in its normal state.
    bool wantFullscreen_ = false;
    bool isFullscreen_ = false;
    bool isMaximized_ = false;
    Rect normalRect_{};
};

GtkGameWindow::GtkGameWindow(const ViewSettings& s,
                             std::shared_future<std::optional<std::string>> sandbox)
    : settings_(s) {
    loop_.reset(g_main_loop_new(nullptr, FALSE));
    queue_ = std::make_unique<WorkQueue>([this] {
        // g_idle_add is safe from any thread; the drain itself runs on the window thread.
        g_idle_add_full(G_PRIORITY_DEFAULT, &GtkGameWindow::drainQueue, this, nullptr);
    });

    // The view's profile (storage, cache) lives in the game's data folder.
    const auto data = (s.viewDataDir / "data").string();
    const auto cache = (s.viewDataDir / "cache").string();
    auto manager = adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    context_ = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    content_ = adopt(webkit_user_content_manager_new());
    if (!context_ || !content_) return;
    // The page's process runs in WebKit's sandbox (bubblewrap): it sees none of the player's
    // files and no network beyond what the view itself fetches for it. Where the sandbox cannot
    // start, the game still runs, unsandboxed, and says so: the page is the game's own, served
    // from this process, and an abort would leave the player nothing at all.
    if (const auto trouble = sandbox.get()) {
        logLine("the browser view's sandbox cannot start here (%s); the game runs without it",
                trouble->c_str());
    } else {
        webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
    }
    traceStartup("sandbox-checked");
    traceStartup("context-created");

    // The view first, and on its own: the page can be asked for before there is a window
    // around it (see navigate). It is held here until the window takes it.
    view_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                    "user-content-manager", content_.get(), nullptr));
    if (!view_) return;
    g_object_ref_sink(view_);
    traceStartup("view-made");
    // Until the page paints, the view shows the page's dark edge, not its white.
    const GdkRGBA dark{((s.background >> 16) & 0xff) / 255.0, ((s.background >> 8) & 0xff) / 255.0,
                       (s.background & 0xff) / 255.0, 1.0};
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view_), &dark);
    WebKitSettings* ws = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_));
    webkit_settings_set_enable_developer_extras(ws, s.debug);
    webkit_settings_set_javascript_can_open_windows_automatically(ws, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(ws, FALSE);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkGameWindow::onDecidePolicy), this);
    if (!s.debug)
        g_signal_connect(view_, "context-menu", G_CALLBACK(&GtkGameWindow::onContextMenu), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkGameWindow::onWebProcessGone),
                     this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkGameWindow::onLoadChanged), this);
    traceStartup("view-created");
}

// The window around the view, with its icons, colour, size and place, shown: after the page
// has been asked for (see navigate), so that the view's processes start while it is made.
void GtkGameWindow::makeWindow() {
    if (!view_ || window_) return;
    const ViewSettings& s = settings_;
    window_.reset(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWindow* win = GTK_WINDOW(window_.get());
    gtk_window_set_title(win, s.title.c_str());
    setIcons(win);
    // Until the page paints, the window shows the page's dark edge, not the theme's grey.
    char css[64];
    std::snprintf(css, sizeof css, "window { background-color: #%06x; }",
                  static_cast<unsigned>(s.background & 0xffffff));
    auto provider = adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(win)),
                                   GTK_STYLE_PROVIDER(provider.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The window holds the view from now on.
    gtk_container_add(GTK_CONTAINER(win), view_);
    g_object_unref(view_);

    g_signal_connect(win, "notify::is-active", G_CALLBACK(&GtkGameWindow::onActive), this);
    g_signal_connect(win, "destroy", G_CALLBACK(&GtkGameWindow::onDestroy), this);
    g_signal_connect(win, "map-event", G_CALLBACK(&GtkGameWindow::onMapped), this);
    g_signal_connect(win, "configure-event", G_CALLBACK(&GtkGameWindow::onConfigure), this);
    g_signal_connect(win, "window-state-event", G_CALLBACK(&GtkGameWindow::onWindowState), this);
    gtk_widget_add_events(GTK_WIDGET(win), GDK_STRUCTURE_MASK);

    // Until the window manager tells us its frame size, take the outer size as the client size;
    // the first map corrects it.
    const double k = scale();
    const int w = static_cast<int>(s.size.width / k), h = static_cast<int>(s.size.height / k);
    gtk_window_set_default_size(win, w, h);
    if (s.centred) {
        GdkMonitor* m = primaryMonitor(gdk_display_get_default());
        GdkRectangle g{0, 0, 0, 0};
        if (m) gdk_monitor_get_geometry(m, &g);
        gtk_window_set_gravity(win, GDK_GRAVITY_NORTH_WEST);
        gtk_window_move(win, g.x + centredOrigin(g.width, w), g.y + centredOrigin(g.height, h));
    }
    applyMinimumSize();
    gtk_widget_show_all(GTK_WIDGET(win));
    gtk_widget_grab_focus(view_);
    traceStartup("window-shown");
}

GtkGameWindow::~GtkGameWindow() {
    if (window_ && !destroyed_) {
        g_signal_handlers_disconnect_by_data(window_.get(), this);
        if (view_) g_signal_handlers_disconnect_by_data(view_, this);
    } else if (!window_ && view_) {
        // Never given to a window: the view is still this object's own.
        g_signal_handlers_disconnect_by_data(view_, this);
        g_object_unref(view_);
        view_ = nullptr;
    }
    if (content_) g_signal_handlers_disconnect_by_data(content_.get(), this);
    // The page's trace answers back to this object; it must not come after it is gone.
    g_cancellable_cancel(traceCancel_.get());
    if (startWatch_) g_source_remove(startWatch_);
    window_.reset();
    // Drop queued work that would run against a destroyed window.
    g_idle_remove_by_data(this);
}

double GtkGameWindow::scale() const {
    GdkMonitor* m = primaryMonitor(gdk_display_get_default());
    return m ? std::max(1, gdk_monitor_get_scale_factor(m)) : 1.0;
}

void GtkGameWindow::setIcons(GtkWindow* win) {
    // The pictures were painted when the program was built; the pixbufs only point at them.
    std::vector<GObjectPtr<GdkPixbuf>> pixbufs;
    for (const IconPixels& icon : embeddedIcons()) {
        if (auto pb = adopt(gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8,
                                                     icon.size, icon.size, icon.size * 4,
                                                     nullptr, nullptr)))
            pixbufs.push_back(std::move(pb));
    }
    // The list only borrows the pictures; the window takes its own references.
    std::unique_ptr<GList, decltype(&g_list_free)> icons(nullptr, &g_list_free);
    for (auto it = pixbufs.rbegin(); it != pixbufs.rend(); ++it)
        icons.reset(g_list_prepend(icons.release(), it->get()));
    gtk_window_set_icon_list(win, icons.get());
    traceStartup("icons-set");
}

gboolean GtkGameWindow::drainQueue(gpointer self) {
    static_cast<GtkGameWindow*>(self)->queue_->drain();
    return G_SOURCE_REMOVE;
}

void GtkGameWindow::setMinimumSize(WindowSize size) {
    minimum_ = size;
    applyMinimumSize();
}

void GtkGameWindow::applyMinimumSize() {
    if (!window_ || minimum_.width == 0) return;
    int dw = 0, dh = 0;
    decorationSize(dw, dh);
    const double k = scale();
    GdkGeometry hints{};
    hints.min_width = std::max(1, static_cast<int>(minimum_.width / k) - dw);
    hints.min_height = std::max(1, static_cast<int>(minimum_.height / k) - dh);
    gtk_window_set_geometry_hints(GTK_WINDOW(window_.get()), nullptr, &hints, GDK_HINT_MIN_SIZE);
}

void GtkGameWindow::addDocumentStartScript(const std::string& source) {
    // Only documents of the loopback host get the script. WebKit's patterns carry no port, so
    // the script itself checks the exact origin first, and every call is checked again.
    const std::string guarded = forOriginOnly(source, settings_.origin);
    std::string pattern = settings_.origin;
    if (auto colon = pattern.rfind(':'); colon != std::string::npos && colon > 5)
        pattern.erase(colon);
    pattern += "/*";
    const char* allow[] = {pattern.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(guarded.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content_.get(), script);
    webkit_user_script_unref(script);
}

void GtkGameWindow::onMessage(std::function<void(std::string_view, std::string_view)> handler) {
    messageHandler_ = std::move(handler);
    const std::string signal = std::string("script-message-received::") + kCallChannel;
    g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK(&GtkGameWindow::onScriptMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(content_.get(), kCallChannel);
}

void GtkGameWindow::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                    gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    if (!me->messageHandler_ || !me->view_) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gtk::GCharPtr text(jsc_value_to_string(value));
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(me->view_));
    me->messageHandler_(uri ? uri : "", text ? text.get() : "");
}

void GtkGameWindow::evaluate(const std::string& script) {
    if (!view_) return;
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_), script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void GtkGameWindow::navigate(const std::string& url) {
    traceStartup("navigate");
    if (tracingStartup()) watch_.start();
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
    // The window is made and shown on the loop's first turn: a turn of its own, so that neither
    // step holds the window thread for the other.
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer self) {
            static_cast<GtkGameWindow*>(self)->makeWindow();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    // When WebKit cannot start the page's process (bubblewrap failing to write its info on a
    // full disk, for one), it says nothing to the program: the window would stay dark forever.
    startWatch_ = g_timeout_add_seconds(kViewStartSeconds, &GtkGameWindow::onViewLate, this);
    traceStartup("navigate-returned");
}

gboolean GtkGameWindow::onViewLate(gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    me->startWatch_ = 0;
    me->neverCameUp_ = me->whyNothingCameUp();
    logLine("the browser view showed nothing of the page within %u seconds", kViewStartSeconds);
    g_main_loop_quit(me->loop_.get());
    return G_SOURCE_REMOVE;
}

std::string GtkGameWindow::whyNothingCameUp() const {
    const std::string intro = viewShowedNothingText(kViewStartSeconds);
    // The view's processes write their set-up to these folders before the page can load.
    const std::filesystem::path places[] = {settings_.viewDataDir, g_get_user_cache_dir(),
                                            g_get_user_runtime_dir(), g_get_tmp_dir()};
    for (const auto& place : places) {
        std::error_code ec;
        const auto space = std::filesystem::space(place, ec);
        if (!ec && space.available < kFullDiskBytes)
            return intro + fill(text(Text::DiskFull), {{"folder", place.string()}});
    }
    const auto log = settings_.viewDataDir.parent_path() / "host.log";
    return intro + fill(text(Text::ReasonUnknown), {{"log", log.string()}});
}

void GtkGameWindow::run() {
    if (!destroyed_) g_main_loop_run(loop_.get());
}

void GtkGameWindow::terminate() {
    g_main_loop_quit(loop_.get());
}

gboolean GtkGameWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    // The view shows the game and nothing else: no new windows, no other sites.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (uri && isOwnOrigin(uri, me->settings_.origin)) return FALSE;
    logLine("refused to open %s", uri ? uri : "(none)");
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean GtkGameWindow::onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                      WebKitHitTestResult*, gpointer) {
    return TRUE;  // no browser menu over the game
}

void GtkGameWindow::onActive(GObject* win, GParamSpec*, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    // Keys must reach the game as soon as the player comes back to the window, without a click.
    if (gtk_window_is_active(GTK_WINDOW(win)) && me->view_) gtk_widget_grab_focus(me->view_);
}

void GtkGameWindow::onDestroy(GtkWidget*, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    me->destroyed_ = true;
    me->view_ = nullptr;
    (void)me->window_.release();  // GTK is destroying it already
    g_main_loop_quit(me->loop_.get());
}

gboolean GtkGameWindow::onWebProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                         gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    // Ended on purpose (the window is closing): nothing to recover.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !me->view_ || me->destroyed_)
        return FALSE;
    if (!me->loaded_) {
        // It died while the page was loading (or again before showing it after a reload): a
        // failure of the view while it is being set up, and reloading would only spin. The
        // program ends with a failure status; WebKitGTK itself is there, so no message about
        // a missing runtime.
        logLine("the browser view's process ended while loading (%d)", static_cast<int>(reason));
        me->viewFailed_ = true;
        g_main_loop_quit(me->loop_.get());
        return FALSE;
    }
    logLine("the browser view's process ended (%d); reloading", static_cast<int>(reason));
    // Reload the game rather than leave a dead, blank window; the save is on disk.
    me->loaded_ = false;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(me->view_), (me->settings_.origin + "/").c_str());
    return FALSE;
}

void GtkGameWindow::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    if (event == WEBKIT_LOAD_COMMITTED && me->startWatch_) {
        // The page's process runs and has the page: the view has come up.
        g_source_remove(me->startWatch_);
        me->startWatch_ = 0;
    }
    if (event == WEBKIT_LOAD_FINISHED) me->loaded_ = true;
    if (!tracingStartup()) return;
    static const char* const names[] = {"load-started", "load-redirected", "load-committed",
                                        "load-finished"};
    traceStartup(names[event]);
    if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkGameWindow*>(self)->tracePage(view);
}

void GtkGameWindow::tracePage(WebKitWebView* view) {
    // The page's own steps, from its performance timeline, once PLAY shows (the start screen
    // is up): each as "page-NAME" on the same clock as the host's steps.
    static const char kBody[] = R"JS(
        const start = document.getElementById('b-start');
        for (let i = 0; i < 600 && !(start && !start.classList.contains('hidden')); i++)
          await new Promise((r) => requestAnimationFrame(r));
        const t0 = performance.timeOrigin, out = [];
        const nav = performance.getEntriesByType('navigation')[0];
        if (nav) for (const k of ['responseEnd', 'domInteractive', 'domContentLoadedEventEnd', 'loadEventEnd'])
          out.push(['page-' + k, t0 + nav[k]]);
        for (const r of performance.getEntriesByType('resource'))
          out.push(['page-got:' + new URL(r.name).pathname, t0 + r.responseEnd]);
        for (const p of performance.getEntriesByType('paint')) out.push(['page-' + p.name, t0 + p.startTime]);
        for (const m of performance.getEntriesByType('mark')) out.push(['page-' + m.name, t0 + m.startTime]);
        out.push(['page-play-shown', t0 + performance.now()]);
        return out.map(([k, v]) => k + ' ' + v.toFixed(1)).join('\n');
    )JS";
    webkit_web_view_call_async_javascript_function(
        view, kBody, -1, nullptr, nullptr, nullptr, traceCancel_.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), result, &error);
            if (error) {
                // Cancelled: the window is gone, and `self` with it.
                const bool gone = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
                logLine("startup trace: %s", error->message);
                g_error_free(error);
                if (!gone) static_cast<GtkGameWindow*>(self)->watch_.finish();
                return;
            }
            gtk::GCharPtr text(jsc_value_to_string(value));
            g_object_unref(value);
            std::string lines = text ? text.get() : "";
            for (size_t at = 0; at < lines.size();) {
                size_t end = lines.find('\n', at);
                if (end == std::string::npos) end = lines.size();
                const std::string line = lines.substr(at, end - at);
                if (auto space = line.rfind(' '); space != std::string::npos)
                    traceStartup(line.substr(0, space).c_str(), std::stod(line.substr(space + 1)));
                at = end + 1;
            }
            static_cast<GtkGameWindow*>(self)->watch_.finish();
        },
        this);
}

std::optional<Rect> GtkGameWindow::liveFrameRect() const {
    if (!window_) return std::nullopt;
    GdkWindow* gw = gtk_widget_get_window(window_.get());
    if (!gw) return std::nullopt;
    GdkRectangle r{};
    gdk_window_get_frame_extents(gw, &r);
    const double k = scale();
    return Rect{static_cast<std::int32_t>(r.x * k), static_cast<std::int32_t>(r.y * k),
                static_cast<std::int32_t>((r.x + r.width) * k),
                static_cast<std::int32_t>((r.y + r.height) * k)};
}

void GtkGameWindow::decorationSize(int& dw, int& dh) const {
    dw = decoW_;
    dh = decoH_;
}

void GtkGameWindow::measureDecorations() {
    // Only a normal window shows its frame; full screen and maximised ones may have none.
    if (!window_ || !placed_ || wantFullscreen_ || isFullscreen_) return;
    GdkWindow* gw = gtk_widget_get_window(window_.get());
    if (!gw) return;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gw, &frame);
    const int cw = gdk_window_get_width(gw), ch = gdk_window_get_height(gw);
    decoW_ = std::max(0, frame.width - cw);
    decoH_ = std::max(0, frame.height - ch);
}

void GtkGameWindow::applyOuterSize(int outerW, int outerH) {
    int dw = 0, dh = 0;
    decorationSize(dw, dh);
    const double k = scale();
    gtk_window_resize(GTK_WINDOW(window_.get()), std::max(1, static_cast<int>(outerW / k) - dw),
                      std::max(1, static_cast<int>(outerH / k) - dh));
}

gboolean GtkGameWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    if (me->placed_) return FALSE;
    me->placed_ = true;
    me->measureDecorations();
    // Now the frame is known: make the outer frame the wanted size, centred.
    const int w = static_cast<int>(me->settings_.size.width);
    const int h = static_cast<int>(me->settings_.size.height);
    me->applyOuterSize(w, h);
    me->applyMinimumSize();
    if (me->settings_.centred) {
        GdkMonitor* m = primaryMonitor(gdk_display_get_default());
        GdkRectangle g{0, 0, 0, 0};
        if (m) gdk_monitor_get_geometry(m, &g);
        const double k = me->scale();
        const int x = g.x + centredOrigin(g.width, static_cast<int>(w / k));
        const int y = g.y + centredOrigin(g.height, static_cast<int>(h / k));
        gtk_window_move(GTK_WINDOW(me->window_.get()), x, y);
        me->normalRect_ =
            Rect{static_cast<std::int32_t>(x * k), static_cast<std::int32_t>(y * k),
                 static_cast<std::int32_t>(x * k) + w, static_cast<std::int32_t>(y * k) + h};
    }
    gtk_widget_grab_focus(me->view_);
    return FALSE;
}

gboolean GtkGameWindow::onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    // Track the normal frame only while no full-screen change is on its way.
    if (me->placed_ && !me->wantFullscreen_ && !me->isFullscreen_) {
        me->measureDecorations();
        if (!me->isMaximized_)
            if (auto r = me->liveFrameRect()) me->normalRect_ = *r;
    }
    return FALSE;
}

gboolean GtkGameWindow::onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer self) {
    auto* me = static_cast<GtkGameWindow*>(self);
    me->isFullscreen_ = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    me->isMaximized_ = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    return FALSE;
}

FrameStyle GtkGameWindow::frameStyle() {
    return FrameStyle{!wantFullscreen_, isMaximized_};
}

void GtkGameWindow::setFrameStyle(const FrameStyle& style) {
    GtkWindow* win = GTK_WINDOW(window_.get());
    if (!win) return;
    if (!style.framed) {
        // The window manager takes the frame away and covers the window's whole monitor,
        // panels included.
        wantFullscreen_ = true;
        gtk_window_fullscreen(win);
        return;
    }
    wantFullscreen_ = false;
    gtk_window_unfullscreen(win);
    if (style.maximized && !isMaximized_) gtk_window_maximize(win);
    if (!style.maximized && isMaximized_) gtk_window_unmaximize(win);
}

Rect GtkGameWindow::windowRect() {
    // While a change is on its way, the live frame is in flux; the last normal frame is what
    // the player sees once it settles.
    if (wantFullscreen_ || isFullscreen_) return normalRect_;
    if (auto r = liveFrameRect()) return *r;
    return normalRect_;
}

Rect GtkGameWindow::monitorRect() {
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* gw = window_ ? gtk_widget_get_window(window_.get()) : nullptr;
    GdkMonitor* m = gw ? gdk_display_get_monitor_at_window(display, gw) : primaryMonitor(display);
    if (!m) return {};
    GdkRectangle g{};
    gdk_monitor_get_geometry(m, &g);
    const int k = std::max(1, gdk_monitor_get_scale_factor(m));
    return Rect{g.x * k, g.y * k, (g.x + g.width) * k, (g.y + g.height) * k};
}

void GtkGameWindow::setPosition(const Rect& r, bool raise) {
    GtkWindow* win = GTK_WINDOW(window_.get());
    if (!win) return;
    if (raise) gtk_window_present(win);
    // A full-screen window is placed by the window manager over its monitor, and a maximised
    // one over the work area; only a normal frame goes where we say.
    if (wantFullscreen_ || isMaximized_) return;
    const double k = scale();
    gtk_window_move(win, static_cast<int>(r.left / k), static_cast<int>(r.top / k));
    applyOuterSize(r.width(), r.height());
    normalRect_ = r;
}

class GtkPlatform final : public Platform {
  public:
    explicit GtkPlatform(std::shared_future<std::optional<std::string>> sandbox)
        : sandbox_(std::move(sandbox)) {}

    ScreenSize screenSize() override {
        GdkMonitor* m = primaryMonitor(gdk_display_get_default());
        if (!m) return {};
        GdkRectangle g{};
        gdk_monitor_get_geometry(m, &g);
        const int k = std::max(1, gdk_monitor_get_scale_factor(m));
        return {static_cast<unsigned>(std::max(0, g.width * k)),
                static_cast<unsigned>(std::max(0, g.height * k))};
    }

    void messageBox(const std::string& caption, const std::string& text) override {
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                                   GTK_BUTTONS_OK, "%s", text.c_str());
        ToplevelPtr owner(dialog);
        // The text can be selected and copied: a path to fix or an error to look up is not
        // something to type out by hand. OK keeps the keyboard, so Enter still closes the box.
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
        GList* parts = gtk_container_get_children(GTK_CONTAINER(area));
        for (GList* p = parts; p; p = p->next)
            if (GTK_IS_LABEL(p->data)) gtk_label_set_selectable(GTK_LABEL(p->data), TRUE);
        g_list_free(parts);
        if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK))
            gtk_widget_grab_focus(ok);
        gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        gtk_dialog_run(GTK_DIALOG(dialog));
    }

    std::unique_ptr<GameWindow> createWindow(const ViewSettings& settings) override {
        auto w = std::make_unique<GtkGameWindow>(settings, sandbox_);
        if (!w->ok()) return nullptr;
        return w;
    }

    std::string missingViewText() override {
        return text(Text::MissingWebKit);
    }

    std::string viewDataFolder() override { return "WebKit"; }

  private:
    std::shared_future<std::optional<std::string>> sandbox_;
};

}  // namespace

std::unique_ptr<Platform> makePlatform(int& argc, char**& argv, std::string& error) {
    // The window class that desktop entries and docks match the window by.
    g_set_prgname("kelvo-dashmere");
    gdk_set_program_class("kelvo-dashmere");
    // Trying bubblewrap takes a process start; it overlaps with opening the display.
    std::shared_future<std::optional<std::string>> sandbox =
        std::async(std::launch::async, &sandboxTrouble).share();
    if (!gtk_init_check(&argc, &argv)) {
        error = "cannot open the display";
        return nullptr;
    }
    traceStartup("display-open");
    // After the display is open, so that GTK's own loading never waits on it.
    try {
        std::thread(&preloadGlDriver).detach();
    } catch (const std::system_error&) {
        // No thread: WebKit loads the driver itself, as it always did.
    }
    return std::make_unique<GtkPlatform>(std::move(sandbox));
}

}  // namespace kelvo
