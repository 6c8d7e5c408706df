# Writes OUTPUT, a C++ file holding the bytes of the font file INPUT as the MHEG built-in font.
file(READ ${INPUT} hex HEX)
file(SIZE ${INPUT} size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
get_filename_component(face ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Generated from ${face}: the MHEG built-in font.\n#include \"mheg/host/MhegFonts.h\"\n\nnamespace {\nconst unsigned char kFont[] = {\n${bytes}};\n}  // namespace\n\nconst unsigned char* mhegBuiltInFontData() { return kFont; }\nunsigned mhegBuiltInFontLength() { return ${size}u; }\nconst char* mhegBuiltInFontFace() { return \"${face}\"; }\n")
