// Power cuts: each operation is run once whole to learn how many words it writes, then run again
// from the same block files with the power cut after a random number of those words, and the
// store is started again from what reached the files. Every key must then hold its old or its
// new value, and every other key its value.
#include "profile/nvds/NVDS.h"

#include "profile/nvds/NVDSPrivate.h"
#include "tests/profile/nvds/StoreFixture.h"
#include "utilities/os/zidad_debug.h"

#include <cstdlib>
#include <map>
#include <random>

namespace {

typedef std::pair<uint16_t, uint32_t> Pair;
typedef std::map<Pair, std::vector<unsigned char>> Model;

struct Operation {
    enum Kind { WRITE_COMPLETE, WRITE_PART, DELETE_KEY, DELETE_CLIENT } kind;
    uint16_t client;
    uint32_t key;
    uint32_t offset;
    std::vector<unsigned char> data;
};

// What a key may hold after an operation: absent, or this value.
struct Outcome {
    bool present;
    std::vector<unsigned char> value;
    bool operator==(const Outcome& o) const { return present == o.present && (!present || value == o.value); }
};

class NVDSPowerCutTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ZIDAD_DebugDisable();
    }
    void TearDown() override {
        ZIDAD_DebugEnable();
        StoreFixture::TearDown();
    }

    static bool run(const Operation& op) {
        switch (op.kind) {
        case Operation::WRITE_COMPLETE:
            return NVDS_WriteCompleteValue(op.client, op.key, static_cast<uint32_t>(op.data.size()), op.data.data());
        case Operation::WRITE_PART:
            return NVDS_WriteValue(op.client, op.key, op.offset, static_cast<uint32_t>(op.data.size()), op.data.data());
        case Operation::DELETE_KEY:
            return NVDS_DeleteKey(op.client, op.key);
        case Operation::DELETE_CLIENT:
            return NVDS_DeleteKeys(op.client);
        }
        return false;
    }

    // The keys the operation changes and what each holds once it is complete.
    static std::map<Pair, Outcome> completed(const Model& model, const Operation& op) {
        std::map<Pair, Outcome> after;
        Pair pair(op.client, op.key);
        switch (op.kind) {
        case Operation::WRITE_COMPLETE:
            after[pair] = Outcome{true, op.data};
            break;
        case Operation::WRITE_PART: {
            std::vector<unsigned char> value = model.at(pair);
            if (value.size() < op.offset + op.data.size()) value.resize(op.offset + op.data.size());
            std::copy(op.data.begin(), op.data.end(), value.begin() + op.offset);
            after[pair] = Outcome{true, value};
            break;
        }
        case Operation::DELETE_KEY:
            after[pair] = Outcome{false, {}};
            break;
        case Operation::DELETE_CLIENT:
            for (const auto& entry : model) {
                if (entry.first.first == op.client) after[entry.first] = Outcome{false, {}};
            }
            break;
        }
        return after;
    }

    static Outcome stored(const Pair& pair) {
        if (!NVDS_KeyExists(pair.first, pair.second)) return Outcome{false, {}};
        return Outcome{true, readValue(pair.first, pair.second)};
    }

    // Checks the store against the model and the operation that was cut, and brings the model
    // up to date. `whole` asks for the completed outcome; `old` for the value before.
    void check(Model& model, const Operation& op, bool whole, bool old, const char* where) {
        std::map<Pair, Outcome> after = completed(model, op);
        size_t present = 0;
        std::map<Pair, Outcome> seen;
        for (const auto& entry : model) seen[entry.first] = stored(entry.first);
        for (const auto& entry : after) seen[entry.first] = stored(entry.first);
        for (const auto& entry : seen) {
            const Pair& pair = entry.first;
            const Outcome& now = entry.second;
            auto known = model.find(pair);
            Outcome before = known != model.end() ? Outcome{true, known->second} : Outcome{false, {}};
            auto changed = after.find(pair);
            if (changed == after.end() || old) {
                ASSERT_TRUE(now == before) << where << ": key " << pair.first << "/" << pair.second;
            } else if (whole) {
                ASSERT_TRUE(now == changed->second) << where << ": key " << pair.first << "/" << pair.second;
            } else {
                ASSERT_TRUE(now == before || now == changed->second)
                    << where << ": key " << pair.first << "/" << pair.second << " holds neither old nor new";
            }
            if (now.present) {
                model[pair] = now.value;
                ++present;
            } else {
                model.erase(pair);
            }
        }
        ASSERT_EQ(present, NVDS_NumberOfKeys()) << where << ": a key came back or appeared";
        ASSERT_TRUE(indexSorted()) << where;
    }

    // Runs the operation whole to count its words, then again from the same files with the
    // power cut after `cutAfter(words)` words, and checks what start-up recovers.
    template <typename ChooseCut>
    void runCut(Model& model, const Operation& op, ChooseCut cutAfter, unsigned& cuts, unsigned& reclaimCuts,
                const char* where) {
        std::vector<std::vector<unsigned char>> files = snapshot();
        ZAZ_NonVolatileResetCounters();
        bool wholeResult = run(op);
        ZAZ_NonVolatileCounters counters;
        ZAZ_NonVolatileGetCounters(&counters);
        long words = static_cast<long>(counters.wordsWritten + counters.erases);

        restore(files);
        ASSERT_TRUE(powerCycle());
        long cut = cutAfter(words);
        ZAZ_NonVolatileTestSetPowerBudget(cut);
        run(op);
        bool wasCut = ZAZ_NonVolatileTestPowerFailed() != 0;
        ASSERT_TRUE(powerCycle());
        if (wasCut) {
            ++cuts;
            if (counters.erases > 0) ++reclaimCuts;
        }
        check(model, op, !wasCut && wholeResult, !wasCut && !wholeResult, where);
    }
};

