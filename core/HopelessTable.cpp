#include "HopelessTable.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

std::mutex& PoolLock() {
    static std::mutex lock;
    return lock;
}

HopelessTable*& PoolHead() {
    static HopelessTable* head = nullptr;
    return head;
}

} // namespace

HopelessTable::Lease HopelessTable::Borrow() {
    HopelessTable* t = nullptr;
    {
        const std::lock_guard lock(PoolLock());
        t = PoolHead();
        if (t)
            PoolHead() = t->m_nextFree;
    }
    if (!t) {
        t = new (std::nothrow) HopelessTable;
        if (!t)
            return Lease();
        // calloc: zeroed pages straight from the system, touched only when
        // used, unlike a vector's value-initialisation.
        t->m_keys = static_cast<Key*>(std::malloc(Size * sizeof(Key)));
        t->m_lending = static_cast<std::uint32_t*>(std::calloc(Size, sizeof(std::uint32_t)));
        if (!t->m_keys || !t->m_lending) {
            delete t;
            return Lease();
        }
    }
    if (++t->m_current == 0) // after 2^32 lendings the numbers come round
        t->Clear();
    return Lease(t);
}

void HopelessTable::Return::operator()(HopelessTable* t) const {
    const std::lock_guard lock(PoolLock());
    t->m_nextFree = PoolHead();
    PoolHead() = t;
}

HopelessTable::~HopelessTable() {
    std::free(m_keys);
    std::free(m_lending);
}

void HopelessTable::Clear() {
    std::memset(m_lending, 0, Size * sizeof(std::uint32_t));
    m_current = 1;
}

bool HopelessTable::Contains(const Key& k) const {
    for (std::size_t i = Hash(k), probe = 0; probe < Probes; ++probe, i = (i + 1) & Mask)
        if (m_lending[i] == m_current && m_keys[i] == k)
            return true;
    return false;
}

void HopelessTable::Insert(const Key& k) {
    const std::size_t first = Hash(k);
    for (std::size_t i = first, probe = 0; probe < Probes; ++probe, i = (i + 1) & Mask)
        if (m_lending[i] != m_current) {
            m_lending[i] = m_current;
            m_keys[i] = k;
            return;
        }
    m_keys[first] = k;
}

std::size_t HopelessTable::Hash(const Key& k) {
    // The golden ratio's and splitmix64's odd multipliers: every key bit
    // reaches the slot number.
    std::uint64_t h =
        (std::uint64_t(std::uint16_t(k.cur)) << 16 | std::uint16_t(k.end)) * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t b : k.bits) {
        h ^= b + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return std::size_t(h ^ (h >> 31)) & Mask;
}
