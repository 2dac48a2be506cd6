// The game window's frame and the full-screen procedures on real windows of the system (under
// Wine here): placement from the real screen metrics, the minimum size the system enforces,
// closing, queued work, and entering and leaving full screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "fullscreen.h"
#include "platform/win32/top_window.h"
#include "window_size.h"

namespace kelvo::win32 {
namespace {

// Gives the outer rectangle, frame and title bar included, in screen coordinates. If the call
// fails the result stays all zeros, so a destroyed window shows up as a wrong rectangle.
RECT windowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Uses EXPECT rather than ASSERT so that one wrong edge does not hide the other three.
void expectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Runs the messages already waiting, without blocking.
bool pumpPending() {
    MSG msg;
    // A null window takes messages for every window of this thread as well as those posted to the
    // thread itself.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken WM_QUIT off the queue here, so a later peek will not find it
        // again.
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// Creation failure is reported here with its error text but still returns null, so each caller
// needs its own ASSERT_TRUE before using the window. Messages queued by creation are handled
// before the caller measures anything.
std::unique_ptr<TopWindow> makeWindow(WindowSize size, bool centred = true) {
    std::string error;
    auto w = TopWindow::create("Kelvo Dashmere", size, centred, 0x0b1430, error);
    EXPECT_TRUE(w) << error;
    pumpPending();
    return w;
}

TEST(Win32Window, FillsItsClientAreaWithTheColourAskedForUntilTheViewCoversIt) {
    auto w = makeWindow(WindowSize{960, 570});
    ASSERT_TRUE(w);
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(w->hwnd(), GCLP_HBRBACKGROUND));
    LOGBRUSH lb{};
    // GetObjectW returns the number of bytes it filled in; anything but the full size would leave
    // lb unusable for the checks below.
    ASSERT_EQ(GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    // makeWindow passes 0x0b1430 with red in the high byte, while a COLORREF keeps red in the low
    // byte. RGB() builds 0x30140b, so a window that passed the number through unchanged would
    // fail.
    EXPECT_EQ(lb.lbColor, RGB(0x0b, 0x14, 0x30));
}

TEST(Win32Window, IsSizedFromTheRealScreenMetricsAndCentred) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(sw, 0);
    ASSERT_GT(sh, 0);
    const WindowSize size = windowSizeFor(static_cast<unsigned>(sw), static_cast<unsigned>(sh));
    // Screens the test machines use: Wine without a display (1024 x 768) and the Xvfb screens.
    struct Known { int sw, sh; unsigned w, h; };
    for (const Known k : {Known{1024, 768, 960, 570}, Known{1920, 1080, 1440, 855},
                          Known{1280, 720, 960, 570}, Known{1600, 900, 1200, 712}}) {
        // Only the row matching the current screen is checked; on a screen not listed the loop
        // checks nothing and the placement checks below still apply.
        if (k.sw == sw && k.sh == sh) {
            EXPECT_EQ(size, (WindowSize{k.w, k.h}));
        }
    }

    auto w = makeWindow(size);
    ASSERT_TRUE(w);
    // The sizes are unsigned, so they are cast before subtracting; otherwise a window wider than
    // the screen would wrap round to a huge origin. On 1024 x 768 the size 960 x 570 gives x = 32
    // and y = 99.
    const LONG x = (sw - static_cast<LONG>(size.width)) / 2;
    const LONG y = (sh - static_cast<LONG>(size.height)) / 2;
    // The requested size is that of the whole frame, not of the client area: on 1024 x 768 the
    // outer rectangle is 32, 99, 992, 669.
    expectRect(windowRect(w->hwnd()), x, y, x + static_cast<LONG>(size.width),
               y + static_cast<LONG>(size.height));

    const LONG_PTR style = GetWindowLongPtrW(w->hwnd(), GWL_STYLE);
    // WS_OVERLAPPEDWINDOW combines several bits, so the masked value is compared with the whole
    // set; a plain truth test would pass with just one of them present.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & WS_POPUP);
    wchar_t title[64] = {};
    GetWindowTextW(w->hwnd(), title, 64);
    EXPECT_STREQ(title, L"Kelvo Dashmere");
}

TEST(Win32Window, ShowsIconResourceOneAtTheSystemIconSizeAsItsLargeAndSmallIcon) {
    auto w = makeWindow({960, 570});
    ASSERT_TRUE(w);
    auto big = reinterpret_cast<HICON>(SendMessageW(w->hwnd(), WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageW(w->hwnd(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(small, big);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that the caller owns, hence the two DeleteObject calls at the
    // end. The icon itself still belongs to the window and is not destroyed here.
    ASSERT_TRUE(GetIconInfo(big, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(Win32Window, AWindowWiderThanTheScreenOverhangsBothEdgesEqually) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The odd excess in width exercises the rounding, while the even excess of 100 in height
    // halves exactly to -50.
    const WindowSize size{static_cast<unsigned>(sw + 301), static_cast<unsigned>(sh + 100)};
    auto w = makeWindow(size);
    ASSERT_TRUE(w);
    const RECT r = windowRect(w->hwnd());
    // Half the excess, rounded down: 301 over gives -151 on the left.
    EXPECT_EQ(r.left, -151);
    EXPECT_EQ(r.top, -50);
}

TEST(Win32Window, TheSystemKeepsItAtLeastAtTheMinimumSize) {
    auto w = makeWindow({1000, 700});
    ASSERT_TRUE(w);
    w->setMinimumSize(kMinimumWindowSize);
    MINMAXINFO info{};
    // The structure starts zeroed and the message is sent directly, so the 800 and 480 must be
    // filled in while the window handles it.
    SendMessageW(w->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
    EXPECT_EQ(info.ptMinTrackSize.y, 480);

    // Setting the minimum does not resize; asking for less than it gives the minimum.
    EXPECT_EQ(windowRect(w->hwnd()).right - windowRect(w->hwnd()).left, 1000);
    // For a window with a sizing frame, the system asks for WM_GETMINMAXINFO during SetWindowPos
    // and raises 300 x 200 to the minimum. That is why WS_THICKFRAME is checked below as well.
    SetWindowPos(w->hwnd(), nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT r = windowRect(w->hwnd());
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 480);
    const LONG_PTR style = GetWindowLongPtrW(w->hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

TEST(Win32Window, ClosingItDestroysItAndEndsTheLoop) {
    auto w = makeWindow({960, 570});
    ASSERT_TRUE(w);
    // Kept in a local because w->hwnd() is null once the window has been destroyed.
    HWND hwnd = w->hwnd();
    // SendMessageW returns only after the handler has run, so the window is already gone on the
    // next line without pumping.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(w->hwnd(), nullptr);
    MSG msg;
    // The quit message must be removed, not just looked at: tests in one process share this
    // thread's queue, and the next test expects to find none.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST(Win32Window, DestroyingItAtTheEndPostsNoSecondQuit) {
    auto w = makeWindow({960, 570});
    ASSERT_TRUE(w);
    HWND hwnd = w->hwnd();
    w.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(Win32Window, WorkPostedFromAnotherThreadRunsOnTheWindowThread) {
    auto w = makeWindow({960, 570});
    ASSERT_TRUE(w);
    const DWORD windowThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    // Only the fourth handler is set; it is the one postWake leads to. It runs on this thread
    // during pumpPending, so ranOn needs no lock.
    w->setHandlers(TopWindow::Handlers{{}, {}, {}, [&] { ranOn = GetCurrentThreadId(); }, {}, {}});
    // Joining first makes sure the wake has been posted before the checks, so the zero below
    // cannot simply mean the thread had not started.
    std::thread([&] { w->postWake(); }).join();
    EXPECT_EQ(ranOn, 0u);  // nothing runs until the window thread takes its messages
    pumpPending();
    EXPECT_EQ(ranOn, windowThread);
}

// ---- full screen -------------------------------------------------------------------------

RECT monitorOf(HWND hwnd) {
    MONITORINFO mi{};
    // GetMonitorInfoW fails unless cbSize is set beforehand, which would leave the rectangle all
    // zeros.
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcMonitor;
}

TEST(Win32Fullscreen, EnteringCoversTheWholeMonitorAndLeavingRestoresTheExactFrame) {
    auto w = makeWindow({1000, 600}, false);
    ASSERT_TRUE(w);
    HWND hwnd = w->hwnd();
    // An off-centre position, so a restore that merely centred the window again would be noticed.
    SetWindowPos(hwnd, nullptr, 37, 23, 1000, 600, SWP_NOZORDER);
    pumpPending();
    const LONG_PTR framedStyle = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const RECT framed = windowRect(hwnd);
    expectRect(framed, 37, 23, 1037, 623);

    FullscreenToggle toggle;
    // The same call enters and leaves, so one toggle object has to serve both halves of the round
    // trip.
    toggle.toggle(w->frame());
    pumpPending();
    const RECT monitor = monitorOf(hwnd);
    // The whole monitor, not its work area: on one screen that is the screen itself.
    expectRect(monitor, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    expectRect(windowRect(hwnd), monitor.left, monitor.top, monitor.right, monitor.bottom);
    const LONG_PTR full = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_EQ(full & WS_OVERLAPPEDWINDOW, 0);
    EXPECT_EQ(full & (WS_POPUP | WS_VISIBLE), static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    // Every other bit stays as it was.
    const LONG_PTR others = ~(static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW) | WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(full & others, framedStyle & others);
    RECT client{};
    // A client area as large as the monitor shows that no border or caption takes up space.
    GetClientRect(hwnd, &client);
    expectRect(client, 0, 0, monitor.right - monitor.left, monitor.bottom - monitor.top);

    toggle.toggle(w->frame());
    pumpPending();
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), framedStyle);
    expectRect(windowRect(hwnd), framed.left, framed.top, framed.right, framed.bottom);

    // And once more: toggling twice always comes back to the same frame.
    toggle.toggle(w->frame());
    // No messages are pumped between these two calls, so coming back must not depend on the queue
    // being emptied in between.
    toggle.toggle(w->frame());
    pumpPending();
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), framedStyle);
    expectRect(windowRect(hwnd), framed.left, framed.top, framed.right, framed.bottom);
}

TEST(Win32Fullscreen, LeavingGoesBackToTheSavedFrameWhateverHappenedMeanwhile) {
    auto w = makeWindow({1000, 600}, false);
    ASSERT_TRUE(w);
    HWND hwnd = w->hwnd();
    SetWindowPos(hwnd, nullptr, 50, 40, 1000, 600, SWP_NOZORDER);
    pumpPending();
    FullscreenToggle toggle;
    toggle.toggle(w->frame());
    // Moves and shrinks the window while it is full screen. Leaving must still give 50, 40, 1050,
    // 640, the frame from before entering, not this one.
    SetWindowPos(hwnd, nullptr, 5, 5, 640, 400, SWP_NOZORDER);
    pumpPending();
    toggle.toggle(w->frame());
    pumpPending();
    expectRect(windowRect(hwnd), 50, 40, 1050, 640);
}

TEST(Win32Fullscreen, AMaximisedWindowStaysMaximisedAndComesBackMaximised) {
    auto w = makeWindow({1000, 600});
    ASSERT_TRUE(w);
    HWND hwnd = w->hwnd();
    ShowWindow(hwnd, SW_MAXIMIZE);
    pumpPending();
    // Everything below compares against the maximised state, so the test stops here if the system
    // did not maximise the window.
    ASSERT_TRUE(IsZoomed(hwnd));
    const RECT maximised = windowRect(hwnd);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);

    FullscreenToggle toggle;
    toggle.toggle(w->frame());
    pumpPending();
    // The maximised bit stays set even though the window now covers the monitor, so both are
    // checked: the style here and the rectangle below.
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZE);
    const RECT monitor = monitorOf(hwnd);
    expectRect(windowRect(hwnd), monitor.left, monitor.top, monitor.right, monitor.bottom);

    toggle.toggle(w->frame());
    pumpPending();
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), style);
    expectRect(windowRect(hwnd), maximised.left, maximised.top, maximised.right, maximised.bottom);
}

}  // namespace
}  // namespace kelvo::win32
