#include "utilities/QuoltIntHashTable.h"

#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("utilities/quolt_hash_table", false);

QuoltIntHashTable::QuoltIntHashTable(int n) : m_buckets(nullptr), m_bucketCount(0) {
    if (n <= 0) return;
    m_buckets = new (std::nothrow) HashItem*[n];
    if (m_buckets == nullptr) return;
    m_bucketCount = n;
    for (int i = 0; i < n; ++i) m_buckets[i] = nullptr;
}

QuoltIntHashTable::~QuoltIntHashTable() {
    for (int i = m_bucketCount - 1; i >= 0; --i) {
        HashItem* item = m_buckets[i];
        while (item != nullptr) {
            HashItem* next = item->next;
            if (item->release != nullptr) item->release(item->data);
            delete item;
            item = next;
        }
    }
    delete[] m_buckets;
}

bool QuoltIntHashTable::hash_func(unsigned key, unsigned& bucket) const {
    if (m_bucketCount <= 0) return false;
    bucket = key % static_cast<unsigned>(m_bucketCount);
    return true;
}

bool QuoltIntHashTable::insert(const HashEntry& entry) {
    unsigned bucket;
    if (!hash_func(entry.key, bucket)) return false;
    if (lookup(entry.key) != nullptr) return false;
    HashItem* item = new (std::nothrow) HashItem;
    if (item == nullptr) return false;
    item->key = entry.key;
    item->data = entry.data;
    item->release = entry.release;
    item->next = m_buckets[bucket];
    m_buckets[bucket] = item;
    return true;
}

QuoltIntHashTable::HashItem* QuoltIntHashTable::lookup(unsigned key) const {
    unsigned bucket;
    if (!hash_func(key, bucket)) return nullptr;
    for (HashItem* item = m_buckets[bucket]; item != nullptr; item = item->next) {
        if (item->key == key) return item;
    }
    return nullptr;
}

bool QuoltIntHashTable::remove(unsigned key) {
    unsigned bucket;
    if (!hash_func(key, bucket)) return false;
    for (HashItem** link = &m_buckets[bucket]; *link != nullptr; link = &(*link)->next) {
        HashItem* item = *link;
        if (item->key == key) {
            *link = item->next;
            if (item->release != nullptr) item->release(item->data);
            delete item;
            return true;
        }
    }
    return false;
}
