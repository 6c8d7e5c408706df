// The decoded elementary actions and their parameters (included by MhegAsn1Types.h).
#ifndef MHEG_ASN1_MHEGASN1ACTIONTYPES_H
#define MHEG_ASN1_MHEGASN1ACTIONTYPES_H

#include "mheg/asn1/MhegAsn1ActionList.h"

// Shapes shared by many parameter types: the target, then N generic integers, N result
// variables, an integer and a result variable, or one value.
template <int N>
struct IntegerParameters {
  GenericObjectReference target;
  GenericInteger value[N];
};

template <int N>
struct ResultParameters {
  GenericObjectReference target;
  ObjectReference result[N];
};

struct IntegerResultParameters {
  GenericObjectReference target;
  GenericInteger value;
  ObjectReference result;
};

template <class V>
struct ValueParameter {
  GenericObjectReference target;
  V value;
};

#define MHEG_ASN1_SHAPED_STRUCT(type, shape) \
  struct type : shape {};
MHEG_ASN1_SHAPED_PARAMETERS(MHEG_ASN1_SHAPED_STRUCT)
#undef MHEG_ASN1_SHAPED_STRUCT

struct ElementaryAction;
struct ActionClass : Asn1List<ElementaryAction> {};

struct Call_parameters : Asn1List<Parameter> {};
struct Fork_parameters : Asn1List<Parameter> {};
struct DrawPolygon_pointlist : Asn1List<Point> {};
struct DrawPolyline_pointlist : Asn1List<Point> {};
struct ReadPersistent_out_variables : Asn1List<ObjectReference> {};
struct StorePersistent_in_variables : Asn1List<ObjectReference> {};

struct AddItem {
  GenericObjectReference target;
  GenericInteger item_index;
  GenericObjectReference item;
};

struct Call {
  enum { m_parameters = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  ObjectReference call_succeeded;
  Call_parameters parameters;
};

struct Fork {
  enum { m_parameters = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  ObjectReference fork_succeeded;
  Fork_parameters parameters;
};

struct Clone {
  GenericObjectReference target;
  ObjectReference clone_ref_var;
};

struct DrawPolygon {
  GenericObjectReference target;
  DrawPolygon_pointlist pointlist;
};

struct DrawPolyline {
  GenericObjectReference target;
  DrawPolyline_pointlist pointlist;
};

struct GetEngineSupport {
  GenericObjectReference target;
  GenericOctetString feature;
  ObjectReference answer;
};

struct OpenConnection {
  GenericObjectReference target;
  ObjectReference open_succeeded;
  GenericOctetString protocol;
  GenericOctetString address;
  GenericInteger connection_tag;
};

struct ReadPersistent {
  GenericObjectReference target;
  ObjectReference read_succeeded;
  ReadPersistent_out_variables out_variables;
  GenericOctetString in_file_name;
};

struct StorePersistent {
  GenericObjectReference target;
  ObjectReference store_succeeded;
  StorePersistent_in_variables in_variables;
  GenericOctetString out_file_name;
};

struct SendEvent {
  enum { m_emulated_event_data = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  GenericObjectReference emulated_event_source;
  EventType emulated_event_type;
  EmulatedEventData emulated_event_data;
};

struct SetCounterTrigger {
  enum { m_new_counter_value = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  GenericInteger trigger_identifier;
  GenericInteger new_counter_value;
};

struct SetCursorShape {
  enum { m_new_cursor_shape = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  GenericObjectReference new_cursor_shape;
};

struct SetData {
  GenericObjectReference target;
  NewContent new_content;
};

struct SetFillColour {
  enum { m_new_fill_colour = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  NewColour new_fill_colour;
};

struct SetFontRef {
  GenericObjectReference target;
  NewFont new_font;
};

struct SetSpeed {
  GenericObjectReference target;
  Rational new_speed;
};

struct NewTimer {
  enum { m_absolute_time = 1u << 0 };
  ASN1UINT m;
  GenericInteger timer_value;
  GenericBoolean absolute_time;
};

struct SetTimer {
  enum { m_new_timer = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  GenericInteger timer_id;
  NewTimer new_timer;
};

struct SetVariable {
  GenericObjectReference target;
  NewVariableValue new_variable_value;
};

struct TestVariable {
  GenericObjectReference target;
  GenericInteger operator_;
  ComparisonValue comparison_value;
};

struct TransitionTo {
  enum { m_transition_effect = 1u << 0 };
  ASN1UINT m;
  GenericObjectReference target;
  ConnectionTagOrNull connection_tag_or_null;
  GenericInteger transition_effect;
};

struct ElementaryAction {
#define MHEG_ASN1_ACTION_SELECTOR(tag, selector, member, type) T_##member = selector,
  enum { MHEG_ASN1_ACTIONS(MHEG_ASN1_ACTION_SELECTOR) };
#undef MHEG_ASN1_ACTION_SELECTOR
  ASN1UINT t;
  union {
#define MHEG_ASN1_ACTION_MEMBER(tag, selector, member, type) type* member;
    MHEG_ASN1_ACTIONS(MHEG_ASN1_ACTION_MEMBER)
#undef MHEG_ASN1_ACTION_MEMBER
    void* parameters;
  } u;
};

#endif
