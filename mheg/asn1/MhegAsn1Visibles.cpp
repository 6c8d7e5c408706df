// The classes drawn on screen: bitmaps, line art, buttons, text, entry fields, hypertext and
// sliders.
#include "mheg/asn1/MhegAsn1ClassSets.h"

using namespace mheg_asn1;

namespace {

// The root, ingredient and visible sets, then the class's own components.
template <class R, class F>
int decodeVisible(ASN1CTXT* ctx, R* r, int tagging, int length, F own, std::initializer_list<int> mandatory) {
  r->m = 0;
  ingredientDefaults(r);
  return decodeSet(ctx, kSetTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(rootComponent(ctx, &r->object_identifier, tag, index));
    MHEG_ASN1_TRY(ingredientComponent(ctx, r, tag, l, index));
    MHEG_ASN1_TRY(visibleComponent(ctx, r, tag, l, index));
    return own(tag, l, index);
  }, mandatory);
}

template <class R>
int optionalColour(ASN1CTXT* ctx, R* r, Colour* colour, ASN1UINT bit, int l) {
  return optionalComponent(&r->m, bit, [&] { return explicitChoice(ctx, asn1D_Colour, colour, l); });
}

// The button set: [48] button-ref-colour, [49] highlight-ref-colour, [101] engine-resp.
template <class R>
int buttonComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int l, int& index) {
  if (tag == constructed(48)) {
    index = 48;
    return optionalColour(ctx, r, &r->button_ref_colour, R::m_button_ref_colour, l);
  }
  MHEG_ASN1_TRY(highlightComponent(ctx, r, tag, l, index));
  return engineRespComponent(ctx, r, tag, l, index);
}

template <class R>
int pushButtonComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int l, int& index) {
  MHEG_ASN1_TRY(buttonComponent(ctx, r, tag, l, index));
  if (tag == primitive(38)) {
    index = 38;
    return optionalComponent(&r->m, R::m_character_set, [&] { return implicitInteger(ctx, &r->character_set, l); });
  }
  if (tag == primitive(113)) {
    index = 113;
    return optionalComponent(&r->m, R::m_original_label, [&] { return implicitOctets(ctx, &r->original_label, l); });
  }
  return kNotMine;
}

template <class R>
int interactibleTextComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int l, int& index) {
  MHEG_ASN1_TRY(textComponent(ctx, r, tag, l, index));
  MHEG_ASN1_TRY(highlightComponent(ctx, r, tag, l, index));
  return engineRespComponent(ctx, r, tag, l, index);
}

} // namespace

int asn1D_BitmapClass(ASN1CTXT* ctx, BitmapClass* object_p, int tagging, int length) {
  object_p->tiling = 0;
  object_p->original_transparency = 0;
  return decodeVisible(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    if (tag == primitive(79)) {
      index = 79;
      return implicitBoolean(ctx, &object_p->tiling, l);
    }
    if (tag == primitive(80)) {
      index = 80;
      int status = implicitInteger(ctx, &object_p->original_transparency, l);
      if (status == ASN_OK && ASN1UINT(object_p->original_transparency) > 100)
        status = constraintViolated(ctx, "object_p->original_transparency", object_p->original_transparency);
      return status;
    }
    return kNotMine;
  }, {0, 76});
}

int asn1D_LineArtClass_original_line_style(ASN1CTXT* ctx, ASN1UINT* object_p, int tagging, int length) {
  return xd_unsigned(ctx, object_p, tagging, length);
}

int asn1D_LineArtClass(ASN1CTXT* ctx, LineArtClass* object_p, int tagging, int length) {
  object_p->bordered_bounding_box = 1;
  object_p->original_line_width = 1;
  object_p->original_line_style = 1;
  return decodeVisible(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    switch (tag) {
    case primitive(81):
      index = 81;
      return implicitBoolean(ctx, &object_p->bordered_bounding_box, l);
    case primitive(82):
      index = 82;
      return implicitInteger(ctx, &object_p->original_line_width, l);
    case primitive(83):
      index = 83;
      return asn1D_LineArtClass_original_line_style(ctx, &object_p->original_line_style, ASN1IMPL, l);
    case constructed(84):
      index = 84;
      return optionalColour(ctx, object_p, &object_p->original_ref_line_colour, LineArtClass::m_original_ref_line_colour, l);
    case constructed(85):
      index = 85;
      return optionalColour(ctx, object_p, &object_p->original_ref_fill_colour, LineArtClass::m_original_ref_fill_colour, l);
    }
    return kNotMine;
  }, {0, 76});
}

int asn1D_DynamicLineArtClass(ASN1CTXT* ctx, LineArtClass* object_p, int tagging, int length) {
  return asn1D_LineArtClass(ctx, object_p, tagging, length);
}

int asn1D_RectangleClass(ASN1CTXT* ctx, LineArtClass* object_p, int tagging, int length) {
  return asn1D_LineArtClass(ctx, object_p, tagging, length);
}

int asn1D_ButtonClass(ASN1CTXT* ctx, ButtonClass* object_p, int tagging, int length) {
  object_p->engine_resp = 1;
  return decodeVisible(ctx, object_p, tagging, length,
                       [&](ASN1TAG tag, int l, int& index) { return buttonComponent(ctx, object_p, tag, l, index); }, {0, 76});
}

int asn1D_HotspotClass(ASN1CTXT* ctx, ButtonClass* object_p, int tagging, int length) {
  return asn1D_ButtonClass(ctx, object_p, tagging, length);
}

