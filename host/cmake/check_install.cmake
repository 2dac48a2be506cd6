# Installs the build into a scratch prefix and checks that every file a desktop needs is there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(expected
  bin/kelvo-dashmere
  share/applications/kelvo-dashmere.desktop
  share/icons/hicolor/16x16/apps/kelvo-dashmere.png
  share/icons/hicolor/32x32/apps/kelvo-dashmere.png
  share/icons/hicolor/48x48/apps/kelvo-dashmere.png
  share/icons/hicolor/256x256/apps/kelvo-dashmere.png)
# Each language's catalog, and the entry's words in it.
string(REPLACE "," ";" languages "${LINGUAS}")
foreach(lang ${languages})
  list(APPEND expected share/locale/${lang}/LC_MESSAGES/kelvo-dashmere.mo)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
execute_process(COMMAND test -x "${PREFIX}/bin/kelvo-dashmere" RESULT_VARIABLE not_executable)
if(NOT not_executable EQUAL 0)
  message(FATAL_ERROR "the installed program is not executable")
endif()
file(READ "${PREFIX}/share/applications/kelvo-dashmere.desktop" entry)
set(lines "Name=Kelvo Dashmere" "Exec=kelvo-dashmere" "Icon=kelvo-dashmere" "Type=Application")
foreach(lang ${languages})
  list(APPEND lines "Name[${lang}]=Kelvo Dashmere")
endforeach()
foreach(line ${lines})
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
# Each icon is a PNG of its own size: the 8-byte signature, then the IHDR width and height.
foreach(size 16 32 48 256)
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/kelvo-dashmere.png" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 8 width_hex)
  string(SUBSTRING "${head}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "icon ${size}: not a ${size}x${size} PNG (${signature} ${width}x${height})")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
