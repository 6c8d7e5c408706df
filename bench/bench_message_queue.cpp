// Messages per second through the operating-system message queue, one consumer fed by one or by
// eight producers, beside a plain std::mutex + std::condition_variable bounded queue doing the
// same work: same capacity, same three-word message, same thread counts, same message total.
#include "utilities/os/zidad_os.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const unsigned kCapacity = 16;
const unsigned kMessagesPerIteration = 80000;  // divisible by every producer count used

// The baseline: a ring of capacity + 1 slots under one mutex, senders waiting for room and
// receivers for messages on two condition variables.
class BaselineQueue {
public:
    explicit BaselineQueue(unsigned capacity) : m_slots(capacity + 1), m_capacity(capacity) {}

    void send(const ZIDAD_Message& message) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_notFull.wait(lock, [this] { return m_count < m_capacity; });
        m_slots[m_write] = message;
        m_write = (m_write + 1) % m_slots.size();
        ++m_count;
        lock.unlock();
        m_notEmpty.notify_one();
    }

    void receive(ZIDAD_Message& message) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_notEmpty.wait(lock, [this] { return m_count > 0; });
        message = m_slots[m_read];
        m_read = (m_read + 1) % m_slots.size();
        --m_count;
        lock.unlock();
        m_notFull.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    std::vector<ZIDAD_Message> m_slots;
    unsigned m_capacity;
    unsigned m_count = 0;
    size_t m_read = 0;
    size_t m_write = 0;
};

struct ZidadAdapter {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(kCapacity);
    ~ZidadAdapter() { ZIDAD_MessageQueueDestroy(queue); }
    void send(const ZIDAD_Message& m) { ZIDAD_MessageSend(queue, &m, -1); }
    void receive(ZIDAD_Message& m) { ZIDAD_MessageGet(queue, &m, -1); }
};

struct BaselineAdapter {
    BaselineQueue queue{kCapacity};
    void send(const ZIDAD_Message& m) { queue.send(m); }
    void receive(ZIDAD_Message& m) { queue.receive(m); }
};

// Each iteration: the producers send kMessagesPerIteration messages between them, and the
// benchmark thread, the one consumer, receives them all.
template <class Queue>
void manyToOne(benchmark::State& state) {
    const unsigned producers = static_cast<unsigned>(state.range(0));
    const unsigned perProducer = kMessagesPerIteration / producers;
    Queue queue;
    uintptr_t checksum = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (unsigned p = 0; p < producers; ++p) {
            threads.emplace_back([&queue, p, perProducer] {
                for (unsigned i = 0; i < perProducer; ++i) {
                    ZIDAD_Message m = {{1, p, i}};
                    queue.send(m);
                }
            });
        }
        for (unsigned i = 0; i < perProducer * producers; ++i) {
            ZIDAD_Message m;
            queue.receive(m);
            checksum += m.word[2];
        }
        for (std::thread& t : threads) t.join();
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * perProducer * producers);
}

// The cost of the queue itself without any thread switch: one thread sends a message and takes
// it out again.
template <class Queue>
void sendAndReceiveAlone(benchmark::State& state) {
    Queue queue;
    uintptr_t checksum = 0;
    uintptr_t i = 0;
    for (auto _ : state) {
        ZIDAD_Message m = {{1, 0, i++}};
        queue.send(m);
        queue.receive(m);
        checksum += m.word[2];
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ZidadQueue(benchmark::State& state) { manyToOne<ZidadAdapter>(state); }
void BM_BaselineQueue(benchmark::State& state) { manyToOne<BaselineAdapter>(state); }
void BM_ZidadQueueAlone(benchmark::State& state) { sendAndReceiveAlone<ZidadAdapter>(state); }
void BM_BaselineQueueAlone(benchmark::State& state) { sendAndReceiveAlone<BaselineAdapter>(state); }

}  // namespace

BENCHMARK(BM_ZidadQueue)->ArgName("producers")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineQueue)->ArgName("producers")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZidadQueueAlone);
BENCHMARK(BM_BaselineQueueAlone);
