// The decoded records of the MHEG-5 notation (with the UK profile's additions): one record per
// type, named after it. SEQUENCEs and SETs are records whose fields keep the notation's order (a
// SET's by ascending tag, the object identifier first), with a presence word `m` when the type
// has OPTIONAL components (bit 0 the first OPTIONAL one). A CHOICE is a selector `t` (from 1 in
// the order of the alternatives, 0 none) and a value word `u`. A SEQUENCE OF is a count `n` and
// an array `elem`. Every record, array and octet-string copy lives in its decoding context's pool.
#ifndef MHEG_ASN1_MHEGASN1TYPES_H
#define MHEG_ASN1_MHEGASN1TYPES_H

#include "utilities/ber/BerRuntime.h"

template <class T>
struct Asn1List {
  ASN1UINT n;
  T* elem;
};

// ---- references and generic values ----

struct ExternalReference {
  ASN1DynOctStr group_identifier;
  ASN1INT object_number;
};

struct ObjectReference {
  enum { T_internal_reference = 1, T_external_reference = 2 };
  ASN1UINT t;
  union {
    ASN1INT internal_reference;
    ExternalReference* external_reference;
  } u;
};

struct GenericObjectReference {
  enum { T_direct_reference = 1, T_indirect_reference = 2 };
  ASN1UINT t;
  union {
    ObjectReference* direct_reference;
    ObjectReference* indirect_reference;
  } u;
};

struct GenericInteger {
  enum { T_integer = 1, T_indirect_reference = 2 };
  ASN1UINT t;
  union {
    ASN1INT integer;
    ObjectReference* indirect_reference;
  } u;
};

struct GenericBoolean {
  enum { T_boolean = 1, T_indirect_reference = 2 };
  ASN1UINT t;
  union {
    ASN1BOOL boolean;
    ObjectReference* indirect_reference;
  } u;
};

struct GenericOctetString {
  enum { T_octetstring = 1, T_indirect_reference = 2 };
  ASN1UINT t;
  union {
    ASN1DynOctStr* octetstring;
    ObjectReference* indirect_reference;
  } u;
};

typedef ASN1DynOctStr ContentReference;

struct GenericContentReference {
  enum { T_content_reference = 1, T_indirect_reference = 2 };
  ASN1UINT t;
  union {
    ASN1DynOctStr* content_reference;
    ObjectReference* indirect_reference;
  } u;
};

struct StandardIdentifier {
  ASN1INT joint_iso_itu;
  ASN1INT mheg;
};

// ---- content ----

struct ReferencedContent {
  enum { m_content_size = 1u << 0 };
  ASN1UINT m;
  ContentReference content_reference;
  ASN1INT content_size;
  ASN1INT content_cache_priority;
};

struct ContentBody {
  enum { T_included_content = 1, T_referenced_content = 2 };
  ASN1UINT t;
  union {
    ASN1DynOctStr* included_content;
    ReferencedContent* referenced_content;
  } u;
};

struct NewContentSize {
  enum { T_content_size = 1, T_null = 2 };
  ASN1UINT t;
  union {
    GenericInteger* content_size;
  } u;
};

struct NewReferencedContent {
  enum { m_new_content_cache_priority = 1u << 0 };
  ASN1UINT m;
  GenericContentReference generic_content_reference;
  NewContentSize new_content_size;
  GenericInteger new_content_cache_priority;
};

struct NewContent {
  enum { T_new_included_content = 1, T_new_referenced_content = 2 };
  ASN1UINT t;
  union {
    GenericOctetString* new_included_content;
    NewReferencedContent* new_referenced_content;
  } u;
};

// ---- colours, fonts, positions ----

struct Colour {
  enum { T_colour_index = 1, T_absolute_colour = 2 };
  ASN1UINT t;
  union {
    ASN1INT colour_index;
    ASN1DynOctStr* absolute_colour;
  } u;
};

struct NewColour {
  enum { T_new_colour_index = 1, T_new_absolute_colour = 2 };
  ASN1UINT t;
  union {
    GenericInteger* new_colour_index;
    GenericOctetString* new_absolute_colour;
  } u;
};

struct FontBody {
  enum { T_indirect_font = 1, T_direct_font = 2 };
  ASN1UINT t;
  union {
    ObjectReference* indirect_font;
    ASN1DynOctStr* direct_font;
  } u;
};

struct NewFont {
  enum { T_new_font_name = 1, T_new_font_reference = 2 };
  ASN1UINT t;
  union {
    GenericOctetString* new_font_name;
    GenericObjectReference* new_font_reference;
  } u;
};

struct XYPosition {
  ASN1INT x_position;
  ASN1INT y_position;
};

struct OriginalBoxSize {
  ASN1INT x_length;
  ASN1INT y_length;
};

struct Point {
  GenericInteger x;
  GenericInteger y;
};

struct Rational {
  enum { m_denominator = 1u << 0 };
  ASN1UINT m;
  GenericInteger numerator;
  GenericInteger denominator;
};

// ---- values carried by actions ----

// The five generic values of a parameter, a new variable value or a comparison value.
struct GenericValue {
  enum {
    T_new_generic_boolean = 1,
    T_new_generic_integer = 2,
    T_new_generic_octetstring = 3,
    T_new_generic_object_reference = 4,
    T_new_generic_content_reference = 5
  };
  ASN1UINT t;
  union {
    GenericBoolean* new_generic_boolean;
    GenericInteger* new_generic_integer;
    GenericOctetString* new_generic_octetstring;
    GenericObjectReference* new_generic_object_reference;
    GenericContentReference* new_generic_content_reference;
  } u;
};

struct Parameter : GenericValue {};
struct NewVariableValue : GenericValue {};
struct ComparisonValue : GenericValue {};

struct EmulatedEventData {
  enum { T_new_generic_boolean = 1, T_new_generic_integer = 2, T_new_generic_octet_string = 3 };
  ASN1UINT t;
  union {
    GenericBoolean* new_generic_boolean;
    GenericInteger* new_generic_integer;
    GenericOctetString* new_generic_octet_string;
  } u;
};

struct ConnectionTagOrNull {
  enum { T_connection_tag = 1, T_null = 2 };
  ASN1UINT t;
  union {
    GenericInteger* connection_tag;
  } u;
};

typedef ASN1ENUM EventType;

struct EventData {
  enum { T_boolean = 1, T_integer = 2, T_octetstring = 3 };
  ASN1UINT t;
  union {
    ASN1BOOL boolean;
    ASN1INT integer;
    ASN1DynOctStr* octetstring;
  } u;
};

typedef ASN1ENUM Justification;
typedef ASN1ENUM LineOrientation;
typedef ASN1ENUM StartCorner;
typedef ASN1ENUM InputType;
typedef ASN1ENUM Orientation;
typedef ASN1ENUM SliderStyle;
typedef ASN1ENUM ButtonStyle;
typedef ASN1ENUM Termination;
typedef ASN1ENUM Storage;

#include "mheg/asn1/MhegAsn1ActionTypes.h"
#include "mheg/asn1/MhegAsn1ClassTypes.h"

#endif
