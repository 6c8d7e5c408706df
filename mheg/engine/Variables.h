// The five MHEG-5 variable classes over their common base Variable (an Ingredient): an original
// value from the decoded class, reset into the current value at each preparation, and changed by
// SetVariable, Append and the integer arithmetic; TestVariable compares. The value accessors serve
// the generic value conversions and the persistent store: each value has a fixed part and, for
// the text-valued kinds, a data part (the stored file's layout). Texts are kept with a zero after
// their bytes. Engine thread only.
#ifndef MHEG_ENGINE_VARIABLES_H
#define MHEG_ENGINE_VARIABLES_H

#include "mheg/engine/Group.h"
#include "mheg/engine/Ingredient.h"
#include "mheg/engine/MhegAlloc.h"

#include <string>

class AnyMhegStorage;

class Variable : public Ingredient {
public:
    enum { kAppendLimit = 207360 };

    Variable(unsigned char classCode, Group* group) : Ingredient(classCode, group) {}
    bool activate(bool restart) override;
    bool IsEventValid(EventType_Root event) const override;

    // The fixed part's size and the data part's (persistence).
    virtual unsigned valueSize() const = 0;
    virtual unsigned valueDataSize() const { return 0; }
    virtual int valueToInteger() const { return 0; }
    // The text form (integer in decimal, "true"/"false", an octet string's bytes); false when the
    // kind has none.
    virtual bool get_octet_string(std::string& text) const { (void)text; return false; }
    // Writes the fixed part, then the data part when there is one.
    virtual bool writeValue(AnyMhegStorage& storage) const = 0;
    // Reads the fixed part and, when its length lies in 0 to maximum, the data part; the value
    // changes only when both read whole (false and the old value otherwise).
    virtual bool readValue(AnyMhegStorage& storage, unsigned maximum) = 0;

    // Makes the variable of a decoded class, registered in the group; null when refused.
    static Variable* create(int itemKind, VariableClass* definition, Group* group);

protected:
    // The common part of the factories and clones.
    bool initialise(VariableClass* definition, const ObjectReference* number);
    // A new variable of the class in the same group and of the same definition, under the
    // group's next free number, marked as a clone; null when it cannot be made.
    template <class V>
    V* cloneAs() {
        V* copy = new (mheg_alloc) V(getGroup());
        if (copy == nullptr) return nullptr;
        if (!copy->initialise(m_definition, nullptr)) {
            delete copy;
            return nullptr;
        }
        copy->setItemKind(itemKind());
        copy->setCloneState();
        return copy;
    }
    VariableClass* m_definition = nullptr;
};

class BooleanVariable : public Variable {
public:
    explicit BooleanVariable(Group* group) : Variable(kBooleanVariable, group) {}
    bool prepare(PrepareReason reason) override;
    Root* clone() override;
    bool setVariable(NewVariableValue* value) override;
    bool testVariable(GenericInteger op, ComparisonValue value) override;
    unsigned valueSize() const override { return 1; }
    int valueToInteger() const override { return m_value; }
    bool get_octet_string(std::string& text) const override;
    bool writeValue(AnyMhegStorage& storage) const override;
    bool readValue(AnyMhegStorage& storage, unsigned maximum) override;
    unsigned char value() const { return m_value; }
    void setValue(bool value) { m_value = value ? 255 : 0; }

private:
    unsigned char m_value = 0;
};

class IntegerVariable : public Variable {
public:
    explicit IntegerVariable(Group* group) : Variable(kIntegerVariable, group) {}
    bool prepare(PrepareReason reason) override;
    Root* clone() override;
    bool setVariable(NewVariableValue* value) override;
    bool testVariable(GenericInteger op, ComparisonValue value) override;
    bool add(GenericInteger* value) override;
    bool subtract(GenericInteger* value) override;
    bool multiply(GenericInteger* value) override;
    bool divide(GenericInteger* value) override;
    bool modulo(GenericInteger* value) override;
    unsigned valueSize() const override { return 4; }
    int valueToInteger() const override { return m_value; }
    bool get_octet_string(std::string& text) const override;
    bool writeValue(AnyMhegStorage& storage) const override;
    bool readValue(AnyMhegStorage& storage, unsigned maximum) override;
    int value() const { return m_value; }
    int* valuePointer() { return &m_value; }
    void setValue(int value) { m_value = value; }

private:
    bool arithmetic(GenericInteger* value, int op);
    int m_value = 0;
};

