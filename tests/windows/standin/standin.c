/* A stand-in for the WebView2 runtime and its loader, for the tests of the Windows program.
 *
 * Put beside KelvoDashmere.exe as WebView2Loader.dll, it answers the loader's two exports and
 * hands out environment, controller, view, settings and event-argument objects built from the
 * SDK header's own C interfaces. Nothing is drawn: the test drives the view from outside.
 *
 * Control, all through environment variables set by the test:
 *   KELVO_STANDIN_LOG       file (Windows path) this DLL appends JSON lines to: every call the
 *                           program makes, every command run, every handler released, and at
 *                           unload the reference counts of everything handed out or received.
 *   KELVO_STANDIN_COMMANDS  file the test appends commands to, one a line, fields split by tabs;
 *                           polled by a timer on the window thread (see runCommand).
 *   KELVO_STANDIN_FAIL      comma-separated failures: "Method=0xHRESULT" fails that call at
 *                           once, "Method@later=0xHRESULT" fails its completion, and
 *                           "ICoreWebView2Settings3=absent" makes the settings an older kind,
 *                           "ICoreWebView2Controller2=absent" the controller.
 *
 * Like the runtime, completions never run inside the call: they are posted to a message-only
 * window of the calling thread and run from its message loop. Methods this file does not
 * implement answer E_NOTIMPL and are logged with their slot, so an unexpected call shows.
 *
 * Reference counts of the stand-in's objects count only the program's references: an object is
 * handed to a handler without one (the handler adds its own if it keeps it) and returned from a
 * getter with one. The objects are never freed, so their counts can be read at any time.
 */
#define COBJMACROS
#include <windows.h>

#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "WebView2.h"

/* Answers the program's WebView2 calls from static objects whose vtables setUp fills when a loader
   export is first called. Calls that finish later queue a message to the message-only window,
   whose procedure invokes the handler and, one more message on, releases it. A timer on that
   window reads the test's commands, which fire registered event handlers or act on the parent
   window. The log buffer, handler table and object table are shared by these paths without locks,
   and a log record must be ended before another begins. At unload, report walks both tables. */
#define WM_STANDIN_COMPLETE (WM_APP + 0x57)
#define WM_STANDIN_RELEASE (WM_APP + 0x58)
/* Equals the eight rows of eight stubs generated below; fillStubs goes no further into a vtable
   than this. */
#define STUB_COUNT 64
#define MAX_OBJECTS 1024
#define MAX_HANDLERS 1024
#define MAX_FAILS 32

/* ---- log ------------------------------------------------------------------------------- */

static HANDLE logFile = INVALID_HANDLE_VALUE;
/* Buffer for the record being built. It is kept and reused between records, and holds lineLen
   bytes with no terminator. */
static char* line;
static size_t lineLen, lineCap;

/* Appends n bytes to the record. Capacity starts at 256 and doubles: with 250 bytes held and 20 to
   add, 271 are needed, so it grows to 512. If realloc fails, the old buffer stays and these bytes
   are dropped. */
static void put(const char* s, size_t n) {
    if (lineLen + n + 1 > lineCap) {
        size_t cap = lineCap ? lineCap : 256;
        while (cap < lineLen + n + 1) cap *= 2;
        char* grown = realloc(line, cap);
        if (!grown) return;
        line = grown;
        lineCap = cap;
    }
    memcpy(line + lineLen, s, n);
    lineLen += n;
}
static void puts_(const char* s) { put(s, strlen(s)); }

static void putJsonText(const char* s) {
    put("\"", 1);
    /* Read as unsigned, since a signed char from 0x80 up would be negative and fall into the
       control character branch. */
    for (const unsigned char* p = (const unsigned char*)s; *p; ++p) {
        char esc[8];
        if (*p == '"' || *p == '\\') {
            esc[0] = '\\';
            esc[1] = (char)*p;
            put(esc, 2);
        } else if (*p < 0x20) {
            snprintf(esc, sizeof esc, "\\u%04x", *p);
            put(esc, 6);
        } else
            put((const char*)p, 1);
    }
    put("\"", 1);
}

/* The result is malloc'd and the caller frees it. NULL comes back for NULL input or failed
   allocation, while a failed conversion gives an empty string. Passing -1 as the length makes n
   include the terminator. */
static char* utf8(LPCWSTR w) {
    if (!w) return NULL;
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, NULL, 0, NULL, NULL);
    char* s = malloc(n > 0 ? (size_t)n : 1);
    if (!s) return NULL;
    if (n <= 0 || !WideCharToMultiByte(CP_UTF8, 0, w, -1, s, n, NULL, NULL)) s[0] = 0;
    return s;
}

/* Allocates with CoTaskMemAlloc because the string goes to the program, which frees it with
   CoTaskMemFree. Compare wideOf, whose strings stay inside this DLL. */
static LPWSTR wideCopy(const char* s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, NULL, 0);
    LPWSTR w = CoTaskMemAlloc(sizeof(WCHAR) * (size_t)(n > 0 ? n : 1));
    if (!w) return NULL;
    if (n <= 0 || !MultiByteToWideChar(CP_UTF8, 0, s, -1, w, n)) w[0] = 0;
    return w;
}

/* Thread of the first loader call, recorded by setUp. The message window is created on it, so
   completions and commands run there too. */
static DWORD windowThread;

/* Starts a line: {"ev":EV,"thread":"window"|"other" */
static void begin(const char* ev) {
    lineLen = 0;
    puts_("{\"ev\":");
    putJsonText(ev);
    puts_(GetCurrentThreadId() == windowThread ? ",\"thread\":\"window\"" : ",\"thread\":\"other\"");
}
/* Writes the comma, key and colon; the caller must put a value next. The leading comma is right
   because begin has already written two members. */
static void field(const char* key) {
    put(",", 1);
    putJsonText(key);
    put(":", 1);
}
/* NULL is logged as JSON null, which keeps it apart from an empty string. */
static void fstr(const char* key, const char* value) {
    field(key);
    if (value)
        putJsonText(value);
    else
        puts_("null");
}
/* utf8 passes NULL through, so a missing string is logged as null, and free accepts that NULL as
   well. */
static void fwstr(const char* key, LPCWSTR value) {
    char* s = utf8(value);
    fstr(key, s);
    free(s);
}
static void fint(const char* key, long long value) {
    char n[32];
    snprintf(n, sizeof n, "%lld", value);
    field(key);
    puts_(n);
}
/* Logged as a string of eight hex digits, E_NOTIMPL for example as "0x80004001". The unsigned cast
   keeps a failing, negative HRESULT in that form. */
static void fhex(const char* key, HRESULT value) {
    char n[16];
    snprintf(n, sizeof n, "0x%08lx", (unsigned long)value);
    fstr(key, n);
}
/* Writes the whole record with one WriteFile, newline included. Without a log file the record is
   built and then dropped, so callers need not check for one. */
static void end(void) {
    puts_("}\n");
    if (logFile != INVALID_HANDLE_VALUE && line) {
        DWORD written;
        WriteFile(logFile, line, (DWORD)lineLen, &written, NULL);
    }
}

/* ---- configuration: failures on demand -------------------------------------------------- */

struct Fail {
    /* Method or interface name with any "@" suffix cut off; longer names are truncated to 95
       characters. */
    char name[96];
    /* 1 when the failure belongs to the completion, 0 when it belongs to the call itself. */
    int later;
    HRESULT hr;
};
static struct Fail fails[MAX_FAILS];
static int failCount;

/* Splits the variable in place into entries of fails.
   "Navigate=0x80004005,ExecuteScript@later=0x80004004" gives Navigate with later 0 and
   ExecuteScript with later 1. Items without "=" are skipped, and so are those past MAX_FAILS. */
