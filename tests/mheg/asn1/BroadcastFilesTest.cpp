// The application "/a" and the 22 scenes of the UK capture's carousel 0x1C21, as the developers'
// own reader (tools/dsmcc-extract.py) extracts them: each decodes, the decoder's items per kind
// equal a plain walk of the files' tags, and every cut of a file fails without reading past it.
#include "mheg/asn1/MhegAsn1Decoders.h"
#include "mheg/asn1/MhegAsn1Dump.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

struct MhegFile {
  std::string path;
  Bytes bytes;
};

void collect(const std::string& root, const std::string& relative, std::vector<MhegFile>& files) {
  DIR* dir = opendir((root + relative).c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    std::string path = relative + "/" + name;
    struct stat info;
    if (stat((root + path).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      collect(root, path, files);
      continue;
    }
    std::ifstream in(root + path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty() && (bytes[0] == 0xA0 || bytes[0] == 0xA1)) files.push_back({path, bytes});
  }
}

class BroadcastFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempRoot();
    std::string stream = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py",
                              "--manifest /dev/null --files '" + root_->path() + "/files' '" + stream + "' 0x1C21"));
    files_ = new std::vector<MhegFile>();
    collect(root_->path() + "/files", "", *files_);
  }
  static void TearDownTestSuite() {
    delete files_;
    delete root_;
  }
  static TempRoot* root_;
  static std::vector<MhegFile>* files_;
};

TempRoot* BroadcastFiles::root_ = nullptr;
std::vector<MhegFile>* BroadcastFiles::files_ = nullptr;

// A plain walk of tags and lengths: the outermost element's [8] items, counted by tag number.
struct Tlv {
  unsigned tag;
  bool constructed;
  size_t idEnd;      // after the identifier octets
  size_t start, end; // contents
};

bool readTlv(const Bytes& b, size_t pos, Tlv& out) {
  if (pos >= b.size()) return false;
  uint8_t first = b[pos++];
  out.constructed = (first & 0x20) != 0;
  unsigned number = first & 0x1F;
  if (number == 0x1F) {
    number = 0;
    do {
      if (pos >= b.size()) return false;
      number = (number << 7) | (b[pos] & 0x7F);
    } while (b[pos++] & 0x80);
  }
  out.tag = (first & 0xC0) << 8 | number;
  out.idEnd = pos;
  if (pos >= b.size()) return false;
  size_t length = b[pos++];
  if (length & 0x80) {
    int count = int(length & 0x7F);
    length = 0;
    for (int i = 0; i < count; ++i) length = (length << 8) | b[pos++];
  }
  out.start = pos;
  out.end = pos + length;
  return out.end <= b.size();
}

std::map<unsigned, unsigned> walkItems(const Bytes& b) {
  std::map<unsigned, unsigned> kinds;
  Tlv outer;
  if (!readTlv(b, 0, outer)) return kinds;
  for (size_t pos = outer.start; pos < outer.end;) {
    Tlv component;
    if (!readTlv(b, pos, component)) break;
    if (component.tag == (0x8000 | 8)) {
      for (size_t p = component.start; p < component.end;) {
        Tlv item;
        if (!readTlv(b, p, item)) break;
        ++kinds[item.tag & 0x1FFF];
        p = item.end;
      }
    }
    pos = component.end;
  }
  return kinds;
}

// The elements from `pos` to `end` with every constructed element in the indefinite form.
void toIndefinite(const Bytes& b, size_t pos, size_t end, Bytes& out) {
  while (pos < end) {
    Tlv t;
    if (!readTlv(b, pos, t)) return;
    if (t.constructed) {
      out.insert(out.end(), b.begin() + pos, b.begin() + t.idEnd);
      out.push_back(0x80);
      toIndefinite(b, t.start, t.end, out);
      out.push_back(0);
      out.push_back(0);
    } else {
      out.insert(out.end(), b.begin() + pos, b.begin() + t.end);
    }
    pos = t.end;
  }
}

