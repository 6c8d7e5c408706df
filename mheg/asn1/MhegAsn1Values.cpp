// The shared value types: references, generic values, content, colours, fonts, positions and the
// values that actions carry.
#include "mheg/asn1/MhegAsn1Support.h"

using namespace mheg_asn1;

namespace {

// The [236] alternative of a generic value: an ObjectReference inside the tag.
template <class G>
int indirectAlternative(ASN1CTXT* ctx, G* object_p, int length) {
  return pointerAlternative(ctx, &object_p->t, G::T_indirect_reference, &object_p->u.indirect_reference,
                            [&](ObjectReference* r) { return asn1D_IndirectReference(ctx, r, ASN1IMPL, length); });
}

// A CHOICE alternative that is itself an untagged CHOICE or SEQUENCE: the tag just read is
// rewound and the alternative decoded whole.
template <class T, class D>
int rewoundAlternative(ASN1CTXT* ctx, ASN1UINT* selector, ASN1UINT value, T** slot, D decode) {
  xu_RestoreBufferState(ctx, nullptr);
  return pointerAlternative(ctx, selector, value, slot, [&](T* p) { return decode(ctx, p, ASN1EXPL, 0); });
}

int octetsAlternative(ASN1CTXT* ctx, ASN1UINT* selector, ASN1UINT value, ASN1DynOctStr** slot, int length) {
  return pointerAlternative(ctx, selector, value, slot, [&](ASN1DynOctStr* p) { return xd_octstr(ctx, p, ASN1IMPL, length); });
}

// The five generic values of a parameter: each under its own explicit tag.
int genericValue(ASN1CTXT* ctx, GenericValue* object_p) {
  ASN1TAG tag;
  int length;
  int status = xd_tag_len(ctx, &tag, &length, 1);
  if (status != ASN_OK) return status;
  ASN1UINT* t = &object_p->t;
  switch (tag) {
  case constructed(225):
    return pointerAlternative(ctx, t, GenericValue::T_new_generic_boolean, &object_p->u.new_generic_boolean, [&](GenericBoolean* p) {
      return inside(ctx, length, [&] { return asn1D_GenericBoolean(ctx, p, ASN1EXPL, 0); });
    });
  case constructed(226):
    return pointerAlternative(ctx, t, GenericValue::T_new_generic_integer, &object_p->u.new_generic_integer, [&](GenericInteger* p) {
      return inside(ctx, length, [&] { return asn1D_GenericInteger(ctx, p, ASN1EXPL, 0); });
    });
  case constructed(227):
    return pointerAlternative(ctx, t, GenericValue::T_new_generic_octetstring, &object_p->u.new_generic_octetstring,
                              [&](GenericOctetString* p) {
                                return inside(ctx, length, [&] { return asn1D_GenericOctetString(ctx, p, ASN1EXPL, 0); });
                              });
  case constructed(228):
    return pointerAlternative(ctx, t, GenericValue::T_new_generic_object_reference, &object_p->u.new_generic_object_reference,
                              [&](GenericObjectReference* p) {
                                return inside(ctx, length, [&] { return asn1D_GenericObjectReference(ctx, p, ASN1EXPL, 0); });
                              });
  case constructed(229):
    return pointerAlternative(ctx, t, GenericValue::T_new_generic_content_reference, &object_p->u.new_generic_content_reference,
                              [&](GenericContentReference* p) {
                                return inside(ctx, length, [&] { return asn1D_GenericContentReference(ctx, p, ASN1EXPL, 0); });
                              });
  }
  return unknownAlternative(ctx);
}

} // namespace

int asn1D_ExternalReference(ASN1CTXT* ctx, ExternalReference* object_p, int tagging, int length) {
  Sequence s(ctx, tagging, length);
  s.octets(&object_p->group_identifier).integer(&object_p->object_number);
  s.check(object_p->object_number >= 0, "object_p->object_number", object_p->object_number);
  return s.end();
}

int asn1D_ObjectReference(ASN1CTXT* ctx, ObjectReference* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag) {
    ASN1INT value;
    status = xd_integer(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    if (value < 0) return constraintViolated(ctx, "object_p->u.internal_reference", value);
    object_p->u.internal_reference = value;
    object_p->t = ObjectReference::T_internal_reference;
    return ASN_OK;
  }
  if (tag == kSequenceTag) {
    return pointerAlternative(ctx, &object_p->t, ObjectReference::T_external_reference, &object_p->u.external_reference,
                              [&](ExternalReference* r) { return asn1D_ExternalReference(ctx, r, ASN1IMPL, elementLength); });
  }
  return unknownAlternative(ctx);
}

