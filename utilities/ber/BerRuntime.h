// The ASN.1 BER run-time library: decoding of X.690 basic encoding rules over one buffer per
// context. A context holds the buffer and its bound, the current position, the position of the
// last tag read, the error parameters and the pool from which every decoded structure is taken.
//
// Every operation returns 0 or a negative status (ASN_E_...). No read goes past the buffer's
// length: a length that runs beyond it fails with ASN_E_INVLEN before anything is read.
#ifndef UTILITIES_BER_BERRUNTIME_H
#define UTILITIES_BER_BERRUNTIME_H

#include <cstddef>
#include <cstdint>

// Tags: class, form and number packed in 16 bits.
typedef uint16_t ASN1TAG;
typedef uint8_t ASN1BOOL;
typedef int32_t ASN1INT;
typedef uint32_t ASN1UINT;
typedef int32_t ASN1ENUM;

enum : ASN1TAG {
  TM_UNIV = 0x0000,
  TM_APPL = 0x4000,
  TM_CTXT = 0x8000,
  TM_PRIV = 0xC000,
  TM_CLASS = 0xC000,
  TM_CONS = 0x2000,
  TM_PRIM = 0x0000,
  TM_IDCODE = 0x1FFF,
};

// Universal tag numbers used by the primitive decoders.
enum : ASN1TAG {
  ASN_ID_EOC = 0,
  ASN_ID_BOOL = 1,
  ASN_ID_INT = 2,
  ASN_ID_OCTSTR = 4,
  ASN_ID_NULL = 5,
  ASN_ID_ENUM = 10,
  ASN_ID_SEQ = 16,
  ASN_ID_SET = 17,
};

// The length of an element in the indefinite form.
const int ASN_K_INDEFLEN = -9999;

// Tagging argument of every decoder.
const int ASN1EXPL = 1;
const int ASN1IMPL = 0;

// Statuses.
enum {
  ASN_OK = 0,
  ASN_E_ENDOFBUF = -2,  // unexpected end of the buffer
  ASN_E_IDNOTFOU = -3,  // a tag other than the expected one
  ASN_E_INVLEN = -5,    // invalid length, or nesting too deep
  ASN_E_SETMISRQ = -8,  // a mandatory component is missing
  ASN_E_NOTINSET = -9,  // an element whose tag names no component of a SET
  ASN_E_SEQOVFLW = -10, // more list elements than counted
  ASN_E_INVOPT = -11,   // a CHOICE element whose tag names no alternative
  ASN_E_NOMEM = -12,    // the context's memory is exhausted
  ASN_E_BADTAG = -21,   // invalid tag encoding (a number beyond 13 bits)
  ASN_E_CONSVIO = -23,  // value constraint violated, or an empty list
};

// Flags of xd_match.
enum {
  XM_ADVANCE = 0x01, // stay after the matched tag and length (always done)
  XM_SKIP = 0x04,    // pass over one whole element before matching
};

// Deepest nesting of indefinite-length elements that passing over and counting follow.
const int ASN_K_MAXDEPTH = 64;

// The pool of one context: at most 64 times the buffer's length, never more than 16 MiB.
const size_t ASN_K_POOLFACTOR = 64;
const size_t ASN_K_POOLCEILING = 16u * 1024u * 1024u;

// A decoded octet string: a copy of the content in the context's pool, not terminated; an empty
// string has no copy.
struct ASN1DynOctStr {
  ASN1UINT numocts;
  const uint8_t* data;
};

// The bounds of one element being decoded: where its contents start and their length (or
// ASN_K_INDEFLEN).
struct ASN1CCB {
  int start;
  int len;
};

struct ASN1BUFSAVE {
  int byteIndex;
};

enum ASN1ErrParmKind { ASN1ERR_TAG, ASN1ERR_STR, ASN1ERR_INT };

struct ASN1ErrParm {
  ASN1ErrParmKind kind;
  ASN1TAG tag;
  const char* text;
  long value;
};

const int ASN_K_MAXERRP = 8;

struct ASN1ErrInfo {
  int nparms;
  ASN1ErrParm parms[ASN_K_MAXERRP];
};

