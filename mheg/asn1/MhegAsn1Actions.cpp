// Elementary actions and action lists: an action that cannot be decoded is dropped from its list
// and the rest of the list is kept.
#include "mheg/asn1/MhegAsn1Support.h"

using namespace mheg_asn1;

namespace {

template <int N>
int decodeShape(ASN1CTXT* ctx, IntegerParameters<N>* object_p, int tagging, int length) {
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericObjectReference, &object_p->target);
  for (int i = 0; i < N; ++i) s.field(asn1D_GenericInteger, &object_p->value[i]);
  return s.end();
}

template <int N>
int decodeShape(ASN1CTXT* ctx, ResultParameters<N>* object_p, int tagging, int length) {
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericObjectReference, &object_p->target);
  for (int i = 0; i < N; ++i) s.field(asn1D_ObjectReference, &object_p->result[i]);
  return s.end();
}

int decodeShape(ASN1CTXT* ctx, IntegerResultParameters* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericInteger, &object_p->value)
      .field(asn1D_ObjectReference, &object_p->result)
      .end();
}

int decodeValue(ASN1CTXT* ctx, GenericOctetString* v) { return asn1D_GenericOctetString(ctx, v, ASN1EXPL, 0); }
int decodeValue(ASN1CTXT* ctx, GenericBoolean* v) { return asn1D_GenericBoolean(ctx, v, ASN1EXPL, 0); }
int decodeValue(ASN1CTXT* ctx, GenericObjectReference* v) { return asn1D_GenericObjectReference(ctx, v, ASN1EXPL, 0); }
int decodeValue(ASN1CTXT* ctx, NewColour* v) { return asn1D_NewColour(ctx, v, ASN1EXPL, 0); }

template <class V>
int decodeShape(ASN1CTXT* ctx, ValueParameter<V>* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .need([&] { return decodeValue(ctx, &object_p->value); })
      .end();
}

// The parameters under an action's tag: a SEQUENCE decoded implicitly, or for the actions that
// take only a target, the target inside the tag.
template <class T>
int actionParameters(ASN1CTXT* ctx, T* p, int length, int (*decode)(ASN1CTXT*, T*, int, int)) {
  return decode(ctx, p, ASN1IMPL, length);
}

int actionParameters(ASN1CTXT* ctx, GenericObjectReference* p, int length,
                     int (*)(ASN1CTXT*, GenericObjectReference*, int, int)) {
  return inside(ctx, length, [&] { return asn1D_GenericObjectReference(ctx, p, ASN1EXPL, 0); });
}

// A list of generic values or references inside parameters.
template <class L, class T>
int parameterList(ASN1CTXT* ctx, L* object_p, int tagging, int length, int (*decode)(ASN1CTXT*, T*, int, int)) {
  return decodeList(ctx, object_p, kSequenceTag, tagging, length, decode);
}

} // namespace

#define MHEG_ASN1_SHAPED_DEFINITION(type, shape) \
  int asn1D_##type(ASN1CTXT* ctx, type* object_p, int tagging, int length) { return decodeShape(ctx, object_p, tagging, length); }
MHEG_ASN1_SHAPED_PARAMETERS(MHEG_ASN1_SHAPED_DEFINITION)
#undef MHEG_ASN1_SHAPED_DEFINITION

int asn1D_ActionClass(ASN1CTXT* ctx, ActionClass* object_p, int tagging, int length) {
  object_p->n = 0;
  object_p->elem = nullptr;
  ASN1CCB ccb;
  int status = beginElement(ctx, &ccb, kSequenceTag, tagging, length);
  if (status != ASN_OK) return status;
  int count = 0;
  status = xd_count(ctx, ccb.len, &count);
  if (status != ASN_OK) return status;
  if (count > 0) {
    object_p->elem = static_cast<ElementaryAction*>(xu_malloc(ctx, sizeof(ElementaryAction) * size_t(count)));
    if (!object_p->elem) return ASN_E_NOMEM;
  }
  while (!xd_chkend(ctx, &ccb)) {
    if (int(object_p->n) >= count) return ASN_E_SEQOVFLW;
    ASN1BUFSAVE saved;
    xu_SaveBufferState(ctx, &saved);
    ElementaryAction* slot = &object_p->elem[object_p->n];
    if (asn1D_ElementaryAction(ctx, slot, ASN1EXPL, 0) == ASN_OK) {
      ++object_p->n;
      continue;
    }
    // Dropped: the whole element is passed over and its slot reused.
    slot->t = 0;
    slot->u.parameters = nullptr;
    xu_RestoreBufferState(ctx, &saved);
    status = xd_NextElement(ctx);
    if (status != ASN_OK) return status;
    rtErrReset(&ctx->errInfo);
  }
  return xu_closeElement(ctx, &ccb);
}

