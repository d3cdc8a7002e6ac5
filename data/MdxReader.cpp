/*
 * Loads a dBASE IV multiple index file into memory and checks it before anything from it is used.
 * The constructor checks the file header, reads each tag-table entry and that tag's header block,
 * and rejects key types and options the engine does not handle. readTag then walks one tag's
 * B-tree depth first and flattens its leaves into record numbers and keys. Both share m_used, so a
 * block claimed by a tag header or by a node of any tag can be claimed only once.
 */
#include "MdxReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DbError.h"
#include "FileImage.h"
#include "MdxFormat.h"

namespace lexadon {

using namespace mdx;

namespace {

// Reads a field of at most `max` bytes that ends at its first zero byte or, lacking one, at `max`;
// a full 16-byte name without a terminator yields all 16 characters.
std::string fixedString(const char* p, std::size_t max) {
    return std::string(p, strnlen(p, max));
}

}  // namespace

std::string singleFieldOf(std::string_view expression) {
    while (!expression.empty() && expression.front() == ' ')
        expression.remove_prefix(1);
    while (!expression.empty() && expression.back() == ' ')
        expression.remove_suffix(1);
    // An all-blank expression trims to empty and is rejected, as is anything longer than a name
    // can be.
    if (expression.empty() || expression.size() > kMaxNameLength)
        return {};
    std::string name;
    // Folds lower-case ASCII letters to upper case and gives up at the first character outside
    // A–Z, 0–9 and '_': " name " gives "NAME", while "A+B" gives an empty string.
    for (char c : expression) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return {};
        name += c;
    }
    return name;
}

MdxReader MdxReader::load(const std::string& path) {
    return MdxReader(path, readFile(path));
}

std::vector<char> MdxReader::readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            throw DbError("Die Indexdatei '" + path + "' wurde nicht gefunden");
        throwIoError(path, "Öffnen fehlgeschlagen");
    }
    // Closes the descriptor when readFile leaves, whether by return or by an exception from
    // readWholeFile.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readWholeFile(fd, path);
}

void MdxReader::corrupt(const std::string& what) const {
    throwCorrupt(m_path, what);
}

