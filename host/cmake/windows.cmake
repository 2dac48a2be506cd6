# The Windows build of the host, cross-compiled with mingw-w64 (toolchain file
# mingw-w64-x86_64.cmake beside this one) and included from ../CMakeLists.txt, which holds the
# source lists both systems share. scripts/build-win.sh configures and builds it.
#
# Build-time tools (the web-root embedder, the icon painter) must run on the build machine:
# they come from a native build of this project (KELVO_NATIVE_BUILD, build/host by default).
# Header-only libraries come from the build machine's Debian packages, GoogleTest from a
# Windows build of Debian's source package (GTest_DIR), the WebView2 SDK from NuGet
# (KELVO_WEBVIEW2_SDK). All of these are set by build-win.sh.

set(KELVO_NATIVE_BUILD "${CMAKE_CURRENT_SOURCE_DIR}/../build/host"
    CACHE PATH "A native (Linux) build of this project, for its build-time tools")
set(KELVO_WEBVIEW2_SDK "${CMAKE_CURRENT_SOURCE_DIR}/../build/webview2/sdk"
    CACHE PATH "The restored NuGet package Microsoft.Web.WebView2")

# Windows 10 API level, wide-character Win32 calls, and no min/max macros over std::min.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)

foreach(tool embed-web paint-icons make-ico make-string-tables)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${KELVO_NATIVE_BUILD}/${tool}")
endforeach()

# Only the two libraries' own folders, never the build machine's /usr/include as a whole
# (its C library headers are not the target's).
set(host_headers "${CMAKE_CURRENT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir boost nlohmann)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install libboost-dev and nlohmann-json3-dev")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
# Boost.Asio's sockets.
set_property(TARGET Boost::headers PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 mswsock)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json
                      PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")

find_package(Threads REQUIRED)
find_package(GTest CONFIG REQUIRED)

kelvo_shared_libraries(src/os/os_win32.cpp src/texts_win32.cpp)
# SHGetKnownFolderPath and the CoTaskMemFree of its answer: the player's Pictures folder.
target_link_libraries(kelvo-core PUBLIC shell32 ole32 uuid)

# The WebView2 SDK: its header (with a forwarding header for the one include whose case differs
# from mingw-w64's file name) and its x64 loader DLL, which ships beside the .exe and is loaded
# at run time.
set(KELVO_WEBVIEW2_DLL "${KELVO_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll")
if(EXISTS "${KELVO_WEBVIEW2_SDK}/build/native/include/WebView2.h")
  set(forwarding "${CMAKE_CURRENT_BINARY_DIR}/webview2-forwarding")
  file(WRITE "${forwarding}/EventToken.h" "#include <eventtoken.h>\n")
  add_library(webview2-sdk INTERFACE)
  target_include_directories(webview2-sdk SYSTEM INTERFACE
                             "${KELVO_WEBVIEW2_SDK}/build/native/include" "${forwarding}")
else()
  message(WARNING "WebView2 SDK not found in ${KELVO_WEBVIEW2_SDK}: run scripts/setup.sh")
endif()

# ---- Win32 platform sources ------------------------------------------------------------------
# The window backend (platform/win32/), the entry point and the program resources. Add new
# Win32-only sources to this list; KelvoDashmere.exe is made from it once it holds the backend.
set(KELVO_WIN32_PLATFORM_SOURCES
  src/platform/win32/top_window.cpp
  src/platform/win32/wide.cpp
  src/platform/win32/win32_platform.cpp)
# ----------------------------------------------------------------------------------------------


# Unit tests, run under Wine by scripts/test-win.sh (CMAKE_CROSSCOMPILING_EMULATOR is the Wine
# launcher). One process runs them all: starting a Windows process under Wine costs far more
# than a test does.
enable_testing()
set(KELVO_WIN32_TEST_SOURCES tests/os_win32_test.cpp)
add_executable(host-tests ${KELVO_CORE_TEST_SOURCES} ${KELVO_WIN32_TEST_SOURCES})
target_compile_options(host-tests PRIVATE ${KELVO_WARNINGS})
target_link_libraries(host-tests PRIVATE kelvo-http GTest::gtest_main)
add_test(NAME host-tests COMMAND host-tests --gtest_brief=1)

# The program's resources: icon group 1 (an .ico of PNG images painted at build time by the
# native make-ico), the version block and the manifest.
set(KELVO_ICO "${CMAKE_CURRENT_BINARY_DIR}/kelvo-dashmere.ico")
add_custom_command(
  OUTPUT "${KELVO_ICO}"
  COMMAND make-ico "${KELVO_ICO}" 256 48 32 16
  DEPENDS make-ico
  COMMENT "Painting the Windows icon"
  VERBATIM)