struct ASN1PoolBlock;

struct ASN1Pool {
  ASN1PoolBlock* blocks; // newest first
  size_t used;           // bytes handed out (rounded to 8)
  size_t limit;          // 0: no bound
  bool exhausted;        // an allocation was refused
};

struct ASN1CTXT {
  const uint8_t* buffer;
  int length;
  int byteIndex;
  int lastTagIndex;
  ASN1TAG lastTag;
  ASN1ErrInfo errInfo;
  ASN1Pool pool;
};

// The receiver's memory hooks: every block of the library comes from asnAlloc and goes back
// through asnFree (a null pointer is ignored).
void* asnAlloc(size_t size);
void asnFree(void* p);

// A context with no buffer, no pool and no error parameters.
void rtInitContext(ASN1CTXT* ctx);

// Sets the context on the buffer (its length bounds every read and the pool), reads the outermost
// tag and length and leaves the position at the start of the buffer.
int xd_setp(ASN1CTXT* ctx, const uint8_t* buffer, int bufferLength, ASN1TAG* tag, int* length);

// Reads one tag and one length (the position before the tag is remembered). With advance 0 the
// position stays before the tag.
int xd_tag_len(ASN1CTXT* ctx, ASN1TAG* tag, int* length, int advance);

// Reads the next tag and length; fails with ASN_E_IDNOTFOU (position unchanged) unless the tag is
// `tag`. Tag 0 consumes end-of-contents octets. XM_SKIP first passes over one whole element.
int xd_match(ASN1CTXT* ctx, ASN1TAG tag, int* length, int flags);

// Starts an element whose tag and length were just read.
void xu_openElement(ASN1CTXT* ctx, ASN1CCB* ccb, int length);

// True when the position has reached the end of the element (its definite length, the
// end-of-contents octets, or the end of the buffer).
bool xd_chkend(ASN1CTXT* ctx, ASN1CCB* ccb);

// Ends an element: the end-of-contents octets of the indefinite form are consumed; a definite
// element overrun by its contents fails with ASN_E_INVLEN.
int xu_closeElement(ASN1CTXT* ctx, ASN1CCB* ccb);

// Counts the elements inside `length` octets (or up to the end-of-contents octets) from the
// position, which does not move.
int xd_count(ASN1CTXT* ctx, int length, int* count);

// Passes over one whole element, nested indefinite lengths included (at most ASN_K_MAXDEPTH).
int xd_NextElement(ASN1CTXT* ctx);

// Save and restore the position; a null state restores the position before the last tag read.
void xu_SaveBufferState(ASN1CTXT* ctx, ASN1BUFSAVE* state);
void xu_RestoreBufferState(ASN1CTXT* ctx, ASN1BUFSAVE* state);

// Primitive values, explicitly tagged (their universal tag is read) or implicitly (the caller
// read the tag and passes the content length).
int xd_boolean(ASN1CTXT* ctx, ASN1BOOL* value, int tagging, int length);
int xd_integer(ASN1CTXT* ctx, ASN1INT* value, int tagging, int length);
int xd_unsigned(ASN1CTXT* ctx, ASN1UINT* value, int tagging, int length);
int xd_enum(ASN1CTXT* ctx, ASN1ENUM* value, int tagging, int length);
int xd_null(ASN1CTXT* ctx, int tagging);
int xd_octstr(ASN1CTXT* ctx, ASN1DynOctStr* value, int tagging, int length);

// Zeroed memory from a pool or a context's pool; null when exhausted.
void* rtMemAlloc(ASN1Pool* pool, size_t size);
void* xu_malloc(ASN1CTXT* ctx, size_t size);

// Error parameters left in the context for diagnosis.
void xu_addTagErrParm(ASN1CTXT* ctx);
void rtErrAddStrParm(ASN1ErrInfo* info, const char* text);
void rtErrAddIntParm(ASN1ErrInfo* info, long value);
void rtErrReset(ASN1ErrInfo* info);

// Releases the pool and the error information (not the context itself).
void xu_freeall(ASN1CTXT* ctx);

#endif