int asn1D_IndirectReference(ASN1CTXT* ctx, ObjectReference* object_p, int tagging, int length) {
  ASN1CCB ccb;
  int status = beginElement(ctx, &ccb, kIndirectReferenceTag, tagging, length);
  if (status != ASN_OK) return status;
  status = asn1D_ObjectReference(ctx, object_p, ASN1EXPL, 0);
  if (status != ASN_OK) return status;
  return xu_closeElement(ctx, &ccb);
}

int asn1D_GenericObjectReference(ASN1CTXT* ctx, GenericObjectReference* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag || tag == kSequenceTag) {
    return rewoundAlternative(ctx, &object_p->t, GenericObjectReference::T_direct_reference, &object_p->u.direct_reference,
                              asn1D_ObjectReference);
  }
  if (tag == kIndirectReferenceTag) return indirectAlternative(ctx, object_p, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_GenericInteger(ASN1CTXT* ctx, GenericInteger* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag) {
    ASN1INT value;
    status = xd_integer(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    object_p->u.integer = value;
    object_p->t = GenericInteger::T_integer;
    return ASN_OK;
  }
  if (tag == kIndirectReferenceTag) return indirectAlternative(ctx, object_p, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_GenericBoolean(ASN1CTXT* ctx, GenericBoolean* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kBooleanTag) {
    ASN1BOOL value;
    status = xd_boolean(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    object_p->u.boolean = value;
    object_p->t = GenericBoolean::T_boolean;
    return ASN_OK;
  }
  if (tag == kIndirectReferenceTag) return indirectAlternative(ctx, object_p, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_GenericOctetString(ASN1CTXT* ctx, GenericOctetString* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kOctetStringTag)
    return octetsAlternative(ctx, &object_p->t, GenericOctetString::T_octetstring, &object_p->u.octetstring, elementLength);
  if (tag == kIndirectReferenceTag) return indirectAlternative(ctx, object_p, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_ContentReference(ASN1CTXT* ctx, ContentReference* object_p, int tagging, int length) {
  return xd_octstr(ctx, object_p, tagging, length);
}

int asn1D_GenericContentReference(ASN1CTXT* ctx, GenericContentReference* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == primitive(69))
    return octetsAlternative(ctx, &object_p->t, GenericContentReference::T_content_reference, &object_p->u.content_reference,
                             elementLength);
  if (tag == kIndirectReferenceTag) return indirectAlternative(ctx, object_p, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_StandardIdentifier(ASN1CTXT* ctx, StandardIdentifier* object_p, int tagging, int length) {
  Sequence s(ctx, tagging, length);
  s.integer(&object_p->joint_iso_itu).check(object_p->joint_iso_itu == 2, "object_p->joint_iso_itu", object_p->joint_iso_itu);
  s.integer(&object_p->mheg).check(object_p->mheg == 19, "object_p->mheg", object_p->mheg);
  return s.end();
}

int asn1D_ContentBody(ASN1CTXT* ctx, ContentBody* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kOctetStringTag)
    return octetsAlternative(ctx, &object_p->t, ContentBody::T_included_content, &object_p->u.included_content, elementLength);
  if (tag == kSequenceTag)
    return pointerAlternative(ctx, &object_p->t, ContentBody::T_referenced_content, &object_p->u.referenced_content,
                              [&](ReferencedContent* r) { return asn1D_ReferencedContent(ctx, r, ASN1IMPL, elementLength); });
  return unknownAlternative(ctx);
}

int asn1D_ReferencedContent(ASN1CTXT* ctx, ReferencedContent* object_p, int tagging, int length) {
  object_p->m = 0;
  object_p->content_cache_priority = 127;
  Sequence s(ctx, tagging, length);
  s.octets(&object_p->content_reference);
  s.optionalTagged(primitive(60), [&](int l) { return xd_integer(ctx, &object_p->content_size, ASN1IMPL, l); }, &object_p->m,
                   ReferencedContent::m_content_size);
  s.optionalTagged(primitive(61), [&](int l) { return xd_integer(ctx, &object_p->content_cache_priority, ASN1IMPL, l); }, nullptr, 0);
  s.check(ASN1UINT(object_p->content_cache_priority) <= 255, "object_p->content_cache_priority", object_p->content_cache_priority);
  return s.end();
}

int asn1D_NewContent(ASN1CTXT* ctx, NewContent* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kOctetStringTag || tag == kIndirectReferenceTag)
    return rewoundAlternative(ctx, &object_p->t, NewContent::T_new_included_content, &object_p->u.new_included_content,
                              asn1D_GenericOctetString);
  if (tag == kSequenceTag)
    return pointerAlternative(ctx, &object_p->t, NewContent::T_new_referenced_content, &object_p->u.new_referenced_content,
                              [&](NewReferencedContent* r) { return asn1D_NewReferencedContent(ctx, r, ASN1IMPL, elementLength); });
  return unknownAlternative(ctx);
}

int asn1D_NewReferencedContent(ASN1CTXT* ctx, NewReferencedContent* object_p, int tagging, int length) {
  object_p->m = 0;
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericContentReference, &object_p->generic_content_reference);
  s.need([&] {
    int l;
    int status = xd_match(ctx, constructed(234), &l, XM_ADVANCE);
    if (status != ASN_OK) return status;
    return inside(ctx, l, [&] { return asn1D_NewContentSize(ctx, &object_p->new_content_size, ASN1EXPL, 0); });
  });
  s.optionalTagged(constructed(235), [&](int l) {
    return inside(ctx, l, [&] { return asn1D_GenericInteger(ctx, &object_p->new_content_cache_priority, ASN1EXPL, 0); });
  }, &object_p->m, NewReferencedContent::m_new_content_cache_priority);
  return s.end();
}

int asn1D_NewContentSize(ASN1CTXT* ctx, NewContentSize* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag || tag == kIndirectReferenceTag)
    return rewoundAlternative(ctx, &object_p->t, NewContentSize::T_content_size, &object_p->u.content_size, asn1D_GenericInteger);
  if (tag == kNullTag) {
    status = xd_null(ctx, ASN1IMPL);
    if (status == ASN_OK && elementLength != 0) status = ASN_E_INVLEN;
    if (status != ASN_OK) return status;
    object_p->u.content_size = nullptr;
    object_p->t = NewContentSize::T_null;
    return ASN_OK;
  }
  return unknownAlternative(ctx);
}

int asn1D_Colour(ASN1CTXT* ctx, Colour* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag) {
    ASN1INT value;
    status = xd_integer(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    object_p->u.colour_index = value;
    object_p->t = Colour::T_colour_index;
    return ASN_OK;
  }
  if (tag == kOctetStringTag)
    return octetsAlternative(ctx, &object_p->t, Colour::T_absolute_colour, &object_p->u.absolute_colour, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_NewColour(ASN1CTXT* ctx, NewColour* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == constructed(230))
    return pointerAlternative(ctx, &object_p->t, NewColour::T_new_colour_index, &object_p->u.new_colour_index, [&](GenericInteger* p) {
      return inside(ctx, elementLength, [&] { return asn1D_GenericInteger(ctx, p, ASN1EXPL, 0); });
    });
  if (tag == constructed(231))
    return pointerAlternative(ctx, &object_p->t, NewColour::T_new_absolute_colour, &object_p->u.new_absolute_colour,
                              [&](GenericOctetString* p) {
                                return inside(ctx, elementLength, [&] { return asn1D_GenericOctetString(ctx, p, ASN1EXPL, 0); });
                              });
  return unknownAlternative(ctx);
}

int asn1D_FontBody(ASN1CTXT* ctx, FontBody* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag || tag == kSequenceTag)
    return rewoundAlternative(ctx, &object_p->t, FontBody::T_indirect_font, &object_p->u.indirect_font, asn1D_ObjectReference);
  if (tag == kOctetStringTag)
    return octetsAlternative(ctx, &object_p->t, FontBody::T_direct_font, &object_p->u.direct_font, elementLength);
  return unknownAlternative(ctx);
}

int asn1D_NewFont(ASN1CTXT* ctx, NewFont* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == constructed(232))
    return pointerAlternative(ctx, &object_p->t, NewFont::T_new_font_name, &object_p->u.new_font_name, [&](GenericOctetString* p) {
      return inside(ctx, elementLength, [&] { return asn1D_GenericOctetString(ctx, p, ASN1EXPL, 0); });
    });
  if (tag == constructed(233))
    return pointerAlternative(ctx, &object_p->t, NewFont::T_new_font_reference, &object_p->u.new_font_reference,
                              [&](GenericObjectReference* p) {
                                return inside(ctx, elementLength, [&] { return asn1D_GenericObjectReference(ctx, p, ASN1EXPL, 0); });
                              });
  return unknownAlternative(ctx);
}

int asn1D_XYPosition(ASN1CTXT* ctx, XYPosition* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length).integer(&object_p->x_position).integer(&object_p->y_position).end();
}

int asn1D_OriginalBoxSize(ASN1CTXT* ctx, OriginalBoxSize* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length).integer(&object_p->x_length).integer(&object_p->y_length).end();
}

