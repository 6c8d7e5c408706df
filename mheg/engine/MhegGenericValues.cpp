/*
 * Resolves generic values, which hold either a literal or a reference to a variable, into plain
 * C++ values, and writes results back the same way. Indirect ones go through findVariable, which
 * looks the object up in the group and checks its class before the cast. Text leaves in two ways:
 * extractGenericString lends a pointer to octets that stay with their owner, while the functions
 * with a char** result hand over a new[] buffer the caller must release. The colour functions
 * build on these and turn four bytes or a palette index into the colour of the given colour API.
 */
#include "mheg/engine/MhegGenericValues.h"

#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/Variables.h"

#include <cstring>

namespace {

// The variable an indirect reference names in the group: of the class (0 any variable), running
// when asked.
Variable* findVariable(Group* group, const ObjectReference* reference, int classCode = 0, bool mustRun = true) {
    Root* object = group != nullptr && reference != nullptr ? group->findObject(reference) : nullptr;
    // The class test makes the cast below valid: the variable classes occupy one contiguous range
    // of type codes. A missing group, a missing reference and an object that was not found end
    // here too.
    if (object == nullptr || object->GetType() < Root::kBooleanVariable || object->GetType() > Root::kContentRefVariable) return nullptr;
    if (classCode != 0 && object->GetType() != classCode) return nullptr;
    // Readers need a running variable; the two text setters pass false and may write to one that
    // is not running.
    if (mustRun && !object->isRunning()) return nullptr;
    return static_cast<Variable*>(object);
}

// Allocates one byte more than the length for a closing zero, so 3 octets take 4 bytes. On success
// the caller owns the array; on failure the output pointer is left as it was. Octets that are zero
// themselves are copied as well, so the length has to be asked for separately.
bool copyText(const uint8_t* data, unsigned length, char** out) {
    char* copy = new (mheg_alloc) char[length + 1];
    if (copy == nullptr) return false;
    if (data != nullptr && length > 0) std::memcpy(copy, data, length);
    copy[length] = 0;
    *out = copy;
    return true;
}

// Any other character counts as 0, so a malformed digit does not stop the parsing.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The octets carry transparency, while the colour takes opacity as its first component:
// transparency 0 becomes 255, opaque.
zaze::ColourData direct(const hal::AnyColourAPI& colours, unsigned char red, unsigned char green, unsigned char blue,
                        unsigned char transparency) {
    return colours.fromDirectColour(zaze::Colour(static_cast<uint8_t>(255 - transparency), red, green, blue));
}

}  // namespace

// An indirect value may name a variable of any class, since valueToInteger does the conversion.
// The output is written only on success, so a caller's default survives a failure.
bool getGenericInteger(Group* group, const GenericInteger* value, int* out) {
    if (value == nullptr || out == nullptr) return false;
    if (value->t == GenericInteger::T_integer) {
        *out = value->u.integer;
        return true;
    }
    if (value->t != GenericInteger::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference);
    if (variable == nullptr) return false;
    *out = variable->valueToInteger();
    return true;
}

bool getInteger(Group* group, const GenericInteger* value, int* out) { return getGenericInteger(group, value, out); }

bool cvtInteger(Group* group, int& out, const GenericInteger& value) { return getGenericInteger(group, &value, &out); }

// Lends the address of the storage itself, so writing through it changes the literal or the
// variable. Only an integer variable qualifies, because a converted value would have no storage to
// point to. The pointer must not outlive its owner.
bool getIntegerPtr(Group* group, GenericInteger* value, int** out) {
    if (value == nullptr || out == nullptr) return false;
    if (value->t == GenericInteger::T_integer) {
        *out = &value->u.integer;
        return true;
    }
    if (value->t != GenericInteger::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference, Root::kIntegerVariable);
    if (variable == nullptr) return false;
    *out = static_cast<IntegerVariable*>(variable)->valuePointer();
    return true;
}

