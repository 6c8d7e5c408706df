/*
 * Feeds short hand-written BER octet strings to the decoder runtime and checks the returned
 * status, the decoded value and the cursor, ctx.byteIndex. Most tests build a Context, which
 * points the decoder at its own buffer, and then call the xd_ and xu_ functions on its ctx in the
 * order a generated decoder would. The pool tests drive an ASN1CTXT directly because they free and
 * reuse it midway. The nesting tests get their input from nested(), which wraps a NULL in a chosen
 * number of indefinite-length sequences.
 */
#include "utilities/ber/BerRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ties the decoder state to the buffer it reads. The destructor body runs xu_freeall before the
// vector goes away, so pool memory and input end together.
struct Context {
  ASN1CTXT ctx;
  // Has to stay unchanged in size while ctx is in use: xd_setp receives a raw pointer into this
  // storage.
  std::vector<uint8_t> bytes;
  explicit Context(std::vector<uint8_t> b) : bytes(std::move(b)) {
    rtInitContext(&ctx);
    ASN1TAG tag;
    int length;
    // The cursor is still 0 after this call, so the test's first decoding call reads the same
    // first tag again.
    status = xd_setp(&ctx, bytes.data(), int(bytes.size()), &tag, &length);
  }
  ~Context() { xu_freeall(&ctx); }
  int status;
};

// Low five bits of 0x1F announce a tag number in base 128. For 9F 81 7C that is 1 * 128 + 124 =
// 252. BF BF 7F gives 63 * 128 + 127 = 8191, the largest number that fits 13 bits, while BF C0 73
// gives 64 * 128 + 115 = 8307 and is refused.
TEST(BerRuntime, TagsPackClassFormAndNumber) {
  struct Case {
    std::vector<uint8_t> bytes;
    int status;
    ASN1TAG tag;
    // ASN_K_INDEFLEN stands here for a length octet of 0x80. A long form that is longer than
    // necessary is accepted: 81 00 is simply length 0. Five length octets are refused, as is a
    // length with fewer octets left in the buffer.
    int length;
  } cases[] = {
      {{0xA0, 0x00}, 0, TM_CTXT | TM_CONS | 0, 0},
      {{0x02, 0x01, 0x05}, 0, ASN_ID_INT, 1},
      {{0xBF, 0x73, 0x00}, 0, TM_CTXT | TM_CONS | 115, 0},
      {{0x9F, 0x81, 0x7C, 0x00}, 0, TM_CTXT | 252, 0},
      {{0xBF, 0xBF, 0x7F, 0x00}, 0, TM_CTXT | TM_CONS | 0x1FFF, 0},
      // [8307] is not [115]: a number beyond 13 bits is refused.
      {{0xBF, 0xC0, 0x73, 0x00}, ASN_E_BADTAG, 0, 0},
      {{0xBF, 0x81, 0x80, 0x80, 0x01, 0x00}, ASN_E_BADTAG, 0, 0},
      {{0x30, 0x80, 0x00, 0x00}, 0, ASN_ID_SEQ | TM_CONS, ASN_K_INDEFLEN},
      {{0x04, 0x80}, ASN_E_INVLEN, 0, 0},         // primitive in the indefinite form
      {{0x04, 0x82, 0x01, 0x00}, ASN_E_INVLEN, 0, 0}, // runs past the buffer
      {{0x04, 0x85, 1, 0, 0, 0, 0}, ASN_E_INVLEN, 0, 0},
      {{0x04}, ASN_E_ENDOFBUF, 0, 0},
      {{0x04, 0x81, 0x00}, 0, ASN_ID_OCTSTR, 0},
  };
  for (auto& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    ASN1CTXT ctx;
    rtInitContext(&ctx);
    ASN1TAG tag = 0;
    int length = 0;
    EXPECT_EQ(c.status, xd_setp(&ctx, bytes.data(), int(bytes.size()), &tag, &length)) << int(bytes[0]);
    // The zeros beside the failing statuses are only fillers, so tag and length are compared on
    // success alone. The cursor check shows that xd_setp looks at the first element without
    // consuming it.
    if (c.status == 0) {
      EXPECT_EQ(c.tag, tag);
      EXPECT_EQ(c.length, length);
      EXPECT_EQ(0, ctx.byteIndex);
    }
  }
}

