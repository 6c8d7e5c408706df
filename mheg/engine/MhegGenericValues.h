// The engine's generic values, colours and octet-string helpers: the free functions that turn the
// generic parameters of elementary actions (a literal, or an indirect reference to a variable)
// into values and write results back, convert MHEG-5 colours into the display's colour values,
// copy and compare octet strings and clamp ranges. Literals need no group. An indirect reference
// names a variable in the calling group, read only while it runs. Engine thread only.
#ifndef MHEG_ENGINE_MHEGGENERICVALUES_H
#define MHEG_ENGINE_MHEGGENERICVALUES_H

#include "hal/AnyColourAPI.h"
#include "mheg/asn1/MhegAsn1Types.h"

#include <string>

class Group;

bool getGenericInteger(Group* group, const GenericInteger* value, int* out);
bool getInteger(Group* group, const GenericInteger* value, int* out);
bool cvtInteger(Group* group, int& out, const GenericInteger& value);
bool getIntegerPtr(Group* group, GenericInteger* value, int** out);
bool getGenericBoolean(Group* group, const GenericBoolean* value, unsigned char* out);
bool getBool(Group* group, const GenericBoolean* value, unsigned char* out);
bool cvtBoolean(Group* group, bool& out, const GenericBoolean& value);
// A new zero-terminated copy (engine allocator, delete[]) owned by the caller.
bool getGenericOctetString(Group* group, const GenericOctetString* value, char** out);
unsigned getGenericOctetStringLen(Group* group, const GenericOctetString* value);
bool extractGenericString(Group* group, const ASN1DynOctStr*& out, const GenericOctetString& value);
bool cvtGenericString(Group* group, ASN1DynOctStr& out, const GenericOctetString& value);
// An octet string's bytes (or none) as a text.
std::string octetText(const ASN1DynOctStr* octets);
bool cvtString(ASN1DynOctStr& out, const ContentBody& body);
bool getGenericContentReference(Group* group, const GenericContentReference* value, char** out);

// Writing: a literal is rewritten in place where that is allowed; otherwise the referenced
// variable takes the value.
bool setGenericInteger(Group* group, GenericInteger* value, int integer);
bool setGenericBoolean(Group* group, GenericBoolean* value, bool boolean);
bool setGenericOctetString(Group* group, GenericOctetString* value, const char* text);
bool setGenericContentRef(Group* group, GenericContentReference* value, const char* text);

// Colours: red, green, blue and the complement of the transparency of 4 to 12 octets.
bool GetColourComponents(const ASN1DynOctStr* octets, unsigned char& red, unsigned char& green, unsigned char& blue, unsigned char& alpha);
bool GetColourIndex(const hal::AnyColourAPI& colours, const ASN1DynOctStr* octets, zaze::ColourData& out);
bool GetColourIndex(const hal::AnyColourAPI& colours, const Colour& colour, zaze::ColourData& out);
bool GetNewColourIndex(const hal::AnyColourAPI& colours, Group* group, const NewColour& colour, zaze::ColourData& out);

// Octet strings and helpers.
bool getOctetString(const ASN1DynOctStr* octets, char** out);
unsigned getOctetStringLen(const ASN1DynOctStr* octets);
// A new octet string with a copy of the bytes and a zero after them (engine allocator); null when
// an allocation fails. Freed with freeOctetString.
ASN1DynOctStr* newOctetString(const ASN1DynOctStr& octets);
void freeOctetString(ASN1DynOctStr* octets);
int mhegMemicmp(const char* a, const char* b, int length);
int check_range(int minimum, int value, int maximum);
bool isReferenceValid(const char* text);

#endif
