#include "utilities/ber/BerRuntime.h"

#include <climits>
#include <cstring>

struct ASN1PoolBlock {
  ASN1PoolBlock* next;
  size_t size;
  size_t used;
};

namespace {

const size_t kBlockSize = 16 * 1024;
const size_t kHeader = (sizeof(ASN1PoolBlock) + 15) & ~size_t(15);

// Reads an identifier and a length at the position; the position ends after them.
int readTagLength(ASN1CTXT* ctx, ASN1TAG* tag, int* length) {
  int pos = ctx->byteIndex;
  if (pos >= ctx->length) return ASN_E_ENDOFBUF;
  uint8_t first = ctx->buffer[pos++];
  ASN1TAG result = ASN1TAG(((first & 0xC0) << 8) | ((first & 0x20) << 8));
  unsigned number = first & 0x1F;
  if (number == 0x1F) {
    number = 0;
    uint8_t octet;
    do {
      if (pos >= ctx->length) return ASN_E_ENDOFBUF;
      octet = ctx->buffer[pos++];
      number = (number << 7) | (octet & 0x7F);
      if (number > TM_IDCODE) return ASN_E_BADTAG;
    } while (octet & 0x80);
  }
  result = ASN1TAG(result | number);
  if (pos >= ctx->length) return ASN_E_ENDOFBUF;
  uint8_t lengthOctet = ctx->buffer[pos++];
  int value;
  if (lengthOctet < 0x80) {
    value = lengthOctet;
  } else if (lengthOctet == 0x80) {
    if (!(result & TM_CONS)) return ASN_E_INVLEN; // a primitive element has a definite length
    value = ASN_K_INDEFLEN;
  } else {
    int count = lengthOctet & 0x7F;
    if (count > 4 || lengthOctet == 0xFF) return ASN_E_INVLEN;
    unsigned long long accumulated = 0;
    for (int i = 0; i < count; ++i) {
      if (pos >= ctx->length) return ASN_E_ENDOFBUF;
      accumulated = (accumulated << 8) | ctx->buffer[pos++];
    }
    if (accumulated > (unsigned long long)INT_MAX) return ASN_E_INVLEN;
    value = int(accumulated);
  }
  if (value != ASN_K_INDEFLEN && value > ctx->length - pos) return ASN_E_INVLEN;
  ctx->lastTagIndex = ctx->byteIndex;
  ctx->lastTag = result;
  ctx->byteIndex = pos;
  *tag = result;
  *length = value;
  return ASN_OK;
}

bool atEndOfContents(const ASN1CTXT* ctx) {
  return ctx->byteIndex + 2 <= ctx->length && ctx->buffer[ctx->byteIndex] == 0 &&
         ctx->buffer[ctx->byteIndex + 1] == 0;
}

// Reads the content octets of a primitive value: explicit tagging reads and checks its tag.
int primitiveContent(ASN1CTXT* ctx, ASN1TAG universal, int tagging, int* length) {
  if (tagging == ASN1EXPL) {
    int status = xd_match(ctx, universal, length, XM_ADVANCE);
    if (status != ASN_OK) return status;
  }
  if (*length < 0 || *length > ctx->length - ctx->byteIndex) return ASN_E_INVLEN;
  return ASN_OK;
}

int decodeSigned(ASN1CTXT* ctx, int32_t* value, ASN1TAG universal, int tagging, int length) {
  int status = primitiveContent(ctx, universal, tagging, &length);
  if (status != ASN_OK) return status;
  if (length < 1) return ASN_E_INVLEN;
  const uint8_t* p = ctx->buffer + ctx->byteIndex;
  // BER lets an encoder put more octets than the value needs (some write -128 as FF 80 and
  // -2147483648 in five octets): octets before the last four are taken when they only repeat the
  // sign of what follows, so that the value still fits 32 bits.
  int skip = length > 4 ? length - 4 : 0;
  const uint8_t sign = (p[skip] & 0x80) ? 0xFF : 0x00;
  for (int i = 0; i < skip; ++i) {
    if (p[i] != sign) return ASN_E_INVLEN;
  }
  uint32_t result = sign ? 0xFFFFFFFFu : 0u;
  for (int i = skip; i < length; ++i) result = (result << 8) | p[i];
  *value = int32_t(result);
  ctx->byteIndex += length;
  return ASN_OK;
}

} // namespace

void rtInitContext(ASN1CTXT* ctx) { std::memset(ctx, 0, sizeof *ctx); }

int xd_setp(ASN1CTXT* ctx, const uint8_t* buffer, int bufferLength, ASN1TAG* tag, int* length) {
  if (!buffer || bufferLength < 0) return ASN_E_ENDOFBUF;
  ctx->buffer = buffer;
  ctx->length = bufferLength;
  ctx->byteIndex = 0;
  ctx->lastTagIndex = 0;
  size_t limit = size_t(bufferLength) * ASN_K_POOLFACTOR;
  ctx->pool.limit = limit < ASN_K_POOLCEILING ? limit : ASN_K_POOLCEILING;
  ASN1TAG outer;
  int outerLength;
  int status = readTagLength(ctx, &outer, &outerLength);
  ctx->byteIndex = 0;
  if (status != ASN_OK) return status;
  if (tag) *tag = outer;
  if (length) *length = outerLength;
  return ASN_OK;
}