static void readFailures(void) {
    char wanted[2048];
    DWORD n = GetEnvironmentVariableA("KELVO_STANDIN_FAIL", wanted, sizeof wanted);
    /* 0 means unset or empty. For a value that does not fit, the call returns the size needed,
       which is at least the buffer size, and the whole list is ignored rather than cut. */
    if (n == 0 || n >= sizeof wanted) return;
    char* save = NULL;
    for (char* item = strtok_r(wanted, ",", &save); item && failCount < MAX_FAILS;
         item = strtok_r(NULL, ",", &save)) {
        char* eq = strchr(item, '=');
        if (!eq) continue;
        *eq = 0;
        struct Fail* f = &fails[failCount++];
        char* at = strchr(item, '@');
        /* Compared before the name is cut at "@" below. A suffix other than exactly "@later" is
           dropped and the item counts as an immediate failure. */
        f->later = at && strcmp(at, "@later") == 0;
        if (at) *at = 0;
        snprintf(f->name, sizeof f->name, "%s", item);
        /* "absent" becomes E_NOINTERFACE, which the QueryInterface functions see as not S_OK. Base
           0 lets strtoul accept the 0x prefix, and its unsigned range holds codes from 0x80000000
           up before they turn into a negative HRESULT. */
        f->hr = strcmp(eq + 1, "absent") == 0 ? E_NOINTERFACE
                                               : (HRESULT)strtoul(eq + 1, NULL, 0);
    }
}

/* The first entry matching both name and later wins, and S_OK means none is configured. A "@later"
   entry therefore leaves the call itself succeeding and fails just its completion. */
static HRESULT failure(const char* name, int later) {
    for (int i = 0; i < failCount; ++i)
        if (fails[i].later == later && strcmp(fails[i].name, name) == 0) return fails[i].hr;
    return S_OK;
}

/* ---- objects ---------------------------------------------------------------------------- */

/* Every object of the stand-in starts with its vtable and its count. */
typedef struct Obj {
    /* Must stay first: a COM caller finds the method table through the first pointer of the
       object. The larger structs below begin with an Obj for the same reason, so a pointer to one
       can be cast to Obj. */
    void* vtbl;
    LONG refs;
    /* Borrowed, not copied; the callers pass string literals, which outlive the object. */
    const char* kind;
    int id;
} Obj;

static Obj* objects[MAX_OBJECTS];
static int objectCount;

/* Starts the count at 0 and lists the object for report. The id is its index in objects; once the
   table is full, further objects still work but are not listed at unload. */
static void track(Obj* o, const char* kind) {
    o->kind = kind;
    o->refs = 0;
    o->id = objectCount;
    if (objectCount < MAX_OBJECTS) objects[objectCount++] = o;
}

/* Sits in slot 1 of the vtables, and is also called directly by the getters and QueryInterface
   functions to count the reference they hand out. */
static ULONG STDMETHODCALLTYPE objAddRef(void* self) { return (ULONG)InterlockedIncrement(&((Obj*)self)->refs); }
/* Nothing is freed at zero, so a surplus Release can be detected instead of touching freed memory.
   An object returned once by a getter has count 1; the first Release gives 0, a second gives -1
   and is logged. */
static ULONG STDMETHODCALLTYPE objRelease(void* self) {
    Obj* o = self;
    LONG left = InterlockedDecrement(&o->refs);
    if (left < 0) {
        begin("over-release");
        fstr("obj", o->kind);
        fint("id", o->id);
        end();
    }
    return (ULONG)left;
}

/* One logging stub per vtable slot; `self` is always the first argument, and the x64 calling
 * convention lets a stub that reads only it stand for any method. */
#define STUB(n)                                                                      \
    static HRESULT STDMETHODCALLTYPE stub##n(void* self) {                           \
        begin("not-implemented");                                                    \
        fstr("obj", ((Obj*)self)->kind);                                             \
        fint("slot", n);                                                             \
        end();                                                                       \
        return E_NOTIMPL;                                                            \
    }
/* The digits in a stub's name are its row and column, so stub12 stands at index 1 * 8 + 2 = 10 of
   stubs. A further row needs a matching REF8 entry and a larger STUB_COUNT. */
#define STUB8(a) STUB(a##0) STUB(a##1) STUB(a##2) STUB(a##3) STUB(a##4) STUB(a##5) STUB(a##6) STUB(a##7)
STUB8(0) STUB8(1) STUB8(2) STUB8(3) STUB8(4) STUB8(5) STUB8(6) STUB8(7)
#define REF8(a) stub##a##0, stub##a##1, stub##a##2, stub##a##3, stub##a##4, stub##a##5, stub##a##6, stub##a##7
static void* const stubs[STUB_COUNT] = {REF8(0), REF8(1), REF8(2), REF8(3),
                                        REF8(4), REF8(5), REF8(6), REF8(7)};

/* Has to run before real methods are assigned, because it overwrites the slots. Slots 1 and 2 are
   AddRef and Release in every COM interface; slot 0, QueryInterface, stays a stub until the caller
   sets it. */
static void fillStubs(void* vtbl, size_t size) {
    void** slots = vtbl;
    for (size_t i = 0; i < size / sizeof(void*) && i < STUB_COUNT; ++i) slots[i] = stubs[i];
    slots[1] = (void*)objAddRef;
    slots[2] = (void*)objRelease;
}

/* ---- handlers the program gives ---------------------------------------------------------- */

struct Handler {
    IUnknown* p;
    char name[64];
    int held;      /* the stand-in still holds its reference */
    long long left; /* what Release answered when the stand-in let go */
    /* Given to completion handlers as well, though the event functions alone hand it out and look
       it up. */
    EventRegistrationToken token;
};
/* Entries are not removed or moved, so a pointer to one stays valid in queued messages, and report
   can still name handlers released long ago. */
static struct Handler handlers[MAX_HANDLERS];
static int handlerCount;
/* Starts at 1 so that a zeroed token matches no handler. */
static INT64 nextToken = 1;

/* Takes a reference on the program's handler and records it. NULL comes back for a NULL handler or
   a full table: addEvent turns that into E_OUTOFMEMORY, while a completion is posted without a
   handler. */
static struct Handler* keepHandler(void* p, const char* name) {
    if (!p || handlerCount >= MAX_HANDLERS) return NULL;
    struct Handler* h = &handlers[handlerCount++];
    h->p = p;
    IUnknown_AddRef(h->p);
    snprintf(h->name, sizeof h->name, "%s", name);
    h->held = 1;
    /* Means not released yet. A real Release result is unsigned before the cast, so it cannot be
       -1. */
    h->left = -1;
    h->token.value = nextToken++;
    return h;
}

static void dropHandler(struct Handler* h) {
    if (!h || !h->held) return;
    h->held = 0;
    h->left = (long long)IUnknown_Release(h->p);
    begin("handler-released");
    fstr("handler", h->name);
    fint("left", h->left);
    end();
}

/* The event handlers registered for `event`, still held. */
static int eventHandlers(const char* event, struct Handler** out, int max) {
    /* Fills out in order of registration. Being a list of pointers made up front, it does not pick
       up handlers that are registered while an event is being fired. */
    int n = 0;
    for (int i = 0; i < handlerCount && n < max; ++i)
        if (handlers[i].held && strcmp(handlers[i].name, event) == 0) out[n++] = &handlers[i];
    return n;
}

/* ---- the objects ------------------------------------------------------------------------ */

static HWND messageWindow;
/* Window given at controller creation. The test's window commands act on it, and it is NULL before
   that. */
static HWND parentWindow;
/* Set by Close or by a browser process exit, and not reset. From then on closedView answers with
   an error. */
static int viewClosed;
/* Raised on posting and lowered on running, so a count above zero at unload tells how many
   completions did not run. */
static int pendingCompletions;

