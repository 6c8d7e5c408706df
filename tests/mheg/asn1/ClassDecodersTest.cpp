// The object classes, the application and the scene, from bytes written here.
#include "tests/mheg/asn1/DecoderSupport.h"

namespace {

using namespace berbytes;

// Adds nothing to DecoderTest beyond a suite name. The tests compare statuses as plain numbers: -8
// goes with a required component that is absent, -9 with a component the class does not have, -23
// with a value or size out of range. A decode whose record is read afterwards stands under
// ASSERT_EQ, so no field of a failed decode is looked at.
class ClassDecoders : public DecoderTest {};

Bytes id(long n = 1) { return integer(n); }
// The box of 10 by 20 that visible classes require. Unequal sides let a test notice if the two
// lengths are swapped.
Bytes box() { return ctxc(76, {integer(10), integer(20)}); }
Bytes link() { return ctxc(62, {integer(1), enumerated(14)}); }
Bytes appFile(std::initializer_list<Bytes> parts) { return element({0xA0}, cat(parts)); }
Bytes sceneFile(std::initializer_list<Bytes> parts) { return element({0xA1}, cat(parts)); }
// Two sibling components, [51] and [52], joined without a wrapper, so the result can be placed
// straight among the parts of sceneFile. A scene needs both.
Bytes sceneGeometry() { return cat({ctxInt(51, 1), ctxc(52, {integer(720), integer(576)})}); }
// Builds a text item that is complete by itself: identifier and box come first and the extra
// components follow in the order given. With no extras it is the smallest text that decodes.
Bytes text(std::initializer_list<Bytes> extra) {
  Bytes body = cat({id(), box()});
  for (const Bytes& b : extra) body.insert(body.end(), b.begin(), b.end());
  return element({0xBD}, body); // [29]
}

TEST_F(ClassDecoders, IngredientDefaultsAndRepeatedComponents) {
  IngredientClass font;
  ASSERT_EQ(0, decode(setOf({id()}), &font, asn1D_FontClass));
  // The record is zeroed before decoding, so a 1 here can only have been written by the decoder as
  // the default.
  EXPECT_EQ(1, font.initially_active);
  EXPECT_EQ(0, font.shared);
  // The mask m reports optional components that were present. Filling in a default sets no bit.
  EXPECT_EQ(0u, font.m);
  // Two original contents: the later stands, and what follows the repetition is still read.
  ASSERT_EQ(0, decode(setOf({id(), ctxc(58, {octets("one")}), ctxc(58, {octets("two")}), ctxBool(59, true)}), &font,
                      asn1D_FontClass));
  // The qualified ::text is the octet string reader of DecoderSupport.h, not the item builder
  // above.
  EXPECT_EQ("two", ::text(*font.original_content.u.included_content));
  EXPECT_NE(0, font.shared);
  // A repetition does not excuse a missing object identifier.
  EXPECT_EQ(-8, decode(setOf({ctxBool(59, true), ctxBool(59, false)}), &font, asn1D_FontClass));
  // [64] is the name of a program, as used in the next test. A font has no such component, and
  // decoded directly it is refused, not skipped.
  EXPECT_EQ(-9, decode(setOf({id(), ctxInt(64, 1)}), &font, asn1D_FontClass));
}

TEST_F(ClassDecoders, ProgramsVariablesLinksStreams) {
  ProgramClass program;
  EXPECT_EQ(-8, decode(setOf({id()}), &program, asn1D_ResidentProgramClass));
  ASSERT_EQ(0, decode(setOf({id(), ctxOctets(64, "GCD")}), &program, asn1D_ResidentProgramClass));
  EXPECT_EQ("GCD", ::text(program.name));
  EXPECT_EQ(1, program.initially_available);

  VariableClass variable;
  // [67] wraps a choice, so the tag inside it picks the alternative: [69] selects the content
  // reference.
  ASSERT_EQ(0, decode(setOf({id(), ctxc(67, {ctxOctets(69, "/c")})}), &variable, asn1D_BooleanVariableClass));
  EXPECT_EQ(unsigned(OriginalValue::T_content_reference), variable.original_value.t);

  LinkClass l;
  ASSERT_EQ(0, decode(setOf({id(), link(), ctxc(63, {ctxc(249, {integer(1)})})}), &l, asn1D_LinkClass));
  // The effect is present, which satisfies the requirement, but its one element [249] gives no
  // action and is not counted. Unknown items of a group differ: they keep an empty entry.
  EXPECT_EQ(0u, l.link_effect.n);
  EXPECT_EQ(-8, decode(setOf({id(), link()}), &l, asn1D_LinkClass));

  StreamClass stream;
  ASSERT_EQ(0, decode(setOf({id()}), &stream, asn1D_StreamClass));
  EXPECT_EQ(0u, stream.m & StreamClass::m_multiplex);
  EXPECT_EQ(2, stream.storage);
  EXPECT_EQ(1u, stream.looping);
  // The leading zero octet keeps the five-octet integer positive. Without it the four 0xFF octets
  // would mean -1 in BER; with it the value is 4294967295, the largest that 32 unsigned bits hold.
  ASSERT_EQ(0, decode(setOf({id(), ctxc(92, {ctxc(95, {id(2), ctxInt(98, 3)})}), ctx(94, {0x00, 0xFF, 0xFF, 0xFF, 0xFF})}), &stream,
                      asn1D_StreamClass));
  EXPECT_EQ(0xFFFFFFFFu, stream.looping);
  ASSERT_EQ(1u, stream.multiplex.n);
  EXPECT_EQ(3, stream.multiplex.elem[0].u.audio->component_tag);
  // [97] is no known kind of stream component. Decoding the stream directly reports this as -11,
  // while the application test below sees the same content inside an item become an empty entry.
  EXPECT_EQ(-11, decode(setOf({id(), ctxc(92, {ctxc(97, {id(2)})})}), &stream, asn1D_StreamClass));
  // The same contents were enough for the audio component [95] above, but [96] requires a further
  // component.
  EXPECT_EQ(-8, decode(setOf({id(), ctxc(92, {ctxc(96, {id(2), ctxInt(98, 3)})})}), &stream, asn1D_StreamClass));
}

TEST_F(ClassDecoders, TokenAndListGroups) {
  TokenGroupClass tg;
  ASSERT_EQ(0, decode(setOf({id()}), &tg, asn1D_TokenGroupClass));
  EXPECT_EQ(0u, tg.m);
  ASSERT_EQ(0, decode(setOf({id(), ctxc(71, {seq({integer(4)})}), ctxc(72, {null(), seq({ctxc(115, {integer(1)})})})}), &tg,
                      asn1D_TokenGroupClass));
  // The item holds only its visible object, so the mask of the item is 0 although the group has
  // items.
  EXPECT_EQ(0u, tg.token_group_items.elem[0].m);
  // A null slot takes up an entry like a slot with actions, so the second slot stays at index 1.
  ASSERT_EQ(2u, tg.no_token_action_slots.n);
  EXPECT_EQ(unsigned(ActionSlot::T_null), tg.no_token_action_slots.elem[0].t);
  EXPECT_EQ(1u, tg.no_token_action_slots.elem[1].u.action_class->n);
  // The slots may be left out altogether, but a list that is present must not be empty.
  EXPECT_EQ(-23, decode(setOf({id(), ctxc(72, {})}), &tg, asn1D_TokenGroupClass));
  ListGroupClass lg;
  // The identifier alone is enough for a token group, not for a list group.
  EXPECT_EQ(-8, decode(setOf({id()}), &lg, asn1D_ListGroupClass));
}

TEST_F(ClassDecoders, VisibleDefaultsAndChecks) {
  BitmapClass bitmap;
  ASSERT_EQ(0, decode(setOf({id(), box()}), &bitmap, asn1D_BitmapClass));
  EXPECT_EQ(0, bitmap.original_transparency);
  // 100 is the highest transparency accepted; 101 on the next line is the first value refused.
  EXPECT_EQ(0, decode(setOf({id(), box(), ctxInt(80, 100)}), &bitmap, asn1D_BitmapClass));
  EXPECT_EQ(-23, decode(setOf({id(), box(), ctxInt(80, 101)}), &bitmap, asn1D_BitmapClass));

  LineArtClass rect;
  ASSERT_EQ(0, decode(setOf({id(), box()}), &rect, asn1D_RectangleClass));
  EXPECT_EQ(1, rect.bordered_bounding_box);
  EXPECT_EQ(1, rect.original_line_width);
  EXPECT_EQ(1u, rect.original_line_style);
  EXPECT_EQ(0u, rect.m);

  TextClass t;
  ASSERT_EQ(0, decode(setOf({id(), box()}), &t, asn1D_TextClass));
  EXPECT_EQ(1, t.horizontal_justification);
  EXPECT_EQ(1, t.vertical_justification);
  EXPECT_EQ(2, t.line_orientation);
  EXPECT_EQ(1, t.start_corner);
  EXPECT_EQ(0, t.text_wrapping);
  // [101] is not a component of a text, so a valid boolean under that tag still fails.
  EXPECT_EQ(-9, decode(setOf({id(), box(), ctxBool(101, true)}), &t, asn1D_TextClass));
  EXPECT_EQ(-8, decode(setOf({id()}), &t, asn1D_TextClass));

  EntryFieldClass entry;
  ASSERT_EQ(0, decode(setOf({id(), box()}), &entry, asn1D_EntryFieldClass));
  EXPECT_EQ(3, entry.input_type);
  EXPECT_EQ(0, entry.obscured_input);
  EXPECT_EQ(0, entry.max_length);
  EXPECT_EQ(-9, decode(setOf({id(), box(), ctxc(50, {integer(1)})}), &entry, asn1D_EntryFieldClass));

  SwitchButtonClass sw;
  // Identifier and box do not complete a switch button, whereas the push button below decodes with
  // them and merely leaves its label bit clear.
  EXPECT_EQ(-8, decode(setOf({id(), box()}), &sw, asn1D_SwitchButtonClass));
  PushButtonClass push;
  ASSERT_EQ(0, decode(setOf({id(), box()}), &push, asn1D_PushButtonClass));
  EXPECT_EQ(0u, push.m & PushButtonClass::m_original_label);

  SliderClass slider;
  // Orientation [102] and maximum value [103] are both required. Each is left out once, so neither
  // check can hide behind the other.
  EXPECT_EQ(-8, decode(setOf({id(), box(), ctxInt(103, 10)}), &slider, asn1D_SliderClass));
  EXPECT_EQ(-8, decode(setOf({id(), box(), ctx(102, {1})}), &slider, asn1D_SliderClass));
  ASSERT_EQ(0, decode(setOf({id(), box(), ctx(102, {1}), ctxInt(103, 10)}), &slider, asn1D_SliderClass));
  EXPECT_EQ(1, slider.min_value);
  EXPECT_EQ(1, slider.step_size);
  EXPECT_EQ(1, slider.slider_style);
}

TEST_F(ClassDecoders, AbstractClasses) {
  VisibleClass visible;
  EXPECT_EQ(-8, decode(setOf({id()}), &visible, asn1D_VisibleClass));
  ASSERT_EQ(0, decode(setOf({id(), box(), ctxc(77, {integer(1), integer(2)})}), &visible, asn1D_VisibleClass));
  // Equality with a single bit shows that the box, being required, has no part in the mask. Only
  // the optional position [77] does.
  EXPECT_EQ(unsigned(VisibleClass::m_original_position), visible.m);
  InteractibleClass interactible;
  // No component is required here, so an empty set decodes and still receives its default.
  ASSERT_EQ(0, decode(setOf({}), &interactible, asn1D_InteractibleClass));
  EXPECT_EQ(1, interactible.engine_resp);
  RootClass root;
  EXPECT_EQ(-9, decode(setOf({id(), ctxBool(56, true)}), &root, asn1D_RootClass));
}

TEST_F(ClassDecoders, ApplicationItemsAndComponents) {
  ApplicationClass app;
  // Four items go in and four entries come out. [12] and [14] leave entries with selector 0, so
  // the text stays at index 1 and the variable at index 3; code that walks the items must expect
  // such gaps.
  ASSERT_EQ(0, decode(appFile({id(0), ctxc(8, {ctxc(12, {id(2)}), text({}), ctxc(14, {id(3)}), ctxc(15, {id(4), ctxc(67, {boolean(true)})})})}),
                      &app, asn1D_ApplicationClass));
  ASSERT_EQ(4u, app.items.n);
  EXPECT_EQ(0u, app.items.elem[0].t);
  EXPECT_EQ(unsigned(GroupItem::T_text), app.items.elem[1].t);
  EXPECT_EQ(0u, app.items.elem[2].t);
  EXPECT_EQ(unsigned(GroupItem::T_boolean_variable), app.items.elem[3].t);
  EXPECT_EQ(127, app.original_group_cache_priority);
  EXPECT_EQ(0u, app.m & (ApplicationClass::m_standard_identifier | ApplicationClass::m_standard_version));

  // The application fails on a text with the unknown attribute [200], while the scene test below
  // accepts the same text as an empty entry.
  EXPECT_EQ(-9, decode(appFile({id(0), ctxc(8, {text({ctxInt(200, 1)})})}), &app, asn1D_ApplicationClass));
  EXPECT_EQ(-23, decode(appFile({id(0), ctxInt(3, 2)}), &app, asn1D_ApplicationClass));
  // The cache priority runs from 0 to 255. Both ends are crossed below: 256 is one too many, and
  // -1 must not be taken for a large unsigned value.
  EXPECT_EQ(0, decode(appFile({id(0), ctxInt(7, 255)}), &app, asn1D_ApplicationClass));
  EXPECT_EQ(-23, decode(appFile({id(0), ctxInt(7, 256)}), &app, asn1D_ApplicationClass));
  EXPECT_EQ(-23, decode(appFile({id(0), ctxInt(7, -1)}), &app, asn1D_ApplicationClass));
  ASSERT_EQ(0, decode(appFile({id(0), ctxc(249, {integer(3)})}), &app, asn1D_ApplicationClass));
  EXPECT_EQ(unsigned(ApplicationClass::m_original_desktop_colour), app.m);
  // [253] is the input mask, a component of scenes only; the scene test decodes it.
  EXPECT_EQ(-9, decode(appFile({id(0), ctxOctets(253, "m")}), &app, asn1D_ApplicationClass));
  // A stream whose multiplex holds an unknown kind of component leaves an empty entry.
  ASSERT_EQ(0, decode(appFile({id(0), ctxc(8, {ctxc(21, {id(2), ctxc(92, {ctxc(97, {id(3)})})}), text({})})}), &app,
                      asn1D_ApplicationClass));
  ASSERT_EQ(2u, app.items.n);
  EXPECT_EQ(0u, app.items.elem[0].t);
  EXPECT_EQ(unsigned(GroupItem::T_text), app.items.elem[1].t);
  ASSERT_EQ(0, decode(appFile({id(0), ctxc(37, {ctxInt(38, 2), ctxc(39, {integer(4)}), ctxc(42, {octets("rec://font/uk1")})})}), &app,
                      asn1D_ApplicationClass));
  ASSERT_EQ(3u, app.default_attributes.n);
  // Attributes keep the order in which they were encoded, so [42], the third one, is the font at
  // index 2.
  EXPECT_EQ(unsigned(DefaultAttribute::T_font), app.default_attributes.elem[2].t);
}

TEST_F(ClassDecoders, SceneItemsAndComponents) {
  SceneClass scene;
  // A text with an unknown attribute leaves an empty entry; the items after it decode.
  ASSERT_EQ(0, decode(sceneFile({id(0), ctxc(8, {text({ctxInt(200, 1)}), text({})}), sceneGeometry()}), &scene, asn1D_SceneClass));
  // The failed text still counts, so the good one is found at index 1, not 0.
  ASSERT_EQ(2u, scene.items.n);
  EXPECT_EQ(0u, scene.items.elem[0].t);
  EXPECT_EQ(unsigned(GroupItem::T_text), scene.items.elem[1].t);
  EXPECT_EQ(0, scene.moving_cursor);
  EXPECT_EQ(0u, scene.m & SceneClass::m_aspect_ratio);
  // A link without its effect fails the scene.
  EXPECT_EQ(-8, decode(sceneFile({id(0), ctxc(8, {ctxc(20, {id(2), link()})}), sceneGeometry()}), &scene, asn1D_SceneClass));
  // Only half of the geometry is given: [51] without the coordinate system [52].
  EXPECT_EQ(-8, decode(sceneFile({id(0), ctxInt(51, 1)}), &scene, asn1D_SceneClass));
  EXPECT_EQ(-23, decode(sceneFile({id(0), sceneGeometry(), ctxc(55, {seq({octets("/s"), integer(256)})})}), &scene, asn1D_SceneClass));
  ASSERT_EQ(0, decode(sceneFile({id(0), sceneGeometry(), ctxOctets(253, "\x01\x02")}), &scene, asn1D_SceneClass));
  // The two geometry components are required and set no bits, so the input mask stands alone in m.
  EXPECT_EQ(unsigned(SceneClass::m_input_mask), scene.m);
  // An unknown item of indefinite length is passed over like a definite one.
  Bytes unknown = indefinite({0xAC}, id(5)); // [12]
  // To pass over this item the decoder must find its end-of-contents octets, as no length tells
  // where the next item starts. The text decoding at index 1 shows that it landed in the right
  // place.
  ASSERT_EQ(0, decode(sceneFile({id(0), ctxc(8, {unknown, text({})}), sceneGeometry()}), &scene, asn1D_SceneClass));
  ASSERT_EQ(2u, scene.items.n);
  EXPECT_EQ(unsigned(GroupItem::T_text), scene.items.elem[1].t);
  // Items that cannot be counted (an element longer than the list holds) fail the scene.
  Bytes items = {0xA8, 0x06, 0xBD, 0x02, 0x02, 0x01, 0x01, 0xBD, 0x10};
  Bytes body = cat({id(0), items, sceneGeometry()});
  EXPECT_EQ(-5, decode(element({0xA1}, body), &scene, asn1D_SceneClass));
}

TEST_F(ClassDecoders, BothLengthFormsGiveTheSameScene) {
  SceneClass a, b;
  ASSERT_EQ(0, decode(sceneFile({id(0), ctxc(8, {text({ctxc(41, {integer(7)})})}), sceneGeometry()}), &a, asn1D_SceneClass));
  // Tag 41 does not fit the low five bits of one identifier octet, so it is written as 0xBF
  // followed by 0x29, which is 41. Identifier and box keep definite lengths inside the indefinite
  // text, so the two forms are also mixed.
  Bytes t = indefinite({0xBD}, cat({id(), box(), indefinite({0xBF, 0x29}, integer(7))}));
  ASSERT_EQ(0, decode(indefinite({0xA1}, cat({id(0), indefinite({0xA8}, t), sceneGeometry()})), &b, asn1D_SceneClass));
  // Both scenes can be read here because the fixture keeps the context of each decode until the
  // test ends.
  for (SceneClass* s : {&a, &b}) {
    ASSERT_EQ(1u, s->items.n);
    const TextClass* tc = s->items.elem[0].u.text;
    EXPECT_EQ(unsigned(TextClass::m_text_colour), tc->m);
    EXPECT_EQ(7, tc->text_colour.u.colour_index);
    EXPECT_EQ(20, tc->original_box_size.y_length);
    EXPECT_EQ(720, s->scene_coordinate_system.x_scene);
  }
}

TEST_F(ClassDecoders, CapsOfTheContext) {
  // 100,000 entry fields, each with only a component no entry field has: every one is passed
  // over in a scene, but their records exhaust the pool (16 MiB at most).
  Bytes items;
  // Each item takes four octets: [30] with length 2, holding an empty [0]. The input is only
  // 400,000 octets, but 16 MiB shared by 100,000 items leaves about 167 bytes for each, and the
  // decoded records need more.
  for (int i = 0; i < 100000; ++i) items.insert(items.end(), {0xBE, 0x02, 0x80, 0x00});
  SceneClass scene;
  EXPECT_EQ(-12, decode(sceneFile({id(0), element({0xA8}, items), sceneGeometry()}), &scene, asn1D_SceneClass));
  // The context of the failed decode is still alive through last_, so its pool can be examined:
  // the refusal came before the ceiling was passed, not after.
  EXPECT_LE(last_->pool.used, ASN_K_POOLCEILING);

  // An item nested 65 levels deep in the indefinite form.
  Bytes nested = {0x05, 0x00};
  // Every round wraps the previous bytes in one more sequence, so the null ends up inside 65 of
  // them, with the unknown item [12] around the whole.
  for (int i = 0; i < 65; ++i) nested = indefinite({0x30}, nested);
  // Unknown items are normally passed over, as shown above, but finding the end of this one means
  // following every level, and the depth limit turns that into a failure of the scene.
  EXPECT_EQ(-5, decode(sceneFile({id(0), ctxc(8, {indefinite({0xAC}, nested)}), sceneGeometry()}), &scene, asn1D_SceneClass));

  // A tag number beyond 13 bits.
  EXPECT_EQ(-21, decode(sceneFile({id(0), element(identifier(Context, true, 8307), integer(1)), sceneGeometry()}), &scene,
                        asn1D_SceneClass));
}

} // namespace