int asn1D_Point(ASN1CTXT* ctx, Point* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length).field(asn1D_GenericInteger, &object_p->x).field(asn1D_GenericInteger, &object_p->y).end();
}

int asn1D_Rational(ASN1CTXT* ctx, Rational* object_p, int tagging, int length) {
  object_p->m = 0;
  Sequence s(ctx, tagging, length);
  s.field(asn1D_GenericInteger, &object_p->numerator);
  s.optionalChoice(asn1D_GenericInteger, &object_p->denominator, &object_p->m, Rational::m_denominator);
  return s.end();
}

int asn1D_Parameter(ASN1CTXT* ctx, Parameter* object_p, int tagging, int length) { return genericValue(ctx, object_p); }

int asn1D_NewVariableValue(ASN1CTXT* ctx, NewVariableValue* object_p, int tagging, int length) {
  return genericValue(ctx, object_p);
}

int asn1D_ComparisonValue(ASN1CTXT* ctx, ComparisonValue* object_p, int tagging, int length) {
  return genericValue(ctx, object_p);
}

int asn1D_EmulatedEventData(ASN1CTXT* ctx, EmulatedEventData* object_p, int tagging, int length) {
  ASN1BUFSAVE saved;
  xu_SaveBufferState(ctx, &saved);
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag != constructed(225) && tag != constructed(226) && tag != constructed(227)) return unknownAlternative(ctx);
  xu_RestoreBufferState(ctx, &saved);
  GenericValue value{};
  status = genericValue(ctx, &value);
  if (status != ASN_OK) return status;
  object_p->t = value.t;
  object_p->u.new_generic_boolean = value.u.new_generic_boolean;
  return ASN_OK;
}