MdxReader::MdxReader(std::string path, std::vector<char> image) : m_path(std::move(path)), m_image(std::move(image)) {
    const char* h = m_image.data();
    // The header and the tag table must be in the image before any of their bytes are read; tag
    // headers are read only after the page-count check below.
    if (m_image.size() < kFirstTagPage * kPageSize)
        corrupt("die Datei ist kürzer als Indexkopf und Tag-Tabelle");
    if (static_cast<std::uint8_t>(h[kHdrVersion]) != kVersion)
        throw DbError("Die Datei '" + m_path + "' ist keine dBASE-IV-Indexdatei (Versionskennung " +
                      std::to_string(static_cast<std::uint8_t>(h[kHdrVersion])) + ")");
    m_dataName = fixedString(h + kHdrDataName, 16);
    m_pagesPerBlock = getU16(h + kHdrPagesPerBlock);
    if (m_pagesPerBlock < 1 || m_pagesPerBlock > kMaxPagesPerBlock)
        corrupt("ungültige Blockgröße von " + std::to_string(m_pagesPerBlock) + " Seiten");
    if (getU16(h + kHdrBlockBytes) != blockBytes())
        corrupt("die Blockgröße in Bytes passt nicht zur Blockgröße in Seiten");
    if (static_cast<std::uint8_t>(h[kHdrEntrySize]) != kTagEntrySize)
        corrupt("ungültige Länge der Einträge der Tag-Tabelle");
    const std::uint16_t tagsInUse = getU16(h + kHdrTagsInUse);
    if (tagsInUse > kMaxTags)
        corrupt("ungültige Anzahl von Indizes (" + std::to_string(tagsInUse) + ")");
    m_pageCount = getU32(h + kHdrPageCount);
    // The page count must cover the header area and fit the image, so every page below m_pageCount
    // can be read; bytes beyond the last counted page are ignored.
    if (m_pageCount < kFirstTagPage || m_pageCount > m_image.size() / kPageSize)
        corrupt("die Seitenzahl im Kopf (" + std::to_string(m_pageCount) + ") passt nicht zur Dateigröße");
    // Header and tag-table pages count as used from the start, so no tag header or node may point
    // into them.
    m_used.assign(m_pageCount, 0);
    for (std::uint32_t p = 0; p < kFirstTagPage; ++p)
        m_used[p] = 1;

    for (std::size_t i = 0; i < tagsInUse; ++i) {
        const char* e = h + kTagTableOffset + i * kTagEntrySize;
        MdxTagInfo tag;
        tag.slot = i + 1;
        tag.name = fixedString(e + kEntName, kMaxNameLength + 1);
        if (tag.name.empty())
            corrupt("Eintrag " + std::to_string(i + 1) + " der Tag-Tabelle hat keinen Namen");
        tag.headerPage = getU32(e + kEntHeaderPage);
        const std::string owner = "Index '" + tag.name + "'";
        // The whole header block must lie below m_pageCount; the sum is widened to 64 bits so that
        // a page number near the 32-bit limit cannot wrap below the limit.
        if (tag.headerPage < kFirstTagPage || std::uint64_t{tag.headerPage} + m_pagesPerBlock > m_pageCount)
            corrupt("der Kopf von " + owner + " (Seite " + std::to_string(tag.headerPage) +
                    ") liegt außerhalb der Datei");
        claimPages(tag.headerPage, owner);

        const char* t = h + static_cast<std::size_t>(tag.headerPage) * kPageSize;
        tag.root = getU32(t + kTagRoot);
        tag.keyFormat = static_cast<std::uint8_t>(t[kTagKeyFormat]);
        tag.keyType = t[kTagKeyType];
        tag.keyLength = getU16(t + kTagKeyLength);
        tag.maxKeys = getU16(t + kTagMaxKeys);
        tag.itemLength = getU16(t + kTagItemLength);
        tag.expression = fixedString(t + kTagExpression, kTagExpressionSize);
        if (tag.keyType != 'C')
            throw DbError("Die Indexdatei '" + m_path + "' enthält mit " + owner +
                          " einen nicht unterstützten Schlüsseltyp (nur Zeichenschlüssel)");
        if ((tag.keyFormat & kKeyFormatDescending) != 0 || t[kTagForFlag] != 0)
            throw DbError("Die Indexdatei '" + m_path + "' enthält mit " + owner +
                          " einen absteigenden oder gefilterten Index, der nicht unterstützt wird");
        // An item holds a 4-byte record number or child page followed by the key, so it needs at
        // least keyLength + 4 bytes; one item and the 4-byte slot after it must fit in a block
        // behind the node header.
        if (tag.keyLength < 1 || tag.itemLength < tag.keyLength + 4u || tag.itemLength > blockBytes() - kNodeHeader - 4)
            corrupt(owner + " hat eine ungültige Schlüssel- oder Eintragslänge");
        m_tags.push_back(std::move(tag));
    }
}

// Marks the pagesPerBlock pages of the block as used; callers have already checked that the block
// lies below m_pageCount, which is the size of m_used.
void MdxReader::claimPages(std::uint32_t page, const std::string& owner) {
    for (std::uint32_t p = page; p < page + m_pagesPerBlock; ++p) {
        if (m_used[p])
            corrupt(owner + ": Seite " + std::to_string(p) + " wird mehrfach verwendet");
        m_used[p] = 1;
    }
}