typedef struct {
    Obj base;
    /* Indexed in the order of settingNames; the entries beyond SettingCount are unused. */
    BOOL values[16];
} Settings;
typedef struct {
    Obj base;
    RECT bounds;
    BOOL visible;
} Controller;
typedef struct {
    Obj base;
    /* Owned by this object; the getters hand out copies instead of this pointer. */
    LPWSTR text;
    LPWSTR source;
    /* 0 for a message-json command, which makes TryGetWebMessageAsString fail. */
    int isString;
} MessageArgs;
typedef struct {
    Obj base;
    LPWSTR uri;
    BOOL flag; /* Cancel or Handled */
} UriArgs;
typedef struct {
    Obj base;
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
} FailedArgs;
typedef struct {
    Obj base;
    BOOL success;
} CompletedArgs;

/* Neither needs more than the common head: the environment has no state here, and the view's is in
   viewClosed and the handler table. */
static Obj environment, view;
static Settings settings;
static Controller controller;

static ICoreWebView2EnvironmentVtbl environmentVtbl;
/* Controller2 extends the base interface, so its table begins with the base slots and this one
   table serves callers of both. */
static ICoreWebView2Controller2Vtbl controllerVtbl;
static ICoreWebView2Vtbl viewVtbl;
/* Likewise one table for three generations of the interface: Settings, Settings2 and Settings3. */
static ICoreWebView2Settings3Vtbl settingsVtbl;
static ICoreWebView2WebMessageReceivedEventArgsVtbl messageArgsVtbl;
static ICoreWebView2NavigationStartingEventArgsVtbl navigationArgsVtbl;
static ICoreWebView2NewWindowRequestedEventArgsVtbl newWindowArgsVtbl;
static ICoreWebView2ProcessFailedEventArgsVtbl failedArgsVtbl;
static ICoreWebView2NavigationCompletedEventArgsVtbl completedArgsVtbl;

/* Logs a call of the program; answers the failure configured for it, if any. */
/* Starts the log record of a call of obj.method; the caller adds its fields and ends it. */
static void openCall(const char* obj, const char* method) {
    begin("call");
    fstr("obj", obj);
    fstr("m", method);
}

/* Writes a complete record for calls with no further fields. Methods that log arguments use
   failure and openCall themselves, so their fields land before the record is ended. */
static HRESULT called(const char* obj, const char* method) {
    HRESULT hr = failure(method, 0);
    openCall(obj, method);
    if (FAILED(hr)) fhex("failedWith", hr);
    end();
    return hr;
}

/* Result shared by methods that stop working once the view is closed: 0x8007139F then, S_OK
   before. */
static HRESULT closedView(void) {
    return viewClosed ? HRESULT_FROM_WIN32(ERROR_INVALID_STATE) : S_OK;
}

/* ---- completions, later, through the message loop ----------------------------------------- */

enum CompletionKind { DoneEnvironment, DoneController, DoneScriptAdded, DoneScriptRun };
/* Allocated by postCompletion, carried in a message's lParam and freed by complete. The handler
   may be NULL. */
struct Completion {
    enum CompletionKind kind;
    struct Handler* handler;
    HRESULT hr;
};

/* Queues the outcome instead of invoking the handler, so the program's method call returns first.
   The HRESULT is settled here, at the time of the call, and carried along. */
static void postCompletion(enum CompletionKind kind, struct Handler* h, HRESULT hr) {
    struct Completion* c = malloc(sizeof *c);
    if (!c) return;
    c->kind = kind;
    c->handler = h;
    c->hr = hr;
    ++pendingCompletions;
    PostMessageW(messageWindow, WM_STANDIN_COMPLETE, 0, (LPARAM)c);
}

/* Runs one queued completion on the window thread. It counts as run and is logged even without a
   handler, as when ExecuteScript was given none. */
static void complete(struct Completion* c) {
    --pendingCompletions;
    struct Handler* h = c->handler;
    HRESULT result = c->hr;
    begin("complete");
    fstr("handler", h ? h->name : NULL);
    fhex("hr", result);
    end();
    if (h && h->held) {
        switch (c->kind) {
            case DoneEnvironment:
                /* On success the handler gets the static environment without an added reference;
                   on failure it gets NULL beside the error code. The other cases follow the same
                   pattern. */
                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler_Invoke(
                    (ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*)h->p, result,
                    SUCCEEDED(result) ? (ICoreWebView2Environment*)&environment : NULL);
                break;
            case DoneController:
                ICoreWebView2CreateCoreWebView2ControllerCompletedHandler_Invoke(
                    (ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*)h->p, result,
                    SUCCEEDED(result) ? (ICoreWebView2Controller*)&controller : NULL);
                break;
            case DoneScriptAdded:
                /* Every script gets the same id, so ids do not tell scripts apart. */
                ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler_Invoke(
                    (ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*)h->p, result,
                    SUCCEEDED(result) ? L"script-1" : NULL);
                break;
            case DoneScriptRun:
                /* Scripts are not run, so a successful result is the JSON text null. */
                ICoreWebView2ExecuteScriptCompletedHandler_Invoke(
                    (ICoreWebView2ExecuteScriptCompletedHandler*)h->p, result,
                    SUCCEEDED(result) ? L"null" : NULL);
                break;
        }
        /* Let go a turn of the loop later, once the caller's own references from around the
         * call are gone too, so the count left tells what the program still holds. */
        PostMessageW(messageWindow, WM_STANDIN_RELEASE, 0, (LPARAM)h);
    }
    free(c);
}

/* ---- environment ------------------------------------------------------------------------ */

static HRESULT STDMETHODCALLTYPE envQueryInterface(void* self, REFIID riid, void** out) {
    /* Later environment interfaces are refused, so the program sees the base one alone. A pointer
       given out here carries a reference, hence the objAddRef. */
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_ICoreWebView2Environment)) {
        *out = self;
        objAddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

/* Logs first, then fails or queues the controller. An immediate failure returns before the handler
   is kept, so no reference is taken and no completion follows. */
static HRESULT STDMETHODCALLTYPE envCreateController(
    ICoreWebView2Environment* self, HWND parent,
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    (void)self;
    HRESULT hr = failure("CreateCoreWebView2Controller", 0);
    openCall("environment", "CreateCoreWebView2Controller");
    fint("parentIsWindow", IsWindow(parent) ? 1 : 0);
    if (FAILED(hr)) fhex("failedWith", hr);
    end();
    if (FAILED(hr)) return hr;
    if (!handler) return E_POINTER;
    /* Remembered just for accepted calls; Close, get_ParentWindow and the window commands use it. */
    parentWindow = parent;
    postCompletion(DoneController, keepHandler(handler, "ControllerCompleted"),
                   failure("CreateCoreWebView2Controller", 1));
    return S_OK;
}

/* Reports the same fixed version as the loader export. The caller owns the returned string. */
static HRESULT STDMETHODCALLTYPE envBrowserVersion(ICoreWebView2Environment* self, LPWSTR* out) {
    (void)self;
    called("environment", "get_BrowserVersionString");
    *out = wideCopy("109.0.1518.140");
    return S_OK;
}

/* ---- controller ------------------------------------------------------------------------- */

static HRESULT STDMETHODCALLTYPE ctlQueryInterface(void* self, REFIID riid, void** out) {
    /* Controller2 is granted unless the failure list marks it absent, in which case the program
       must manage without a background colour. */
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_ICoreWebView2Controller) ||
        (IsEqualIID(riid, &IID_ICoreWebView2Controller2) &&
         failure("ICoreWebView2Controller2", 0) == S_OK)) {
        *out = self;
        objAddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

/* Logs the colour with alpha first: A 255, R 16, G 32, B 48 is written as "#ff102030". */
static HRESULT STDMETHODCALLTYPE ctlPutBackground(ICoreWebView2Controller2* self,
                                                  COREWEBVIEW2_COLOR c) {
    (void)self;
    HRESULT hr = failure("put_DefaultBackgroundColor", 0);
    char text[16];
    snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.A, c.R, c.G, c.B);
    openCall("controller", "put_DefaultBackgroundColor");
    fstr("value", text);
    end();
    return hr;
}