std::vector<unsigned char> randomBytes(std::mt19937& random, size_t n) {
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
}

unsigned iterations(unsigned normal) {
    const char* soak = getenv("QUOLT_NVDS_SOAK_ITERATIONS");
    return soak != nullptr && atoi(soak) > 0 ? static_cast<unsigned>(atoi(soak)) : normal;
}

// 1,000 random updates, partial writes and deletions of 60 keys in 3 clients, values up to 12000
// bytes: the store goes round its blocks several times, so many cuts fall into evacuations and
// block erasures.
TEST_F(NVDSPowerCutTest, EveryCutRecoversOldOrNewValueAndKeepsEveryOtherKey) {
    std::mt19937 random(20240611);
    Model model;
    unsigned cuts = 0, reclaimCuts = 0;
    const unsigned count = iterations(1000);
    for (unsigned i = 0; i < count; ++i) {
        Operation op;
        unsigned k = random() % 60;
        op.client = static_cast<uint16_t>(1 + k % 3);
        op.key = k * 7919u;
        op.offset = 0;
        unsigned roll = random() % 100;
        auto existing = model.find(Pair(op.client, op.key));
        if (roll < 3 && !model.empty()) {
            op.kind = Operation::DELETE_CLIENT;
        } else if (roll < 18 && existing != model.end()) {
            op.kind = Operation::DELETE_KEY;
        } else if (roll < 35 && existing != model.end()) {
            op.kind = Operation::WRITE_PART;
            op.offset = static_cast<uint32_t>(random() % (existing->second.size() + 1));
            op.data = randomBytes(random, 1 + random() % 500);
        } else {
            op.kind = Operation::WRITE_COMPLETE;
            size_t size = random() % 4 == 0 ? 3000 + random() % 9000 : random() % 3000;
            op.data = randomBytes(random, size);
        }
        char where[64];
        snprintf(where, sizeof where, "operation %u (kind %d)", i, static_cast<int>(op.kind));
        runCut(model, op, [&](long words) { return static_cast<long>(random() % (words + 1)); }, cuts, reclaimCuts,
               where);
        if (HasFatalFailure()) return;
    }
    printf("%u operations, %u cut, %u of them while reclaiming space\n", count, cuts, reclaimCuts);
    EXPECT_GT(cuts, count * 8 / 10);
    EXPECT_GT(reclaimCuts, 10u);
}

// Every single cut point of one update, one partial write and one deletion.
TEST_F(NVDSPowerCutTest, CutAfterEachWordOfOneUpdateAndOneDeletion) {
    std::mt19937 random(7);
    Model model;
    unsigned cuts = 0, reclaimCuts = 0;
    for (uint32_t key = 0; key < 8; ++key) {
        model[Pair(3, key)] = randomBytes(random, 300 + key * 50);
        ASSERT_TRUE(NVDS_WriteCompleteValue(3, key, static_cast<uint32_t>(model[Pair(3, key)].size()),
                                            model[Pair(3, key)].data()));
    }
    Operation update{Operation::WRITE_COMPLETE, 3, 5, 0, randomBytes(random, 700)};
    Operation part{Operation::WRITE_PART, 3, 2, 100, randomBytes(random, 500)};
    Operation erase{Operation::DELETE_KEY, 3, 6, 0, {}};
    for (const Operation* op : {&update, &part, &erase}) {
        ASSERT_TRUE(powerCycle());
        std::vector<std::vector<unsigned char>> start = snapshot();
        Model startModel = model;
        ZAZ_NonVolatileResetCounters();
        ASSERT_TRUE(run(*op));
        ZAZ_NonVolatileCounters counters;
        ZAZ_NonVolatileGetCounters(&counters);
        long words = static_cast<long>(counters.wordsWritten);
        for (long cut = 0; cut <= words; ++cut) {
            restore(start);
            ASSERT_TRUE(powerCycle());
            model = startModel;
            runCut(model, *op, [cut](long) { return cut; }, cuts, reclaimCuts, "every cut");
            if (HasFatalFailure()) return;
        }
        // Keep the completed operation for the next one.
        restore(start);
        ASSERT_TRUE(powerCycle());
        model = startModel;
        runCut(model, *op, [](long words) { return words; }, cuts, reclaimCuts, "whole");
    }
    EXPECT_GT(cuts, 300u);
}

}  // namespace
