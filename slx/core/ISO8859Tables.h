// The upper halves (0xA0-0xFF) of the ISO/IEC 8859 character tables, generated from the
// standard mappings by tools/make-iso8859-tables.py.
#ifndef SLX_ISO8859TABLES_H
#define SLX_ISO8859TABLES_H

namespace ISO8859Tables {

extern const unsigned short PART_1[96];
extern const unsigned short PART_2[96];
extern const unsigned short PART_3[96];
extern const unsigned short PART_4[96];
extern const unsigned short PART_5[96];
extern const unsigned short PART_6[96];
extern const unsigned short PART_7[96];
extern const unsigned short PART_8[96];
extern const unsigned short PART_9[96];
extern const unsigned short PART_10[96];
extern const unsigned short PART_11[96];
extern const unsigned short PART_13[96];
extern const unsigned short PART_14[96];
extern const unsigned short PART_15[96];
extern const unsigned short PART_16[96];

}  // namespace ISO8859Tables

#endif
