// Elementary actions and action lists, from bytes written here.
#include "tests/mheg/asn1/DecoderSupport.h"

namespace {

using namespace berbytes;

// Feeds hand-built BER elements to the action decoders and checks the status, the selector t of
// each choice, the presence mask m of optional parts and the values. An action list leaves out an
// action it cannot decode and still returns 0, while decoding a single action reports the failure
// as a negative status. Most tests decode into the same object again and again, so a result must
// not keep anything from the decode before. The choices hold pointers, so checks that guard a
// dereference are ASSERTs.
class ActionDecoders : public DecoderTest {};

// A bare INTEGER stands for a direct internal reference, here to object 5. It comes first in the
// contents of the actions below.
Bytes target() { return integer(5); }

TEST_F(ActionDecoders, AnUndecodableActionIsDroppedAndTheRestKeptInOrder) {
  ActionClass list;
  // The tag that cannot be decoded, 249, sits between two good ones, so the launch must move up to
  // index 1 with no gap left behind.
  Bytes bytes = seq({ctxc(115, {target()}), ctxc(249, {target()}), ctxc(166, {integer(6)})});
  ASSERT_EQ(0, decode(bytes, &list, asn1D_ActionClass));
  ASSERT_EQ(2u, list.n);
  EXPECT_EQ(unsigned(ElementaryAction::T_activate), list.elem[0].t);
  EXPECT_EQ(5, list.elem[0].u.activate->u.direct_reference->u.internal_reference);
  EXPECT_EQ(unsigned(ElementaryAction::T_launch), list.elem[1].t);
  EXPECT_EQ(6, list.elem[1].u.launch->u.direct_reference->u.internal_reference);

  struct Case {
    const char* what;
    Bytes action;
  } dropped[] = {
      {"a BOOLEAN where a generic integer stands", ctxc(116, {target(), boolean(true)})},
      {"the primitive form of a known tag", ctx(116, integer(1))},
      {"a call with an empty parameter list", ctxc(120, {target(), integer(1), seq({})})},
      {"a target with a negative reference", ctxc(115, {integer(-1)})},
  };
  // Each bad action is alone in its list, so n must be 0. The list still held two entries before
  // the first case, which shows that n starts afresh on each decode.
  for (const Case& c : dropped) {
    ASSERT_EQ(0, decode(seq({c.action}), &list, asn1D_ActionClass)) << c.what;
    EXPECT_EQ(0u, list.n) << c.what;
  }
  // A tag number beyond 13 bits is refused, not read as [115] (activate).
  EXPECT_EQ(-21, decode(seq({ctxc(8307, {target()})}), &list, asn1D_ActionClass));
  // An empty action list decodes to no actions.
  ASSERT_EQ(0, decode(seq({}), &list, asn1D_ActionClass));
  EXPECT_EQ(0u, list.n);
}

TEST_F(ActionDecoders, SelectorsOfTheProfileAdditions) {
  // The selectors run on without gaps but the tags do not: 249 and 253 are skipped. The difference
  // is 126 up to tag 248, 127 for 250 to 252, and 128 for 254, so one cannot be computed from the
  // other with a single offset.
  struct Case {
    unsigned tag;
    unsigned selector;
    Bytes parameters;
  } cases[] = {
      {237, 111, ctxc(230, {integer(3)})},
      {238, 112, cat({integer(1), integer(2), integer(3)})},
      {239, 113, integer(4)},
      {240, 114, ctxc(231, {octets("\x01\x02\x03\x04")})},
      {241, 115, octets("plain")},
      {242, 116, cat({integer(1), integer(2)})},
      {243, 117, cat({integer(1), integer(2)})},
      {244, 118, integer(9)},
      {245, 119, integer(9)},
      {246, 120, cat({integer(1), integer(2)})},
      {247, 121, cat({integer(1), integer(2)})},
      {248, 122, cat({integer(1), integer(2), integer(3)})},
      {250, 123, ctxc(230, {integer(3)})},
      {251, 124, integer(9)},
      {252, 125, integer(9)},
      {254, 126, octets("mask")},
  };
  for (const Case& c : cases) {
    ElementaryAction a;
    // Parameters made with cat() lie side by side after the target, with no sequence around them.
    Bytes bytes = element(identifier(Context, true, c.tag), cat({target(), c.parameters}));
    ASSERT_EQ(0, decode(bytes, &a, asn1D_ElementaryAction)) << c.tag;
    EXPECT_EQ(c.selector, a.t) << c.tag;
  }
  ElementaryAction a;
  // 253 is the second gap in the tags. Decoded on its own it gives an error, and selector 0 shows
  // that no alternative was chosen.
  EXPECT_EQ(-11, decode(ctxc(253, {target()}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(0u, a.t);
}

TEST_F(ActionDecoders, OptionalComponentsOfParameters) {
  ElementaryAction a;
  ASSERT_EQ(0, decode(ctxc(222, {target(), integer(2)}), &a, asn1D_ElementaryAction));
  ASSERT_EQ(unsigned(ElementaryAction::T_transition_to), a.t);
  EXPECT_EQ(0u, a.u.transition_to->m);
  EXPECT_EQ(unsigned(ConnectionTagOrNull::T_connection_tag), a.u.transition_to->connection_tag_or_null.t);
  // The NULL fills the place of the connection tag, so the integer 7 after it is read as the
  // transition effect. Without it, 7 would be taken for the tag.
  ASSERT_EQ(0, decode(ctxc(222, {target(), null(), integer(7)}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(unsigned(TransitionTo::m_transition_effect), a.u.transition_to->m);
  EXPECT_EQ(unsigned(ConnectionTagOrNull::T_null), a.u.transition_to->connection_tag_or_null.t);
  EXPECT_EQ(7, a.u.transition_to->transition_effect.u.integer);

  ASSERT_EQ(0, decode(ctxc(210, {target(), integer(1)}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(0u, a.u.set_timer->m);
  // There are two masks: the outer one says that a new timer is present, the inner one whether
  // that timer carries its own optional boolean. Here only the outer bit is set.
  ASSERT_EQ(0, decode(ctxc(210, {target(), integer(1), seq({integer(500)})}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(unsigned(SetTimer::m_new_timer), a.u.set_timer->m);
  EXPECT_EQ(0u, a.u.set_timer->new_timer.m);
  EXPECT_EQ(500, a.u.set_timer->new_timer.timer_value.u.integer);
  ASSERT_EQ(0, decode(ctxc(210, {target(), integer(1), seq({integer(500), boolean(true)})}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(unsigned(NewTimer::m_absolute_time), a.u.set_timer->new_timer.m);

  // Leaving the parameter list out is valid and gives a mask of 0, whereas the list test above
  // drops a call whose parameter list is present but empty.
  ASSERT_EQ(0, decode(ctxc(120, {target(), integer(8)}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(0u, a.u.call->m);
  // The context tag picks the kind of each parameter: 226 wraps an integer and 227 an octet
  // string.
  ASSERT_EQ(0, decode(ctxc(120, {target(), integer(8), seq({ctxc(226, {integer(1)}), ctxc(227, {octets("s")})})}), &a,
                      asn1D_ElementaryAction));
  ASSERT_EQ(unsigned(Call::m_parameters), a.u.call->m);
  ASSERT_EQ(2u, a.u.call->parameters.n);
  EXPECT_EQ(unsigned(Parameter::T_new_generic_integer), a.u.call->parameters.elem[0].t);
  EXPECT_EQ("s", text(*a.u.call->parameters.elem[1].u.new_generic_octetstring->u.octetstring));

  ASSERT_EQ(0, decode(ctxc(184, {target(), integer(3), enumerated(14), ctxc(226, {integer(2)})}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(unsigned(SendEvent::m_emulated_event_data), a.u.send_event->m);
  EXPECT_EQ(14, a.u.send_event->emulated_event_type);
  // The previous decode set the mask for this same action, so 0 here shows that the bit does not
  // survive into the next result.
  ASSERT_EQ(0, decode(ctxc(184, {target(), integer(3), enumerated(14)}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(0u, a.u.send_event->m);
}

TEST_F(ActionDecoders, ShapedParameters) {
  ElementaryAction a;
  ASSERT_EQ(0, decode(ctxc(130, {target(), integer(1), integer(2), integer(3), integer(4), integer(5), integer(6)}), &a,
                      asn1D_ElementaryAction));
  ASSERT_EQ(unsigned(ElementaryAction::T_draw_arc), a.t);
  // The six integers after the target fill value[0] to value[5] in order, so the last must be 6.
  EXPECT_EQ(6, a.u.draw_arc->value[5].u.integer);
  // One integer short: the mandatory arc angle is missing.
  EXPECT_EQ(-8, decode(ctxc(130, {target(), integer(1), integer(2), integer(3), integer(4), integer(5)}), &a,
                       asn1D_ElementaryAction));
  ASSERT_EQ(0, decode(ctxc(140, {target(), integer(2), integer(9)}), &a, asn1D_ElementaryAction));
  EXPECT_EQ(9, a.u.get_cell_item->result.u.internal_reference);
  // Two wrappers, two choices: 228 selects an object reference as the new value, and 236 inside it
  // makes that reference indirect.
  ASSERT_EQ(0, decode(ctxc(212, {target(), ctxc(228, {ctxc(236, {integer(4)})})}), &a, asn1D_ElementaryAction));
  // Points into a, so it must not be used after the next decode into a.
  const NewVariableValue& v = a.u.set_variable->new_variable_value;
  ASSERT_EQ(unsigned(NewVariableValue::T_new_generic_object_reference), v.t);
  EXPECT_EQ(unsigned(GenericObjectReference::T_indirect_reference), v.u.new_generic_object_reference->t);
  // Each coordinate chooses its form separately: the second point has a direct x of 3 and a y read
  // through a reference.
  ASSERT_EQ(0, decode(ctxc(133, {target(), seq({seq({integer(1), integer(2)}), seq({integer(3), ctxc(236, {integer(4)})})})}), &a,
                      asn1D_ElementaryAction));
  ASSERT_EQ(2u, a.u.draw_polygon->pointlist.n);
  EXPECT_EQ(unsigned(GenericInteger::T_indirect_reference), a.u.draw_polygon->pointlist.elem[1].y.t);
}

} // namespace