// FF 7F FF FF FF is -2147483649 and 00 80 00 00 00 is 2147483648, each one step outside the 32-bit
// range. Neither leading octet is a mere repetition of the sign, because the top bit of the next
// octet differs from it. A BOOLEAN where an INTEGER is expected gives the tag error, not a length
// error.
TEST(BerRuntime, PrimitivesCheckTheirContentLength) {
  struct Case {
    std::vector<uint8_t> bytes;
    int status;
    // The least value is spelled -2147483647L - 1 because the literal 2147483648 does not fit a
    // 32-bit long.
    long value;
  } integers[] = {
      {{0x02, 0x01, 0x7F}, 0, 127},
      {{0x02, 0x01, 0xFF}, 0, -1},
      {{0x02, 0x04, 0x80, 0, 0, 0}, 0, -2147483647L - 1},
      {{0x02, 0x00}, ASN_E_INVLEN, 0},
      // Octets that only repeat the sign are taken (-128 as FF 80, the least integer in five
      // octets); a value past 32 bits is refused.
      {{0x02, 0x02, 0xFF, 0x80}, 0, -128},
      {{0x02, 0x05, 0xFF, 0x80, 0, 0, 0}, 0, -2147483647L - 1},
      {{0x02, 0x06, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}, 0, 2147483647L},
      {{0x02, 0x05, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}, ASN_E_INVLEN, 0},
      {{0x02, 0x05, 0, 0x80, 0, 0, 0}, ASN_E_INVLEN, 0},
      {{0x02, 0x05, 0x01, 0, 0, 0, 0}, ASN_E_INVLEN, 0},
      {{0x02, 0x05, 0, 0, 0, 0, 1}, 0, 1},
      {{0x01, 0x01, 0x00}, ASN_E_IDNOTFOU, 0},
  };
  for (auto& c : integers) {
    Context k(c.bytes);
    ASN1INT v = 0;
    EXPECT_EQ(c.status, xd_integer(&k.ctx, &v, ASN1EXPL, 0));
    if (c.status == 0) {
      EXPECT_EQ(c.value, v);
      // Tag, length and contents are all consumed, so the cursor ends at the size of the input,
      // for example 2 + 5 = 7.
      EXPECT_EQ(int(c.bytes.size()), k.ctx.byteIndex);
    }
  }
  // The leading 00 keeps the number positive in BER, where the first bit is the sign. Five content
  // octets therefore still hold a value that fits 32 unsigned bits.
  Context u({0x02, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
  ASN1UINT uv = 0;
  EXPECT_EQ(0, xd_unsigned(&u.ctx, &uv, ASN1EXPL, 0));
  EXPECT_EQ(0xFFFFFFFFu, uv);

  struct BoolCase {
    std::vector<uint8_t> bytes;
    int status;
  } booleans[] = {{{0x01, 0x01, 0x00}, 0}, {{0x01, 0x01, 0x02}, 0}, {{0x01, 0x00}, ASN_E_INVLEN}, {{0x01, 0x02, 1, 1}, ASN_E_INVLEN}};
  for (auto& c : booleans) {
    Context k(c.bytes);
    ASN1BOOL b = 9;
    EXPECT_EQ(c.status, xd_boolean(&k.ctx, &b, ASN1EXPL, 0));
    if (c.status == 0) {
      // The content octet comes through unchanged: 02 is read as 2 and is not reduced to 1. The
      // start value 9 occurs in no case, so an output that was never written shows up.
      EXPECT_EQ(c.bytes[2], b);
    }
  }
  Context n({0x05, 0x00});
  EXPECT_EQ(0, xd_null(&n.ctx, ASN1EXPL));
  // A NULL has no contents, so even one octet is a length error.
  Context n1({0x05, 0x01, 0x00});
  EXPECT_EQ(ASN_E_INVLEN, xd_null(&n1.ctx, ASN1EXPL));
}

TEST(BerRuntime, OctetStringsAreCopiedIntoThePool) {
  std::vector<uint8_t> bytes = {0x04, 0x03, 'a', 'b', 'c'};
  ASN1CTXT ctx;
  rtInitContext(&ctx);
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_setp(&ctx, bytes.data(), int(bytes.size()), &tag, &length));
  ASN1DynOctStr s;
  ASSERT_EQ(0, xd_octstr(&ctx, &s, ASN1EXPL, 0));
  // Overwrites the source in place, without changing its size. If s.data still pointed into the
  // input, the comparison below would find zeros.
  bytes.assign(bytes.size(), 0);
  ASSERT_EQ(3u, s.numocts);
  EXPECT_EQ(0, memcmp(s.data, "abc", 3));
  xu_freeall(&ctx);

  Context empty({0x04, 0x00});
  // Starts with a non-zero count and pointer, so the checks prove that an empty string resets both
  // fields.
  ASN1DynOctStr e{9, reinterpret_cast<const uint8_t*>("x")};
  ASSERT_EQ(0, xd_octstr(&empty.ctx, &e, ASN1EXPL, 0));
  EXPECT_EQ(0u, e.numocts);
  EXPECT_EQ(nullptr, e.data);
}

TEST(BerRuntime, MatchRestoresOnAnotherTagAndConsumesEndOfContents) {
  Context k({0x30, 0x80, 0x02, 0x01, 0x01, 0x00, 0x00});
  int length = 0;
  // A SET is asked for where a SEQUENCE stands. The mismatch has to put the cursor back, or the
  // next xd_match would start inside the element.
  EXPECT_EQ(ASN_E_IDNOTFOU, xd_match(&k.ctx, ASN_ID_SET | TM_CONS, &length, XM_ADVANCE));
  EXPECT_EQ(0, k.ctx.byteIndex);
  ASSERT_EQ(0, xd_match(&k.ctx, ASN_ID_SEQ | TM_CONS, &length, XM_ADVANCE));
  ASN1CCB ccb;
  xu_openElement(&k.ctx, &ccb, length);
  EXPECT_FALSE(xd_chkend(&k.ctx, &ccb));
  // The next tag is the INTEGER, so this fails and leaves the cursor at 2, where xd_integer can
  // still read it.
  EXPECT_EQ(ASN_E_IDNOTFOU, xd_match(&k.ctx, ASN_ID_EOC, nullptr, XM_ADVANCE));
  ASN1INT v;
  ASSERT_EQ(0, xd_integer(&k.ctx, &v, ASN1EXPL, 0));
  EXPECT_TRUE(xd_chkend(&k.ctx, &ccb));
  EXPECT_EQ(0, xu_closeElement(&k.ctx, &ccb));
  // Two octets of header, three of INTEGER and the two end-of-contents octets make 7.
  EXPECT_EQ(7, k.ctx.byteIndex);

  // The skip flag passes over one element first.
  Context s({0x02, 0x01, 0x01, 0x05, 0x00});
  EXPECT_EQ(0, xd_match(&s.ctx, ASN_ID_NULL, &length, XM_SKIP));
  // Three octets of skipped INTEGER plus the tag and length of the NULL.
  EXPECT_EQ(5, s.ctx.byteIndex);
}

TEST(BerRuntime, SavedStatesAndTheLastTagRewind) {
  Context k({0x02, 0x01, 0x01, 0x02, 0x01, 0x02});
  ASN1BUFSAVE state;
  xu_SaveBufferState(&k.ctx, &state);
  ASN1TAG tag;
  int length;
  // With 1 as the last argument the cursor moves past tag and length; with 0, as further down, it
  // stays on the tag.
  ASSERT_EQ(0, xd_tag_len(&k.ctx, &tag, &length, 1));
  EXPECT_EQ(2, k.ctx.byteIndex);
  // A null state means the start of the last tag read, here 0, whereas a saved state goes back to
  // wherever it was taken.
  xu_RestoreBufferState(&k.ctx, nullptr);
  EXPECT_EQ(0, k.ctx.byteIndex);
  ASSERT_EQ(0, xd_NextElement(&k.ctx));
  ASSERT_EQ(0, xd_tag_len(&k.ctx, &tag, &length, 0));
  EXPECT_EQ(3, k.ctx.byteIndex);
  xu_RestoreBufferState(&k.ctx, &state);
  EXPECT_EQ(0, k.ctx.byteIndex);
}

// Gives 4 * depth + 2 octets: a header and an end-of-contents pair for each level, around one
// two-octet NULL.
std::vector<uint8_t> nested(int depth) {
  std::vector<uint8_t> b;
  for (int i = 0; i < depth; ++i) b.insert(b.end(), {0x30, 0x80});
  b.insert(b.end(), {0x05, 0x00});
  for (int i = 0; i < depth; ++i) b.insert(b.end(), {0x00, 0x00});
  return b;
}

TEST(BerRuntime, PassingOverAndCountingFollowNestingTo64Levels) {
  for (int depth : {1, 64}) {
    Context k(nested(depth));
    EXPECT_EQ(0, xd_NextElement(&k.ctx)) << depth;
    EXPECT_EQ(int(k.bytes.size()), k.ctx.byteIndex);
  }
  Context deep(nested(65));
  EXPECT_EQ(ASN_E_INVLEN, xd_NextElement(&deep.ctx));

  // Counting inside the outermost element: one element of 63 or 64 levels.
  for (int depth : {64, 65}) {
    Context k(nested(depth));
    ASN1TAG tag;
    int length;
    // Reading the outermost header first takes one level away from what xd_count sees: 64 and 65
    // levels leave 63 and 64, both allowed. The 66 levels below leave 65, one too many.
    ASSERT_EQ(0, xd_tag_len(&k.ctx, &tag, &length, 1));
    int count = -1;
    int expected = depth <= 65 ? 0 : ASN_E_INVLEN;
    EXPECT_EQ(expected, xd_count(&k.ctx, length, &count));
    // Counting looks ahead only; the cursor is back at the first content octet, ready for
    // decoding.
    EXPECT_EQ(2, k.ctx.byteIndex);
  }
  Context k(nested(66));
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_tag_len(&k.ctx, &tag, &length, 1));
  int count;
  EXPECT_EQ(ASN_E_INVLEN, xd_count(&k.ctx, length, &count));
}

