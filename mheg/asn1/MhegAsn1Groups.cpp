// The application and the scene, their items and group components, and the decoding context of
// a file.
#include "mheg/asn1/MhegAsn1ClassSets.h"

#include <new>

using namespace mheg_asn1;

namespace {

// Called once asn1D_GroupItem has consumed the item's tag and length, so the class decoder runs
// with ASN1IMPL and is given the content length instead of reading a header again. The slot is the
// member of item->u that belongs to the selector.
template <class R>
int classItem(ASN1CTXT* ctx, GroupItem* item, ASN1UINT selector, R** slot, int length, int (*decode)(ASN1CTXT*, R*, int, int)) {
  return pointerAlternative(ctx, &item->t, selector, slot, [&](R* r) { return decode(ctx, r, ASN1IMPL, length); });
}

// Passes over the whole element that starts at `start`.
int passOver(ASN1CTXT* ctx, ASN1BUFSAVE* start) {
  // The cursor may stand after the tag or anywhere inside a half-decoded item, so it goes back to
  // the start first. Skipping from where it stands would take some inner element for the item.
  xu_RestoreBufferState(ctx, start);
  return xd_NextElement(ctx);
}

// Selects what decodeItems does when an item fails: with Application every error ends the list,
// with Scene only a few do.
enum class ItemListKind { Application, Scene };

// Counts the elements first, allocates one array of that size, then fills it in file order. The
// array comes from the context's memory, so it is released with the context and not by the list's
// owner.
template <class L>
int decodeItems(ASN1CTXT* ctx, L* object_p, int tagging, int length, ItemListKind kind) {
  // Cleared before the first return, so that a list whose header cannot be read is left empty.
  object_p->n = 0;
  object_p->elem = nullptr;
  ASN1CCB ccb;
  int status = beginElement(ctx, &ccb, constructed(8), tagging, length);
  if (status != ASN_OK) return status;
  // A list whose elements cannot all be counted fails, a scene's as an application's.
  int count = 0;
  status = xd_count(ctx, ccb.len, &count);
  if (status != ASN_OK) return status;
  // With no elements nothing is allocated, the loop finds the end at once, and the check on n
  // after it refuses the list.
  if (count > 0) {
    object_p->elem = static_cast<GroupItem*>(xu_malloc(ctx, sizeof(GroupItem) * size_t(count)));
    if (!object_p->elem) return ASN_E_NOMEM;
  }
  while (!xd_chkend(ctx, &ccb)) {
    // Keeps the writes inside the array if the loop meets more elements than were counted. With a
    // count of 3, a fourth element arrives with n at 3 and the list fails before elem[3] is
    // touched.
    if (int(object_p->n) >= count) return ASN_E_SEQOVFLW;
    ASN1BUFSAVE start;
    // Saved before the item's tag is read, because passing over a failed item needs the position
    // of its whole element.
    xu_SaveBufferState(ctx, &start);
    GroupItem* item = &object_p->elem[object_p->n];
    // ASN1EXPL with length 0, since an item is a CHOICE and reads its own tag to find its class.
    status = asn1D_GroupItem(ctx, item, ASN1EXPL, 0);
    if (status != ASN_OK) {
      // In a scene a missing mandatory component, a bad length, an element not found or the end of
      // the buffer still fails the list. Another status, such as ASN_E_INVOPT, costs only that
      // item, while in an application the same status ends the decoding.
      bool fatal = kind == ItemListKind::Application || status == ASN_E_SETMISRQ || status == ASN_E_INVLEN ||
                   status == ASN_E_IDNOTFOU || status == ASN_E_ENDOFBUF;
      if (fatal) return status;
      // A scene keeps going past an item it cannot decode: its entry stays empty.
      item->t = 0;
      // Selector and pointer are both cleared, so that nothing of the failed decode can be reached
      // through the entry.
      item->u.record = nullptr;
      status = passOver(ctx, &start);
      if (status != ASN_OK) return status;
      // The error has been forgiven, so its record must not stay in the context and be taken for
      // the outcome of the file.
      rtErrReset(&ctx->errInfo);
    }
    // Empty entries count too. If the second of three items is passed over, n ends at 3, elem[1].t
    // is 0 and the third item keeps its place at elem[2].
    ++object_p->n;
  }
  // An items component that is present must hold at least one element. Leaving the component out
  // altogether is accepted, as 8 is in none of the mandatory lists below.
  if (object_p->n == 0) return constraintViolated(ctx, "object_p->n", 0);
  return xu_closeElement(ctx, &ccb);
}

// The group set: [2] to [8].
template <class R, class L>
int groupComponent(ASN1CTXT* ctx, R* r, ASN1TAG tag, int l, int& index, L* items, int (*decodeItemList)(ASN1CTXT*, L*, int, int)) {
  int status;
  // Each case sets index to the component's tag number, the numbering that the mandatory lists
  // given to decodeGroup also use. The tag includes the primitive or constructed form, so a known
  // number in the other form falls through to kNotMine.
  switch (tag) {
  case constructed(2):
    index = 2;
    return optionalComponent(&r->m, R::m_standard_identifier,
                             [&] { return asn1D_StandardIdentifier(ctx, &r->standard_identifier, ASN1IMPL, l); });
  case primitive(3):
    index = 3;
    status = implicitInteger(ctx, &r->standard_version, l);
    // Version 1 is the one value accepted. The presence bit is set after this check, so a refused
    // version is not marked as present.
    if (status == ASN_OK && r->standard_version != 1)
      return constraintViolated(ctx, "object_p->standard_version", r->standard_version);
    if (status == ASN_OK) r->m |= R::m_standard_version;
    return status;
  case primitive(4):
    index = 4;
    return optionalComponent(&r->m, R::m_object_information, [&] { return implicitOctets(ctx, &r->object_information, l); });
  case constructed(5):
    index = 5;
    return optionalComponent(&r->m, R::m_on_start_up, [&] { return asn1D_ActionClass(ctx, &r->on_start_up, ASN1IMPL, l); });
  case constructed(6):
    index = 6;
    return optionalComponent(&r->m, R::m_on_close_down, [&] { return asn1D_ActionClass(ctx, &r->on_close_down, ASN1IMPL, l); });
  case primitive(7):
    index = 7;
    status = implicitInteger(ctx, &r->original_group_cache_priority, l);
    // The unsigned cast lets one comparison test both ends of the range 0 to 255, as -1 turns into
    // a very large number. There is no presence bit here: when the component is absent, the
    // default set in decodeGroup stands.
    if (status == ASN_OK && ASN1UINT(r->original_group_cache_priority) > 255)
      return constraintViolated(ctx, "object_p->original_group_cache_priority", r->original_group_cache_priority);
    return status;
  case constructed(8):
    index = 8;
    return optionalComponent(&r->m, R::m_items, [&] { return decodeItemList(ctx, items, ASN1IMPL, l); });
  }
  return kNotMine;
}

// Shared body of the plain group, the application and the scene. Each component is offered to the
// root, then to the common group set, and last to `own`, which handles the tags of the particular
// class. `mandatory` lists the indexes that have to turn up.
template <class R, class L, class F>
int decodeGroup(ASN1CTXT* ctx, R* r, ASN1TAG ownTag, int tagging, int length, L* items, int (*decodeItemList)(ASN1CTXT*, L*, int, int),
                F own, std::initializer_list<int> mandatory) {
  // The components only OR their bits into m, so it has to start from zero.
  r->m = 0;
  // The default priority, which remains unless component 7 overwrites it.
  r->original_group_cache_priority = 127;
  int status = decodeSet(ctx, ownTag, tagging, length, [&](ASN1TAG tag, int l, int& index) {
    MHEG_ASN1_TRY(rootComponent(ctx, &r->object_identifier, tag, index));
    MHEG_ASN1_TRY(groupComponent(ctx, r, tag, l, index, items, decodeItemList));
    return own(tag, l, index);
  }, mandatory);
  // Whatever was passed over inside, a file that needed more memory than its context may hold
  // is refused.
  if (status == ASN_OK && ctx->pool.exhausted) status = ASN_E_NOMEM;
  return status;
}

// The `own` step of a plain group, which adds nothing to the common components.
int noComponent(ASN1TAG, int, int&) { return kNotMine; }

} // namespace

