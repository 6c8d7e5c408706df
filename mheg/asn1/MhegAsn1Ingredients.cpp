// The ingredient classes that are not drawn: fonts, resident programs, variables, links, streams
// with their components, token groups and list groups.
#include "mheg/asn1/MhegAsn1ClassSets.h"

using namespace mheg_asn1;

namespace {

template <class R, class F>
int decodeIngredient(ASN1CTXT* ctx, R* r, int tagging, int length, F own, std::initializer_list<int> mandatory) {
  r->m = 0;
  ingredientDefaults(r);
  return decodeSet(ctx, kSetTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(rootComponent(ctx, &r->object_identifier, tag, index));
    MHEG_ASN1_TRY(ingredientComponent(ctx, r, tag, l, index));
    return own(tag, l, index);
  }, mandatory);
}

int noComponent(ASN1TAG, int, int&) { return kNotMine; }

} // namespace

int asn1D_IngredientClass(ASN1CTXT* ctx, IngredientClass* object_p, int tagging, int length) {
  return decodeIngredient(ctx, object_p, tagging, length, noComponent, {0});
}

int asn1D_FontClass(ASN1CTXT* ctx, IngredientClass* object_p, int tagging, int length) {
  return asn1D_IngredientClass(ctx, object_p, tagging, length);
}

int asn1D_ProgramClass(ASN1CTXT* ctx, ProgramClass* object_p, int tagging, int length) {
  object_p->initially_available = 1;
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag == primitive(64)) {
      index = 64;
      return implicitOctets(ctx, &object_p->name, l);
    }
    if (tag == primitive(65)) {
      index = 65;
      return implicitBoolean(ctx, &object_p->initially_available, l);
    }
    return kNotMine;
  }, {0, 64});
}

int asn1D_ResidentProgramClass(ASN1CTXT* ctx, ProgramClass* object_p, int tagging, int length) {
  return asn1D_ProgramClass(ctx, object_p, tagging, length);
}

int asn1D_OriginalValue(ASN1CTXT* ctx, OriginalValue* object_p, int tagging, int length) {
  ASN1TAG tag;
  int l;
  int status = xd_tag_len(ctx, &tag, &l, 1);
  if (status != ASN_OK) return status;
  switch (tag) {
  case kBooleanTag: {
    ASN1BOOL value;
    status = implicitBoolean(ctx, &value, l);
    if (status != ASN_OK) return status;
    object_p->u.boolean = value;
    object_p->t = OriginalValue::T_boolean;
    return ASN_OK;
  }
  case kIntegerTag: {
    ASN1INT value;
    status = implicitInteger(ctx, &value, l);
    if (status != ASN_OK) return status;
    object_p->u.integer = value;
    object_p->t = OriginalValue::T_integer;
    return ASN_OK;
  }
  case kOctetStringTag:
    return pointerAlternative(ctx, &object_p->t, OriginalValue::T_octetstring, &object_p->u.octetstring,
                              [&](ASN1DynOctStr* p) { return implicitOctets(ctx, p, l); });
  case constructed(68):
    return pointerAlternative(ctx, &object_p->t, OriginalValue::T_object_reference, &object_p->u.object_reference,
                              [&](ObjectReference* p) { return explicitChoice(ctx, asn1D_ObjectReference, p, l); });
  case primitive(69):
    return pointerAlternative(ctx, &object_p->t, OriginalValue::T_content_reference, &object_p->u.content_reference,
                              [&](ASN1DynOctStr* p) { return implicitOctets(ctx, p, l); });
  }
  return unknownAlternative(ctx);
}

int asn1D_VariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag != constructed(67)) return kNotMine;
    index = 67;
    return explicitChoice(ctx, asn1D_OriginalValue, &object_p->original_value, l);
  }, {0, 67});
}

// The five kinds of variable share one record; the kind of the original value is the engine's
// to check.
int asn1D_BooleanVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return asn1D_VariableClass(ctx, object_p, tagging, length);
}
int asn1D_IntegerVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return asn1D_VariableClass(ctx, object_p, tagging, length);
}
int asn1D_OctetStringVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return asn1D_VariableClass(ctx, object_p, tagging, length);
}
int asn1D_ObjectRefVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return asn1D_VariableClass(ctx, object_p, tagging, length);
}
int asn1D_ContentRefVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length) {
  return asn1D_VariableClass(ctx, object_p, tagging, length);
}

int asn1D_LinkCondition(ASN1CTXT* ctx, LinkCondition* object_p, int tagging, int length) {
  object_p->m = 0;
  return Sequence(ctx, tagging, length)
      .field(asn1D_ObjectReference, &object_p->event_source)
      .field(asn1D_EventType, &object_p->event_type)
      .optionalChoice(asn1D_EventData, &object_p->event_data, &object_p->m, LinkCondition::m_event_data)
      .end();
}