/* Answered from the stored value and left out of the log, as get_Bounds is, so the records show
   changes and not reads. */
static HRESULT STDMETHODCALLTYPE ctlGetVisible(ICoreWebView2Controller* self, BOOL* v) {
    (void)self;
    *v = controller.visible;
    return S_OK;
}

/* A configured failure leaves the stored value alone. On a closed view the value is stored but the
   caller still gets the error. */
static HRESULT STDMETHODCALLTYPE ctlPutVisible(ICoreWebView2Controller* self, BOOL v) {
    (void)self;
    HRESULT hr = failure("put_IsVisible", 0);
    openCall("controller", "put_IsVisible");
    fint("value", v ? 1 : 0);
    end();
    if (FAILED(hr)) return hr;
    controller.visible = v;
    return closedView();
}

static HRESULT STDMETHODCALLTYPE ctlGetBounds(ICoreWebView2Controller* self, RECT* r) {
    (void)self;
    *r = controller.bounds;
    return S_OK;
}

/* Logs the four edges rather than a width and height, and keeps the rectangle for get_Bounds. */
static HRESULT STDMETHODCALLTYPE ctlPutBounds(ICoreWebView2Controller* self, RECT r) {
    (void)self;
    openCall("controller", "put_Bounds");
    fint("left", r.left);
    fint("top", r.top);
    fint("right", r.right);
    fint("bottom", r.bottom);
    end();
    controller.bounds = r;
    return closedView();
}

/* Records the request and moves no focus; the test changes real focus with its own commands. */
static HRESULT STDMETHODCALLTYPE ctlMoveFocus(ICoreWebView2Controller* self,
                                              COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    (void)self;
    openCall("controller", "MoveFocus");
    fint("reason", reason);
    end();
    return closedView();
}

static HRESULT STDMETHODCALLTYPE ctlNotifyMoved(ICoreWebView2Controller* self) {
    (void)self;
    called("controller", "NotifyParentWindowPositionChanged");
    return closedView();
}

static HRESULT STDMETHODCALLTYPE ctlParentWindow(ICoreWebView2Controller* self, HWND* out) {
    (void)self;
    called("controller", "get_ParentWindow");
    *out = parentWindow;
    return S_OK;
}

/* Picks event handlers by the "Event:" prefix that addEvent puts on their names. Completion
   handlers lack it and stay held until their own completion has run. */
static void releaseEventHandlers(void) {
    for (int i = 0; i < handlerCount; ++i)
        if (strncmp(handlers[i].name, "Event:", 6) == 0) dropHandler(&handlers[i]);
}

/* May be called more than once: a second call logs alreadyClosed as 1 and finds no held event
   handlers to release. */
static HRESULT STDMETHODCALLTYPE ctlClose(ICoreWebView2Controller* self) {
    (void)self;
    openCall("controller", "Close");
    /* Shows whether the program closed the view while its window still existed or after destroying
       it. */
    fint("parentIsWindow", IsWindow(parentWindow) ? 1 : 0);
    fint("alreadyClosed", viewClosed);
    end();
    /* Set before the handlers are released, so program code run by their Release already finds the
       view closed. */
    viewClosed = 1;
    /* A closed view lets go of the program's event handlers. */
    releaseEventHandlers();
    return S_OK;
}

/* Each successful call adds a reference that the program has to release. After Close it answers
   with the invalid state error and writes no pointer. */
static HRESULT STDMETHODCALLTYPE ctlGetView(ICoreWebView2Controller* self, ICoreWebView2** out) {
    (void)self;
    HRESULT hr = called("controller", "get_CoreWebView2");
    if (FAILED(hr)) return hr;
    if (viewClosed) return closedView();
    objAddRef(&view);
    *out = (ICoreWebView2*)&view;
    return S_OK;
}

/* ---- view ------------------------------------------------------------------------------- */

static HRESULT STDMETHODCALLTYPE viewQueryInterface(void* self, REFIID riid, void** out) {
    /* Newer view interfaces are refused, so the program has to work with the base ICoreWebView2. */
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_ICoreWebView2)) {
        *out = self;
        objAddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

/* Hands out the same settings object every time with one more reference, on a closed view too. */
static HRESULT STDMETHODCALLTYPE viewGetSettings(ICoreWebView2* self, ICoreWebView2Settings** out) {
    (void)self;
    HRESULT hr = called("view", "get_Settings");
    if (FAILED(hr)) return hr;
    objAddRef(&settings.base);
    *out = (ICoreWebView2Settings*)&settings;
    return S_OK;
}

/* Records the address and loads nothing. No navigation event follows by itself; the test fires
   those with its navigate and loaded commands. */
static HRESULT STDMETHODCALLTYPE viewNavigate(ICoreWebView2* self, LPCWSTR uri) {
    (void)self;
    HRESULT hr = failure("Navigate", 0);
    openCall("view", "Navigate");
    fwstr("uri", uri);
    end();
    return FAILED(hr) ? hr : closedView();
}

static HRESULT STDMETHODCALLTYPE viewReload(ICoreWebView2* self) {
    (void)self;
    HRESULT hr = called("view", "Reload");
    return FAILED(hr) ? hr : closedView();
}

/* add_X for every event the stand-in can fire. */
static HRESULT addEvent(const char* event, void* handler, EventRegistrationToken* token) {
    char method[64], name[64];
    /* For NavigationStarting the call is logged, and can be made to fail, as
       "add_NavigationStarting", while the handler is kept as "Event:NavigationStarting". */
    snprintf(method, sizeof method, "add_%s", event);
    snprintf(name, sizeof name, "Event:%s", event);
    HRESULT hr = called("view", method);
    if (FAILED(hr)) return hr;
    /* Checked after logging, so a call with a missing argument still shows in the log. */
    if (!handler || !token) return E_POINTER;
    struct Handler* h = keepHandler(handler, name);
    if (!h) return E_OUTOFMEMORY;
    *token = h->token;
    return S_OK;
}

/* Drops a handler if both token and event name match, so a token from another event removes
   nothing. An unknown or already removed token still gets S_OK. */
static HRESULT removeEvent(const char* event, EventRegistrationToken token) {
    char method[64], name[64];
    snprintf(method, sizeof method, "remove_%s", event);
    snprintf(name, sizeof name, "Event:%s", event);
    called("view", method);
    for (int i = 0; i < handlerCount; ++i)
        if (handlers[i].token.value == token.value && strcmp(handlers[i].name, name) == 0)
            dropHandler(&handlers[i]);
    return S_OK;
}

/* Makes the typed add and remove methods for one event. The spelling of Name becomes part of the
   logged and stored strings, so it must agree with the name runCommand passes to fire. A new event
   also needs wiring in setUp. */
#define EVENT(Name, Handler)                                                                  \
    static HRESULT STDMETHODCALLTYPE viewAdd##Name(ICoreWebView2* self, Handler* h,           \
                                                    EventRegistrationToken* t) {              \
        (void)self;                                                                           \
        return addEvent(#Name, h, t);                                                         \
    }                                                                                         \
    static HRESULT STDMETHODCALLTYPE viewRemove##Name(ICoreWebView2* self,                    \
                                                       EventRegistrationToken t) {            \
        (void)self;                                                                           \
        return removeEvent(#Name, t);                                                         \
    }
EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)