# The boxes' texts in every language: string tables made from the catalogs the native build
# compiled (its locale/ folder), under the ids of texts.h.
file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/po/LINGUAS" KELVO_LINGUAS REGEX "^[^#]")
set(KELVO_STRINGS_RC "${CMAKE_CURRENT_BINARY_DIR}/kelvo-dashmere-strings.rc")
set(catalog_args)
set(catalogs)
foreach(lang ${KELVO_LINGUAS})
  set(mo "${KELVO_NATIVE_BUILD}/locale/${lang}/LC_MESSAGES/kelvo-dashmere.mo")
  list(APPEND catalog_args "${lang}=${mo}")
  list(APPEND catalogs "${mo}")
endforeach()
add_custom_command(
  OUTPUT "${KELVO_STRINGS_RC}"
  COMMAND make-string-tables "${KELVO_STRINGS_RC}" ${catalog_args}
  DEPENDS make-string-tables ${catalogs}
  COMMENT "Writing the string tables"
  VERBATIM)
set(KELVO_RES "${CMAKE_CURRENT_BINARY_DIR}/kelvo-dashmere.res.o")
add_custom_command(
  OUTPUT "${KELVO_RES}"
  COMMAND "${CMAKE_RC_COMPILER}" -c 65001 --include-dir "${CMAKE_CURRENT_BINARY_DIR}"
          --include-dir "${CMAKE_CURRENT_SOURCE_DIR}/data/windows"
          -i "${CMAKE_CURRENT_SOURCE_DIR}/data/windows/kelvo-dashmere.rc" -O coff -o "${KELVO_RES}"
  DEPENDS data/windows/kelvo-dashmere.rc data/windows/kelvo-dashmere.manifest "${KELVO_ICO}"
          "${KELVO_STRINGS_RC}"
  COMMENT "Compiling the program resources"
  VERBATIM)
set_source_files_properties("${KELVO_RES}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)

if(TARGET webview2-sdk)
  # The shared start-up code and what it needs beyond the core, without the POSIX layer.
  set(win_app_shared src/app.cpp ${KELVO_CORE_POSIX_SOURCES})
  list(REMOVE_ITEM win_app_shared src/os/os_posix.cpp src/texts_gettext.cpp)
  add_library(kelvo-win32 STATIC ${KELVO_WIN32_PLATFORM_SOURCES} ${win_app_shared})
  target_include_directories(kelvo-win32 PUBLIC src)
  target_compile_options(kelvo-win32 PRIVATE ${KELVO_WARNINGS})
  target_link_libraries(kelvo-win32 PUBLIC kelvo-http webview2-sdk ole32 shell32 uuid user32 gdi32)

  # KelvoDashmere.exe: a GUI program (no console) entered at wWinMain, with WebView2Loader.dll
  # copied beside it, where it is loaded from at run time.
  add_executable(KelvoDashmere WIN32 src/platform/win32/win_main.cpp "${KELVO_RES}")
  target_compile_options(KelvoDashmere PRIVATE ${KELVO_WARNINGS})
  target_link_options(KelvoDashmere PRIVATE -municode)
  target_link_libraries(KelvoDashmere PRIVATE kelvo-win32 kelvo-web-game)
  add_custom_command(TARGET KelvoDashmere POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${KELVO_WEBVIEW2_DLL}" "$<TARGET_FILE_DIR:KelvoDashmere>"
    VERBATIM)
endif()

# Helpers of the tests in tests/windows, which need a display and run them themselves: the
# window units on real Wine windows (in a Wine virtual desktop), and a reader of message boxes.
add_executable(host-win32-window-tests tests/win32/top_window_test.cpp
  src/platform/win32/top_window.cpp src/platform/win32/wide.cpp "${KELVO_RES}")
target_compile_options(host-win32-window-tests PRIVATE ${KELVO_WARNINGS})
target_link_libraries(host-win32-window-tests PRIVATE kelvo-core GTest::gtest_main user32 gdi32)
add_executable(read-message-box tests/win32/read_message_box.cpp src/platform/win32/wide.cpp)
target_compile_options(read-message-box PRIVATE ${KELVO_WARNINGS})
target_link_options(read-message-box PRIVATE -municode)
target_link_libraries(read-message-box PRIVATE kelvo-core user32)


# The tests' stand-in for the WebView2 runtime (tests/windows/standin): a DLL named like the
# SDK's loader, which the tests put beside a copy of KelvoDashmere.exe. Never shipped.
if(TARGET webview2-sdk)
  enable_language(C)
  add_library(webview2-standin SHARED ../tests/windows/standin/standin.c
                                      ../tests/windows/standin/standin.def)
  set_target_properties(webview2-standin PROPERTIES
    OUTPUT_NAME WebView2Loader PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/standin")
  target_compile_options(webview2-standin PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_link_libraries(webview2-standin PRIVATE webview2-sdk ole32 user32)
  target_link_options(webview2-standin PRIVATE -static)
endif()