MdxTagEntries MdxReader::readTag(const MdxTagInfo& tag, std::uint32_t recordCount, bool strict) {
    const std::string owner = "Index '" + tag.name + "'";
    const std::size_t block = blockBytes();
    const std::size_t itemLen = tag.itemLength;
    const std::size_t keyLen = tag.keyLength;
    const std::uint32_t fitting = maxKeys(block, tag.itemLength);

    MdxTagEntries out;
    // This vector is indexed by record number, so slot 0 is unused. Each number is checked to lie
    // in 1..recordCount and to appear only once, so the final count check proves that every record
    // is present.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(recordCount) + 1, 0);
    unsigned leafDepth = 0;  // 0 = no leaf reached yet; depths count from 1

    // One branch under traversal: nextChild runs from 0 to keys, because a branch with n keys has
    // n + 1 children, the last one held in the slot after the n-th item.
    struct Frame {
        const char* node;
        std::uint32_t page;
        std::uint32_t keys;
        std::uint32_t nextChild;
    };
    std::vector<Frame> stack;

    // Claims and checks a node, then either pushes a branch for the loop below or appends a leaf's
    // entries at once, so leaves are emitted left to right in stored order.
    auto enter = [&](std::uint32_t page, unsigned depth) {
        if (page < kFirstTagPage || std::uint64_t{page} + m_pagesPerBlock > m_pageCount)
            corrupt(owner + ": Verweis auf Seite " + std::to_string(page) + " außerhalb der Datei");
        if (strict && (page - kFirstTagPage) % m_pagesPerBlock != 0)
            corrupt(owner + ": Seite " + std::to_string(page) + " liegt nicht auf einer Blockgrenze");
        claimPages(page, owner);
        ++out.nodes;
        const char* node = m_image.data() + static_cast<std::size_t>(page) * kPageSize;
        const std::uint32_t n = getU32(node);
        // The count is bounded before it is used as an offset, so the slot read after the last
        // item stays inside the block.
        if (n > fitting)
            corrupt(owner + ": Seite " + std::to_string(page) + " nennt " + std::to_string(n) +
                    " Schlüssel, höchstens " + std::to_string(fitting) + " passen in einen Block");
        // A nonzero pointer in the slot after the last item marks a branch. A leaf leaves it zero,
        // as MdxWriter writes it, so an empty root reads as a leaf with no entries.
        const std::uint32_t extra = getU32(node + kNodeHeader + n * itemLen);
        if (extra != 0) {
            stack.push_back({node, page, n, 0});
            return;
        }
        // A leaf.
        if (leafDepth == 0)
            leafDepth = depth;
        else if (leafDepth != depth)
            corrupt(owner + ": die Blätter liegen nicht alle auf derselben Ebene");
        if (strict && n == 0 && depth > 1)
            corrupt(owner + ": leeres Blatt auf Seite " + std::to_string(page));
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* item = node + kNodeHeader + i * itemLen;
            const std::uint32_t recno = getU32(item);
            if (recno < 1 || recno > recordCount)
                corrupt(owner + ": Seite " + std::to_string(page) + " verweist auf den Satz " + std::to_string(recno) +
                        ", die Tabelle hat " + std::to_string(recordCount));
            if (seen[recno])
                corrupt(owner + ": der Satz " + std::to_string(recno) + " steht mehrfach im Index");
            seen[recno] = 1;
            if (strict) {
                for (std::size_t b = 4 + keyLen; b < itemLen; ++b)
                    if (item[b] != 0)
                        corrupt(owner + ": Füllbytes ungleich 0 auf Seite " + std::to_string(page));
            }
            out.recnos.push_back(recno);
            out.keys.insert(out.keys.end(), item + 4, item + 4 + keyLen);
        }
    };

    enter(tag.root, 1);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const unsigned depth = static_cast<unsigned>(stack.size());
        // A frame is revisited after each child finishes, and the last key appended is then the
        // greatest in that child's subtree. With 2 keys, children 0 and 1 are checked against
        // separators 1 and 2; child 2 has no separator.
        if (strict && f.nextChild > 0) {
            // Child nextChild-1 is complete: its separator must be the greatest key below it.
            const std::uint32_t done = f.nextChild - 1;
            if (done < f.keys) {
                const char* sep = f.node + kNodeHeader + done * itemLen + 4;
                if (out.recnos.empty() || std::memcmp(sep, out.keys.data() + out.keys.size() - keyLen, keyLen) != 0)
                    corrupt(owner + ": Trennschlüssel " + std::to_string(done + 1) + " auf Seite " +
                            std::to_string(f.page) + " ist nicht der größte Schlüssel darunter");
            }
        }
        if (f.nextChild > f.keys) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t child = getU32(f.node + kNodeHeader + f.nextChild * itemLen);
        ++f.nextChild;
        enter(child, depth + 1);  // may grow the stack; f is not used after this
    }
    out.levels = leafDepth;
    // With every record number in range and unique, an entry count equal to recordCount means no
    // record is missing.
    if (out.recnos.size() != recordCount)
        corrupt(owner + " enthält " + std::to_string(out.recnos.size()) + " Einträge, die Tabelle hat " +
                std::to_string(recordCount) + " Datensätze");
    return out;
}

}  // namespace lexadon