int asn1D_ElementaryAction(ASN1CTXT* ctx, ElementaryAction* object_p, int tagging, int length) {
  object_p->t = 0;
  object_p->u.parameters = nullptr;
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  switch (tag) {
#define MHEG_ASN1_ACTION_CASE(number, selector, member, type)                                   \
  case constructed(number): {                                                                  \
    type* p = allocate<type>(ctx);                                                             \
    if (!p) return ASN_E_NOMEM;                                                                \
    status = actionParameters(ctx, p, elementLength, &asn1D_##type);                           \
    if (status != ASN_OK) return status;                                                       \
    object_p->u.member = p;                                                                    \
    object_p->t = selector;                                                                    \
    return ASN_OK;                                                                             \
  }
    MHEG_ASN1_ACTIONS(MHEG_ASN1_ACTION_CASE)
#undef MHEG_ASN1_ACTION_CASE
  }
  return unknownAlternative(ctx);
}

int asn1D_AddItem(ASN1CTXT* ctx, AddItem* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericInteger, &object_p->item_index)
      .field(asn1D_GenericObjectReference, &object_p->item)
      .end();
}

int asn1D_Call_parameters(ASN1CTXT* ctx, Call_parameters* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_Parameter);
}

int asn1D_Fork_parameters(ASN1CTXT* ctx, Fork_parameters* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_Parameter);
}

namespace {
template <class T, class L>
int decodeCallOrFork(ASN1CTXT* ctx, T* object_p, ObjectReference* succeeded, L* parameters,
                     int (*decodeList)(ASN1CTXT*, L*, int, int), int tagging, int length) {
  object_p->m = 0;
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericObjectReference, &object_p->target).field(asn1D_ObjectReference, succeeded);
  s.optionalTagged(kSequenceTag, [&](int l) { return decodeList(ctx, parameters, ASN1IMPL, l); }, &object_p->m, T::m_parameters);
  return s.end();
}
} // namespace

int asn1D_Call(ASN1CTXT* ctx, Call* object_p, int tagging, int length) {
  return decodeCallOrFork(ctx, object_p, &object_p->call_succeeded, &object_p->parameters, asn1D_Call_parameters, tagging, length);
}

int asn1D_Fork(ASN1CTXT* ctx, Fork* object_p, int tagging, int length) {
  return decodeCallOrFork(ctx, object_p, &object_p->fork_succeeded, &object_p->parameters, asn1D_Fork_parameters, tagging, length);
}

int asn1D_Clone(ASN1CTXT* ctx, Clone* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_ObjectReference, &object_p->clone_ref_var)
      .end();
}

int asn1D_DrawPolygon_pointlist(ASN1CTXT* ctx, DrawPolygon_pointlist* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_Point);
}

int asn1D_DrawPolyline_pointlist(ASN1CTXT* ctx, DrawPolyline_pointlist* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_Point);
}

int asn1D_DrawPolygon(ASN1CTXT* ctx, DrawPolygon* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_DrawPolygon_pointlist, &object_p->pointlist)
      .end();
}

int asn1D_DrawPolyline(ASN1CTXT* ctx, DrawPolyline* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_DrawPolyline_pointlist, &object_p->pointlist)
      .end();
}

int asn1D_GetEngineSupport(ASN1CTXT* ctx, GetEngineSupport* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericOctetString, &object_p->feature)
      .field(asn1D_ObjectReference, &object_p->answer)
      .end();
}

int asn1D_OpenConnection(ASN1CTXT* ctx, OpenConnection* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_ObjectReference, &object_p->open_succeeded)
      .field(asn1D_GenericOctetString, &object_p->protocol)
      .field(asn1D_GenericOctetString, &object_p->address)
      .field(asn1D_GenericInteger, &object_p->connection_tag)
      .end();
}

