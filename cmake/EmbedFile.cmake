# cmake -DINPUT=FILE -DOUTPUT=FILE.inc -P EmbedFile.cmake: writes FILE's
# bytes as the body of a C++ array initialiser.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "${bytes}\n")
