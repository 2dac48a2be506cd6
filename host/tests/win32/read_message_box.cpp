// Test helper: prints the title of a dialog window found by its title (a message box, or the
// installer's wizard) and the controls it shows, one per line as UTF-8, so a test can read
// what the player really sees:
//   window #32770: TITLE
//   window #32770 [right to left]: TITLE    a window laid out from the right (WS_EX_LAYOUTRTL)
//   Static: TEXT
//   Button: OK                          a push button
//   Button [checked]: &Run ...          a check box or radio button, with its state
//   Static [bitmap 164x314+0+0]         a picture control holding a bitmap, and its place in
//                                       the window's client area
// Hidden controls (those of pages not on screen, say) and empty ones are left out.
//   read-message-box.exe TITLE   (exit status 1 while no such window is open)
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/wide.h"

namespace {

std::wstring textOf(HWND hwnd) {
    // WM_GETTEXT is carried across processes by the system, so this reads another program's
    // controls too; so are BM_GETCHECK and STM_GETIMAGE below.
    const auto n = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    const auto got = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                  reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return text;
}

std::wstring classOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

bool hasCheckState(HWND hwnd) {
    switch (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return true;
        default:
            return false;
    }
}

const char* checkState(HWND hwnd) {
    switch (SendMessageW(hwnd, BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return "checked";
        case BST_INDETERMINATE:
            return "indeterminate";
        default:
            return "unchecked";
    }
}

bool showsBitmap(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP &&
           SendMessageW(hwnd, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
}

// The control's place in the dialog's client area: "WxH+X+Y", as X11 tools write geometry.
std::string placeIn(HWND control, HWND dialog) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    char text[64];
    std::snprintf(text, sizeof text, "%ldx%ld+%ld+%ld", r.right - r.left, r.bottom - r.top, r.left,
                  r.top);
    return text;
}

BOOL CALLBACK printChild(HWND hwnd, LPARAM dialog) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    const std::wstring cls = classOf(hwnd);
    const std::wstring text = textOf(hwnd);
    std::string label = kelvo::win32::utf8(cls);
    if (cls == L"Button" && hasCheckState(hwnd)) {
        label += std::string(" [") + checkState(hwnd) + "]";
    } else if (cls == L"Static" && showsBitmap(hwnd)) {
        label += " [bitmap " + placeIn(hwnd, reinterpret_cast<HWND>(dialog)) + "]";
    } else if (text.empty()) {
        return TRUE;
    }
    if (text.empty()) {
        std::printf("%s\n", label.c_str());
    } else {
        std::printf("%s: %s\n", label.c_str(), kelvo::win32::utf8(text).c_str());
    }
    return TRUE;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

// A dialog (class #32770) titled `title`. Trailing spaces of the title do not count: the
// installer's pages add an invisible one to its caption.
BOOL CALLBACK matchTopLevel(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (classOf(hwnd) != L"#32770") return TRUE;
    std::wstring title = textOf(hwnd);
    title.erase(title.find_last_not_of(L' ') + 1);
    if (title != search->title) return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read-message-box TITLE\n");
        return 2;
    }
    Search search{argv[1]};
    EnumWindows(&matchTopLevel, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found;
    if (!window) return 1;
    // A window laid out right to left (its controls mirrored, as a Hebrew box is) says so.
    const bool mirrored = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    std::printf("window %s%s: %s\n", kelvo::win32::utf8(classOf(window)).c_str(),
                mirrored ? " [right to left]" : "", kelvo::win32::utf8(textOf(window)).c_str());
    EnumChildWindows(window, &printChild, reinterpret_cast<LPARAM>(window));
    return 0;
}