int xd_tag_len(ASN1CTXT* ctx, ASN1TAG* tag, int* length, int advance) {
  int start = ctx->byteIndex;
  int status = readTagLength(ctx, tag, length);
  if (status == ASN_OK && !advance) ctx->byteIndex = start;
  return status;
}

int xd_match(ASN1CTXT* ctx, ASN1TAG tag, int* length, int flags) {
  int start = ctx->byteIndex;
  if (flags & XM_SKIP) {
    int status = xd_NextElement(ctx);
    if (status != ASN_OK) return status;
  }
  int here = ctx->byteIndex;
  int savedTagIndex = ctx->lastTagIndex;
  ASN1TAG found;
  int foundLength;
  int status = readTagLength(ctx, &found, &foundLength);
  if (status != ASN_OK) {
    ctx->byteIndex = start;
    return status;
  }
  if (found != tag || (tag == ASN_ID_EOC && foundLength != 0)) {
    ctx->byteIndex = here;
    ctx->lastTagIndex = savedTagIndex;
    if (flags & XM_SKIP) ctx->byteIndex = start;
    return ASN_E_IDNOTFOU;
  }
  if (length) *length = foundLength;
  return ASN_OK;
}

void xu_openElement(ASN1CTXT* ctx, ASN1CCB* ccb, int length) {
  ccb->start = ctx->byteIndex;
  ccb->len = length;
}

bool xd_chkend(ASN1CTXT* ctx, ASN1CCB* ccb) {
  if (ctx->byteIndex >= ctx->length) return true;
  if (ccb->len == ASN_K_INDEFLEN) return atEndOfContents(ctx);
  return ctx->byteIndex - ccb->start >= ccb->len;
}

int xu_closeElement(ASN1CTXT* ctx, ASN1CCB* ccb) {
  if (ccb->len == ASN_K_INDEFLEN) return xd_match(ctx, ASN_ID_EOC, nullptr, XM_ADVANCE);
  if (ctx->byteIndex - ccb->start > ccb->len) return ASN_E_INVLEN;
  return ASN_OK;
}

int xd_NextElement(ASN1CTXT* ctx) {
  int depth = 0;
  do {
    ASN1TAG tag;
    int length;
    int status = readTagLength(ctx, &tag, &length);
    if (status != ASN_OK) return status;
    if (depth > 0 && tag == ASN_ID_EOC && length == 0) {
      --depth;
    } else if (length == ASN_K_INDEFLEN) {
      if (++depth > ASN_K_MAXDEPTH) return ASN_E_INVLEN;
    } else {
      ctx->byteIndex += length;
    }
  } while (depth > 0);
  return ASN_OK;
}

int xd_count(ASN1CTXT* ctx, int length, int* count) {
  int start = ctx->byteIndex;
  int savedTagIndex = ctx->lastTagIndex;
  ASN1TAG savedTag = ctx->lastTag;
  int found = 0;
  int status = ASN_OK;
  if (length == ASN_K_INDEFLEN) {
    while (status == ASN_OK && !atEndOfContents(ctx)) {
      if (ctx->byteIndex >= ctx->length) {
        status = ASN_E_ENDOFBUF;
        break;
      }
      status = xd_NextElement(ctx);
      if (status == ASN_OK) ++found;
    }
  } else {
    if (length < 0 || length > ctx->length - start) status = ASN_E_INVLEN;
    while (status == ASN_OK && ctx->byteIndex - start < length) {
      status = xd_NextElement(ctx);
      if (status == ASN_OK) ++found;
    }
    if (status == ASN_OK && ctx->byteIndex - start > length) status = ASN_E_INVLEN;
  }
  ctx->byteIndex = start;
  ctx->lastTagIndex = savedTagIndex;
  ctx->lastTag = savedTag;
  if (status == ASN_OK) *count = found;
  return status;
}

void xu_SaveBufferState(ASN1CTXT* ctx, ASN1BUFSAVE* state) {
  if (state) state->byteIndex = ctx->byteIndex;
  else ctx->lastTagIndex = ctx->byteIndex;
}

void xu_RestoreBufferState(ASN1CTXT* ctx, ASN1BUFSAVE* state) {
  ctx->byteIndex = state ? state->byteIndex : ctx->lastTagIndex;
}

int xd_boolean(ASN1CTXT* ctx, ASN1BOOL* value, int tagging, int length) {
  int status = primitiveContent(ctx, ASN_ID_BOOL, tagging, &length);
  if (status != ASN_OK) return status;
  if (length != 1) return ASN_E_INVLEN;
  *value = ctx->buffer[ctx->byteIndex++];
  return ASN_OK;
}