TEST(BerRuntime, CountsDefiniteAndIndefiniteContents) {
  // The seven content octets are an INTEGER (3), a NULL (2) and an empty SEQUENCE (2).
  Context d({0x30, 0x07, 0x02, 0x01, 0x01, 0x05, 0x00, 0x30, 0x00});
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_tag_len(&d.ctx, &tag, &length, 1));
  int count = 0;
  ASSERT_EQ(0, xd_count(&d.ctx, length, &count));
  EXPECT_EQ(3, count);
  // Only direct children count: the INTEGER and the inner SEQUENCE make 2, and the NULL inside the
  // latter is left out.
  Context i({0x30, 0x80, 0x02, 0x01, 0x01, 0x30, 0x80, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00});
  ASSERT_EQ(0, xd_tag_len(&i.ctx, &tag, &length, 1));
  ASSERT_EQ(0, xd_count(&i.ctx, length, &count));
  EXPECT_EQ(2, count);
  // An element inside that overruns the enclosing length.
  Context o({0x30, 0x03, 0x04, 0x02, 0x01, 0x02});
  ASSERT_EQ(0, xd_tag_len(&o.ctx, &tag, &length, 1));
  EXPECT_EQ(ASN_E_INVLEN, xd_count(&o.ctx, length, &count));
  // Indefinite contents that never end.
  Context t({0x30, 0x80, 0x02, 0x01, 0x01});
  ASSERT_EQ(0, xd_tag_len(&t.ctx, &tag, &length, 1));
  EXPECT_EQ(ASN_E_ENDOFBUF, xd_count(&t.ctx, length, &count));
}