int asn1D_LinkClass(ASN1CTXT* ctx, LinkClass* object_p, int tagging, int length) {
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag == constructed(62)) {
      index = 62;
      return asn1D_LinkCondition(ctx, &object_p->link_condition, ASN1IMPL, l);
    }
    if (tag == constructed(63)) {
      index = 63;
      return asn1D_ActionClass(ctx, &object_p->link_effect, ASN1IMPL, l);
    }
    return kNotMine;
  }, {0, 62, 63});
}

int asn1D_AudioClass(ASN1CTXT* ctx, AudioClass* object_p, int tagging, int length) {
  object_p->original_volume = 0;
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag == primitive(98)) {
      index = 98;
      return implicitInteger(ctx, &object_p->component_tag, l);
    }
    if (tag == primitive(99)) {
      index = 99;
      return implicitInteger(ctx, &object_p->original_volume, l);
    }
    return kNotMine;
  }, {0, 98});
}

int asn1D_VideoClass(ASN1CTXT* ctx, VideoClass* object_p, int tagging, int length) {
  object_p->termination = 2;
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(visibleComponent(ctx, object_p, tag, l, index));
    if (tag == primitive(98)) {
      index = 98;
      return implicitInteger(ctx, &object_p->component_tag, l);
    }
    if (tag == primitive(100)) {
      index = 100;
      return implicitEnumerated(ctx, &object_p->termination, l);
    }
    return kNotMine;
  }, {0, 76, 98});
}

int asn1D_StreamComponent(ASN1CTXT* ctx, StreamComponent* object_p, int tagging, int length) {
  ASN1TAG tag;
  int l;
  int status = xd_tag_len(ctx, &tag, &l, 1);
  if (status != ASN_OK) return status;
  if (tag == constructed(95))
    return pointerAlternative(ctx, &object_p->t, StreamComponent::T_audio, &object_p->u.audio,
                              [&](AudioClass* p) { return asn1D_AudioClass(ctx, p, ASN1IMPL, l); });
  if (tag == constructed(96))
    return pointerAlternative(ctx, &object_p->t, StreamComponent::T_video, &object_p->u.video,
                              [&](VideoClass* p) { return asn1D_VideoClass(ctx, p, ASN1IMPL, l); });
  // A component of an unknown kind: passed over whole before the stream fails.
  object_p->t = 0;
  object_p->u.audio = nullptr;
  xu_RestoreBufferState(ctx, nullptr);
  status = xd_NextElement(ctx);
  if (status != ASN_OK) return status;
  ctx->lastTag = tag;
  return unknownAlternative(ctx);
}

int asn1D_StreamClass_multiplex(ASN1CTXT* ctx, StreamClass_multiplex* object_p, int tagging, int length) {
  return decodeList(ctx, object_p, constructed(92), tagging, length, asn1D_StreamComponent);
}

int asn1D_StreamClass(ASN1CTXT* ctx, StreamClass* object_p, int tagging, int length) {
  object_p->storage = 2;
  object_p->looping = 1;
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    switch (tag) {
    case constructed(92):
      index = 92;
      return optionalComponent(&object_p->m, StreamClass::m_multiplex,
                               [&] { return asn1D_StreamClass_multiplex(ctx, &object_p->multiplex, ASN1IMPL, l); });
    case primitive(93):
      index = 93;
      return implicitEnumerated(ctx, &object_p->storage, l);
    case primitive(94):
      index = 94;
      return xd_unsigned(ctx, &object_p->looping, ASN1IMPL, l);
    }
    return kNotMine;
  }, {0});
}

int asn1D_Movement(ASN1CTXT* ctx, Movement* object_p, int tagging, int length) {
  return decodeList(ctx, object_p, kSequenceTag, tagging, length, [](ASN1CTXT* c, ASN1INT* e) { return xd_integer(c, e, ASN1EXPL, 0); });
}

int asn1D_ActionSlot(ASN1CTXT* ctx, ActionSlot* object_p, int tagging, int length) {
  ASN1TAG tag;
  int l;
  int status = xd_tag_len(ctx, &tag, &l, 1);
  if (status != ASN_OK) return status;
  if (tag == kNullTag) {
    if (l != 0) return ASN_E_INVLEN;
    object_p->u.action_class = nullptr;
    object_p->t = ActionSlot::T_null;
    return ASN_OK;
  }
  if (tag == kSequenceTag)
    return pointerAlternative(ctx, &object_p->t, ActionSlot::T_action_class, &object_p->u.action_class,
                              [&](ActionClass* p) { return asn1D_ActionClass(ctx, p, ASN1IMPL, l); });
  return unknownAlternative(ctx);
}