// Reads the item's tag and hands the content to the decoder of its class. Success does not mean
// that an object was decoded: an item of an unknown class returns ASN_OK with t at 0, so users of
// the list must test t before they follow the pointer.
int asn1D_GroupItem(ASN1CTXT* ctx, GroupItem* object_p, int tagging, int length) {
  object_p->t = 0;
  object_p->u.record = nullptr;
  ASN1BUFSAVE start;
  // Taken before the tag is read, so that passOver can return to the start of the element.
  xu_SaveBufferState(ctx, &start);
  ASN1TAG tag;
  int l;
  // The last argument 1 moves the cursor past the tag and length, which is why the class decoders
  // are called with ASN1IMPL.
  int status = xd_tag_len(ctx, &tag, &l, 1);
  if (status != ASN_OK) return status;
  GroupItem* g = object_p;
  // A tag without a case, for example constructed(14) or constructed(23), leaves the switch with
  // the entry still empty and is passed over at the end.
  switch (tag) {
  case constructed(9):
    return classItem(ctx, g, GroupItem::T_resident_program, &g->u.resident_program, l, asn1D_ResidentProgramClass);
  case constructed(13):
    return classItem(ctx, g, GroupItem::T_font, &g->u.font, l, asn1D_FontClass);
  case constructed(15):
    return classItem(ctx, g, GroupItem::T_boolean_variable, &g->u.boolean_variable, l, asn1D_BooleanVariableClass);
  case constructed(16):
    return classItem(ctx, g, GroupItem::T_integer_variable, &g->u.integer_variable, l, asn1D_IntegerVariableClass);
  case constructed(17):
    return classItem(ctx, g, GroupItem::T_octet_string_variable, &g->u.octet_string_variable, l, asn1D_OctetStringVariableClass);
  case constructed(18):
    return classItem(ctx, g, GroupItem::T_object_reference_variable, &g->u.object_reference_variable, l, asn1D_ObjectRefVariableClass);
  case constructed(19):
    return classItem(ctx, g, GroupItem::T_content_reference_variable, &g->u.content_reference_variable, l,
                     asn1D_ContentRefVariableClass);
  case constructed(20):
    status = classItem(ctx, g, GroupItem::T_link, &g->u.link, l, asn1D_LinkClass);
    // The cursor is moved past the failed link, but the link's own error is still returned, so
    // decodeItems decides whether the list can go on. If the link cannot be passed over, that
    // error is returned instead.
    if (status != ASN_OK) {
      int passed = passOver(ctx, &start);
      if (passed != ASN_OK) return passed;
    }
    return status;
  case constructed(21):
    status = classItem(ctx, g, GroupItem::T_stream, &g->u.stream, l, asn1D_StreamClass);
    // Handled here and not in decodeItems, so that an application also survives such a stream. The
    // status of passing over replaces the error, while other stream errors go back to the caller
    // unchanged.
    if (status == ASN_E_INVOPT) {
      // A stream with a component of an unknown kind is dropped as an unknown item.
      status = passOver(ctx, &start);
      rtErrReset(&ctx->errInfo);
    }
    return status;
  case constructed(22):
    return classItem(ctx, g, GroupItem::T_bitmap, &g->u.bitmap, l, asn1D_BitmapClass);
  case constructed(24):
    return classItem(ctx, g, GroupItem::T_dynamic_line_art, &g->u.dynamic_line_art, l, asn1D_DynamicLineArtClass);
  case constructed(25):
    return classItem(ctx, g, GroupItem::T_rectangle, &g->u.rectangle, l, asn1D_RectangleClass);
  case constructed(26):
    return classItem(ctx, g, GroupItem::T_hotspot, &g->u.hotspot, l, asn1D_HotspotClass);
  case constructed(27):
    return classItem(ctx, g, GroupItem::T_switch_button, &g->u.switch_button, l, asn1D_SwitchButtonClass);
  case constructed(28):
    return classItem(ctx, g, GroupItem::T_push_button, &g->u.push_button, l, asn1D_PushButtonClass);
  case constructed(29):
    return classItem(ctx, g, GroupItem::T_text, &g->u.text, l, asn1D_TextClass);
  case constructed(30):
    return classItem(ctx, g, GroupItem::T_entry_field, &g->u.entry_field, l, asn1D_EntryFieldClass);
  case constructed(31):
    return classItem(ctx, g, GroupItem::T_hypertext, &g->u.hypertext, l, asn1D_HyperTextClass);
  case constructed(32):
    return classItem(ctx, g, GroupItem::T_slider, &g->u.slider, l, asn1D_SliderClass);
  case constructed(33):
    return classItem(ctx, g, GroupItem::T_token_group, &g->u.token_group, l, asn1D_TokenGroupClass);
  case constructed(34):
    return classItem(ctx, g, GroupItem::T_list_group, &g->u.list_group, l, asn1D_ListGroupClass);
  }
  // An item of a class this receiver does not decode, in either length form: passed over, its
  // entry left empty.
  return passOver(ctx, &start);
}