// The result is a byte and not necessarily 0 or 1: setGenericBoolean stores 255 for true in a
// literal. Test it against zero, or use cvtBoolean, which does so. A variable of another class is
// converted to an integer and gives its low byte.
bool getGenericBoolean(Group* group, const GenericBoolean* value, unsigned char* out) {
    if (value == nullptr || out == nullptr) return false;
    if (value->t == GenericBoolean::T_boolean) {
        *out = static_cast<unsigned char>(value->u.boolean);
        return true;
    }
    if (value->t != GenericBoolean::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference);
    if (variable == nullptr) return false;
    *out = variable->GetType() == Root::kBooleanVariable ? static_cast<BooleanVariable*>(variable)->value()
                                                         : static_cast<unsigned char>(variable->valueToInteger() & 0xFF);
    return true;
}

bool getBool(Group* group, const GenericBoolean* value, unsigned char* out) { return getGenericBoolean(group, value, out); }

bool cvtBoolean(Group* group, bool& out, const GenericBoolean& value) {
    unsigned char byte = 0;
    if (!getGenericBoolean(group, &value, &byte)) return false;
    out = byte != 0;
    return true;
}

// The octets are lent, not copied: they belong to the value or to the variable, and the caller
// must not free them. Only an octet string variable is accepted; other classes are not converted
// to text.
bool extractGenericString(Group* group, const ASN1DynOctStr*& out, const GenericOctetString& value) {
    if (value.t == GenericOctetString::T_octetstring) {
        out = value.u.octetstring;
        return out != nullptr;
    }
    if (value.t != GenericOctetString::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value.u.indirect_reference, Root::kOctetStringVariable);
    if (variable == nullptr) return false;
    out = static_cast<TextVariable*>(variable)->octets();
    return true;
}

// The buffer is new and belongs to the caller; its closing zero is not part of the length
// getGenericOctetStringLen reports.
bool getGenericOctetString(Group* group, const GenericOctetString* value, char** out) {
    if (value == nullptr || out == nullptr) return false;
    const ASN1DynOctStr* octets = nullptr;
    if (!extractGenericString(group, octets, *value)) return false;
    return copyText(octets->data, octets->numocts, out);
}

// An empty string and a value that cannot be resolved both give 0.
unsigned getGenericOctetStringLen(Group* group, const GenericOctetString* value) {
    const ASN1DynOctStr* octets = nullptr;
    return value != nullptr && extractGenericString(group, octets, *value) ? octets->numocts : 0;
}

bool cvtGenericString(Group* group, ASN1DynOctStr& out, const GenericOctetString& value) {
    const ASN1DynOctStr* octets = nullptr;
    if (!extractGenericString(group, octets, value)) return false;
    out = *octets;
    return true;
}

// The length is passed explicitly, so zero bytes within the octets stay in the string.
std::string octetText(const ASN1DynOctStr* octets) {
    if (octets == nullptr || octets->data == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(octets->data), octets->numocts);
}

// Only content carried within the body qualifies; any other kind gives false and leaves the output
// alone.
bool cvtString(ASN1DynOctStr& out, const ContentBody& body) {
    if (body.t != ContentBody::T_included_content || body.u.included_content == nullptr) return false;
    out = *body.u.included_content;
    return true;
}

bool getGenericContentReference(Group* group, const GenericContentReference* value, char** out) {
    if (value == nullptr || out == nullptr) return false;
    // A literal without octets falls through to the next test, which rejects it because its tag is
    // not that of a reference.
    if (value->t == GenericContentReference::T_content_reference && value->u.content_reference != nullptr) {
        return copyText(value->u.content_reference->data, value->u.content_reference->numocts, out);
    }
    if (value->t != GenericContentReference::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference);
    // An octet string variable may stand in for a content reference; both classes are read as
    // TextVariable.
    if (variable == nullptr || (variable->GetType() != Root::kContentRefVariable && variable->GetType() != Root::kOctetStringVariable)) return false;
    const std::string& text = static_cast<TextVariable*>(variable)->text();
    return copyText(reinterpret_cast<const uint8_t*>(text.data()), unsigned(text.size()), out);
}

