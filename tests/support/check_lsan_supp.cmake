# Fails when the leak suppressions name anything but the font stack (fontconfig, pango): a
# suppression matches any frame of a leak's stack, so a toolkit library named here would hide
# a leak of our own made through it.
file(STRINGS ${FILE} lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^leak:lib(fontconfig|pango)$")
    message(FATAL_ERROR "not a font stack suppression: ${line}")
  endif()
endforeach()
