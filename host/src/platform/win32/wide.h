#pragma once

// Text between the host's UTF-8 and the UTF-16 that Win32 and WebView2 speak.

#include <string>
#include <string_view>

namespace kelvo::win32 {

// Invalid sequences become U+FFFD in both directions; nothing is dropped silently.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

}  // namespace kelvo::win32
