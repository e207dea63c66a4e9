# Turns a grammar document into a C++ source holding its bytes, so the
# library carries its grammars without reading files at run time.
#   cmake -DINPUT=file.xml -DOUTPUT=file.cpp -DSYMBOL=name -P embed.cmake
# defines  const char kx::<SYMBOL>[]  (NUL-terminated) and
#          const std::size_t kx::<SYMBOL>Size  (without the NUL).
#
# The text is carried without its comments and without the layout between
# tags, which the XML reader skips anyway: every script start reads the
# grammar, and the comments and indentation are nearly half of the file.
# (Attribute values hold no raw "<" or ">": they are written &#60; and &#62;.)
cmake_minimum_required(VERSION 3.25)  # the policies of a script run, as the project's
file(READ "${INPUT}" text)
set(compact "")
while(TRUE)
  string(FIND "${text}" "<!--" open)
  if(open EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${text}" 0 ${open} before)
  string(APPEND compact "${before}")
  string(SUBSTRING "${text}" ${open} -1 text)
  string(FIND "${text}" "-->" close)
  if(close EQUAL -1)
    message(FATAL_ERROR "${INPUT}: a comment is not closed")
  endif()
  math(EXPR behind "${close} + 3")
  string(SUBSTRING "${text}" ${behind} -1 text)
endwhile()
string(APPEND compact "${text}")
string(REGEX REPLACE ">[ \t\r\n]+<" "><" compact "${compact}")
string(STRIP "${compact}" compact)
file(WRITE "${OUTPUT}.xml" "${compact}")
file(READ "${OUTPUT}.xml" bytes HEX)
file(REMOVE "${OUTPUT}.xml")
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" body "${body}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n"
  "namespace kx {\n"
  "extern const char ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}Size;\n"
  "const char ${SYMBOL}[] = {\n${body}0x00};\n"
  "const std::size_t ${SYMBOL}Size = ${size};\n"
  "}  // namespace kx\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
