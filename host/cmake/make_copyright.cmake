# Writes the package's copyright file (Debian's machine-readable format): the game's own
# notice, then each font the program carries with the licence file of its npm package,
# word for word. Run with -DOUT=file -DLILITA=licence -DFREDOKA=licence.
cmake_policy(SET CMP0007 NEW)  # keep the empty lines of the licence files
set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kelvo Dashmere
Comment: The program carries the two fonts of its screens inside it, Lilita One and
 Fredoka, taken from the @fontsource npm packages; their notices follow.

Files: *
Copyright: 2026 The Kelvo Dashmere developers
License: proprietary
 All rights reserved. The fonts below are under their own licence.
")

# One paragraph per font: the copyright line of its licence file, then the whole file.
function(font_paragraph var file_path font licence)
  if(NOT EXISTS "${licence}")
    message(FATAL_ERROR "${licence} is missing: run scripts/setup.sh first")
  endif()
  file(STRINGS "${licence}" lines)
  list(GET lines 0 first)
  string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" holder "${first}")
  set(body "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  set(${var} "${${var}}
Files: ${file_path}
Comment: ${font}
Copyright: ${holder}
License: OFL-1.1
${body}" PARENT_SCOPE)
endfunction()

font_paragraph(text web/fonts/lilita.woff2 "Lilita One (@fontsource/lilita-one)" "${LILITA}")
font_paragraph(text web/fonts/fredoka.woff2 "Fredoka (@fontsource-variable/fredoka)" "${FREDOKA}")
file(WRITE "${OUT}" "${text}")