int asn1D_ConnectionTagOrNull(ASN1CTXT* ctx, ConnectionTagOrNull* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kIntegerTag || tag == kIndirectReferenceTag)
    return rewoundAlternative(ctx, &object_p->t, ConnectionTagOrNull::T_connection_tag, &object_p->u.connection_tag,
                              asn1D_GenericInteger);
  if (tag == kNullTag) {
    if (elementLength != 0) return ASN_E_INVLEN;
    object_p->u.connection_tag = nullptr;
    object_p->t = ConnectionTagOrNull::T_null;
    return ASN_OK;
  }
  return unknownAlternative(ctx);
}

int asn1D_EventType(ASN1CTXT* ctx, EventType* object_p, int tagging, int length) {
  return xd_enum(ctx, object_p, tagging, length);
}

int asn1D_EventData(ASN1CTXT* ctx, EventData* object_p, int tagging, int length) {
  ASN1TAG tag;
  int elementLength;
  int status = xd_tag_len(ctx, &tag, &elementLength, 1);
  if (status != ASN_OK) return status;
  if (tag == kBooleanTag) {
    ASN1BOOL value;
    status = xd_boolean(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    object_p->u.boolean = value;
    object_p->t = EventData::T_boolean;
    return ASN_OK;
  }
  if (tag == kIntegerTag) {
    ASN1INT value;
    status = xd_integer(ctx, &value, ASN1IMPL, elementLength);
    if (status != ASN_OK) return status;
    object_p->u.integer = value;
    object_p->t = EventData::T_integer;
    return ASN_OK;
  }
  if (tag == kOctetStringTag)
    return octetsAlternative(ctx, &object_p->t, EventData::T_octetstring, &object_p->u.octetstring, elementLength);
  return unknownAlternative(ctx);
}
