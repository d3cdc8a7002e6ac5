/*
 * Builds a complete multiple-index image in memory from tag orders that are already sorted. For
 * each tag, buildMdxImage allocates a header block and then writeTree's leaves and branch levels,
 * and writeTagHeader fills the header once the tree's pages are known. The file header and the tag
 * table in the first pages are filled last, and threadTagTable links the entries by name. No block
 * is freed or reused.
 */
#include "MdxWriter.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "DbError.h"
#include "MdxFormat.h"
#include "TagOrder.h"

namespace lexadon {

using namespace mdx;

namespace {

// Stores the current local date as three bytes: years since 1900, month 1 to 12, and day of month.
void putDate(char* p) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<char>(local.tm_year);  // years since 1900
    p[1] = static_cast<char>(local.tm_mon + 1);
    p[2] = static_cast<char>(local.tm_mday);
}

// Splits `total` items into `parts` runs whose sizes differ by at most one.
std::size_t runLength(std::size_t total, std::size_t parts, std::size_t index) {
    // Example: 10 items in 3 parts give runs of 4, 3 and 3, because the first 10 % 3 = 1 run takes
    // one extra.
    return total / parts + (index < total % parts ? 1 : 0);
}

// Grows the image one zeroed block at a time after the zeroed header and tag-table pages, and the
// writers rely on those zeros for padding and terminators. A pointer from at() is valid only until
// the next allocate, since the resize may move the data.
class ImageBuilder {
public:
    explicit ImageBuilder(std::uint16_t pagesPerBlock) : m_pagesPerBlock(pagesPerBlock) {}
    std::size_t blockBytes() const { return static_cast<std::size_t>(m_pagesPerBlock) * kPageSize; }
    std::uint32_t allocate() {
        const std::uint32_t page = m_nextPage;
        m_nextPage += m_pagesPerBlock;
        m_image.resize(static_cast<std::size_t>(m_nextPage) * kPageSize, 0);
        return page;
    }
    char* at(std::uint32_t page) { return m_image.data() + static_cast<std::size_t>(page) * kPageSize; }
    std::uint32_t pageCount() const { return m_nextPage; }
    std::vector<char> take() { return std::move(m_image); }

private:
    std::uint16_t m_pagesPerBlock;
    std::vector<char> m_image = std::vector<char>(kFirstTagPage * kPageSize, 0);
    std::uint32_t m_nextPage = kFirstTagPage;
};

struct WrittenTag {
    std::uint32_t root = 0;
    std::uint32_t firstLeaf = 0;
    std::uint32_t lastLeaf = 0;
    std::uint32_t pagesUsed = 0;
};

// Writes the B-tree of one order; separators are the greatest key of the child's subtree.
WrittenTag writeTree(ImageBuilder& out, const TagOrder& order) {
    const std::uint16_t keyLen = order.keyLength();
    const std::uint16_t itemLen = itemLength(keyLen);
    const std::size_t fit = maxKeys(out.blockBytes(), itemLen);
    const std::size_t total = order.size();

    struct Node {
        std::uint32_t page;
        std::size_t lastEntry;  // row of the greatest key below the node
    };
    std::vector<Node> level;
    WrittenTag tag;

    // At least one leaf is written, so an empty order still gets a root. With fit 4 and 10
    // entries, (10 + 3) / 4 = 3 leaves hold 4, 3 and 3 entries.
    const std::size_t leaves = std::max<std::size_t>(1, (total + fit - 1) / fit);
    std::size_t row = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < leaves; ++i) {
        const std::size_t n = total == 0 ? 0 : runLength(total, leaves, i);
        const std::uint32_t page = out.allocate();
        char* node = out.at(page);
        putU32(node, static_cast<std::uint32_t>(n));
        // The second header word holds the page of the leaf before this one, or 0 for the first
        // leaf.
        putU32(node + 4, previous);
        for (std::size_t k = 0; k < n; ++k, ++row) {
            char* item = node + kNodeHeader + k * itemLen;
            putU32(item, order.recNo(row));
            std::memcpy(item + 4, order.key(row).data(), keyLen);
        }
        // The slot after the last item stays zero: that is what marks a leaf.
        level.push_back({page, row == 0 ? 0 : row - 1});
        if (i == 0)
            tag.firstLeaf = page;
        tag.lastLeaf = page;
        previous = page;
    }

    while (level.size() > 1) {
        // A branch has up to fit separators and fit + 1 children, so this is the ceiling of
        // level.size() / (fit + 1): with fit 4, 11 children need (11 + 4) / 5 = 3 parents holding
        // 4, 4 and 3.
        const std::size_t parents = (level.size() + fit) / (fit + 1);
        std::vector<Node> upper;
        std::size_t child = 0;
        for (std::size_t p = 0; p < parents; ++p) {
            const std::size_t children = runLength(level.size(), parents, p);
            const std::uint32_t page = out.allocate();
            char* node = out.at(page);
            // The count stored is the number of children minus one. Every child but the last gets
            // a separator, the greatest key below it. The last child's page lands in the slot
            // after the final item, and that nonzero slot marks the node as a branch.
            putU32(node, static_cast<std::uint32_t>(children - 1));
            for (std::size_t k = 0; k < children; ++k, ++child) {
                char* item = node + kNodeHeader + k * itemLen;
                putU32(item, level[child].page);
                if (k + 1 < children)
                    std::memcpy(item + 4, order.key(level[child].lastEntry).data(), keyLen);
            }
            upper.push_back({page, level[child - 1].lastEntry});
        }
        level = std::move(upper);
    }
    tag.root = level.front().page;
    return tag;
}

