# Writes AVISOS.txt: what both programs carry inside them, linked in
# statically, with the licence texts Debian ships with those libraries, and
# the text of every licence those name by a path of a Debian system (a
# Windows user has no such path).
# cmake -DOUTPUT=... -DMINGW=... -DGCC=... -DSTB=... -P Notices.cmake
cmake_policy(VERSION 3.25)
set(text "Avisos de terceiros / Third-party notices\n\
==========================================\n\n\
kelvra-admin.exe e kelvra-welcome.exe levam dentro de si, ligadas estaticamente:\n\
kelvra-admin.exe and kelvra-welcome.exe carry, statically linked:\n\n\
- o runtime do mingw-w64 e a winpthreads (licenças abaixo, em \"mingw-w64\");\n\
  the mingw-w64 runtime and winpthreads (licences below, under \"mingw-w64\");\n\
- a libstdc++ e a libgcc do GCC, sob a GPL 3 com a GCC Runtime Library\n\
  Exception (abaixo, em \"GCC\").\n\
  GCC's libstdc++ and libgcc, under the GPL 3 with the GCC Runtime Library\n\
  Exception (below, under \"GCC\").\n\
- o codificador de PNG stb_image_write, de Sean Barrett, sob a licença MIT\n\
  ou em domínio público (abaixo, em \"stb\");\n\
  the stb_image_write PNG encoder, by Sean Barrett, under the MIT licence or\n\
  in the public domain (below, under \"stb\");\n\
- a fonte própria do console e a dos campos para os símbolos do jogo,\n\
  feitas das fontes VGA do console-setup do Debian, em domínio público\n\
  (\"All console fonts are public domain by nature\").\n\
  the own console font and the fields' face for the game's symbols, made\n\
  from Debian console-setup's VGA fonts, in the public domain.\n\n")
file(READ ${MINGW} mingw)
file(READ ${GCC} gcc)
# stb's licence is the end of its header.
file(READ ${STB} stb)
string(FIND "${stb}" "This software is available under 2 licenses" licence_at REVERSE)
string(SUBSTRING "${stb}" ${licence_at} -1 stb_licence)
string(APPEND text "\n==== mingw-w64 ====\n\n${mingw}\n\n==== GCC ====\n\n${gcc}\n\n==== stb ====\n\n${stb_licence}")
string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named
       "${mingw}${gcc}")
list(REMOVE_DUPLICATES named)
set(written)
foreach(path IN LISTS named)
    # "GPL" is a link to the newest GPL: each text once.
    file(REAL_PATH ${path} real)
    if(NOT EXISTS ${real} OR real IN_LIST written)
        continue()
    endif()
    list(APPEND written ${real})
    get_filename_component(licence ${real} NAME)
    file(READ ${real} body)
    string(APPEND text "\n\n==== ${licence} (/usr/share/common-licenses/${licence}) ====\n\n${body}")
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
# A byte-order mark first: Notepad before Windows 10 1903 reads UTF-8 only
# with one.
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
