#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexadon {

// The order of one index tag held in memory: its entries (record number and key bytes) in key
// order, equal keys in ascending record-number order, plus the row of every record, so that the
// grid can reach row i and the row of the current record in O(1).
class TagOrder {
public:
    TagOrder(std::string name, std::uint16_t keyLength) : m_name(std::move(name)), m_keyLength(keyLength) {}

    const std::string& name() const { return m_name; }
    std::uint16_t keyLength() const { return m_keyLength; }

    // Takes the entries in key order; `keys` holds size() keys of keyLength() bytes back to back.
    // `recordCount` bounds the record numbers (1..recordCount).
    void assign(std::vector<std::uint32_t> recnos, std::vector<char> keys, std::uint32_t recordCount);

    std::size_t size() const { return m_recnos.size(); }
    std::uint32_t recNo(std::size_t row) const { return m_recnos[row]; }
    std::string_view key(std::size_t row) const { return {m_keys.data() + row * m_keyLength, m_keyLength}; }
    // Row of the entry for `recno`, or npos when the tag has none.
    std::size_t rowOf(std::uint32_t recno) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The first row whose key, compared over the length of `key` (cut to keyLength()) as unsigned
    // bytes, is not less than `key`; the last row when there is none; 0 for an empty order.
    std::size_t seek(std::string_view key) const;

    // Moves the entry of `recno` to the place of its new key (keyLength() bytes, blank padded).
    void update(std::uint32_t recno, std::string_view newKey);

    const std::vector<std::uint32_t>& recnos() const { return m_recnos; }
    const std::vector<char>& keys() const { return m_keys; }

private:
    void rebuildRows(std::size_t from, std::size_t to);

    std::string m_name;
    std::uint16_t m_keyLength;
    std::vector<std::uint32_t> m_recnos;
    std::vector<char> m_keys;
    std::vector<std::uint32_t> m_rowOf;  // indexed by record number; kNoRow where absent
    static constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;
};

// Compares two keys as unsigned bytes over the shorter length, then by length.
int compareKeyBytes(std::string_view a, std::string_view b);

}  // namespace lexadon