void writeTagHeader(char* t, std::size_t blockBytes, const MdxTagSource& source, const WrittenTag& tree) {
    const std::uint16_t keyLen = source.order->keyLength();
    const std::uint16_t itemLen = itemLength(keyLen);
    putU32(t + kTagRoot, tree.root);
    putU32(t + kTagPagesUsed, tree.pagesUsed);
    t[kTagKeyFormat] = static_cast<char>(kKeyFormatBase);
    t[kTagKeyType] = 'C';
    putU16(t + kTagKeyLength, keyLen);
    putU16(t + kTagMaxKeys, maxKeys(blockBytes, itemLen));
    putU16(t + kTagSecondaryType, 0);
    putU16(t + kTagItemLength, itemLen);
    t[kTagVersion] = 1;
    t[kTagUnique] = 0;
    // At most kTagExpressionSize - 1 bytes are copied, so the zeroed block keeps a terminating
    // zero after the expression.
    std::memcpy(t + kTagExpression, source.expression.data(),
                std::min(source.expression.size(), kTagExpressionSize - 1));
    t[kTagForFlag] = 0;
    t[kTagHasKeys] = source.order->size() > 0 ? 1 : 0;
    putU32(t + kTagFirstLeaf, tree.firstLeaf);
    putU32(t + kTagLastLeaf, tree.lastLeaf);
    putDate(t + kTagCreated);
    t[kTagSingleField] = 1;
}

}  // namespace

void threadTagTable(char* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        char* e = table + i * kTagEntrySize;
        // Links hold 1-based entry numbers, with 0 for none, so stale links are cleared before
        // rebuilding.
        e[kEntLeft] = e[kEntRight] = e[kEntParent] = 0;
    }
    // Each later entry is inserted by walking down from entry 1. It goes left when its name
    // compares less over kMaxNameLength bytes and right otherwise, so equal names go right.
    // Example: names B, A, C give entry 1 left = 2 and right = 3, both with parent 1.
    for (std::size_t i = 1; i < count; ++i) {
        char* entry = table + i * kTagEntrySize;
        std::size_t at = 0;
        for (;;) {
            char* node = table + at * kTagEntrySize;
            const bool less = std::memcmp(entry + kEntName, node + kEntName, kMaxNameLength) < 0;
            const std::size_t link = less ? kEntLeft : kEntRight;
            const std::uint8_t next = static_cast<std::uint8_t>(node[link]);
            if (next == 0) {
                node[link] = static_cast<char>(i + 1);
                entry[kEntParent] = static_cast<char>(at + 1);
                break;
            }
            at = next - 1u;
        }
    }
}

std::vector<char> buildMdxImage(const std::string& dataName, const std::vector<MdxTagSource>& tags,
                                std::uint16_t pagesPerBlock) {
    if (tags.size() > kMaxTags)
        throw DbError("Eine Indexdatei kann höchstens " + std::to_string(kMaxTags) + " Indizes aufnehmen");
    if (pagesPerBlock < 1 || pagesPerBlock > kMaxPagesPerBlock)
        throw DbError("Ungültige Blockgröße für eine Indexdatei");
    ImageBuilder out(pagesPerBlock);
    std::vector<std::uint32_t> headerPages;
    for (const MdxTagSource& source : tags) {
        // The header block is taken before the tree so it comes before its nodes; pagesUsed then
        // counts the header block together with every tree block.
        const std::uint32_t headerPage = out.allocate();
        WrittenTag tree = writeTree(out, *source.order);
        tree.pagesUsed = out.pageCount() - headerPage;
        // The header pointer is fetched only now, because writeTree's allocations may have moved
        // the image.
        writeTagHeader(out.at(headerPage), out.blockBytes(), source, tree);
        headerPages.push_back(headerPage);
    }

    char* h = out.at(0);
    h[kHdrVersion] = static_cast<char>(kVersion);
    putDate(h + kHdrCreated);
    std::memcpy(h + kHdrDataName, dataName.data(), std::min<std::size_t>(dataName.size(), 16));
    putU16(h + kHdrPagesPerBlock, pagesPerBlock);
    putU16(h + kHdrBlockBytes, static_cast<std::uint16_t>(out.blockBytes()));
    h[kHdrProduction] = 1;
    h[kHdrSlots] = static_cast<char>(kTagSlots);
    h[kHdrEntrySize] = static_cast<char>(kTagEntrySize);
    putU16(h + kHdrTagsInUse, static_cast<std::uint16_t>(tags.size()));
    putU32(h + kHdrPageCount, out.pageCount());
    putU32(h + kHdrFreeList, 0);
    putDate(h + kHdrUpdated);
    h[kHdrMarker529] = 1;

    char* table = h + kTagTableOffset;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        char* e = table + i * kTagEntrySize;
        putU32(e + kEntHeaderPage, headerPages[i]);
        std::memcpy(e + kEntName, tags[i].name.data(), std::min(tags[i].name.size(), kMaxNameLength));
        e[kEntKeyFormat] = static_cast<char>(kKeyFormatBase);
        e[kEntReserved] = 2;
        e[kEntKeyType] = 'C';
    }
    threadTagTable(table, tags.size());
    return out.take();
}

}  // namespace lexadon