TEST(BerRuntime, PoolIsZeroedAndCappedAt64TimesTheBuffer) {
  std::vector<uint8_t> bytes(100, 0);
  bytes[0] = 0x04;
  // 98 content octets and the two-octet header fill the buffer exactly.
  bytes[1] = 98;
  ASN1CTXT ctx;
  rtInitContext(&ctx);
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_setp(&ctx, bytes.data(), int(bytes.size()), &tag, &length));
  EXPECT_EQ(6400u, ctx.pool.limit);
  size_t total = 0;
  while (void* p = xu_malloc(&ctx, 24)) {
    for (int i = 0; i < 24; ++i) EXPECT_EQ(0, static_cast<uint8_t*>(p)[i]);
    // Dirties the block so that a later block overlapping it would fail the zero check.
    static_cast<uint8_t*>(p)[0] = 0xAA;
    total += 24;
  }
  // 266 blocks of 24 make 6384; one more would reach 6408, beyond the limit of 6400.
  EXPECT_EQ(6384u, total);
  EXPECT_TRUE(ctx.pool.exhausted);
  xu_freeall(&ctx);
  EXPECT_EQ(0u, ctx.pool.used);

  // The ceiling: 16 MiB however long the buffer.
  std::vector<uint8_t> big(1 << 20, 0);
  big[0] = 0x04;
  big[1] = 0x83;
  // 0x0FFFFB is 1048571, which with the five header octets makes exactly 1 MiB. Sixty-four times
  // that would be 64 MiB, so the ceiling decides.
  big[2] = 0x0F;
  big[3] = 0xFF;
  big[4] = 0xFB;
  ASSERT_EQ(0, xd_setp(&ctx, big.data(), int(big.size()), &tag, &length));
  EXPECT_EQ(ASN_K_POOLCEILING, ctx.pool.limit);
  EXPECT_EQ(nullptr, xu_malloc(&ctx, ASN_K_POOLCEILING + 8));
  // The refused request before this one uses up nothing, so a smaller one still succeeds.
  EXPECT_NE(nullptr, xu_malloc(&ctx, 1 << 20));
  xu_freeall(&ctx);
}