int asn1D_ReadPersistent_out_variables(ASN1CTXT* ctx, ReadPersistent_out_variables* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_ObjectReference);
}

int asn1D_StorePersistent_in_variables(ASN1CTXT* ctx, StorePersistent_in_variables* object_p, int tagging, int length) {
  return parameterList(ctx, object_p, tagging, length, asn1D_ObjectReference);
}

int asn1D_ReadPersistent(ASN1CTXT* ctx, ReadPersistent* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_ObjectReference, &object_p->read_succeeded)
      .field(asn1D_ReadPersistent_out_variables, &object_p->out_variables)
      .field(asn1D_GenericOctetString, &object_p->in_file_name)
      .end();
}

int asn1D_StorePersistent(ASN1CTXT* ctx, StorePersistent* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_ObjectReference, &object_p->store_succeeded)
      .field(asn1D_StorePersistent_in_variables, &object_p->in_variables)
      .field(asn1D_GenericOctetString, &object_p->out_file_name)
      .end();
}

int asn1D_SendEvent(ASN1CTXT* ctx, SendEvent* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericObjectReference, &object_p->emulated_event_source)
      .field(asn1D_EventType, &object_p->emulated_event_type)
      .optionalChoice(asn1D_EmulatedEventData, &object_p->emulated_event_data, &object_p->m, SendEvent::m_emulated_event_data)
      .end();
}

int asn1D_SetCounterTrigger(ASN1CTXT* ctx, SetCounterTrigger* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericInteger, &object_p->trigger_identifier)
      .optionalChoice(asn1D_GenericInteger, &object_p->new_counter_value, &object_p->m, SetCounterTrigger::m_new_counter_value)
      .end();
}

int asn1D_SetCursorShape(ASN1CTXT* ctx, SetCursorShape* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .optionalChoice(asn1D_GenericObjectReference, &object_p->new_cursor_shape, &object_p->m, SetCursorShape::m_new_cursor_shape)
      .end();
}

int asn1D_SetData(ASN1CTXT* ctx, SetData* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_NewContent, &object_p->new_content)
      .end();
}

int asn1D_SetFillColour(ASN1CTXT* ctx, SetFillColour* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .optionalChoice(asn1D_NewColour, &object_p->new_fill_colour, &object_p->m, SetFillColour::m_new_fill_colour)
      .end();
}

int asn1D_SetFontRef(ASN1CTXT* ctx, SetFontRef* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_NewFont, &object_p->new_font)
      .end();
}

int asn1D_SetSpeed(ASN1CTXT* ctx, SetSpeed* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_Rational, &object_p->new_speed)
      .end();
}

int asn1D_NewTimer(ASN1CTXT* ctx, NewTimer* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericInteger, &object_p->timer_value)
      .optionalChoice(asn1D_GenericBoolean, &object_p->absolute_time, &object_p->m, NewTimer::m_absolute_time)
      .end();
}

int asn1D_SetTimer(ASN1CTXT* ctx, SetTimer* object_p, int tagging, int length) {
  object_p->m = 0;
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericObjectReference, &object_p->target).field(asn1D_GenericInteger, &object_p->timer_id);
  s.optionalTagged(kSequenceTag, [&](int l) { return asn1D_NewTimer(ctx, &object_p->new_timer, ASN1IMPL, l); }, &object_p->m,
                   SetTimer::m_new_timer);
  return s.end();
}

int asn1D_SetVariable(ASN1CTXT* ctx, SetVariable* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_NewVariableValue, &object_p->new_variable_value)
      .end();
}

int asn1D_TestVariable(ASN1CTXT* ctx, TestVariable* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_GenericInteger, &object_p->operator_)
      .field(asn1D_ComparisonValue, &object_p->comparison_value)
      .end();
}

int asn1D_TransitionTo(ASN1CTXT* ctx, TransitionTo* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_GenericObjectReference, &object_p->target)
      .field(asn1D_ConnectionTagOrNull, &object_p->connection_tag_or_null)
      .optionalChoice(asn1D_GenericInteger, &object_p->transition_effect, &object_p->m, TransitionTo::m_transition_effect)
      .end();
}