static HRESULT STDMETHODCALLTYPE viewAddScript(
    ICoreWebView2* self, LPCWSTR script,
    ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
    (void)self;
    /* The script text is logged in full, which lets the test read what the program would inject;
       it is not run in any document. */
    HRESULT hr = failure("AddScriptToExecuteOnDocumentCreated", 0);
    openCall("view", "AddScriptToExecuteOnDocumentCreated");
    fwstr("script", script);
    if (FAILED(hr)) fhex("failedWith", hr);
    end();
    if (FAILED(hr)) return hr;
    /* Comes after logging and before keepHandler, so a closed view refuses the script without
       taking a reference. */
    if (viewClosed) return closedView();
    postCompletion(DoneScriptAdded, keepHandler(handler, "ScriptAdded"),
                   failure("AddScriptToExecuteOnDocumentCreated", 1));
    return S_OK;
}

/* The handler is optional here. Without one a completion is still posted, and complete logs it
   with a null handler. */
static HRESULT STDMETHODCALLTYPE viewExecuteScript(ICoreWebView2* self, LPCWSTR script,
                                                   ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    (void)self;
    HRESULT hr = failure("ExecuteScript", 0);
    openCall("view", "ExecuteScript");
    fwstr("script", script);
    end();
    if (FAILED(hr)) return hr;
    if (viewClosed) return closedView();
    postCompletion(DoneScriptRun, handler ? keepHandler(handler, "ScriptRun") : NULL,
                   failure("ExecuteScript", 1));
    return S_OK;
}

/* ---- settings --------------------------------------------------------------------------- */

static const char* const settingNames[] = {
    "IsScriptEnabled", "IsWebMessageEnabled", "AreDefaultScriptDialogsEnabled",
    "IsStatusBarEnabled", "AreDevToolsEnabled", "AreDefaultContextMenusEnabled",
    "AreHostObjectsAllowed", "IsZoomControlEnabled", "IsBuiltInErrorPageEnabled",
    "AreBrowserAcceleratorKeysEnabled"};
/* The order of the names must match the indexes given to SETTING below, and the count must not
   exceed the 16 entries of Settings.values. */
enum { SettingCount = sizeof settingNames / sizeof settingNames[0] };

