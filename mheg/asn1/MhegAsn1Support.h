// What the decoders of this folder share: tags, element bounds, SEQUENCE components, lists and
// CHOICE alternatives held by pointer. Not for the decoders' callers.
#ifndef MHEG_ASN1_MHEGASN1SUPPORT_H
#define MHEG_ASN1_MHEGASN1SUPPORT_H

#include "mheg/asn1/MhegAsn1Decoders.h"

#include <bitset>
#include <initializer_list>

namespace mheg_asn1 {

const ASN1TAG kSequenceTag = TM_UNIV | TM_CONS | ASN_ID_SEQ;
const ASN1TAG kSetTag = TM_UNIV | TM_CONS | ASN_ID_SET;
const ASN1TAG kIntegerTag = TM_UNIV | ASN_ID_INT;
const ASN1TAG kBooleanTag = TM_UNIV | ASN_ID_BOOL;
const ASN1TAG kOctetStringTag = TM_UNIV | ASN_ID_OCTSTR;
const ASN1TAG kNullTag = TM_UNIV | ASN_ID_NULL;
const ASN1TAG kEnumeratedTag = TM_UNIV | ASN_ID_ENUM;

constexpr ASN1TAG primitive(unsigned number) { return ASN1TAG(TM_CTXT | number); }
constexpr ASN1TAG constructed(unsigned number) { return ASN1TAG(TM_CTXT | TM_CONS | number); }

const ASN1TAG kIndirectReferenceTag = constructed(236);

// With explicit tagging reads and checks the element's own tag; then opens the element.
inline int beginElement(ASN1CTXT* ctx, ASN1CCB* ccb, ASN1TAG tag, int tagging, int length) {
  if (tagging == ASN1EXPL) {
    int status = xd_match(ctx, tag, &length, XM_ADVANCE);
    if (status != ASN_OK) return status;
  }
  xu_openElement(ctx, ccb, length);
  return ASN_OK;
}

// The contents of an explicit context tag just read (`length` its length): one value decoded by
// `decode`, then the end of the tag.
template <class F>
int inside(ASN1CTXT* ctx, int length, F decode) {
  ASN1CCB ccb;
  xu_openElement(ctx, &ccb, length);
  int status = decode();
  if (status != ASN_OK) return status;
  return xu_closeElement(ctx, &ccb);
}

template <class T>
T* allocate(ASN1CTXT* ctx) {
  return static_cast<T*>(xu_malloc(ctx, sizeof(T)));
}

// A CHOICE alternative held by pointer: the structure is allocated, decoded, and only then are
// the pointer and the selector set.
template <class T, class F>
int pointerAlternative(ASN1CTXT* ctx, ASN1UINT* selector, ASN1UINT value, T** slot, F decode) {
  T* p = allocate<T>(ctx);
  if (!p) return ASN_E_NOMEM;
  int status = decode(p);
  if (status != ASN_OK) return status;
  *slot = p;
  *selector = value;
  return ASN_OK;
}

inline int unknownAlternative(ASN1CTXT* ctx) {
  xu_addTagErrParm(ctx);
  return ASN_E_INVOPT;
}

inline int constraintViolated(ASN1CTXT* ctx, const char* field, long value) {
  rtErrAddStrParm(&ctx->errInfo, field);
  rtErrAddIntParm(&ctx->errInfo, value);
  return ASN_E_CONSVIO;
}

// A SEQUENCE being decoded: its components in order, each only while the element has not
// ended. A mandatory component missing at the end fails with ASN_E_SETMISRQ.
class Sequence {
 public:
  Sequence(ASN1CTXT* ctx, int tagging, int length, ASN1TAG tag = kSequenceTag) : ctx_(ctx) {
    status_ = beginElement(ctx, &ccb_, tag, tagging, length);
  }

  template <class F>
  Sequence& need(F decode) {
    if (status_ != ASN_OK) return *this;
    status_ = xd_chkend(ctx_, &ccb_) ? ASN_E_SETMISRQ : decode();
    return *this;
  }
  template <class T>
  Sequence& field(int (*decode)(ASN1CTXT*, T*, int, int), T* value) {
    return need([&] { return decode(ctx_, value, ASN1EXPL, 0); });
  }
  Sequence& integer(ASN1INT* value) {
    return need([&] { return xd_integer(ctx_, value, ASN1EXPL, 0); });
  }
  Sequence& octets(ASN1DynOctStr* value) {
    return need([&] { return xd_octstr(ctx_, value, ASN1EXPL, 0); });
  }
  Sequence& check(bool accepted, const char* field, long value) {
    if (status_ == ASN_OK && !accepted) status_ = constraintViolated(ctx_, field, value);
    return *this;
  }
  // A trailing OPTIONAL component of CHOICE type: absent at the end of the element or when its
  // tag names none of the alternatives.
  template <class T>
  Sequence& optionalChoice(int (*decode)(ASN1CTXT*, T*, int, int), T* value, ASN1UINT* presence, ASN1UINT bit) {
    if (status_ != ASN_OK || xd_chkend(ctx_, &ccb_)) return *this;
    ASN1BUFSAVE saved;
    xu_SaveBufferState(ctx_, &saved);
    int status = decode(ctx_, value, ASN1EXPL, 0);
    if (status == ASN_OK) {
      *presence |= bit;
    } else if (status == ASN_E_INVOPT || status == ASN_E_IDNOTFOU || status == ASN_E_ENDOFBUF) {
      xu_RestoreBufferState(ctx_, &saved);
      rtErrReset(&ctx_->errInfo);
    } else {
      status_ = status;
    }
    return *this;
  }
  // An OPTIONAL component recognised by its tag (`tag`): another tag means absent.
  template <class F>
  Sequence& optionalTagged(ASN1TAG tag, F decode, ASN1UINT* presence, ASN1UINT bit) {
    if (status_ != ASN_OK || xd_chkend(ctx_, &ccb_)) return *this;
    int length;
    int status = xd_match(ctx_, tag, &length, XM_ADVANCE);
    if (status == ASN_E_IDNOTFOU) {
      rtErrReset(&ctx_->errInfo);
      return *this;
    }
    if (status == ASN_OK) status = decode(length);
    if (status == ASN_OK && presence) *presence |= bit;
    status_ = status;
    return *this;
  }
  int end() {
    if (status_ != ASN_OK) return status_;
    return xu_closeElement(ctx_, &ccb_);
  }
  ASN1CTXT* context() { return ctx_; }

