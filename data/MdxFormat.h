#pragma once

// Offsets and sizes of the dBASE IV multiple index file (.MDX) as mdx_format.md beside this file
// describes it. Shared by MdxReader (which checks them) and MdxWriter (which writes them).

#include <cstddef>
#include <cstdint>

namespace lexadon::mdx {

inline constexpr std::size_t kPageSize = 512;            // every pointer in the file counts these
inline constexpr std::uint32_t kFirstTagPage = 4;        // pages 0-3: file header and tag table
inline constexpr std::uint16_t kWritePagesPerBlock = 2;  // we write 1024-byte blocks
inline constexpr std::uint16_t kMaxPagesPerBlock = 32;
inline constexpr std::size_t kTagTableOffset = 544;
inline constexpr std::size_t kTagEntrySize = 32;
inline constexpr std::size_t kTagSlots = 48;   // what the header announces
inline constexpr std::size_t kMaxTags = 47;    // what fits before byte 2048
inline constexpr std::size_t kNodeHeader = 8;  // key count, previous-leaf page
inline constexpr std::size_t kMaxNameLength = 10;

// File header.
inline constexpr std::size_t kHdrVersion = 0;
inline constexpr std::size_t kHdrCreated = 1;
inline constexpr std::size_t kHdrDataName = 4;  // 16 bytes
inline constexpr std::size_t kHdrPagesPerBlock = 20;
inline constexpr std::size_t kHdrBlockBytes = 22;
inline constexpr std::size_t kHdrProduction = 24;
inline constexpr std::size_t kHdrSlots = 25;
inline constexpr std::size_t kHdrEntrySize = 26;
inline constexpr std::size_t kHdrTagsInUse = 28;
inline constexpr std::size_t kHdrPageCount = 32;
inline constexpr std::size_t kHdrFreeList = 36;
inline constexpr std::size_t kHdrUpdated = 44;
inline constexpr std::size_t kHdrMarker529 = 529;  // always 1 in dBASE files
inline constexpr std::uint8_t kVersion = 2;

// Tag table entry.
inline constexpr std::size_t kEntHeaderPage = 0;
inline constexpr std::size_t kEntName = 4;  // 11 bytes
inline constexpr std::size_t kEntKeyFormat = 15;
inline constexpr std::size_t kEntLeft = 16;
inline constexpr std::size_t kEntRight = 17;
inline constexpr std::size_t kEntParent = 18;
inline constexpr std::size_t kEntReserved = 19;  // always 2
inline constexpr std::size_t kEntKeyType = 20;

// Tag header block.
inline constexpr std::size_t kTagRoot = 0;
inline constexpr std::size_t kTagPagesUsed = 4;
inline constexpr std::size_t kTagKeyFormat = 8;
inline constexpr std::size_t kTagKeyType = 9;
inline constexpr std::size_t kTagKeyLength = 12;
inline constexpr std::size_t kTagMaxKeys = 14;
inline constexpr std::size_t kTagSecondaryType = 16;
inline constexpr std::size_t kTagItemLength = 18;
inline constexpr std::size_t kTagVersion = 20;
inline constexpr std::size_t kTagUnique = 23;
inline constexpr std::size_t kTagExpression = 24;  // up to 220 characters, NUL-terminated
inline constexpr std::size_t kTagExpressionSize = 221;
inline constexpr std::size_t kTagForFlag = 245;
inline constexpr std::size_t kTagHasKeys = 246;
inline constexpr std::size_t kTagFirstLeaf = 248;
inline constexpr std::size_t kTagLastLeaf = 252;
inline constexpr std::size_t kTagCreated = 257;
inline constexpr std::size_t kTagSingleField = 480;
inline constexpr std::size_t kTagHeaderUsed = 512;  // what a reader needs of the tag header block

inline constexpr std::uint8_t kKeyFormatBase = 0x10;
inline constexpr std::uint8_t kKeyFormatDescending = 0x08;
inline constexpr std::uint8_t kKeyFormatUnique = 0x40;

// Item length of a key: number, key, padded to a multiple of 4.
constexpr std::uint16_t itemLength(std::uint16_t keyLength) {
    return static_cast<std::uint16_t>((keyLength + 4 + 3) / 4 * 4);
}
// Keys per node: the node header and the pointer after the last item must fit.
constexpr std::uint16_t maxKeys(std::size_t blockBytes, std::uint16_t itemLen) {
    return static_cast<std::uint16_t>((blockBytes - kNodeHeader - 4) / itemLen);
}

inline std::uint16_t getU16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) | (static_cast<std::uint8_t>(p[1]) << 8));
}
inline std::uint32_t getU32(const char* p) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[0])) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[3])) << 24);
}
inline void putU16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
inline void putU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace lexadon::mdx