int asn1D_ApplicationClass_items(ASN1CTXT* ctx, ApplicationClass_items* object_p, int tagging, int length) {
  return decodeItems(ctx, object_p, tagging, length, ItemListKind::Application);
}

int asn1D_SceneClass_items(ASN1CTXT* ctx, SceneClass_items* object_p, int tagging, int length) {
  return decodeItems(ctx, object_p, tagging, length, ItemListKind::Scene);
}

// A plain group takes the strict rule of the application: the first item that fails ends the list.
int asn1D_GroupClass_items(ASN1CTXT* ctx, GroupClass_items* object_p, int tagging, int length) {
  return decodeItems(ctx, object_p, tagging, length, ItemListKind::Application);
}

// The tag selects the alternative and the value is then read with the length found here. Unlike an
// unknown group item, an unknown attribute is an error and is not passed over.
int asn1D_DefaultAttribute(ASN1CTXT* ctx, DefaultAttribute* object_p, int tagging, int length) {
  ASN1TAG tag;
  int l;
  int status = xd_tag_len(ctx, &tag, &l, 1);
  if (status != ASN_OK) return status;
  // The value is read into a local first, so a failed read changes neither the selector nor the
  // union.
  auto integer = [&](ASN1UINT selector, ASN1INT* slot) -> int {
    ASN1INT value;
    int s = implicitInteger(ctx, &value, l);
    if (s != ASN_OK) return s;
    *slot = value;
    object_p->t = selector;
    return ASN_OK;
  };
  // Colour is a CHOICE, and a tag put on a CHOICE is explicit in ASN.1: the colour's own tag
  // follows inside the element. An implicit decode would lose track of which colour form was sent.
  // The font body below is read in this way for the same reason.
  auto colour = [&](ASN1UINT selector, Colour** slot) {
    return pointerAlternative(ctx, &object_p->t, selector, slot, [&](Colour* c) { return explicitChoice(ctx, asn1D_Colour, c, l); });
  };
  DefaultAttribute* d = object_p;
  switch (tag) {
  case primitive(38): return integer(DefaultAttribute::T_character_set, &d->u.character_set);
  case constructed(39): return colour(DefaultAttribute::T_background_colour, &d->u.background_colour);
  case primitive(40): return integer(DefaultAttribute::T_text_content_hook, &d->u.text_content_hook);
  case constructed(41): return colour(DefaultAttribute::T_text_colour, &d->u.text_colour);
  case constructed(42):
    return pointerAlternative(ctx, &d->t, DefaultAttribute::T_font, &d->u.font,
                              [&](FontBody* f) { return explicitChoice(ctx, asn1D_FontBody, f, l); });
  case primitive(43):
    return pointerAlternative(ctx, &d->t, DefaultAttribute::T_font_attributes, &d->u.font_attributes,
                              [&](ASN1DynOctStr* o) { return implicitOctets(ctx, o, l); });
  case primitive(44): return integer(DefaultAttribute::T_interchanged_program_content_hook, &d->u.interchanged_program_content_hook);
  case primitive(45): return integer(DefaultAttribute::T_stream_content_hook, &d->u.stream_content_hook);
  case primitive(46): return integer(DefaultAttribute::T_bitmap_content_hook, &d->u.bitmap_content_hook);
  case primitive(47): return integer(DefaultAttribute::T_line_art_content_hook, &d->u.line_art_content_hook);
  case constructed(48): return colour(DefaultAttribute::T_button_ref_colour, &d->u.button_ref_colour);
  case constructed(49): return colour(DefaultAttribute::T_highlight_ref_colour, &d->u.highlight_ref_colour);
  case constructed(50): return colour(DefaultAttribute::T_slider_ref_colour, &d->u.slider_ref_colour);
  }
  return unknownAlternative(ctx);
}

