#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Positions one search has proved hopeless, keyed exactly (the visited
// cells, the knight's cell and the fixed end), so a hit is a proof and
// never a guess. A table is lent to one search at a time and forgets
// everything between lendings.
//
// Tables are made on first need and kept for the life of the process: the
// system takes a millisecond and more to unmap 10 MB, which a cancel or an
// answer would otherwise wait for. A free list holds them between
// searches, so concurrent searches each get their own.
class HopelessTable {
public:
    struct Key {
        std::uint64_t bits[4]; // the visited cells, cell c in word c / 64
        std::int16_t cur;      // the knight's cell
        std::int16_t end;      // the end the search fixed, or -1 for any
        friend bool operator==(const Key&, const Key&) = default;
    };

    struct Return {
        void operator()(HopelessTable* t) const;
    };
    using Lease = std::unique_ptr<HopelessTable, Return>;

    // A table with nothing in it, or none when memory is short (the search
    // then goes on without one: the table saves time, it proves nothing
    // the search would not).
    static Lease Borrow();

    bool Contains(const Key& k) const;
    // When the probed slots are all taken, the first of them is forgotten:
    // the table holds proofs, and dropping one loses only time.
    void Insert(const Key& k);

    HopelessTable(const HopelessTable&) = delete;
    HopelessTable& operator=(const HopelessTable&) = delete;

private:
    HopelessTable() = default;
    ~HopelessTable();
    // Forgets every key at once.
    void Clear();
    static std::size_t Hash(const Key& k);

    // 2^18 slots of 40 bytes, 10 MB: room for the hopeless positions of a
    // 2-second search, which proves a few hundred thousand.
    static constexpr std::size_t Size = std::size_t(1) << 18, Mask = Size - 1;
    // Slots tried from the hashed one on: two or three cache lines.
    static constexpr std::size_t Probes = 8;
    // The keys are left as the system gives them (pages it maps only when
    // touched), so making a table costs microseconds; a key is read only
    // once its slot carries the current lending's number.
    Key* m_keys = nullptr;
    std::uint32_t* m_lending = nullptr; // per slot: the lending that wrote it
    std::uint32_t m_current = 0;
    HopelessTable* m_nextFree = nullptr;
};
