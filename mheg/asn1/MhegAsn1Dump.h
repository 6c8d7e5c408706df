// The canonical text of a decoded application or scene: one line per value, fields by their
// names in the notation, presence words as "m=0x..", CHOICEs as "#selector alternative", octet
// strings in hex, list sizes in brackets and empty entries (items not decoded) as "#0". The
// developers' pyasn1 module (tools/mheg5_asn1.py) prints the same form.
#ifndef MHEG_ASN1_MHEGASN1DUMP_H
#define MHEG_ASN1_MHEGASN1DUMP_H

#include "mheg/asn1/MhegAsn1Types.h"

#include <string>

std::string mhegDump(const ApplicationClass& application);
std::string mhegDump(const SceneClass& scene);

// A whole file decoded as an application (outer tag [0]) or a scene and dumped; `status` gets the
// decoder's status (1 when no context could be made), and the text is empty unless it is 0.
std::string mhegDumpFile(const uint8_t* bytes, int length, int* status);

#endif
