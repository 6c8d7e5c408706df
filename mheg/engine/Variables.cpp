/*
 * Implements the typed variables: their creation from a definition, assignment, comparison,
 * arithmetic, and saving to and loading from storage. A variable is created by kind, takes its
 * initial value, and accepts new values only while running. Values arrive as tagged unions that
 * hold either a literal or a reference to another variable, resolved through the calling group.
 * Text-valued variables share one base that keeps a string and a view of it in step. The number
 * parser near the end is what lets text be assigned to integers.
 */
#include "mheg/engine/Variables.h"

#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/host/AnyMhegStorage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Integers honour all six codes; the other types go through equality only, so an ordering code
// makes their test false.
enum { kEqual = 1, kNotEqual = 2, kLess = 3, kLessOrEqual = 4, kGreater = 5, kGreaterOrEqual = 6 };

bool readOperator(Group* group, const GenericInteger& op, int& out) { return cvtInteger(group, out, op); }

// The variable an object reference of a value names, running.
Variable* runningVariable(Group* group, const ObjectReference* reference) {
    Root* object = group != nullptr ? group->findObject(reference) : nullptr;
    // The range test relies on the variable class codes lying next to each other, and it is what
    // makes the cast below valid.
    if (object == nullptr || object->GetType() < Root::kBooleanVariable || object->GetType() > Root::kContentRefVariable) return nullptr;
    // A variable that is not running cannot serve as a source, so an assignment from it fails.
    if (!object->isRunning()) return nullptr;
    return static_cast<Variable*>(object);
}

// Writes the four bytes as they lie in memory; the readValue methods read them back the same way,
// so the two must change together.
bool writeUnsigned(AnyMhegStorage& storage, uint32_t value) { return storage.writeToFile(4, &value); }

// The return value says whether the operator was an equality one, and result holds the outcome.
// Callers join both with &&, so an unsupported operator reads as a failed test.
bool compareEquality(int op, bool equal, bool& result) {
    if (op == kEqual) result = equal;
    else if (op == kNotEqual) result = !equal;
    else return false;
    return true;
}

// Changes only ASCII letters and leaves other bytes alone, whatever the locale.
std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// ---- Variable ----

