# Writes a C++ source that holds one text file as a string_view:
# cmake -DINPUT=<file> -DOUTPUT=<cpp> -DSYMBOL=<namespace>::<name> -P embed_text.cmake
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${SYMBOL}")
set(ns "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
file(WRITE "${OUTPUT}.tmp"
"#include <string_view>\n\nnamespace ${ns} {\n\nnamespace {\nconstexpr unsigned char data[] = {${bytes}};\n}  // namespace\n\nextern const std::string_view ${name}(reinterpret_cast<const char*>(data), sizeof data);\n\n}  // namespace ${ns}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