 private:
  ASN1CTXT* ctx_;
  ASN1CCB ccb_;
  int status_;
};

// A SEQUENCE OF: counted, its array allocated once, every element decoded (a failing element
// fails the list); an empty list fails with ASN_E_CONSVIO.
template <class T, class D>
int decodeList(ASN1CTXT* ctx, Asn1List<T>* list, ASN1TAG tag, int tagging, int length, D element) {
  list->n = 0;
  list->elem = nullptr;
  ASN1CCB ccb;
  int status = beginElement(ctx, &ccb, tag, tagging, length);
  if (status != ASN_OK) return status;
  int count = 0;
  status = xd_count(ctx, ccb.len, &count);
  if (status != ASN_OK) return status;
  T* array = nullptr;
  if (count > 0) {
    array = static_cast<T*>(xu_malloc(ctx, sizeof(T) * size_t(count)));
    if (!array) return ASN_E_NOMEM;
  }
  list->elem = array;
  while (!xd_chkend(ctx, &ccb)) {
    if (int(list->n) >= count) return ASN_E_SEQOVFLW;
    status = element(ctx, &array[list->n]);
    if (status != ASN_OK) return status;
    ++list->n;
  }
  if (list->n == 0) return constraintViolated(ctx, "object_p->n", 0);
  return xu_closeElement(ctx, &ccb);
}

template <class T>
int decodeList(ASN1CTXT* ctx, Asn1List<T>* list, ASN1TAG tag, int tagging, int length, int (*decode)(ASN1CTXT*, T*, int, int)) {
  return decodeList(ctx, list, tag, tagging, length, [decode](ASN1CTXT* c, T* e) { return decode(c, e, ASN1EXPL, 0); });
}

// ---- SETs: the object classes ----

const int kNotMine = 1; // a component function's answer for a tag it does not name

// The components seen, by tag number (0 the object identifier).
typedef std::bitset<256> Seen;

// Decodes a SET: `component(tag, length, index)` decodes the component the tag names and sets
// `index` to its number, or answers kNotMine. Every component of `mandatory` must have been seen.
template <class F>
int decodeSet(ASN1CTXT* ctx, ASN1TAG tag, int tagging, int length, F component, std::initializer_list<int> mandatory) {
  ASN1CCB ccb;
  int status = beginElement(ctx, &ccb, tag, tagging, length);
  if (status != ASN_OK) return status;
  Seen seen;
  while (!xd_chkend(ctx, &ccb)) {
    ASN1TAG found;
    int foundLength;
    status = xd_tag_len(ctx, &found, &foundLength, 1);
    if (status != ASN_OK) return status;
    int index = 0;
    status = component(found, foundLength, index);
    if (status == kNotMine) {
      xu_addTagErrParm(ctx);
      return ASN_E_NOTINSET;
    }
    if (status != ASN_OK) return status;
    // A repeated component has been decoded again over the first: the later value stands.
    seen.set(size_t(index) & 0xFF);
  }
  for (int m : mandatory) {
    if (!seen.test(size_t(m))) return ASN_E_SETMISRQ;
  }
  return xu_closeElement(ctx, &ccb);
}

// The object identifier, recognised by its INTEGER or SEQUENCE tag and decoded again whole.
inline int rootComponent(ASN1CTXT* ctx, ObjectReference* identifier, ASN1TAG tag, int& index) {
  if (tag != kIntegerTag && tag != kSequenceTag) return kNotMine;
  xu_RestoreBufferState(ctx, nullptr);
  index = 0;
  return asn1D_ObjectReference(ctx, identifier, ASN1EXPL, 0);
}

template <class F>
int optionalComponent(ASN1UINT* presence, ASN1UINT bit, F decode) {
  int status = decode();
  if (status == ASN_OK) *presence |= bit;
  return status;
}

} // namespace mheg_asn1

#endif
