/*
 * Holds one tag's entries as parallel arrays of record numbers and fixed-width keys, sorted by key
 * and then by record number, plus a reverse map from record number to row. assign() loads a whole
 * order, seek() searches it and update() moves a single entry after a record was rewritten.
 */
#include "TagOrder.h"

#include <algorithm>
#include <cstring>

#include "DbError.h"

namespace lexadon {

int compareKeyBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    // With no common bytes, memcmp is skipped. "AB" against "ABC" is equal over two bytes, so the
    // shorter key sorts first.
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);  // memcmp compares unsigned bytes
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void TagOrder::assign(std::vector<std::uint32_t> recnos, std::vector<char> keys, std::uint32_t recordCount) {
    if (keys.size() != recnos.size() * m_keyLength)
        throw DbError("Interner Fehler: Schlüssellänge des Index '" + m_name + "'");
    m_recnos = std::move(recnos);
    m_keys = std::move(keys);
    // Record numbers run 1..recordCount, so slot 0 stays unused, and entries beyond that bound get
    // no row.
    m_rowOf.assign(static_cast<std::size_t>(recordCount) + 1, kNoRow);
    rebuildRows(0, m_recnos.size());
}

void TagOrder::rebuildRows(std::size_t from, std::size_t to) {
    for (std::size_t row = from; row < to; ++row) {
        const std::uint32_t r = m_recnos[row];
        if (r < m_rowOf.size())
            m_rowOf[r] = static_cast<std::uint32_t>(row);
    }
}

std::size_t TagOrder::rowOf(std::uint32_t recno) const {
    if (recno >= m_rowOf.size() || m_rowOf[recno] == kNoRow)
        return npos;
    return m_rowOf[recno];
}

std::size_t TagOrder::seek(std::string_view key) const {
    if (m_recnos.empty())
        return 0;
    if (key.size() > m_keyLength)
        key = key.substr(0, m_keyLength);
    std::size_t lo = 0;
    std::size_t hi = m_recnos.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // Only the first key.size() bytes of each entry are compared, so "FRA" finds the first key
        // that starts with FRA or is greater.
        if (compareKeyBytes(this->key(mid).substr(0, key.size()), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < m_recnos.size() ? lo : m_recnos.size() - 1;
}

void TagOrder::update(std::uint32_t recno, std::string_view newKey) {
    const std::size_t from = rowOf(recno);
    // A record the tag does not hold, or a key of the wrong width, is ignored. An unchanged key
    // needs no move.
    if (from == npos || newKey.size() != m_keyLength)
        return;
    if (this->key(from) == newKey)
        return;

    // Remove the entry, then insert it after all entries less than the new key and after equal
    // keys of lower record numbers.
    m_recnos.erase(m_recnos.begin() + static_cast<std::ptrdiff_t>(from));
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(from * m_keyLength),
                 m_keys.begin() + static_cast<std::ptrdiff_t>((from + 1) * m_keyLength));
    std::size_t lo = 0;
    std::size_t hi = m_recnos.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = compareKeyBytes(this->key(mid), newKey);
        if (c < 0 || (c == 0 && m_recnos[mid] < recno))
            lo = mid + 1;
        else
            hi = mid;
    }
    m_recnos.insert(m_recnos.begin() + static_cast<std::ptrdiff_t>(lo), recno);
    m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(lo * m_keyLength), newKey.begin(), newKey.end());
    // Only the rows between the old and the new place shifted by one, so only those reverse-map
    // slots are rewritten.
    rebuildRows(std::min(from, lo), std::max(from, lo) + 1);
}

}  // namespace lexadon
