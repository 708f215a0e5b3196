# Writes AVISOS.txt: what kelvra-admin.exe carries inside it, linked in
# statically, with the licence texts Debian ships with those libraries.
# cmake -DOUTPUT=... -DMINGW=... -DGCC=... -DGPL3=... -P Notices.cmake
set(text "Avisos de terceiros / Third-party notices\n\
==========================================\n\n\
kelvra-admin.exe leva dentro de si, ligadas estaticamente:\n\
kelvra-admin.exe carries, statically linked:\n\n\
- o runtime do mingw-w64 e a winpthreads (licenças abaixo, em \"mingw-w64\");\n\
  the mingw-w64 runtime and winpthreads (licences below, under \"mingw-w64\");\n\
- a libstdc++ e a libgcc do GCC, sob a GPL 3 com a GCC Runtime Library\n\
  Exception (abaixo, em \"GCC\").\n\
  GCC's libstdc++ and libgcc, under the GPL 3 with the GCC Runtime Library\n\
  Exception (below, under \"GCC\").\n\n")
file(READ ${MINGW} mingw)
file(READ ${GCC} gcc)
# The licence both name by a path of a Debian system, written out here.
file(READ ${GPL3} gpl3)
string(APPEND text "\n==== mingw-w64 ====\n\n${mingw}\n\n==== GCC ====\n\n${gcc}"
       "\n\n==== GPL-3 (/usr/share/common-licenses/GPL-3) ====\n\n${gpl3}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
# A byte-order mark first: Notepad before Windows 10 1903 reads UTF-8 only
# with one.
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