// The canonical dump of a decoded file ("status: N" when it does not decode).
std::string dumpFile(const Bytes& bytes) {
  int status;
  std::string text = mhegDumpFile(bytes.data(), int(bytes.size()), &status);
  return status == ASN_OK ? text : "status: " + std::to_string(status) + "\n";
}

Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decodes a file as the engine would; the items' selectors counted.
int decodeFile(const Bytes& bytes, std::map<unsigned, unsigned>* selectors, ASN1TAG outer) {
  ASN1CTXT* ctx = createAsnContext(outer, bytes.data(), int(bytes.size()));
  if (!ctx) return 1;
  int status;
  const Asn1List<GroupItem>* items;
  ApplicationClass app{};
  SceneClass scene{};
  if (outer == kApplicationFileTag) {
    status = asn1D_ApplicationClass(ctx, &app, ASN1EXPL, 0);
    items = &app.items;
  } else {
    status = asn1D_SceneClass(ctx, &scene, ASN1EXPL, 0);
    items = &scene.items;
  }
  if (status == ASN_OK && selectors)
    for (unsigned i = 0; i < items->n; ++i) ++(*selectors)[items->elem[i].t];
  deleteAsnContext(ctx);
  return status;
}

TEST_F(BroadcastFiles, EveryFileDecodesAndItsItemsAreThoseOfAPlainWalk) {
  ASSERT_EQ(23u, files_->size());
  unsigned sceneBytes = 0;
  std::map<unsigned, unsigned> walked, decoded;
  for (const MhegFile& f : *files_) {
    bool application = f.bytes[0] == 0xA0;
    if (application) {
      EXPECT_EQ("/a", f.path);
      EXPECT_EQ(23207u, f.bytes.size());
    } else {
      sceneBytes += unsigned(f.bytes.size());
    }
    for (auto& k : walkItems(f.bytes)) walked[k.first] += k.second;
    EXPECT_EQ(0, decodeFile(f.bytes, &decoded, application ? kApplicationFileTag : kSceneFileTag)) << f.path;
  }
  EXPECT_EQ(443941u, sceneBytes);
  // Item tag of the notation -> selector of the decoded entry.
  const std::map<unsigned, unsigned> selectorOfTag = {{9, 1}, {15, 3}, {16, 4}, {17, 5}, {18, 6}, {19, 7},
                                                      {20, 8}, {21, 9}, {22, 10}, {25, 12}, {29, 16}, {33, 20}};
  unsigned total = 0;
  for (auto& k : walked) {
    total += k.second;
    ASSERT_TRUE(selectorOfTag.count(k.first)) << "item tag " << k.first;
    EXPECT_EQ(k.second, decoded[selectorOfTag.at(k.first)]) << "item tag " << k.first;
  }
  EXPECT_EQ(4727u, total);
  EXPECT_EQ(18u, walked[9]);
  EXPECT_EQ(1058u, walked[15] + walked[16] + walked[17] + walked[18] + walked[19]);
  EXPECT_EQ(2856u, walked[20]);
  EXPECT_EQ(4u, walked[21]);
  EXPECT_EQ(101u, walked[22]);
  EXPECT_EQ(279u, walked[25]);
  EXPECT_EQ(369u, walked[29]);
  EXPECT_EQ(42u, walked[33]);
  EXPECT_EQ(0u, decoded[0]); // no empty entries
}

TEST_F(BroadcastFiles, TheIndefiniteFormDecodesToTheSameItems) {
  for (const MhegFile& f : *files_) {
    ASN1TAG outer = f.bytes[0] == 0xA0 ? kApplicationFileTag : kSceneFileTag;
    Bytes open;
    toIndefinite(f.bytes, 0, f.bytes.size(), open);
    ASSERT_GT(open.size(), f.bytes.size());
    std::map<unsigned, unsigned> definite, indefinite;
    EXPECT_EQ(0, decodeFile(f.bytes, &definite, outer)) << f.path;
    EXPECT_EQ(0, decodeFile(open, &indefinite, outer)) << f.path;
    EXPECT_EQ(definite, indefinite) << f.path;
  }
}

