// The frame and the shared value types, from bytes written here.
#include "tests/mheg/asn1/DecoderSupport.h"

namespace {

using namespace berbytes;

class ValueDecoders : public DecoderTest {};

TEST_F(ValueDecoders, ContextsAreMadeOnlyForTheExpectedOuterTag) {
  // The BER bytes are A1 03 02 01 00: a one-byte tag, the length 3, then INTEGER 0. Index 1 is
  // therefore the length byte that is overwritten below.
  Bytes scene = ctxc(1, {integer(0)});
  ASN1CTXT* c = createAsnContext(kSceneFileTag, scene.data(), int(scene.size()));
  ASSERT_NE(nullptr, c);
  // Checking the outer tag does not consume it, so a decoder given this context still starts at
  // the tag itself.
  EXPECT_EQ(0, c->byteIndex);
  deleteAsnContext(c);
  EXPECT_EQ(nullptr, createAsnContext(kApplicationFileTag, scene.data(), int(scene.size())));
  Bytes longer = scene;
  longer[1] = 0x10; // claims more than the buffer holds
  EXPECT_EQ(nullptr, createAsnContext(kSceneFileTag, longer.data(), int(longer.size())));
  EXPECT_EQ(nullptr, createAsnContext(kSceneFileTag, scene.data(), 0));
}

TEST_F(ValueDecoders, ObjectReferences) {
  ObjectReference r;
  EXPECT_EQ(0, decode(integer(0), &r, asn1D_ObjectReference));
  EXPECT_EQ(unsigned(ObjectReference::T_internal_reference), r.t);
  // The INTEGER tag selects the internal reference, so -1 fails on its value (-23). The OCTET
  // STRING further down matches neither alternative and fails on its tag (-11).
  EXPECT_EQ(-23, decode(integer(-1), &r, asn1D_ObjectReference));
  EXPECT_STREQ("object_p->u.internal_reference", last_->errInfo.parms[0].text);
  EXPECT_EQ(0u, r.t); // a failed CHOICE leaves its selector

  ASSERT_EQ(0, decode(seq({octets(""), integer(7)}), &r, asn1D_ObjectReference));
  ASSERT_EQ(unsigned(ObjectReference::T_external_reference), r.t);
  // An empty group identifier has a null data pointer as well as a zero count, so readers must go
  // by the count.
  EXPECT_EQ(0u, r.u.external_reference->group_identifier.numocts);
  EXPECT_EQ(nullptr, r.u.external_reference->group_identifier.data);
  EXPECT_EQ(7, r.u.external_reference->object_number);
  EXPECT_EQ(-23, decode(seq({octets("a"), integer(-2)}), &r, asn1D_ObjectReference));
  EXPECT_EQ(-11, decode(octets("x"), &r, asn1D_ObjectReference));
  // A SEQUENCE that ends before its mandatory object number fails instead of leaving it unwritten.
  EXPECT_EQ(-8, decode(seq({octets("a")}), &r, asn1D_ObjectReference));
}

TEST_F(ValueDecoders, GenericValues) {
  GenericInteger gi;
  // Tag 236 is above 30, so it is written in the long form BF 81 6C (128 + 108). It wraps the
  // whole reference, and the SEQUENCE inside then selects the external form.
  ASSERT_EQ(0, decode(ctxc(236, {seq({octets("/a"), integer(3)})}), &gi, asn1D_GenericInteger));
  ASSERT_EQ(unsigned(GenericInteger::T_indirect_reference), gi.t);
  ASSERT_EQ(unsigned(ObjectReference::T_external_reference), gi.u.indirect_reference->t);
  EXPECT_EQ("/a", text(gi.u.indirect_reference->u.external_reference->group_identifier));
  EXPECT_EQ(-11, decode(boolean(true), &gi, asn1D_GenericInteger));

  GenericObjectReference go;
  // One INTEGER tag settles two nested choices: the direct reference, and within it the internal
  // reference.
  ASSERT_EQ(0, decode(integer(12), &go, asn1D_GenericObjectReference));
  ASSERT_EQ(unsigned(GenericObjectReference::T_direct_reference), go.t);
  EXPECT_EQ(12, go.u.direct_reference->u.internal_reference);

  GenericOctetString gs;
  ASSERT_EQ(0, decode(octets("abc"), &gs, asn1D_GenericOctetString));
  EXPECT_EQ("abc", text(*gs.u.octetstring));

  GenericContentReference gc;
  ASSERT_EQ(0, decode(ctxOctets(69, "/x.png"), &gc, asn1D_GenericContentReference));
  EXPECT_EQ("/x.png", text(*gc.u.content_reference));
}

TEST_F(ValueDecoders, ContentAndIdentifiers) {
  ReferencedContent rc;
  ASSERT_EQ(0, decode(seq({octets("/r")}), &rc, asn1D_ReferencedContent));
  // An absent cache priority reads as 127 and sets no bit in the mask. The next decode shows that
  // a priority that is present sets none either, so the mask cannot tell a default from a written
  // value.
  EXPECT_EQ(0u, rc.m);
  EXPECT_EQ(127, rc.content_cache_priority);
  ASSERT_EQ(0, decode(seq({octets("/r"), ctxInt(60, 99), ctxInt(61, 255)}), &rc, asn1D_ReferencedContent));
  EXPECT_EQ(unsigned(ReferencedContent::m_content_size), rc.m);
  EXPECT_EQ(99, rc.content_size);
  EXPECT_EQ(255, rc.content_cache_priority);
  // 255 was accepted just above, so 256 is the first value past the upper bound.
  EXPECT_EQ(-23, decode(seq({octets("/r"), ctxInt(61, 256)}), &rc, asn1D_ReferencedContent));
  EXPECT_STREQ("object_p->content_cache_priority", last_->errInfo.parms[0].text);

  NewContentSize size;
  ASSERT_EQ(0, decode(null(), &size, asn1D_NewContentSize));
  EXPECT_EQ(unsigned(NewContentSize::T_null), size.t);
  // The null alternative carries no value: the selector must be checked before the pointer is
  // followed.
  EXPECT_EQ(nullptr, size.u.content_size);

  StandardIdentifier id;
  EXPECT_EQ(0, decode(seq({integer(2), integer(19)}), &id, asn1D_StandardIdentifier));
  EXPECT_EQ(-23, decode(seq({integer(2), integer(18)}), &id, asn1D_StandardIdentifier));
  EXPECT_STREQ("object_p->mheg", last_->errInfo.parms[0].text);
}

TEST_F(ValueDecoders, TrailingOptionalChoiceWithAnotherTagIsAbsent) {
  // A Rational whose denominator position holds a BOOLEAN: absent, the BOOLEAN left unread.
  Rational r;
  ASSERT_EQ(0, decode(seq({integer(3), boolean(true)}), &r, asn1D_Rational));
  EXPECT_EQ(0u, r.m);
  EXPECT_EQ(3, r.numerator.u.integer);
  // The SEQUENCE header takes two bytes and INTEGER 3 takes three, so decoding stops at offset 5,
  // where the BOOLEAN begins. The call still returns 0 with those bytes left over.
  EXPECT_EQ(5, position_);
  ASSERT_EQ(0, decode(seq({integer(3), integer(4)}), &r, asn1D_Rational));
  EXPECT_EQ(unsigned(Rational::m_denominator), r.m);
  EXPECT_EQ(4, r.denominator.u.integer);
}

TEST_F(ValueDecoders, OctetStringsOutliveTheFileBuffer) {
  Bytes bytes = octets("content");
  ASN1CTXT* c = new ASN1CTXT;
  rtInitContext(c);
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_setp(c, bytes.data(), int(bytes.size()), &tag, &length));
  GenericOctetString s{};
  ASSERT_EQ(0, asn1D_GenericOctetString(c, &s, ASN1EXPL, 0));
  // Same size, so the vector keeps its storage: a decoder that had only pointed into the buffer
  // would now give "XXXXXXX". The text is compared before the context is deleted, as its lifetime
  // is checked only up to there.
  bytes.assign(bytes.size(), 'X');
  EXPECT_EQ("content", text(*s.u.octetstring));
  deleteAsnContext(c);
}