int asn1D_TokenGroupItem_action_slots(ASN1CTXT* ctx, TokenGroupItem_action_slots* object_p, int tagging, int length) {
  return decodeList(ctx, object_p, kSequenceTag, tagging, length, asn1D_ActionSlot);
}

int asn1D_TokenGroupItem(ASN1CTXT* ctx, TokenGroupItem* object_p, int tagging, int length) {
  object_p->m = 0;
  Sequence s(ctx, tagging, length);
  s.field(asn1D_ObjectReference, &object_p->a_visible);
  s.optionalTagged(kSequenceTag, [&](int l) { return asn1D_TokenGroupItem_action_slots(ctx, &object_p->action_slots, ASN1IMPL, l); },
                   &object_p->m, TokenGroupItem::m_action_slots);
  return s.end();
}

#define MHEG_ASN1_LIST(type, tag, element)                                          \
  int asn1D_##type(ASN1CTXT* ctx, type* object_p, int tagging, int length) {        \
    return decodeList(ctx, object_p, constructed(tag), tagging, length, element);   \
  }
MHEG_ASN1_LIST(TokenGroupClass_movement_table, 70, asn1D_Movement)
MHEG_ASN1_LIST(TokenGroupClass_token_group_items, 71, asn1D_TokenGroupItem)
MHEG_ASN1_LIST(TokenGroupClass_no_token_action_slots, 72, asn1D_ActionSlot)
MHEG_ASN1_LIST(ListGroupClass_movement_table, 70, asn1D_Movement)
MHEG_ASN1_LIST(ListGroupClass_token_group_items, 71, asn1D_TokenGroupItem)
MHEG_ASN1_LIST(ListGroupClass_no_token_action_slots, 72, asn1D_ActionSlot)
MHEG_ASN1_LIST(ListGroupClass_positions, 73, asn1D_XYPosition)
MHEG_ASN1_LIST(TokenManagerClass_movement_table, 70, asn1D_Movement)
#undef MHEG_ASN1_LIST

namespace {

template <class R, class M, class I, class S>
int tokenGroupComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int l, int& index, int (*movement)(ASN1CTXT*, M*, int, int),
                        int (*items)(ASN1CTXT*, I*, int, int), int (*slots)(ASN1CTXT*, S*, int, int)) {
  switch (tag) {
  case constructed(70):
    index = 70;
    return optionalComponent(&r->m, R::m_movement_table, [&] { return movement(ctx, &r->movement_table, ASN1IMPL, l); });
  case constructed(71):
    index = 71;
    return optionalComponent(&r->m, R::m_token_group_items, [&] { return items(ctx, &r->token_group_items, ASN1IMPL, l); });
  case constructed(72):
    index = 72;
    return optionalComponent(&r->m, R::m_no_token_action_slots, [&] { return slots(ctx, &r->no_token_action_slots, ASN1IMPL, l); });
  }
  return kNotMine;
}

} // namespace

int asn1D_TokenGroupClass(ASN1CTXT* ctx, TokenGroupClass* object_p, int tagging, int length) {
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    return tokenGroupComponent(ctx, object_p, tag, l, index, asn1D_TokenGroupClass_movement_table,
                               asn1D_TokenGroupClass_token_group_items, asn1D_TokenGroupClass_no_token_action_slots);
  }, {0});
}

int asn1D_ListGroupClass(ASN1CTXT* ctx, ListGroupClass* object_p, int tagging, int length) {
  object_p->wrap_around = 0;
  object_p->multiple_selection = 0;
  return decodeIngredient(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(tokenGroupComponent(ctx, object_p, tag, l, index, asn1D_ListGroupClass_movement_table,
                                      asn1D_ListGroupClass_token_group_items, asn1D_ListGroupClass_no_token_action_slots));
    switch (tag) {
    case constructed(73):
      index = 73;
      return asn1D_ListGroupClass_positions(ctx, &object_p->positions, ASN1IMPL, l);
    case primitive(74):
      index = 74;
      return implicitBoolean(ctx, &object_p->wrap_around, l);
    case primitive(75):
      index = 75;
      return implicitBoolean(ctx, &object_p->multiple_selection, l);
    }
    return kNotMine;
  }, {0, 73});
}

int asn1D_TokenManagerClass(ASN1CTXT* ctx, TokenManagerClass* object_p, int tagging, int length) {
  object_p->m = 0;
  return decodeSet(ctx, kSetTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag != constructed(70)) return kNotMine;
    index = 70;
    return optionalComponent(&object_p->m, TokenManagerClass::m_movement_table,
                             [&] { return asn1D_TokenManagerClass_movement_table(ctx, &object_p->movement_table, ASN1IMPL, l); });
  }, {});
}