TEST(BerRuntime, ErrorParametersAreBoundedAndReset) {
  Context k({0x9F, 0x81, 0x79, 0x00});
  ASN1TAG tag;
  int length;
  ASSERT_EQ(0, xd_tag_len(&k.ctx, &tag, &length, 1));
  // Records the tag read last: 81 79 gives 1 * 128 + 121 = 249, primitive and context-specific.
  xu_addTagErrParm(&k.ctx);
  rtErrAddStrParm(&k.ctx.errInfo, "object_p->n");
  rtErrAddIntParm(&k.ctx.errInfo, 0);
  ASSERT_EQ(3, k.ctx.errInfo.nparms);
  EXPECT_EQ(TM_CTXT | 249, k.ctx.errInfo.parms[0].tag);
  EXPECT_STREQ("object_p->n", k.ctx.errInfo.parms[1].text);
  // Twenty more on top of three exceed the fixed array; the surplus is dropped and the count stays
  // at the maximum.
  for (int i = 0; i < 20; ++i) rtErrAddIntParm(&k.ctx.errInfo, i);
  EXPECT_EQ(ASN_K_MAXERRP, k.ctx.errInfo.nparms);
  rtErrReset(&k.ctx.errInfo);
  EXPECT_EQ(0, k.ctx.errInfo.nparms);
}

} // namespace