// A literal is overwritten in place, so whoever reads the same value later gets the new number.
bool setGenericInteger(Group* group, GenericInteger* value, int integer) {
    if (value == nullptr) return false;
    if (value->t == GenericInteger::T_integer) {
        value->u.integer = integer;
        return true;
    }
    if (value->t != GenericInteger::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference, Root::kIntegerVariable);
    if (variable == nullptr) return false;
    static_cast<IntegerVariable*>(variable)->setValue(integer);
    return true;
}

bool setGenericBoolean(Group* group, GenericBoolean* value, bool boolean) {
    if (value == nullptr) return false;
    if (value->t == GenericBoolean::T_boolean) {
        value->u.boolean = boolean ? 255 : 0;
        return true;
    }
    if (value->t != GenericBoolean::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference, Root::kBooleanVariable);
    if (variable == nullptr) return false;
    static_cast<BooleanVariable*>(variable)->setValue(boolean);
    return true;
}

// Unlike the integer and boolean setters, this one refuses a literal: the text has to go into a
// variable. The text ends at its first zero byte.
bool setGenericOctetString(Group* group, GenericOctetString* value, const char* text) {
    if (value == nullptr || text == nullptr || value->t != GenericOctetString::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference, Root::kOctetStringVariable, false);
    if (variable == nullptr) return false;
    static_cast<TextVariable*>(variable)->setText(std::string(text));
    return true;
}

// Takes only a content reference variable, although the matching getter reads octet string
// variables too.
bool setGenericContentRef(Group* group, GenericContentReference* value, const char* text) {
    if (value == nullptr || text == nullptr || value->t != GenericContentReference::T_indirect_reference) return false;
    Variable* variable = findVariable(group, value->u.indirect_reference, Root::kContentRefVariable, false);
    if (variable == nullptr) return false;
    static_cast<TextVariable*>(variable)->setText(std::string(text));
    return true;
}

// The first four octets are red, green, blue and transparency, the last inverted to alpha: 255, 0,
// 0, 0 gives opaque red with alpha 255. The lower length limit keeps the read of the fourth octet
// in bounds.
bool GetColourComponents(const ASN1DynOctStr* octets, unsigned char& red, unsigned char& green, unsigned char& blue, unsigned char& alpha) {
    if (octets == nullptr || octets->data == nullptr || octets->numocts < 4 || octets->numocts > 12) return false;
    red = octets->data[0];
    green = octets->data[1];
    blue = octets->data[2];
    alpha = static_cast<unsigned char>(255 - octets->data[3]);
    return true;
}

bool GetColourIndex(const hal::AnyColourAPI& colours, const ASN1DynOctStr* octets, zaze::ColourData& out) {
    // Twelve is the longest textual form, four bytes of three characters each, as in
    // "=FF=00=00=00", which gives 255, 0, 0, 0. Exactly four octets are taken as the raw bytes.
    if (octets == nullptr || octets->data == nullptr || octets->numocts < 4 || octets->numocts > 12) return false;
    const uint8_t* data = octets->data;
    if (octets->numocts == 4) {
        out = direct(colours, data[0], data[1], data[2], data[3]);
        return true;
    }
    // The textual form: each character a byte, "=" and two hexadecimal digits one byte.
    unsigned char bytes[4] = {0, 0, 0, 255};
    // Bytes the text does not supply keep their starting values: "=FF=00=00" sets three, and
    // transparency stays 255, fully transparent.
    unsigned count = 0, at = 0;
    bool whole = true;
    while (at < octets->numocts) {
        // Text is left over after four bytes. Stopping here keeps the writes within the array;
        // "abcde" uses a to d and returns false.
        if (count == 4) {
            whole = false;
            break;
        }
        char c = static_cast<char>(data[at]);
        if (c == '=') {
            // Digits missing at the end read as 0, so a closing "=F" gives 0xF0. The step of 3 may
            // then pass the end, which simply ends the loop.
            char high = at + 1 < octets->numocts ? static_cast<char>(data[at + 1]) : '0';
            char low = at + 2 < octets->numocts ? static_cast<char>(data[at + 2]) : '0';
            bytes[count++] = static_cast<unsigned char>(hexValue(high) << 4 | hexValue(low));
            at += 3;
        } else {
            bytes[count++] = static_cast<unsigned char>(c);
            at += 1;
        }
    }
    // The colour is set even when false is returned for surplus text, so the output may have
    // changed after a failure.
    out = direct(colours, bytes[0], bytes[1], bytes[2], bytes[3]);
    return whole;
}