int xd_integer(ASN1CTXT* ctx, ASN1INT* value, int tagging, int length) {
  return decodeSigned(ctx, value, ASN_ID_INT, tagging, length);
}

int xd_enum(ASN1CTXT* ctx, ASN1ENUM* value, int tagging, int length) {
  return decodeSigned(ctx, value, ASN_ID_ENUM, tagging, length);
}

int xd_unsigned(ASN1CTXT* ctx, ASN1UINT* value, int tagging, int length) {
  int status = primitiveContent(ctx, ASN_ID_INT, tagging, &length);
  if (status != ASN_OK) return status;
  const uint8_t* p = ctx->buffer + ctx->byteIndex;
  // Four value octets, or five when the first only keeps the number positive.
  if (length < 1 || length > 5 || (length == 5 && p[0] != 0)) return ASN_E_INVLEN;
  uint32_t result = (p[0] & 0x80) ? 0xFFFFFFFFu : 0u;
  for (int i = 0; i < length; ++i) result = (result << 8) | p[i];
  *value = result;
  ctx->byteIndex += length;
  return ASN_OK;
}

int xd_null(ASN1CTXT* ctx, int tagging) {
  int length = 0;
  int status = primitiveContent(ctx, ASN_ID_NULL, tagging, &length);
  if (status != ASN_OK) return status;
  return length == 0 ? ASN_OK : ASN_E_INVLEN;
}

int xd_octstr(ASN1CTXT* ctx, ASN1DynOctStr* value, int tagging, int length) {
  int status = primitiveContent(ctx, ASN_ID_OCTSTR, tagging, &length);
  if (status != ASN_OK) return status;
  value->numocts = ASN1UINT(length);
  value->data = nullptr;
  if (length > 0) {
    uint8_t* copy = static_cast<uint8_t*>(xu_malloc(ctx, size_t(length)));
    if (!copy) return ASN_E_NOMEM;
    std::memcpy(copy, ctx->buffer + ctx->byteIndex, size_t(length));
    value->data = copy;
  }
  ctx->byteIndex += length;
  return ASN_OK;
}

void* rtMemAlloc(ASN1Pool* pool, size_t size) {
  size_t rounded = (size + 7) & ~size_t(7);
  if (rounded == 0) rounded = 8;
  if (rounded < size || (pool->limit && (rounded > pool->limit || pool->used > pool->limit - rounded))) {
    pool->exhausted = true;
    return nullptr;
  }
  ASN1PoolBlock* block = pool->blocks;
  if (!block || block->size - block->used < rounded) {
    size_t capacity = rounded > kBlockSize ? rounded : kBlockSize;
    block = static_cast<ASN1PoolBlock*>(asnAlloc(kHeader + capacity));
    if (!block) {
      pool->exhausted = true;
      return nullptr;
    }
    block->size = capacity;
    block->used = 0;
    block->next = pool->blocks;
    pool->blocks = block;
  }
  uint8_t* p = reinterpret_cast<uint8_t*>(block) + kHeader + block->used;
  block->used += rounded;
  pool->used += rounded;
  std::memset(p, 0, rounded);
  return p;
}

void* xu_malloc(ASN1CTXT* ctx, size_t size) { return rtMemAlloc(&ctx->pool, size); }

namespace {
ASN1ErrParm* nextParm(ASN1ErrInfo* info) {
  if (info->nparms >= ASN_K_MAXERRP) return nullptr;
  ASN1ErrParm* parm = &info->parms[info->nparms++];
  std::memset(parm, 0, sizeof *parm);
  return parm;
}
} // namespace

void xu_addTagErrParm(ASN1CTXT* ctx) {
  if (ASN1ErrParm* parm = nextParm(&ctx->errInfo)) {
    parm->kind = ASN1ERR_TAG;
    parm->tag = ctx->lastTag;
  }
}

void rtErrAddStrParm(ASN1ErrInfo* info, const char* text) {
  if (ASN1ErrParm* parm = nextParm(info)) {
    parm->kind = ASN1ERR_STR;
    parm->text = text;
  }
}

void rtErrAddIntParm(ASN1ErrInfo* info, long value) {
  if (ASN1ErrParm* parm = nextParm(info)) {
    parm->kind = ASN1ERR_INT;
    parm->value = value;
  }
}

void rtErrReset(ASN1ErrInfo* info) { info->nparms = 0; }

void xu_freeall(ASN1CTXT* ctx) {
  ASN1PoolBlock* block = ctx->pool.blocks;
  while (block) {
    ASN1PoolBlock* next = block->next;
    asnFree(block);
    block = next;
  }
  ctx->pool.blocks = nullptr;
  ctx->pool.used = 0;
  ctx->pool.exhausted = false;
  rtErrReset(&ctx->errInfo);
}