static HRESULT STDMETHODCALLTYPE setQueryInterface(void* self, REFIID riid, void** out) {
    /* Settings2 and Settings3 go together: marking "ICoreWebView2Settings3" absent refuses both
       and leaves the base interface. */
    int newer = IsEqualIID(riid, &IID_ICoreWebView2Settings2) ||
                IsEqualIID(riid, &IID_ICoreWebView2Settings3);
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_ICoreWebView2Settings) ||
        (newer && failure("ICoreWebView2Settings3", 0) == S_OK)) {
        *out = self;
        objAddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

static HRESULT getSetting(int i, BOOL* v) {
    *v = settings.values[i];
    return S_OK;
}
/* Builds the method name from the index, 4 giving "put_AreDevToolsEnabled", which is what a
   failure entry has to name. A failed put keeps the old value. */
static HRESULT putSetting(int i, BOOL v) {
    char method[64];
    snprintf(method, sizeof method, "put_%s", settingNames[i]);
    HRESULT hr = failure(method, 0);
    openCall("settings", method);
    fint("value", v ? 1 : 0);
    if (FAILED(hr)) fhex("failedWith", hr);
    end();
    if (FAILED(hr)) return hr;
    settings.values[i] = v;
    return S_OK;
}
/* Makes a getter and setter bound to one index. They take self as void*, so WIRE casts them to the
   slot types, and one pair serves whichever interface version declares the setting. */
#define SETTING(i, Name)                                                                         \
    static HRESULT STDMETHODCALLTYPE get##Name(void* self, BOOL* v) { (void)self; return getSetting(i, v); } \
    static HRESULT STDMETHODCALLTYPE put##Name(void* self, BOOL v) { (void)self; return putSetting(i, v); }
SETTING(0, IsScriptEnabled)
SETTING(1, IsWebMessageEnabled)
SETTING(2, AreDefaultScriptDialogsEnabled)
SETTING(3, IsStatusBarEnabled)
SETTING(4, AreDevToolsEnabled)
SETTING(5, AreDefaultContextMenusEnabled)
SETTING(6, AreHostObjectsAllowed)
SETTING(7, IsZoomControlEnabled)
SETTING(8, IsBuiltInErrorPageEnabled)
SETTING(9, AreBrowserAcceleratorKeysEnabled)

/* ---- event arguments -------------------------------------------------------------------- */

static HRESULT STDMETHODCALLTYPE argsQueryInterface(void* self, REFIID riid, void** out) {
    (void)riid;
    *out = NULL;
    (void)self;
    /* Every interface is refused, IUnknown included; a handler works with the typed pointer it was
       given. */
    return E_NOINTERFACE;
}

/* A copy the caller frees with CoTaskMemFree, as the runtime hands out strings. */
static LPWSTR coTaskCopy(LPCWSTR w) {
    /* Size in bytes with the terminator: "abc" takes (3 + 1) * 2 = 8. */
    size_t n = (wcslen(w) + 1) * sizeof(WCHAR);
    LPWSTR out = CoTaskMemAlloc(n);
    if (out) memcpy(out, w, n);
    return out;
}

static HRESULT STDMETHODCALLTYPE msgSource(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* out) {
    *out = coTaskCopy(((MessageArgs*)self)->source);
    return *out ? S_OK : E_OUTOFMEMORY;
}
/* Clears the output first, so the program sees NULL beside the error for a message that is not a
   string. */
static HRESULT STDMETHODCALLTYPE msgAsString(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* out) {
    MessageArgs* a = (MessageArgs*)self;
    *out = NULL;
    if (!a->isString) return E_INVALIDARG;
    *out = coTaskCopy(a->text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

/* Shared by the navigation and new-window arguments, which are both UriArgs and differ just in
   their vtable. */
static HRESULT STDMETHODCALLTYPE uriGet(void* self, LPWSTR* out) {
    *out = coTaskCopy(((UriArgs*)self)->uri);
    return *out ? S_OK : E_OUTOFMEMORY;
}
/* Stands for put_Cancel in one vtable and put_Handled in the other. runCommand reads the flag once
   the handlers have returned. */
static HRESULT STDMETHODCALLTYPE flagPut(void* self, BOOL v) {
    ((UriArgs*)self)->flag = v;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE flagGet(void* self, BOOL* v) {
    *v = ((UriArgs*)self)->flag;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE failedKind(ICoreWebView2ProcessFailedEventArgs* self,
                                            COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
    *kind = ((FailedArgs*)self)->kind;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE completedSuccess(ICoreWebView2NavigationCompletedEventArgs* self, BOOL* v) {
    *v = ((CompletedArgs*)self)->success;
    return S_OK;
}
/* A failed load always reports the same aborted connection, since the loaded command carries no
   reason. */
static HRESULT STDMETHODCALLTYPE completedStatus(ICoreWebView2NavigationCompletedEventArgs* self,
                                                 COREWEBVIEW2_WEB_ERROR_STATUS* v) {
    *v = ((CompletedArgs*)self)->success ? COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN
                                         : COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED;
    return S_OK;
}
/* The id is fixed, so the program cannot use it to match a completion to a particular navigation. */
static HRESULT STDMETHODCALLTYPE completedId(ICoreWebView2NavigationCompletedEventArgs* self, UINT64* v) {
    (void)self;
    *v = 1;
    return S_OK;
}

/* Size must be that of a struct beginning with Obj. The zeroed memory means a UriArgs starts
   neither cancelled nor handled, and tracking it makes references the program kept on event
   arguments show up at unload. */
static void* newObject(size_t size, void* vtbl, const char* kind) {
    Obj* o = calloc(1, size);
    if (!o) return NULL;
    o->vtbl = vtbl;
    track(o, kind);
    return o;
}

/* Uses calloc because the argument objects keep these strings and the program sees copies. Text
   that cannot be converted becomes an empty string. */
static LPWSTR wideOf(const char* s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, NULL, 0);
    LPWSTR w = calloc((size_t)(n > 0 ? n : 1), sizeof(WCHAR));
    if (w && n > 0) MultiByteToWideChar(CP_UTF8, 0, s, -1, w, n);
    return w;
}

/* ---- commands from the test ------------------------------------------------------------ */

static void fire(const char* event, void* args, void (*invoke)(void* handler, void* args)) {
    /* The list is taken before the first handler runs, and holds at most 16 handlers. */
    struct Handler* hs[16];
    int n = eventHandlers(event, hs, 16);
    begin("fire");
    /* Skips the six characters of "Event:", so the log shows the plain event name. */
    fstr("event", event + 6);
    fint("handlers", n);
    end();
    /* The handlers run one after another inside this call, so when fire returns the arguments hold
       whatever they set. */
    for (int i = 0; i < n; ++i) invoke(hs[i]->p, args);
}

/* This and the four functions below adapt one typed Invoke each to the signature fire takes. The
   sender is the static view, passed without an added reference. */
static void invokeMessage(void* h, void* a) {
    ICoreWebView2WebMessageReceivedEventHandler_Invoke((ICoreWebView2WebMessageReceivedEventHandler*)h, (ICoreWebView2*)&view, a);
}
static void invokeNavigation(void* h, void* a) {
    ICoreWebView2NavigationStartingEventHandler_Invoke((ICoreWebView2NavigationStartingEventHandler*)h, (ICoreWebView2*)&view, a);
}
static void invokeNewWindow(void* h, void* a) {
    ICoreWebView2NewWindowRequestedEventHandler_Invoke((ICoreWebView2NewWindowRequestedEventHandler*)h, (ICoreWebView2*)&view, a);
}
static void invokeFailed(void* h, void* a) {
    ICoreWebView2ProcessFailedEventHandler_Invoke((ICoreWebView2ProcessFailedEventHandler*)h, (ICoreWebView2*)&view, a);
}
static void invokeCompleted(void* h, void* a) {
    ICoreWebView2NavigationCompletedEventHandler_Invoke((ICoreWebView2NavigationCompletedEventHandler*)h, (ICoreWebView2*)&view, a);
}

static void logWindow(void) {
    /* Zeroed first, so the rectangles are logged as zeros when the window is gone and the calls
       below fail. */
    RECT w = {0}, c = {0};
    GetWindowRect(parentWindow, &w);
    GetClientRect(parentWindow, &c);
    begin("window");
    fint("exists", IsWindow(parentWindow) ? 1 : 0);
    fint("left", w.left);
    fint("top", w.top);
    fint("right", w.right);
    fint("bottom", w.bottom);
    /* A client rectangle starts at 0,0, so its right and bottom are the width and height. */
    fint("clientWidth", c.right);
    fint("clientHeight", c.bottom);
    /* Cut to 32 unsigned bits first, so a style with the top bit set, such as WS_POPUP, is logged
       as 2147483648 and not as a negative number. */
    fint("style", (long long)(unsigned long)GetWindowLongPtrW(parentWindow, GWL_STYLE));
    fint("iconic", IsIconic(parentWindow) ? 1 : 0);
    fint("zoomed", IsZoomed(parentWindow) ? 1 : 0);
    end();
}

/* One command: fields split by tabs.
 *   message SOURCE TEXT      a string message posted by a document at SOURCE
 *   message-json SOURCE JSON a message that is not a string
 *   navigate URI             NavigationStarting; the log says whether it was cancelled
 *   new-window URI           NewWindowRequested; the log says whether it was handled
 *   loaded 1|0               NavigationCompleted, successful or not
 *   process-failed KIND      ProcessFailed with that COREWEBVIEW2_PROCESS_FAILED_KIND
 *   show N                   ShowWindow(window, N)
 *   move X Y W H             SetWindowPos(window, ..., without activating)
 *   post MSG WPARAM LPARAM   PostMessageW(window, ...)
 *   send MSG WPARAM LPARAM   SendMessageW(window, ...)
 *   dpi DPI L T R B          WM_DPICHANGED with the suggested rectangle
 *   focus                    SetFocus(window)
 *   unfocus                  SetFocus(NULL): the window keeps activation but not the keyboard
 *   activate                 SetForegroundWindow + SetActiveWindow
 *   window                   logs the window's rectangle, style and state
 */
static void runCommand(char* text) {
    /* text is cut up in place and the fields point into it. A run of tabs counts as one separator,
       so an empty field cannot be passed, and what follows the eighth field is dropped. */
    char* fields[8] = {0};
    int n = 0;
    char* save = NULL;
    for (char* f = strtok_r(text, "\t", &save); f && n < 8; f = strtok_r(NULL, "\t", &save))
        fields[n++] = f;
    /* An empty line is skipped without a record. */
    if (n == 0) return;
    const char* cmd = fields[0];
    /* This record and the command-done one enclose whatever the command logs directly. An unknown
       command writes both and does nothing between them. */
    begin("command");
    fstr("cmd", cmd);
    end();
    long long a[6] = {0};
    /* Fields 1 to 6 are also read as numbers into a[0] to a[5], in decimal or with a 0x prefix:
       "0x112" becomes 274. Text fields give meaningless numbers here, which the text commands do
       not use. */
    for (int i = 1; i < n && i <= 6; ++i) a[i - 1] = strtoll(fields[i], NULL, 0);

    if ((strcmp(cmd, "message") == 0 || strcmp(cmd, "message-json") == 0) && n >= 3) {
        MessageArgs* m = newObject(sizeof *m, &messageArgsVtbl, "WebMessageReceivedEventArgs");
        m->source = wideOf(fields[1]);
        m->text = wideOf(fields[2]);
        /* Both message commands take the same path; this alone decides whether the program can
           read the text as a string. */
        m->isString = strcmp(cmd, "message") == 0;
        fire("Event:WebMessageReceived", m, invokeMessage);
    } else if ((strcmp(cmd, "navigate") == 0 || strcmp(cmd, "new-window") == 0) && n >= 2) {
        int nav = strcmp(cmd, "navigate") == 0;
        UriArgs* u = newObject(sizeof *u, nav ? (void*)&navigationArgsVtbl : (void*)&newWindowArgsVtbl,
                               nav ? "NavigationStartingEventArgs" : "NewWindowRequestedEventArgs");
        u->uri = wideOf(fields[1]);
        fire(nav ? "Event:NavigationStarting" : "Event:NewWindowRequested", u,
             nav ? invokeNavigation : invokeNewWindow);
        /* Logged after fire, when the handlers have had their chance to set the flag. With no
           handler registered it reads 0. */
        begin(nav ? "navigation-result" : "new-window-result");
        fstr("uri", fields[1]);
        fint(nav ? "cancelled" : "handled", u->flag ? 1 : 0);
        end();
    } else if (strcmp(cmd, "loaded") == 0) {
        CompletedArgs* c = newObject(sizeof *c, &completedArgsVtbl, "NavigationCompletedEventArgs");
        /* Without an argument the load counts as successful; "loaded" followed by 0 makes it fail. */
        c->success = n < 2 || a[0] != 0;
        fire("Event:NavigationCompleted", c, invokeCompleted);
    } else if (strcmp(cmd, "process-failed") == 0 && n >= 2) {
        FailedArgs* f = newObject(sizeof *f, &failedArgsVtbl, "ProcessFailedEventArgs");
        f->kind = (COREWEBVIEW2_PROCESS_FAILED_KIND)a[0];
        /* The browser process gone, the view is closed for good, as the runtime does. */
        if (f->kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) viewClosed = 1;
        /* The view is already marked closed when the handler runs, so calls it makes on a dead
           view get the error. Unlike Close, this leaves the event handlers held. */
        fire("Event:ProcessFailed", f, invokeFailed);
    } else if (strcmp(cmd, "show") == 0) {
        ShowWindow(parentWindow, (int)a[0]);
    } else if (strcmp(cmd, "move") == 0) {
        SetWindowPos(parentWindow, NULL, (int)a[0], (int)a[1], (int)a[2], (int)a[3],
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (strcmp(cmd, "post") == 0) {
        /* Returns at once, so the window may handle the message after command-done is logged. */
        PostMessageW(parentWindow, (UINT)a[0], (WPARAM)a[1], (LPARAM)a[2]);
    } else if (strcmp(cmd, "send") == 0) {
        /* Waits for the window procedure, so what the message causes there is logged before
           command-done. */
        SendMessageW(parentWindow, (UINT)a[0], (WPARAM)a[1], (LPARAM)a[2]);
    } else if (strcmp(cmd, "dpi") == 0) {
        /* a[0] is the DPI and the rectangle follows it. A local is enough, as SendMessageW returns
           after the window has handled the message. */
        RECT r = {(LONG)a[1], (LONG)a[2], (LONG)a[3], (LONG)a[4]};
        /* The message carries the DPI in both halves of wParam: 144 is sent as 0x00900090. */
        SendMessageW(parentWindow, WM_DPICHANGED, MAKEWPARAM(a[0], a[0]), (LPARAM)&r);
    } else if (strcmp(cmd, "focus") == 0) {
        SetFocus(parentWindow);
    } else if (strcmp(cmd, "unfocus") == 0) {
        SetFocus(NULL);
    } else if (strcmp(cmd, "activate") == 0) {
        /* Windows can refuse the foreground to a background process; SetActiveWindow then still
           activates the window within its own thread. */
        SetForegroundWindow(parentWindow);
        SetActiveWindow(parentWindow);
    } else if (strcmp(cmd, "window") == 0) {
        logWindow();
    }
    begin("command-done");
    fstr("cmd", cmd);
    end();
}

/* Opened once and kept open, so the file position advances and each poll reads just what was added
   since the last one. */
static HANDLE commandFile = INVALID_HANDLE_VALUE;
/* Bytes read from the command file and not yet run; between polls that is at most an unfinished
   last line. */
static char* pending;
static size_t pendingLen;

/* Called from the timer. Gathers new bytes first and then runs the complete lines in order. */
static void pollCommands(void) {
    if (commandFile == INVALID_HANDLE_VALUE) return;
    char buf[4096];
    DWORD got;
    /* At the end of the file ReadFile succeeds with got 0, which ends the loop until the next
       tick. */
    while (ReadFile(commandFile, buf, sizeof buf, &got, NULL) && got > 0) {
        char* grown = realloc(pending, pendingLen + got + 1);
        if (!grown) return;
        pending = grown;
        memcpy(pending + pendingLen, buf, got);
        pendingLen += got;
    }
    size_t start = 0;
    for (size_t i = 0; i < pendingLen; ++i) {
        /* Lines without their newline wait for a later poll, as the test may be caught halfway
           through a write. From "show", a tab, "1", a newline and "mo", the first line runs, start
           becomes 7, and the 2 bytes "mo" stay. */
        if (pending[i] != '\n') continue;
        pending[i] = 0;
        /* Accepts Windows line ends too; otherwise the last field would end in a carriage return. */
        if (i > start && pending[i - 1] == '\r') pending[i - 1] = 0;
        runCommand(pending + start);
        start = i + 1;
    }
    /* memmove, since the kept tail and its new place at the front can overlap. */
    memmove(pending, pending + start, pendingLen - start);
    pendingLen -= start;
}

/* Runs from the program's own message loop, so completions and commands make progress only while
   the program pumps messages. Windows produces WM_TIMER when no posted messages wait, so queued
   completions go ahead of new commands. */
static LRESULT CALLBACK messageWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_STANDIN_COMPLETE) {
        complete((struct Completion*)lp);
        return 0;
    }
    if (msg == WM_STANDIN_RELEASE) {
        dropHandler((struct Handler*)lp);
        return 0;
    }
    if (msg == WM_TIMER) {
        pollCommands();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

/* ---- set-up and the loader's exports ---------------------------------------------------- */

static HINSTANCE module;
/* Also tells DllMain whether there is anything to report; a DLL that was loaded but not called
   leaves no unload record. */
static int ready;

/* Runs once, from whichever loader export is called first and not from DllMain, so that the
   message window belongs to the calling thread and its message loop. */
static void setUp(void) {
    if (ready) return;
    ready = 1;
    windowThread = GetCurrentThreadId();
    WCHAR path[MAX_PATH];
    /* An unset variable leaves the handle invalid, which end and pollCommands check. Sharing for
       read and write lets the test open the files while they are in use here. */
    if (GetEnvironmentVariableW(L"KELVO_STANDIN_LOG", path, MAX_PATH))
        logFile = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    /* OPEN_ALWAYS creates the file if the test has not done so yet, so commands may be written
       after the program starts. */
    if (GetEnvironmentVariableW(L"KELVO_STANDIN_COMMANDS", path, MAX_PATH))
        commandFile = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    readFailures();

    WNDCLASSW wc = {0};
    wc.lpfnWndProc = messageWindowProc;
    wc.hInstance = module;
    wc.lpszClassName = L"KelvoWebViewStandIn";
    RegisterClassW(&wc);
    messageWindow = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                    module, NULL);
    /* Polls for commands every 20 milliseconds. */
    SetTimer(messageWindow, 1, 20, NULL);

    /* The same order is kept for each vtable: stubs first, then the real methods over them. A
       method not assigned here stays a stub that answers E_NOTIMPL. */
    fillStubs(&environmentVtbl, sizeof environmentVtbl);
    environmentVtbl.QueryInterface = (void*)envQueryInterface;
    environmentVtbl.CreateCoreWebView2Controller = envCreateController;
    environmentVtbl.get_BrowserVersionString = envBrowserVersion;
    environment.vtbl = &environmentVtbl;
    /* The order of the track calls fixes the ids and the order in the unload record: environment
       0, controller 1, view 2, settings 3, then event arguments as they are fired. */
    track(&environment, "environment");

    fillStubs(&controllerVtbl, sizeof controllerVtbl);
    controllerVtbl.QueryInterface = (void*)ctlQueryInterface;
    controllerVtbl.get_IsVisible = (void*)ctlGetVisible;
    controllerVtbl.put_IsVisible = (void*)ctlPutVisible;
    controllerVtbl.get_Bounds = (void*)ctlGetBounds;
    controllerVtbl.put_Bounds = (void*)ctlPutBounds;
    controllerVtbl.MoveFocus = (void*)ctlMoveFocus;
    controllerVtbl.NotifyParentWindowPositionChanged = (void*)ctlNotifyMoved;
    controllerVtbl.get_ParentWindow = (void*)ctlParentWindow;
    controllerVtbl.Close = (void*)ctlClose;
    controllerVtbl.get_CoreWebView2 = (void*)ctlGetView;
    controllerVtbl.put_DefaultBackgroundColor = (void*)ctlPutBackground;
    controller.base.vtbl = (void*)&controllerVtbl;
    /* The controller starts visible, so get_IsVisible answers TRUE until the program hides it. */
    controller.visible = TRUE;
    track(&controller.base, "controller");

    fillStubs(&viewVtbl, sizeof viewVtbl);
    viewVtbl.QueryInterface = (void*)viewQueryInterface;
    viewVtbl.get_Settings = viewGetSettings;
    viewVtbl.Navigate = viewNavigate;
    viewVtbl.Reload = viewReload;
    viewVtbl.add_WebMessageReceived = viewAddWebMessageReceived;
    viewVtbl.remove_WebMessageReceived = viewRemoveWebMessageReceived;
    viewVtbl.add_NavigationStarting = viewAddNavigationStarting;
    viewVtbl.remove_NavigationStarting = viewRemoveNavigationStarting;
    viewVtbl.add_NavigationCompleted = viewAddNavigationCompleted;
    viewVtbl.remove_NavigationCompleted = viewRemoveNavigationCompleted;
    viewVtbl.add_NewWindowRequested = viewAddNewWindowRequested;
    viewVtbl.remove_NewWindowRequested = viewRemoveNewWindowRequested;
    viewVtbl.add_ProcessFailed = viewAddProcessFailed;
    viewVtbl.remove_ProcessFailed = viewRemoveProcessFailed;
    viewVtbl.AddScriptToExecuteOnDocumentCreated = viewAddScript;
    viewVtbl.ExecuteScript = viewExecuteScript;
    view.vtbl = &viewVtbl;
    track(&view, "view");

    fillStubs(&settingsVtbl, sizeof settingsVtbl);
    settingsVtbl.QueryInterface = (void*)setQueryInterface;
/* Fills both slots of one setting. A setting left out of the list below would fall back to the
   stubs. */
#define WIRE(Name) settingsVtbl.get_##Name = (void*)get##Name; settingsVtbl.put_##Name = (void*)put##Name;
    WIRE(IsScriptEnabled) WIRE(IsWebMessageEnabled) WIRE(AreDefaultScriptDialogsEnabled)
    WIRE(IsStatusBarEnabled) WIRE(AreDevToolsEnabled) WIRE(AreDefaultContextMenusEnabled)
    WIRE(AreHostObjectsAllowed) WIRE(IsZoomControlEnabled) WIRE(IsBuiltInErrorPageEnabled)
    WIRE(AreBrowserAcceleratorKeysEnabled)
    settings.base.vtbl = &settingsVtbl;
    /* Each setting starts on, so one that reads FALSE was switched off by the program. */
    for (int i = 0; i < SettingCount; ++i) settings.values[i] = TRUE;
    track(&settings.base, "settings");

    /* The argument tables are filled once here; the objects that use them are made per command by
       newObject. */
    fillStubs(&messageArgsVtbl, sizeof messageArgsVtbl);
    messageArgsVtbl.QueryInterface = (void*)argsQueryInterface;
    messageArgsVtbl.get_Source = msgSource;
    messageArgsVtbl.TryGetWebMessageAsString = msgAsString;
    fillStubs(&navigationArgsVtbl, sizeof navigationArgsVtbl);
    navigationArgsVtbl.QueryInterface = (void*)argsQueryInterface;
    navigationArgsVtbl.get_Uri = (void*)uriGet;
    navigationArgsVtbl.put_Cancel = (void*)flagPut;
    navigationArgsVtbl.get_Cancel = (void*)flagGet;
    fillStubs(&newWindowArgsVtbl, sizeof newWindowArgsVtbl);
    newWindowArgsVtbl.QueryInterface = (void*)argsQueryInterface;
    newWindowArgsVtbl.get_Uri = (void*)uriGet;
    newWindowArgsVtbl.put_Handled = (void*)flagPut;
    newWindowArgsVtbl.get_Handled = (void*)flagGet;
    fillStubs(&failedArgsVtbl, sizeof failedArgsVtbl);
    failedArgsVtbl.QueryInterface = (void*)argsQueryInterface;
    failedArgsVtbl.get_ProcessFailedKind = failedKind;
    fillStubs(&completedArgsVtbl, sizeof completedArgsVtbl);
    completedArgsVtbl.QueryInterface = (void*)argsQueryInterface;
    completedArgsVtbl.get_IsSuccess = completedSuccess;
    completedArgsVtbl.get_WebErrorStatus = completedStatus;
    completedArgsVtbl.get_NavigationId = completedId;
}

HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    /* Has to come first: the log, the failure list, the vtables and the message window used below
       do not exist until it has run. */
    setUp();
    /* Preset because the call below may fail and leave it untouched, as it does on a thread where
       COM is not initialised; that case is logged as "none". */
    APTTYPE type = APTTYPE_MTA;
    APTTYPEQUALIFIER qualifier;
    HRESULT apt = CoGetApartmentType(&type, &qualifier);
    HRESULT hr = failure("CreateCoreWebView2EnvironmentWithOptions", 0);
    openCall("loader", "CreateCoreWebView2EnvironmentWithOptions");
    fwstr("browserFolder", browserFolder);
    fwstr("userDataFolder", userDataFolder);
    /* Records just whether options were given, not what they hold. */
    fint("options", options != NULL);
    fstr("apartment", FAILED(apt) ? "none"
                      : (type == APTTYPE_STA || type == APTTYPE_MAINSTA) ? "sta"
                                                                        : "other");
    if (FAILED(hr)) fhex("failedWith", hr);
    end();
    if (FAILED(hr)) return hr;
    if (!handler) return E_POINTER;
    /* A configured "@later" failure is looked up now, and the handler then gets it with a NULL
       environment. */
    postCompletion(DoneEnvironment, keepHandler(handler, "EnvironmentCompleted"),
                   failure("CreateCoreWebView2EnvironmentWithOptions", 1));
    return S_OK;
}

HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(PCWSTR browserFolder,
                                                                     LPWSTR* version) {
    /* Asking for the version may be the program's first call, and then this thread becomes the
       window thread. */
    setUp();
    (void)browserFolder;
    called("loader", "GetAvailableCoreWebView2BrowserVersionString");
    if (!version) return E_POINTER;
    *version = wideCopy("109.0.1518.140");
    return S_OK;
}

/* At unload: how many references the program still holds on each object handed out, and
 * what became of every handler it gave. `atExit` tells an unload at process exit from a
 * FreeLibrary while the program runs on. */
static void report(int atExit) {
    /* Writes everything as one record and releases nothing, so the counts are those the program
       left behind. */
    begin("unload");
    fint("atExit", atExit);
    fint("pendingCompletions", pendingCompletions);
    field("objects");
    put("[", 1);
    /* refs of 0 means the program gave back each reference it took on that object; a positive
       number is what it still holds. */
    for (int i = 0; i < objectCount; ++i) {
        char item[160];
        snprintf(item, sizeof item, "%s{\"kind\":\"%s\",\"refs\":%ld}", i ? "," : "",
                 objects[i]->kind, (long)objects[i]->refs);
        puts_(item);
    }
    put("]", 1);
    field("handlers");
    put("[", 1);
    for (int i = 0; i < handlerCount; ++i) {
        char item[160];
        /* The names come from literals in this DLL, so they need no JSON escaping, and at no more
           than 63 characters they fit the buffer. */
        snprintf(item, sizeof item, "%s{\"name\":\"%s\",\"held\":%d,\"left\":%lld}", i ? "," : "",
                 handlers[i].name, handlers[i].held, handlers[i].left);
        puts_(item);
    }
    put("]", 1);
    end();
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        /* Kept for setUp, which registers the window class and creates the window under this
           module. */
        module = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && ready) {
        /* reserved is non-NULL when the process is ending and NULL after FreeLibrary. The report
           has to be written before the log file is closed below. */
        report(reserved != NULL);
        if (!reserved && messageWindow) {
            /* Unloaded while the program runs on: nothing of this DLL may be called again. */
            KillTimer(messageWindow, 1);
            /* Destroying the window also discards messages still queued for it, so completions
               left over do not run; report has already counted them. */
            DestroyWindow(messageWindow);
        }
        if (logFile != INVALID_HANDLE_VALUE) CloseHandle(logFile);
        if (commandFile != INVALID_HANDLE_VALUE) CloseHandle(commandFile);
    }
    return TRUE;
}