int asn1D_PushButtonClass(ASN1CTXT* ctx, PushButtonClass* object_p, int tagging, int length) {
  object_p->engine_resp = 1;
  return decodeVisible(ctx, object_p, tagging, length,
                       [&](ASN1TAG tag, int l, int& index) { return pushButtonComponent(ctx, object_p, tag, l, index); }, {0, 76});
}

int asn1D_SwitchButtonClass(ASN1CTXT* ctx, SwitchButtonClass* object_p, int tagging, int length) {
  object_p->engine_resp = 1;
  return decodeVisible(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(pushButtonComponent(ctx, object_p, tag, l, index));
    if (tag != primitive(114)) return kNotMine;
    index = 114;
    return implicitEnumerated(ctx, &object_p->button_style, l);
  }, {0, 76, 114});
}

int asn1D_TextClass(ASN1CTXT* ctx, TextClass* object_p, int tagging, int length) {
  textDefaults(object_p);
  return decodeVisible(ctx, object_p, tagging, length,
                       [&](ASN1TAG tag, int l, int& index) { return textComponent(ctx, object_p, tag, l, index); }, {0, 76});
}

int asn1D_EntryFieldClass(ASN1CTXT* ctx, EntryFieldClass* object_p, int tagging, int length) {
  textDefaults(object_p);
  object_p->engine_resp = 1;
  object_p->input_type = 3;
  object_p->obscured_input = 0;
  object_p->max_length = 0;
  return decodeVisible(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(interactibleTextComponent(ctx, object_p, tag, l, index));
    switch (tag) {
    case primitive(109):
      index = 109;
      return implicitEnumerated(ctx, &object_p->input_type, l);
    case primitive(110):
      index = 110;
      return optionalComponent(&object_p->m, EntryFieldClass::m_char_list, [&] { return implicitOctets(ctx, &object_p->char_list, l); });
    case primitive(111):
      index = 111;
      return implicitBoolean(ctx, &object_p->obscured_input, l);
    case primitive(112):
      index = 112;
      return implicitInteger(ctx, &object_p->max_length, l);
    }
    return kNotMine;
  }, {0, 76});
}

int asn1D_HyperTextClass(ASN1CTXT* ctx, HyperTextClass* object_p, int tagging, int length) {
  textDefaults(object_p);
  object_p->engine_resp = 1;
  return decodeVisible(ctx, object_p, tagging, length,
                       [&](ASN1TAG tag, int l, int& index) { return interactibleTextComponent(ctx, object_p, tag, l, index); },
                       {0, 76});
}

int asn1D_SliderClass(ASN1CTXT* ctx, SliderClass* object_p, int tagging, int length) {
  object_p->engine_resp = 1;
  object_p->min_value = 1;
  object_p->step_size = 1;
  object_p->slider_style = 1;
  return decodeVisible(ctx, object_p, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(highlightComponent(ctx, object_p, tag, l, index));
    MHEG_ASN1_TRY(engineRespComponent(ctx, object_p, tag, l, index));
    switch (tag) {
    case constructed(50):
      index = 50;
      return optionalColour(ctx, object_p, &object_p->slider_ref_colour, SliderClass::m_slider_ref_colour, l);
    case primitive(102):
      index = 102;
      return implicitEnumerated(ctx, &object_p->orientation, l);
    case primitive(103):
      index = 103;
      return implicitInteger(ctx, &object_p->max_value, l);
    case primitive(104):
      index = 104;
      return implicitInteger(ctx, &object_p->min_value, l);
    case primitive(105):
      index = 105;
      return optionalComponent(&object_p->m, SliderClass::m_initial_value, [&] { return implicitInteger(ctx, &object_p->initial_value, l); });
    case primitive(106):
      index = 106;
      return optionalComponent(&object_p->m, SliderClass::m_initial_portion,
                               [&] { return implicitInteger(ctx, &object_p->initial_portion, l); });
    case primitive(107):
      index = 107;
      return implicitInteger(ctx, &object_p->step_size, l);
    case primitive(108):
      index = 108;
      return implicitEnumerated(ctx, &object_p->slider_style, l);
    }
    return kNotMine;
  }, {0, 76, 102, 103});
}

int asn1D_RootClass(ASN1CTXT* ctx, RootClass* object_p, int tagging, int length) {
  return decodeSet(ctx, kSetTag, tagging, length,
                   [&](ASN1TAG tag, int, int& index) { return rootComponent(ctx, &object_p->object_identifier, tag, index); },
                   {0});
}

int asn1D_PresentableClass(ASN1CTXT* ctx, PresentableClass* object_p, int tagging, int length) {
  object_p->m = 0;
  ingredientDefaults(object_p);
  return decodeSet(ctx, kSetTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(rootComponent(ctx, &object_p->object_identifier, tag, index));
    return ingredientComponent(ctx, object_p, tag, l, index);
  }, {0});
}

int asn1D_VisibleClass(ASN1CTXT* ctx, VisibleClass* object_p, int tagging, int length) {
  return decodeVisible(ctx, object_p, tagging, length, [](ASN1TAG, int, int&) { return kNotMine; }, {0, 76});
}

int asn1D_InteractibleClass(ASN1CTXT* ctx, InteractibleClass* object_p, int tagging, int length) {
  object_p->m = 0;
  object_p->engine_resp = 1;
  return decodeSet(ctx, kSetTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(highlightComponent(ctx, object_p, tag, l, index));
    return engineRespComponent(ctx, object_p, tag, l, index);
  }, {});
}
