// QuoltIntHashTable: a chained hash table keyed by 32-bit unsigned integers, with a fixed bucket
// count chosen at construction (the bucket of a key is key mod count). Keys are unique; chains
// are searched from the most recently inserted item. Each entry may carry a release function,
// called with its data when the entry leaves the table (removed or destroyed with it). Used for
// example to map drawing colours to palette entries. No lock: the owner guards it.
#ifndef UTILITIES_QUOLTINTHASHTABLE_H
#define UTILITIES_QUOLTINTHASHTABLE_H

class QuoltIntHashTable {
public:
    typedef void (*ReleaseFunction)(void* data);

    struct HashEntry {
        unsigned key;
        void* data;
        ReleaseFunction release;  // may be null
    };

    struct HashItem : HashEntry {
        HashItem* next;
    };

    // A table of n buckets; 0 buckets (refusing every insert) when they cannot be allocated.
    explicit QuoltIntHashTable(int n);
    // Releases every remaining entry, from the last bucket to the first, each chain in order.
    ~QuoltIntHashTable();

    // Adds the entry at the head of its bucket; false when the key is present already or the
    // table has no buckets.
    bool insert(const HashEntry& entry);
    // The item holding key, or null.
    HashItem* lookup(unsigned key) const;
    // Takes the entry out and releases it; false when the key is absent.
    bool remove(unsigned key);
    // The bucket of key; false when the table has no buckets.
    bool hash_func(unsigned key, unsigned& bucket) const;

    int bucketCount() const { return m_bucketCount; }

private:
    QuoltIntHashTable(const QuoltIntHashTable&) = delete;
    QuoltIntHashTable& operator=(const QuoltIntHashTable&) = delete;

    HashItem** m_buckets;
    int m_bucketCount;
};

#endif
