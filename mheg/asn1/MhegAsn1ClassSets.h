// The component sets that the object classes share (ingredient, visible, interactible, text),
// for any record that has the set's fields and presence bits.
#ifndef MHEG_ASN1_MHEGASN1CLASSSETS_H
#define MHEG_ASN1_MHEGASN1CLASSSETS_H

#include "mheg/asn1/MhegAsn1Support.h"

namespace mheg_asn1 {

inline int implicitBoolean(ASN1CTXT* ctx, ASN1BOOL* value, int length) { return xd_boolean(ctx, value, ASN1IMPL, length); }
inline int implicitInteger(ASN1CTXT* ctx, ASN1INT* value, int length) { return xd_integer(ctx, value, ASN1IMPL, length); }
inline int implicitEnumerated(ASN1CTXT* ctx, ASN1ENUM* value, int length) { return xd_enum(ctx, value, ASN1IMPL, length); }
inline int implicitOctets(ASN1CTXT* ctx, ASN1DynOctStr* value, int length) { return xd_octstr(ctx, value, ASN1IMPL, length); }

// A CHOICE-typed component under its explicit context tag.
template <class T>
int explicitChoice(ASN1CTXT* ctx, int (*decode)(ASN1CTXT*, T*, int, int), T* value, int length) {
  return inside(ctx, length, [&] { return decode(ctx, value, ASN1EXPL, 0); });
}

template <class R>
void ingredientDefaults(R* r) {
  r->initially_active = 1;
  r->shared = 0;
}

template <class R>
int ingredientComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int length, int& index) {
  switch (tag) {
  case primitive(56):
    index = 56;
    return implicitBoolean(ctx, &r->initially_active, length);
  case primitive(57):
    index = 57;
    return optionalComponent(&r->m, R::m_content_hook, [&] { return implicitInteger(ctx, &r->content_hook, length); });
  case constructed(58):
    index = 58;
    return optionalComponent(&r->m, R::m_original_content,
                             [&] { return explicitChoice(ctx, asn1D_ContentBody, &r->original_content, length); });
  case primitive(59):
    index = 59;
    return implicitBoolean(ctx, &r->shared, length);
  }
  return kNotMine;
}

template <class R>
int visibleComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int length, int& index) {
  switch (tag) {
  case constructed(76):
    index = 76;
    return asn1D_OriginalBoxSize(ctx, &r->original_box_size, ASN1IMPL, length);
  case constructed(77):
    index = 77;
    return optionalComponent(&r->m, R::m_original_position,
                             [&] { return asn1D_XYPosition(ctx, &r->original_position, ASN1IMPL, length); });
  case constructed(78):
    index = 78;
    return optionalComponent(&r->m, R::m_original_palette_ref,
                             [&] { return explicitChoice(ctx, asn1D_ObjectReference, &r->original_palette_ref, length); });
  }
  return kNotMine;
}

template <class R>
int engineRespComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int length, int& index) {
  if (tag != primitive(101)) return kNotMine;
  index = 101;
  return implicitBoolean(ctx, &r->engine_resp, length);
}

template <class R>
int highlightComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int length, int& index) {
  if (tag != constructed(49)) return kNotMine;
  index = 49;
  return optionalComponent(&r->m, R::m_highlight_ref_colour,
                           [&] { return explicitChoice(ctx, asn1D_Colour, &r->highlight_ref_colour, length); });
}

template <class R>
void textDefaults(R* r) {
  r->horizontal_justification = 1;
  r->vertical_justification = 1;
  r->line_orientation = 2;
  r->start_corner = 1;
  r->text_wrapping = 0;
}

template <class R>
int textComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int length, int& index) {
  switch (tag) {
  case primitive(38):
    index = 38;
    return optionalComponent(&r->m, R::m_character_set, [&] { return implicitInteger(ctx, &r->character_set, length); });
  case constructed(39):
    index = 39;
    return optionalComponent(&r->m, R::m_background_colour,
                             [&] { return explicitChoice(ctx, asn1D_Colour, &r->background_colour, length); });
  case constructed(41):
    index = 41;
    return optionalComponent(&r->m, R::m_text_colour, [&] { return explicitChoice(ctx, asn1D_Colour, &r->text_colour, length); });
  case primitive(43):
    index = 43;
    return optionalComponent(&r->m, R::m_font_attributes, [&] { return implicitOctets(ctx, &r->font_attributes, length); });
  case constructed(86):
    index = 86;
    return optionalComponent(&r->m, R::m_original_font,
                             [&] { return explicitChoice(ctx, asn1D_FontBody, &r->original_font, length); });
  case primitive(87):
    index = 87;
    return implicitEnumerated(ctx, &r->horizontal_justification, length);
  case primitive(88):
    index = 88;
    return implicitEnumerated(ctx, &r->vertical_justification, length);
  case primitive(89):
    index = 89;
    return implicitEnumerated(ctx, &r->line_orientation, length);
  case primitive(90):
    index = 90;
    return implicitEnumerated(ctx, &r->start_corner, length);
  case primitive(91):
    index = 91;
    return implicitBoolean(ctx, &r->text_wrapping, length);
  }
  return kNotMine;
}

// Tries each component function in turn until one names the tag.
#define MHEG_ASN1_TRY(call)                  \
  do {                                       \
    int tried_ = (call);                     \
    if (tried_ != kNotMine) return tried_;   \
  } while (0)

} // namespace mheg_asn1

#endif