int asn1D_ApplicationClass_default_attributes(ASN1CTXT* ctx, ApplicationClass_default_attributes* object_p, int tagging, int length) {
  return decodeList(ctx, object_p, constructed(37), tagging, length, asn1D_DefaultAttribute);
}

int asn1D_SceneCoordinateSystem(ASN1CTXT* ctx, SceneCoordinateSystem* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length).integer(&object_p->x_scene).integer(&object_p->y_scene).end();
}

int asn1D_AspectRatio(ASN1CTXT* ctx, AspectRatio* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length).integer(&object_p->width).integer(&object_p->height).end();
}

int asn1D_NextScene(ASN1CTXT* ctx, NextScene* object_p, int tagging, int length) {
  return Sequence(ctx, tagging, length)
      .octets(&object_p->scene_ref)
      .integer(&object_p->scene_weight)
      .check(ASN1UINT(object_p->scene_weight) <= 255, "object_p->scene_weight", object_p->scene_weight)
      .end();
}

int asn1D_SceneClass_next_scenes(ASN1CTXT* ctx, SceneClass_next_scenes* object_p, int tagging, int length) {
  return decodeList(ctx, object_p, constructed(55), tagging, length, asn1D_NextScene);
}

// Only the object identifier, index 0, has to be present, and the outer tag is that of a plain
// SET.
int asn1D_GroupClass(ASN1CTXT* ctx, GroupClass* object_p, int tagging, int length) {
  return decodeGroup(ctx, object_p, kSetTag, tagging, length, &object_p->items, asn1D_GroupClass_items, noComponent, {0});
}

