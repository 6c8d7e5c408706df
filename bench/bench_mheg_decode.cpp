// The MHEG-5 decoders on the UK capture's application "/a" and its 22 scenes (carousel 0x1C21, as
// the developers' reader tools/dsmcc-extract.py extracts them): decoding every file in MB/s and
// the pool bytes per file byte; beside them, in the same run, the BER floor (the run-time library
// walking every element of the same files) and the developers' pyasn1 module
// (tools/mheg5_asn1.py) decoding them.
#include "mheg/asn1/MhegAsn1Decoders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Times three ways of reading the same set of MHEG-5 files. The first benchmark to call files()
// has a Python tool extract them into a temporary folder, collect() loads them into memory, and
// later benchmarks reuse that set. The two C++ benchmarks work from the bytes in memory, while the
// Python one is handed the paths, so the folder has to stay until the process ends. Each benchmark
// stops with an error unless the set holds 23 files, and each bases its throughput on the same
// total.
typedef std::vector<uint8_t> Bytes;

// Walks the tree depth first and appends to both vectors together, so paths[i] names the file
// whose bytes are files[i]. A folder that cannot be opened adds nothing, and the order is whatever
// readdir gives.
void collect(const std::string& dir, std::vector<std::string>& paths, std::vector<Bytes>& files) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      collect(path, paths, files);
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first byte picks out the MHEG files: 0xA0 is the constructed context tag 0 of an
    // application, 0xA1 the tag 1 of a scene. The empty test comes first because an empty file has
    // no bytes[0].
    if (!bytes.empty() && (bytes[0] == 0xA0 || bytes[0] == 0xA1)) {
      paths.push_back(path);
      files.push_back(bytes);
    }
  }
  closedir(d);
}

struct Files {
  Files() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/bench_mheg_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return;
    folder = made;
    std::string command = "/usr/bin/python3 '" + std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py' --manifest /dev/null --files '" +
                          folder + "/files' '" + QUOLT_FIXTURES_DIR + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' 0x1C21";
    if (std::system(command.c_str()) != 0) return;
    collect(folder + "/files", paths, bytes);
    for (const Bytes& b : bytes) total += b.size();
  }
  ~Files() {
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string folder;
  std::vector<std::string> paths;
  std::vector<Bytes> bytes;
  size_t total = 0;
};

Files& files() {
  static Files f;
  return f;
}

void BM_MhegDecoders(benchmark::State& state) {
  Files& f = files();
  if (f.bytes.size() != 23) {
    state.SkipWithError("the capture's files were not extracted");
    return;
  }
  size_t pool = 0;
  for (auto _ : state) {
    // Started again on each pass, so the counter below gives the pool use of one pass over the
    // files and not a sum that grows with the iterations.
    pool = 0;
    for (const Bytes& b : f.bytes) {
      bool application = b[0] == 0xA0;
      ASN1CTXT* ctx = createAsnContext(application ? kApplicationFileTag : kSceneFileTag, b.data(), int(b.size()));
      int status;
      if (application) {
        ApplicationClass a{};
        status = asn1D_ApplicationClass(ctx, &a, ASN1EXPL, 0);
      } else {
        SceneClass s{};
        status = asn1D_SceneClass(ctx, &s, ASN1EXPL, 0);
      }
      benchmark::DoNotOptimize(status);
      pool += ctx->pool.used;
      deleteAsnContext(ctx);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.total));
  state.counters["pool_bytes_per_file_byte"] = double(pool) / double(f.total);
}
BENCHMARK(BM_MhegDecoders)->Unit(benchmark::kMillisecond);

// Every element of the file visited: constructed ones entered, primitive ones passed over.
int walk(ASN1CTXT* ctx, int end) {
  int elements = 0;
  while (ctx->byteIndex < end) {
    ASN1TAG tag;
    int length;
    // Flag 0 only looks at the tag and length and leaves byteIndex on the element; the call with 1
    // below steps past the header.
    if (xd_tag_len(ctx, &tag, &length, 0) != ASN_OK) return elements;
    if ((tag & TM_CONS) && length != ASN_K_INDEFLEN) {
      xd_tag_len(ctx, &tag, &length, 1);
      // byteIndex now stands on the contents, so adding length gives the end of this element. For
      // 30 03 02 01 05 the header moves byteIndex from 0 to 2, the inner walk runs to 5 and finds
      // one integer, and the sum is 2.
      elements += 1 + walk(ctx, ctx->byteIndex + length);
    } else {
      if (xd_NextElement(ctx) != ASN_OK) return elements;
      ++elements;
    }
  }
  return elements;
}

void BM_BerFloor(benchmark::State& state) {
  Files& f = files();
  if (f.bytes.size() != 23) {
    state.SkipWithError("the capture's files were not extracted");
    return;
  }
  for (auto _ : state) {
    for (const Bytes& b : f.bytes) {
      ASN1CTXT ctx;
      rtInitContext(&ctx);
      ASN1TAG tag;
      int length;
      xd_setp(&ctx, b.data(), int(b.size()), &tag, &length);
      benchmark::DoNotOptimize(walk(&ctx, int(b.size())));
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.total));
}
BENCHMARK(BM_BerFloor)->Unit(benchmark::kMillisecond);

// The pyasn1 module decoding the same files, timed inside the interpreter (start-up excluded).
void BM_Pyasn1Module(benchmark::State& state) {
  Files& f = files();
  if (f.bytes.size() != 23) {
    state.SkipWithError("the capture's files were not extracted");
    return;
  }
  std::string list;
  for (const std::string& p : f.paths) list += " '" + p + "'";
  std::string script = f.folder + "/time_pyasn1.py";
  {
    std::ofstream out(script);
    // The import and the file reads come before the clock starts, so the printed seconds cover
    // decode() alone.
    out << "import sys, time\nsys.path.insert(0, sys.argv[1])\nimport mheg5_asn1\n"
           "data = [open(p, 'rb').read() for p in sys.argv[2:]]\nt = time.perf_counter()\n"
           "for d in data:\n    mheg5_asn1.decode(d)\nprint(time.perf_counter() - t)\n";
  }
  for (auto _ : state) {
    std::string command = "/usr/bin/python3 '" + script + "' '" + QUOLT_TOOLS_DIR + "'" + list;
    FILE* p = popen(command.c_str(), "r");
    double seconds = 0;
    if (!p || std::fscanf(p, "%lf", &seconds) != 1) seconds = 0;
    if (p) pclose(p);
    if (seconds <= 0) {
      state.SkipWithError("the pyasn1 module did not decode the files");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.total));
}
BENCHMARK(BM_Pyasn1Module)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
