#include "tests/fuzz/FuzzTargets.h"

#include "mheg/asn1/MhegAsn1Decoders.h"

#include <climits>

namespace {

unsigned itemKinds(const Asn1List<GroupItem>& items) {
  unsigned sum = 0;
  for (unsigned i = 0; i < items.n; ++i) sum += items.elem[i].t;
  return sum;
}

} // namespace

// Input: an MHEG-5 file, opened as the engine opens an application or a scene (a context only for
// the right outer tag), then decoded whole; the records are read back and the context freed.
unsigned fuzzMhegDecode(const uint8_t* data, size_t size) {
  if (size > size_t(INT_MAX)) return 0;
  unsigned result = 0;
  if (ASN1CTXT* ctx = createAsnContext(kApplicationFileTag, data, int(size))) {
    ApplicationClass app{};
    int status = asn1D_ApplicationClass(ctx, &app, ASN1EXPL, 0);
    result += unsigned(-status);
    if (status == ASN_OK) result += itemKinds(app.items) + app.on_start_up.n;
    deleteAsnContext(ctx);
  }
  if (ASN1CTXT* ctx = createAsnContext(kSceneFileTag, data, int(size))) {
    SceneClass scene{};
    int status = asn1D_SceneClass(ctx, &scene, ASN1EXPL, 0);
    result += unsigned(-status);
    if (status == ASN_OK) result += itemKinds(scene.items) + scene.on_start_up.n;
    deleteAsnContext(ctx);
  }
  return result;
}