bool GetColourIndex(const hal::AnyColourAPI& colours, const Colour& colour, zaze::ColourData& out) {
    if (colour.t == Colour::T_colour_index) {
        out = colours.fromCLUT8(static_cast<unsigned char>(colour.u.colour_index & 0xFF));
        return true;
    }
    if (colour.t == Colour::T_absolute_colour) return GetColourIndex(colours, colour.u.absolute_colour, out);
    return false;
}

// Resolves the index or the octets through the group first, so either may come from a running
// variable. Of an index only the low byte counts: 257 selects entry 1.
bool GetNewColourIndex(const hal::AnyColourAPI& colours, Group* group, const NewColour& colour, zaze::ColourData& out) {
    if (colour.t == NewColour::T_new_colour_index && colour.u.new_colour_index != nullptr) {
        int index = 0;
        if (!cvtInteger(group, index, *colour.u.new_colour_index)) return false;
        out = colours.fromCLUT8(static_cast<unsigned char>(index & 0xFF));
        return true;
    }
    if (colour.t == NewColour::T_new_absolute_colour && colour.u.new_absolute_colour != nullptr) {
        const ASN1DynOctStr* octets = nullptr;
        if (!extractGenericString(group, octets, *colour.u.new_absolute_colour)) return false;
        return GetColourIndex(colours, octets, out);
    }
    return false;
}

bool getOctetString(const ASN1DynOctStr* octets, char** out) {
    if (octets == nullptr || out == nullptr) return false;
    return copyText(octets->data, octets->numocts, out);
}

unsigned getOctetStringLen(const ASN1DynOctStr* octets) { return octets != nullptr ? octets->numocts : 0; }

// Makes a copy that shares nothing with its source and is released with freeOctetString. An empty
// source gives a string with null data, which differs from the null result of a failed allocation.
ASN1DynOctStr* newOctetString(const ASN1DynOctStr& octets) {
    ASN1DynOctStr* made = new (mheg_alloc) ASN1DynOctStr{0, nullptr};
    if (made == nullptr || octets.numocts == 0) return made;
    uint8_t* bytes = new (mheg_alloc) uint8_t[octets.numocts + 1];
    if (bytes == nullptr) {
        delete made;
        return nullptr;
    }
    // A length without data becomes that many zero bytes. The extra byte written next closes the
    // text and is not counted in numocts.
    if (octets.data != nullptr) std::memcpy(bytes, octets.data, octets.numocts);
    else std::memset(bytes, 0, octets.numocts);
    bytes[octets.numocts] = 0;
    made->numocts = octets.numocts;
    made->data = bytes;
    return made;
}

// Both parts must come from new, as newOctetString makes them; octets lent by a variable or a
// value must not be passed. Null data of an empty string is fine for delete[].
void freeOctetString(ASN1DynOctStr* octets) {
    if (octets == nullptr) return;
    delete[] octets->data;
    delete octets;
}

// Compares exactly the given number of characters and does not stop at a zero byte, so both
// buffers must be that long. Only A to Z are folded. Characters compare as signed, so those from
// 0x80 up sort before ASCII. A null argument gives 0, the same as equality.
int mhegMemicmp(const char* a, const char* b, int length) {
    if (a == nullptr || b == nullptr) return 0;
    for (int i = 0; i < length; ++i) {
        signed char x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<signed char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<signed char>(y - 'A' + 'a');
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// The value is the middle argument: 0, 300, 255 gives 255. The maximum is applied last and wins if
// the limits are crossed.
int check_range(int minimum, int value, int maximum) {
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return value;
}

// Null, empty and all-space text are invalid; only the space is skipped, so a tab counts as
// content.
bool isReferenceValid(const char* text) {
    if (text == nullptr) return false;
    while (*text == ' ') ++text;
    return *text != 0;
}