// Adds components 35, 36, 37 and 249 to the common group set. All four are optional and have a bit
// in m, so a reader must test the bit before using the field.
int asn1D_ApplicationClass(ASN1CTXT* ctx, ApplicationClass* object_p, int tagging, int length) {
  ApplicationClass* a = object_p;
  return decodeGroup(ctx, a, kApplicationFileTag, tagging, length, &a->items, asn1D_ApplicationClass_items,
                     [&](ASN1TAG tag, int l, int& index) {
                       switch (tag) {
                       case constructed(35):
                         index = 35;
                         return optionalComponent(&a->m, ApplicationClass::m_on_spawn_close_down,
                                                  [&] { return asn1D_ActionClass(ctx, &a->on_spawn_close_down, ASN1IMPL, l); });
                       case constructed(36):
                         index = 36;
                         return optionalComponent(&a->m, ApplicationClass::m_on_restart,
                                                  [&] { return asn1D_ActionClass(ctx, &a->on_restart, ASN1IMPL, l); });
                       case constructed(37):
                         index = 37;
                         return optionalComponent(&a->m, ApplicationClass::m_default_attributes, [&] {
                           return asn1D_ApplicationClass_default_attributes(ctx, &a->default_attributes, ASN1IMPL, l);
                         });
                       case constructed(249):
                         index = 249;
                         return optionalComponent(&a->m, ApplicationClass::m_original_desktop_colour,
                                                  [&] { return explicitChoice(ctx, asn1D_Colour, &a->original_desktop_colour, l); });
                       }
                       return kNotMine;
                     },
                     {0});
}