// The decoder's records equal those of the developers' pyasn1 module (tools/mheg5_asn1.py), in
// the canonical form both print; and so do the records of the same files that the module
// encodes again with indefinite lengths. No rule of the receiver's decoding (a dropped action,
// an empty item) applies to these files: each decoded action and item is in both dumps.
TEST_F(BroadcastFiles, DumpsEqualThoseOfThePyasn1Module) {
  ASSERT_EQ(23u, files_->size());
  std::string tool = std::string(QUOLT_TOOLS_DIR) + "/mheg5_asn1.py";
  std::string files, pairs, expected;
  for (size_t i = 0; i < files_->size(); ++i) {
    const MhegFile& f = (*files_)[i];
    files += " '" + root_->path() + "/files" + f.path + "'";
    pairs += " '" + root_->path() + "/files" + f.path + "' '" + root_->path() + "/indefinite-" + std::to_string(i) + "'";
    expected += dumpFile(f.bytes);
  }
  std::string peerDump = root_->path() + "/peer.txt";
  ASSERT_TRUE(runPythonPeer(tool, "dump" + files + " > '" + peerDump + "'"));
  Bytes peer = readAll(peerDump);
  EXPECT_TRUE(std::string(peer.begin(), peer.end()) == expected) << "the dumps differ";

  ASSERT_TRUE(runPythonPeer(tool, "reencode --indefinite" + pairs));
  std::string again;
  for (size_t i = 0; i < files_->size(); ++i) {
    Bytes indefinite = readAll(root_->path() + "/indefinite-" + std::to_string(i));
    ASSERT_FALSE(indefinite.empty());
    EXPECT_EQ(0x80, indefinite[1]) << (*files_)[i].path;
    again += dumpFile(indefinite);
  }
  EXPECT_TRUE(again == expected) << "the dumps of the indefinite form differ";
}

// Cuts of every file in the indefinite form: the decoders meet the end of the buffer at every
// depth and in every type. Every byte of the first 1,024 and of the last 1,024, and in between a
// cut every few bytes (each cut decodes all before it, so every byte of every file would take
// minutes under the sanitizers).
TEST_F(BroadcastFiles, EveryCutOfTheIndefiniteFormFails) {
  for (const MhegFile& f : *files_) {
    ASN1TAG outer = f.bytes[0] == 0xA0 ? kApplicationFileTag : kSceneFileTag;
    Bytes open;
    toIndefinite(f.bytes, 0, f.bytes.size(), open);
    size_t stride = open.size() / 1500 + 1;
    for (size_t cut = 0; cut < open.size(); cut += (cut < 1024 || cut + 1024 >= open.size()) ? 1 : stride) {
      Bytes part(open.begin(), open.begin() + cut);
      int status = decodeFile(part, nullptr, outer);
      ASSERT_TRUE(status < 0 || status == 1) << f.path << " cut at " << cut;
    }
  }
}

// Every cut of every file: as it is (its outer length then runs past the buffer), and with the
// outer element turned into the indefinite form, so that the decoders meet the end of the
// buffer wherever the cut falls. Each gives a negative status; the sanitizer build checks that
// nothing is read past the cut and that each context is freed whole.
TEST_F(BroadcastFiles, EveryCutFails) {
  ASSERT_EQ(23u, files_->size());
  for (const MhegFile& f : *files_) {
    ASN1TAG outer = f.bytes[0] == 0xA0 ? kApplicationFileTag : kSceneFileTag;
    Tlv head;
    ASSERT_TRUE(readTlv(f.bytes, 0, head));
    for (size_t cut = 0; cut < f.bytes.size(); ++cut) {
      Bytes asIs(f.bytes.begin(), f.bytes.begin() + cut);
      ASSERT_EQ(1, decodeFile(asIs, nullptr, outer)) << f.path << " cut at " << cut;
      if (cut < head.start) continue;
      Bytes open = {f.bytes[0], 0x80};
      open.insert(open.end(), f.bytes.begin() + head.start, f.bytes.begin() + cut);
      int status = decodeFile(open, nullptr, outer);
      ASSERT_LT(status, 0) << f.path << " cut at " << cut;
    }
  }
}

} // namespace