TEST_F(ValueDecoders, DefiniteAndIndefiniteFormsGiveTheSameRecord) {
  NewReferencedContent a;
  // Tags 234 and 235 become BF 81 6A and BF 81 6B (128 + 106 and 128 + 107), the same identifier
  // bytes that the indefinite form below spells out by hand.
  Bytes body = cat({ctx(69, {'/', 'b'}), ctxc(234, {integer(10)}), ctxc(235, {integer(5)})});
  ASSERT_EQ(0, decode(element({0x30}, body), &a, asn1D_NewReferencedContent));
  NewReferencedContent b;
  Bytes indef = indefinite({0x30}, cat({ctx(69, {'/', 'b'}), indefinite({0xBF, 0x81, 0x6A}, integer(10)),
                                        indefinite({0xBF, 0x81, 0x6B}, integer(5))}));
  ASSERT_EQ(0, decode(indef, &b, asn1D_NewReferencedContent));
  // The end position covers the closing end-of-contents octets too, those of the outer SEQUENCE
  // included.
  EXPECT_EQ(int(indef.size()), position_);
  for (NewReferencedContent* r : {&a, &b}) {
    // Only the optional priority has a bit here, although the reference and the size were decoded
    // as well.
    EXPECT_EQ(unsigned(NewReferencedContent::m_new_content_cache_priority), r->m);
    EXPECT_EQ("/b", text(*r->generic_content_reference.u.content_reference));
    ASSERT_EQ(unsigned(NewContentSize::T_content_size), r->new_content_size.t);
    EXPECT_EQ(10, r->new_content_size.u.content_size->u.integer);
    EXPECT_EQ(5, r->new_content_cache_priority.u.integer);
  }
}

} // namespace