int asn1D_SceneClass(ASN1CTXT* ctx, SceneClass* object_p, int tagging, int length) {
  SceneClass* s = object_p;
  // This component has no presence bit, so false has to be in place before decoding for scenes
  // that leave it out.
  s->moving_cursor = 0;
  return decodeGroup(ctx, s, kSceneFileTag, tagging, length, &s->items, asn1D_SceneClass_items,
                     [&](ASN1TAG tag, int l, int& index) {
                       switch (tag) {
                       // Components 51 and 52 set no presence bit. Both are in the mandatory list
                       // below, which is what guarantees that the two fields were filled when the
                       // decode succeeds.
                       case primitive(51):
                         index = 51;
                         return implicitInteger(ctx, &s->input_event_register, l);
                       case constructed(52):
                         index = 52;
                         return asn1D_SceneCoordinateSystem(ctx, &s->scene_coordinate_system, ASN1IMPL, l);
                       case constructed(53):
                         index = 53;
                         return optionalComponent(&s->m, SceneClass::m_aspect_ratio,
                                                  [&] { return asn1D_AspectRatio(ctx, &s->aspect_ratio, ASN1IMPL, l); });
                       case primitive(54):
                         index = 54;
                         return implicitBoolean(ctx, &s->moving_cursor, l);
                       case constructed(55):
                         index = 55;
                         return optionalComponent(&s->m, SceneClass::m_next_scenes,
                                                  [&] { return asn1D_SceneClass_next_scenes(ctx, &s->next_scenes, ASN1IMPL, l); });
                       case primitive(253):
                         index = 253;
                         return optionalComponent(&s->m, SceneClass::m_input_mask, [&] { return implicitOctets(ctx, &s->input_mask, l); });
                       }
                       return kNotMine;
                     },
                     {0, 51, 52});
}

int asn1D_InterchangedObject(ASN1CTXT* ctx, InterchangedObject* object_p, int tagging, int length) {
  ASN1TAG tag;
  int l;
  // The last argument 0 only looks at the tag. Both file decoders run with ASN1EXPL and read that
  // outer tag themselves, so it must still be ahead of the cursor.
  int status = xd_tag_len(ctx, &tag, &l, 0);
  if (status != ASN_OK) return status;
  if (tag == kApplicationFileTag)
    return pointerAlternative(ctx, &object_p->t, InterchangedObject::T_application, &object_p->u.application,
                              [&](ApplicationClass* a) { return asn1D_ApplicationClass(ctx, a, ASN1EXPL, 0); });
  if (tag == kSceneFileTag)
    return pointerAlternative(ctx, &object_p->t, InterchangedObject::T_scene, &object_p->u.scene,
                              [&](SceneClass* s) { return asn1D_SceneClass(ctx, s, ASN1EXPL, 0); });
  // Moves past the tag that was only looked at, so that unknownAlternative is called with the
  // cursor where the other CHOICE decoders here leave it. The same header has just been read with
  // success, so the result is not tested.
  xd_tag_len(ctx, &tag, &l, 1);
  return unknownAlternative(ctx);
}

// Returns null when there is no memory, when the outer header cannot be read or when the outer tag
// is not the expected one; nothing inside the element is decoded yet. The caller owns the context
// and gives it back through deleteAsnContext.
ASN1CTXT* createAsnContext(ASN1TAG expectedTag, const uint8_t* buffer, int length) {
  ASN1CTXT* ctx = new (std::nothrow) ASN1CTXT;
  if (!ctx) return nullptr;
  rtInitContext(ctx);
  ASN1TAG tag = 0;
  int outerLength = 0;
  // The tag is compared only after xd_setp has succeeded. From here on the context is initialised,
  // so a failure goes through deleteAsnContext and not a bare delete.
  if (xd_setp(ctx, buffer, length, &tag, &outerLength) != ASN_OK || tag != expectedTag) {
    deleteAsnContext(ctx);
    return nullptr;
  }
  return ctx;
}

// Accepts null. Item arrays decoded with this context live in its memory, so the decoded
// application or scene must not be used afterwards.
void deleteAsnContext(ASN1CTXT* ctx) {
  if (!ctx) return;
  // Has to come before the delete, because the context holds the record of what was allocated.
  xu_freeall(ctx);
  delete ctx;
}