// The text-valued kinds share their storage: bytes with a zero after them.
class TextVariable : public Variable {
public:
    TextVariable(unsigned char classCode, Group* group) : Variable(classCode, group) {}
    const std::string& text() const { return m_text; }
    // The view the generic conversions hand out (valid until the value changes).
    const ASN1DynOctStr* octets() const { return &m_view; }
    void setText(const char* bytes, unsigned length) { assign(std::string(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0)); }
    void setText(const std::string& text) { assign(text); }
    unsigned valueSize() const override { return 4; }
    unsigned valueDataSize() const override { return unsigned(m_text.size()); }
    bool writeValue(AnyMhegStorage& storage) const override;
    bool readValue(AnyMhegStorage& storage, unsigned maximum) override;

protected:
    void assign(std::string text);
    std::string m_text;
    ASN1DynOctStr m_view{0, nullptr};
};

class OctetStringVariable : public TextVariable {
public:
    explicit OctetStringVariable(Group* group) : TextVariable(kOctetStringVariable, group) {}
    bool prepare(PrepareReason reason) override;
    // Cloning an octet-string variable yields nothing.
    Root* clone() override { return nullptr; }
    bool setVariable(NewVariableValue* value) override;
    bool testVariable(GenericInteger op, ComparisonValue value) override;
    bool Append(GenericOctetString value) override;
    int valueToInteger() const override;
    bool get_octet_string(std::string& text) const override;
};

class ContentRefVariable : public TextVariable {
public:
    explicit ContentRefVariable(Group* group) : TextVariable(kContentRefVariable, group) {}
    bool prepare(PrepareReason reason) override;
    Root* clone() override;
    bool setVariable(NewVariableValue* value) override;
    bool testVariable(GenericInteger op, ComparisonValue value) override;
};

class ObjectRefVariable : public Variable, public AnyMhegObjectRefHolder {
public:
    explicit ObjectRefVariable(Group* group) : Variable(kObjectRefVariable, group) {}
    Root* clone() override;
    bool setVariable(NewVariableValue* value) override;
    bool testVariable(GenericInteger op, ComparisonValue value) override;
    unsigned valueSize() const override { return 8; }
    unsigned valueDataSize() const override { return unsigned(m_groupName.size()); }
    bool writeValue(AnyMhegStorage& storage) const override;
    bool readValue(AnyMhegStorage& storage, unsigned maximum) override;
    const std::string& heldGroupName() const override { return m_groupName; }
    int heldObjectNumber() const override { return m_objectNumber; }
    // That object of that group (the group's own name).
    void setValue(Group* group, int objectNumber);
    // The name resolved as a content reference when it resolves, as given otherwise.
    void setGroupName(const std::string& name);
    void setObjectNumber(int number) { m_objectNumber = number; }
    // Whether the group name the owning group gives for the reference equals the stored one.
    bool sameGroup(const GenericObjectReference* reference);

    // The decoded reference: an internal one in the own group, an external one's group resolved.
    void setFromReference(const ObjectReference* reference);

private:
    int m_objectNumber = 0;
    std::string m_groupName;
};

// The text-to-integer rule: an optional minus, at least one digit, digits up to the first other
// byte; false for anything else.
bool OctetStringToInteger(int& out, const char* text, unsigned length);
// Lowers A to Z in place.
char* mhegStrlwr(char* text);

namespace mheg {
// The carousel cache mode of a priority: -1, 0, 1 odd, 2 even.
int dsmccCacheMode(int priority);
inline int dsmccCachePriority(int priority) { return priority; }
}  // namespace mheg

#endif