bool Variable::activate(bool restart) {
    if (!Root::activate(restart)) return false;
    // The flag is set before the event, since setVariable refuses a variable that is not running
    // and a reaction to the event may want to assign to it.
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Variable::IsEventValid(EventType_Root event) const { return Root::IsEventValid(event) || event == 23; }

bool Variable::initialise(VariableClass* definition, const ObjectReference* number) {
    m_definition = definition;
    // With a reference the variable takes the number it names; with null it gets a new one. Either
    // can fail, and then no attribute has been set.
    if (number != nullptr ? !setObjectNumber(number) : !setNewObjectNumber()) return false;
    setAttributes(definition->initially_active != 0, definition->shared != 0, definition->content_hook,
                  (definition->m & VariableClass::m_original_content) ? &definition->original_content : nullptr);
    setDefinition(definition);
    return true;
}

Variable* Variable::create(int itemKind, VariableClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Variable* made = nullptr;
    switch (itemKind) {
        case GroupItem::T_boolean_variable: made = new (mheg_alloc) BooleanVariable(group); break;
        case GroupItem::T_integer_variable: made = new (mheg_alloc) IntegerVariable(group); break;
        case GroupItem::T_octet_string_variable:
            // An octet string variable needs an original value of its own type, and this is
            // checked before anything is allocated. The other kinds accept a mismatch and simply
            // do not load it.
            if (definition->original_value.t != OriginalValue::T_octetstring) return nullptr;
            made = new (mheg_alloc) OctetStringVariable(group);
            break;
        case GroupItem::T_object_reference_variable: made = new (mheg_alloc) ObjectRefVariable(group); break;
        case GroupItem::T_content_reference_variable: made = new (mheg_alloc) ContentRefVariable(group); break;
        default: return nullptr;
    }
    if (made == nullptr) return nullptr;
    if (!made->initialise(definition, &definition->object_identifier)) {
        // The half-built variable is still owned here, so it is deleted when no number can be set.
        delete made;
        return nullptr;
    }
    made->setItemKind(itemKind);
    // An object reference is loaded at creation, because an internal one is resolved against the
    // variable's own group; the other types load their original value in prepare.
    if (made->GetType() == kObjectRefVariable && definition->original_value.t == OriginalValue::T_object_reference) {
        static_cast<ObjectRefVariable*>(made)->setFromReference(definition->original_value.u.object_reference);
    }
    return made;
}

// ---- BooleanVariable ----

bool BooleanVariable::prepare(PrepareReason reason) {
    // Preparing again restores the original value. True is stored as 255 and false as 0; if the
    // definition holds another type, the value stays as it is.
    if (m_definition != nullptr && m_definition->original_value.t == OriginalValue::T_boolean) m_value = m_definition->original_value.u.boolean ? 255 : 0;
    return Variable::prepare(reason);
}

Root* BooleanVariable::clone() { return cloneAs<BooleanVariable>(); }

bool BooleanVariable::setVariable(NewVariableValue* value) {
    // The tag must be checked before the union member is read, as only the member it names is
    // valid.
    if (value == nullptr || !isRunning() || value->t != GenericValue::T_new_generic_boolean) return false;
    unsigned char byte = 0;
    if (!getGenericBoolean(callingGroup(), value->u.new_generic_boolean, &byte)) return false;
    m_value = byte;
    return true;
}

bool BooleanVariable::testVariable(GenericInteger op, ComparisonValue value) {
    int code = 0;
    if (value.t != GenericValue::T_new_generic_boolean || !readOperator(callingGroup(), op, code)) return false;
    unsigned char byte = 0;
    if (!getGenericBoolean(callingGroup(), value.u.new_generic_boolean, &byte)) return false;
    bool result = false;
    // Both sides are reduced to 0 or 255 before the comparison, so two different nonzero bytes
    // both count as true.
    unsigned char normal = byte != 0 ? 255 : 0;
    return compareEquality(code, normal == (m_value != 0 ? 255 : 0), result) && result;
}

bool BooleanVariable::get_octet_string(std::string& text) const {
    text = m_value != 0 ? "true" : "false";
    return true;
}

bool BooleanVariable::writeValue(AnyMhegStorage& storage) const {
    // The stored byte is always 0 or 255, whatever nonzero value is held.
    unsigned char byte = m_value != 0 ? 255 : 0;
    return storage.writeToFile(1, &byte);
}

bool BooleanVariable::readValue(AnyMhegStorage& storage, unsigned) {
    // The byte goes through a local, so a failed read leaves the old value.
    unsigned char byte = 0;
    if (!storage.readFromFile(1, &byte)) return false;
    m_value = byte;
    return true;
}

// ---- IntegerVariable ----

bool IntegerVariable::prepare(PrepareReason reason) {
    if (m_definition != nullptr && m_definition->original_value.t == OriginalValue::T_integer) m_value = m_definition->original_value.u.integer;
    return Variable::prepare(reason);
}

Root* IntegerVariable::clone() { return cloneAs<IntegerVariable>(); }

// Tries a literal integer, then literal text that can be parsed, then a reference to another
// variable. Any failure returns false and keeps the old value.
bool IntegerVariable::setVariable(NewVariableValue* value) {
    if (value == nullptr || !isRunning()) return false;
    Group* group = callingGroup();
    if (value->t == GenericValue::T_new_generic_integer && value->u.new_generic_integer != nullptr &&
        value->u.new_generic_integer->t == GenericInteger::T_integer) {
        m_value = value->u.new_generic_integer->u.integer;
        return true;
    }
    if (value->t == GenericValue::T_new_generic_octetstring && value->u.new_generic_octetstring != nullptr &&
        value->u.new_generic_octetstring->t == GenericOctetString::T_octetstring) {
        const ASN1DynOctStr* octets = value->u.new_generic_octetstring->u.octetstring;
        int number = 0;
        // Text is accepted when it starts with a number: "12ab" gives 12, while "ab" is refused.
        if (octets == nullptr || !OctetStringToInteger(number, reinterpret_cast<const char*>(octets->data), octets->numocts)) return false;
        m_value = number;
        return true;
    }
    // An indirect value, whatever its kind tag: the variable it names.
    const ObjectReference* reference = nullptr;
    // The kind of the new value may differ from that of the variable it names, so each kind is
    // searched for an indirect reference. Both the outer and the inner tag are tested before the
    // union is read.
    switch (value->t) {
        case GenericValue::T_new_generic_boolean: if (value->u.new_generic_boolean && value->u.new_generic_boolean->t == GenericBoolean::T_indirect_reference) reference = value->u.new_generic_boolean->u.indirect_reference; break;
        case GenericValue::T_new_generic_integer: if (value->u.new_generic_integer && value->u.new_generic_integer->t == GenericInteger::T_indirect_reference) reference = value->u.new_generic_integer->u.indirect_reference; break;
        case GenericValue::T_new_generic_octetstring: if (value->u.new_generic_octetstring && value->u.new_generic_octetstring->t == GenericOctetString::T_indirect_reference) reference = value->u.new_generic_octetstring->u.indirect_reference; break;
        case GenericValue::T_new_generic_object_reference: if (value->u.new_generic_object_reference && value->u.new_generic_object_reference->t == GenericObjectReference::T_indirect_reference) reference = value->u.new_generic_object_reference->u.indirect_reference; break;
        case GenericValue::T_new_generic_content_reference: if (value->u.new_generic_content_reference && value->u.new_generic_content_reference->t == GenericContentReference::T_indirect_reference) reference = value->u.new_generic_content_reference->u.indirect_reference; break;
        default: break;
    }
    Variable* source = runningVariable(group, reference);
    if (source == nullptr) return false;
    if (source->GetType() == kIntegerVariable) {
        m_value = static_cast<IntegerVariable*>(source)->value();
        return true;
    }
    if (source->GetType() == kOctetStringVariable) {
        // Text from another variable follows the same parsing rules as literal text.
        const std::string& text = static_cast<OctetStringVariable*>(source)->text();
        int number = 0;
        if (!OctetStringToInteger(number, text.data(), unsigned(text.size()))) return false;
        m_value = number;
        return true;
    }
    return false;
}

bool IntegerVariable::testVariable(GenericInteger op, ComparisonValue value) {
    int code = 0, right = 0;
    if (value.t != GenericValue::T_new_generic_integer || !readOperator(callingGroup(), op, code)) return false;
    // The right side may be a literal or a reference; if it cannot be read the test fails, even
    // for not-equal.
    if (!getGenericInteger(callingGroup(), value.u.new_generic_integer, &right)) return false;
    switch (code) {
        case kEqual: return m_value == right;
        case kNotEqual: return m_value != right;
        case kLess: return m_value < right;
        case kLessOrEqual: return m_value <= right;
        case kGreater: return m_value > right;
        case kGreaterOrEqual: return m_value >= right;
        default: return false;
    }
}

bool IntegerVariable::arithmetic(GenericInteger* value, int op) {
    int operand = 0;
    if (value == nullptr || !getGenericInteger(callingGroup(), value, &operand)) return false;
    // The sums are done unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps: 2147483647 plus 1 gives -2147483648.
    uint32_t left = uint32_t(m_value), right = uint32_t(operand);
    switch (op) {
        case 0: m_value = int32_t(left + right); return true;
        case 1: m_value = int32_t(left - right); return true;
        case 2: m_value = int32_t(left * right); return true;
        default: break;
    }
    // Division and remainder by zero fail and leave the value unchanged.
    if (operand == 0) return false;
    // INT_MIN / -1 wraps to INT_MIN; its remainder is 0.
    if (operand == -1) {
        m_value = op == 3 ? int32_t(0u - left) : 0;
        return true;
    }
    // C++ rounds the quotient toward zero and the remainder takes the sign of the left side: -7
    // and 2 give -3 and -1.
    m_value = op == 3 ? m_value / operand : m_value % operand;
    return true;
}

bool IntegerVariable::add(GenericInteger* value) { return arithmetic(value, 0); }
bool IntegerVariable::subtract(GenericInteger* value) { return arithmetic(value, 1); }
bool IntegerVariable::multiply(GenericInteger* value) { return arithmetic(value, 2); }
bool IntegerVariable::divide(GenericInteger* value) { return arithmetic(value, 3); }
bool IntegerVariable::modulo(GenericInteger* value) { return arithmetic(value, 4); }

bool IntegerVariable::get_octet_string(std::string& text) const {
    text = std::to_string(m_value);
    return true;
}

bool IntegerVariable::writeValue(AnyMhegStorage& storage) const { return storage.writeToFile(4, &m_value); }

bool IntegerVariable::readValue(AnyMhegStorage& storage, unsigned) {
    // Read into a local first, so that a short read does not disturb the present value.
    int32_t value = 0;
    if (!storage.readFromFile(4, &value)) return false;
    m_value = value;
    return true;
}

// ---- text-valued variables ----

void TextVariable::assign(std::string text) {
    // The view points into m_text, whose buffer may move with any change. It must therefore be
    // rebuilt with each new text, which is why assignments should come through here.
    m_text = std::move(text);
    m_view.numocts = ASN1UINT(m_text.size());
    m_view.data = reinterpret_cast<const uint8_t*>(m_text.c_str());
}

bool TextVariable::writeValue(AnyMhegStorage& storage) const {
    // The layout is a four-byte length and then the bytes without a terminator: "abc" takes 7
    // bytes and an empty text 4.
    if (!writeUnsigned(storage, uint32_t(m_text.size()))) return false;
    return m_text.empty() || storage.writeToFile(unsigned(m_text.size()), m_text.data());
}

bool TextVariable::readValue(AnyMhegStorage& storage, unsigned maximum) {
    uint32_t length = 0;
    if (!storage.readFromFile(4, &length)) return false;
    // The length comes from storage, so it is held against the caller's maximum before memory is
    // set aside for it.
    if (length > maximum) return false;
    std::string text(length, '\0');
    if (length > 0 && !storage.readFromFile(length, &text[0])) return false;
    // The variable changes only after the whole text has been read.
    assign(std::move(text));
    return true;
}

bool OctetStringVariable::prepare(PrepareReason reason) {
    if (m_definition != nullptr && m_definition->original_value.t == OriginalValue::T_octetstring && m_definition->original_value.u.octetstring) {
        const ASN1DynOctStr& octets = *m_definition->original_value.u.octetstring;
        setText(reinterpret_cast<const char*>(octets.data), octets.numocts);
    } else {
        // Without an original text the variable is emptied, so a value from an earlier run does
        // not survive preparation.
        setText(std::string());
    }
    return Variable::prepare(reason);
}

bool OctetStringVariable::setVariable(NewVariableValue* value) {
    if (value == nullptr || !isRunning()) return false;
    Group* group = callingGroup();
    switch (value->t) {
        case GenericValue::T_new_generic_octetstring: {
            const ASN1DynOctStr* octets = nullptr;
            // A value that cannot be resolved leaves the text as it was but still counts as
            // handled, unlike a kind this variable cannot take, which returns false.
            if (value->u.new_generic_octetstring == nullptr || !extractGenericString(group, octets, *value->u.new_generic_octetstring)) return true;
            setText(reinterpret_cast<const char*>(octets->data), octets->numocts);
            return true;
        }
        case GenericValue::T_new_generic_integer: {
            int number = 0;
            if (!getGenericInteger(group, value->u.new_generic_integer, &number)) return true;
            // A number becomes its decimal text, so -5 is stored as "-5".
            setText(std::to_string(number));
            return true;
        }
        case GenericValue::T_new_generic_object_reference: {
            const GenericObjectReference* reference = value->u.new_generic_object_reference;
            Root* object = group != nullptr ? group->findObject(reference) : nullptr;
            // Here the reference names the variable itself, and any variable type with a text form
            // will do: a true boolean gives "true". It does not have to be running, in contrast to
            // runningVariable.
            if (object == nullptr || object->GetType() < kBooleanVariable || object->GetType() > kContentRefVariable) return false;
            std::string text;
            if (!static_cast<Variable*>(object)->get_octet_string(text)) return false;
            setText(text);
            return true;
        }
        default: return false;
    }
}

bool OctetStringVariable::testVariable(GenericInteger op, ComparisonValue value) {
    int code = 0;
    if (value.t != GenericValue::T_new_generic_octetstring || !readOperator(callingGroup(), op, code)) return false;
    const ASN1DynOctStr* octets = nullptr;
    if (value.u.new_generic_octetstring == nullptr || !extractGenericString(callingGroup(), octets, *value.u.new_generic_octetstring)) return false;
    // The lengths are compared first so that memcmp stays within both buffers, and it is skipped
    // for empty text. Letter case matters here, whereas content references ignore it.
    bool equal = octets->numocts == m_text.size() && (m_text.empty() || std::memcmp(octets->data, m_text.data(), m_text.size()) == 0);
    bool result = false;
    return compareEquality(code, equal, result) && result;
}

bool OctetStringVariable::Append(GenericOctetString value) {
    const ASN1DynOctStr* octets = nullptr;
    // Appending nothing, or something that cannot be resolved, is a success without effect.
    if (!extractGenericString(callingGroup(), octets, value) || octets->numocts == 0) return true;
    // The joined text must stay shorter than kAppendLimit; one that would reach it is refused
    // whole and not cut.
    if (m_text.size() + octets->numocts >= kAppendLimit) return false;
    // Joining in a copy leaves m_text intact until the new bytes have been read, which matters if
    // they come from this same variable.
    std::string joined = m_text;
    joined.append(reinterpret_cast<const char*>(octets->data), octets->numocts);
    setText(joined);
    return true;
}

int OctetStringVariable::valueToInteger() const {
    int number = 0;
    // Text that is not a number gives 0, so a caller cannot tell it from the text "0".
    return OctetStringToInteger(number, m_text.data(), unsigned(m_text.size())) ? number : 0;
}

bool OctetStringVariable::get_octet_string(std::string& text) const {
    text = m_text;
    return true;
}

bool ContentRefVariable::prepare(PrepareReason reason) {
    if (m_definition != nullptr && m_definition->original_value.t == OriginalValue::T_content_reference && m_definition->original_value.u.content_reference) {
        // The bytes carry their own length and need not end in a zero, so the length is passed
        // along.
        const ASN1DynOctStr& octets = *m_definition->original_value.u.content_reference;
        setText(reinterpret_cast<const char*>(octets.data), octets.numocts);
    } else {
        setText(std::string());
    }
    return Variable::prepare(reason);
}

Root* ContentRefVariable::clone() { return cloneAs<ContentRefVariable>(); }

bool ContentRefVariable::setVariable(NewVariableValue* value) {
    if (value == nullptr || !isRunning() || value->t != GenericValue::T_new_generic_content_reference) return false;
    char* text = nullptr;
    if (!getGenericContentReference(callingGroup(), value->u.new_generic_content_reference, &text)) return true;
    setText(std::string(text));
    // The helper returns an array that the caller must free; the text has already been copied into
    // the variable.
    delete[] text;
    return true;
}

bool ContentRefVariable::testVariable(GenericInteger op, ComparisonValue value) {
    int code = 0;
    if (value.t != GenericValue::T_new_generic_content_reference || !readOperator(callingGroup(), op, code)) return false;
    char* text = nullptr;
    if (!getGenericContentReference(callingGroup(), value.u.new_generic_content_reference, &text)) return false;
    // References that differ only in ASCII letter case are equal, such as "A.PNG" and "a.png".
    bool equal = lowered(std::string(text)) == lowered(m_text);
    delete[] text;
    bool result = false;
    return compareEquality(code, equal, result) && result;
}

// ---- ObjectRefVariable ----

Root* ObjectRefVariable::clone() {
    ObjectRefVariable* copy = cloneAs<ObjectRefVariable>();
    if (copy == nullptr) return nullptr;
    // The current reference is copied, so a clone made after an assignment names the same object
    // as its source.
    copy->m_objectNumber = m_objectNumber;
    copy->m_groupName = m_groupName;
    return copy;
}

void ObjectRefVariable::setValue(Group* group, int objectNumber) {
    m_objectNumber = objectNumber;
    const char* name = group != nullptr ? group->getName() : nullptr;
    // A missing group or a group without a name is stored as an empty name, which testVariable
    // treats as no group.
    m_groupName = name != nullptr ? name : "";
}

void ObjectRefVariable::setGroupName(const std::string& name) {
    FileReference resolved = mheg::filename_resolver.resolve(name.c_str());
    // The resolved form is stored where there is one; a name that cannot be resolved is kept as
    // written.
    m_groupName = resolved.isValid() ? resolved.asString() : name;
}

void ObjectRefVariable::setFromReference(const ObjectReference* reference) {
    if (reference == nullptr) return;
    if (reference->t == ObjectReference::T_internal_reference) {
        // An internal reference is only a number and belongs to the variable's own group. An
        // external one brings its group's name, which is resolved first.
        setValue(getGroup(), reference->u.internal_reference);
    } else if (reference->t == ObjectReference::T_external_reference && reference->u.external_reference != nullptr) {
        const ExternalReference& external = *reference->u.external_reference;
        m_objectNumber = external.object_number;
        setGroupName(std::string(reinterpret_cast<const char*>(external.group_identifier.data), external.group_identifier.numocts));
    }
}

bool ObjectRefVariable::setVariable(NewVariableValue* value) {
    if (value == nullptr || !isRunning() || value->t != GenericValue::T_new_generic_object_reference) return false;
    Group* group = callingGroup();
    const GenericObjectReference* reference = value->u.new_generic_object_reference;
    if (group == nullptr || reference == nullptr) return false;
    // The number and the group name together identify the object, so both are taken from the same
    // reference.
    m_objectNumber = group->objectNumberFromReference(reference);
    std::string name;
    group->getGroupName(reference, name);
    m_groupName = name;
    return true;
}

bool ObjectRefVariable::sameGroup(const GenericObjectReference* reference) {
    Group* group = callingGroup() != nullptr ? callingGroup() : getGroup();
    std::string name;
    if (group == nullptr || !group->getGroupName(reference, name)) return false;
    // The stored name may be unresolved, for instance after readValue, so it is resolved before it
    // is compared.
    FileReference stored = mheg::filename_resolver.resolve(m_groupName.c_str());
    return name == (stored.isValid() ? stored.asString() : m_groupName);
}

bool ObjectRefVariable::testVariable(GenericInteger op, ComparisonValue value) {
    int code = 0;
    if (value.t != GenericValue::T_new_generic_object_reference || !readOperator(callingGroup(), op, code)) return false;
    if (code != kEqual && code != kNotEqual) return false;
    Group* group = callingGroup();
    if (group == nullptr) return false;
    const GenericObjectReference* reference = value.u.new_generic_object_reference;
    int number = group->objectNumberFromReference(reference);
    std::string name;
    bool hasName = group->getGroupName(reference, name) && !name.empty();
    // When neither side names a group the two count as equal, and the numbers are not compared.
    if (m_groupName.empty() && !hasName) return code == kEqual;
    // Equal numbers are not enough, as objects in different groups can share one.
    bool equal = number == m_objectNumber && sameGroup(reference);
    return code == kEqual ? equal : !equal;
}

bool ObjectRefVariable::writeValue(AnyMhegStorage& storage) const {
    // The layout is the object number, the name's length and then the name: a name of 6 characters
    // takes 4 + 4 + 6 = 14 bytes. readValue expects this same order.
    if (!writeUnsigned(storage, uint32_t(m_objectNumber)) || !writeUnsigned(storage, uint32_t(m_groupName.size()))) return false;
    return m_groupName.empty() || storage.writeToFile(unsigned(m_groupName.size()), m_groupName.data());
}

bool ObjectRefVariable::readValue(AnyMhegStorage& storage, unsigned maximum) {
    int32_t number = 0;
    uint32_t length = 0;
    if (!storage.readFromFile(4, &number) || !storage.readFromFile(4, &length) || length > maximum) return false;
    std::string name(length, '\0');
    if (length > 0 && !storage.readFromFile(length, &name[0])) return false;
    // Both members are set only after every read has succeeded, so a number is never paired with
    // the name of another reference.
    m_objectNumber = number;
    m_groupName = std::move(name);
    return true;
}

// ---- helpers ----

bool OctetStringToInteger(int& out, const char* text, unsigned length) {
    // Reads an optional minus sign and the digits after it, stopping at the first other character:
    // "-12ab" gives -12. Empty text, a lone minus, a plus sign or a leading space fail, and out is
    // then left untouched.
    if (text == nullptr || length == 0) return false;
    unsigned at = 0;
    bool negative = false;
    if (text[0] == '-') {
        if (length < 2) return false;
        negative = true;
        at = 1;
    }
    if (text[at] < '0' || text[at] > '9') return false;
    uint32_t value = 0;
    // Too many digits wrap modulo 2 to the 32nd instead of failing: "4294967297" gives 1.
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10u + uint32_t(text[at] - '0');
    // Negating as unsigned lets "-2147483648" come out right, though its positive counterpart does
    // not fit an int.
    out = int32_t(negative ? 0u - value : value);
    return true;
}

char* mhegStrlwr(char* text) {
    // Works in place on a zero-terminated string and returns the same pointer, so the caller's
    // text is changed.
    if (text == nullptr) return nullptr;
    for (char* c = text; *c != 0; ++c) {
        if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
    }
    return text;
}

namespace mheg {
// Reduces a priority to four modes: -1 and 0 stay as they are, other odd values give 1 and other
// even values 2. So 5 becomes 1 and 10 becomes 2.
int dsmccCacheMode(int priority) {
    if (priority == -1) return -1;
    if (priority == 0) return 0;
    return (priority & 1) != 0 ? 1 : 2;
}
}  // namespace mheg
