/*
 * Decodes the three help tables into a map from context number to stored topic name, plus a
 * default topic and a title, and turns stored names into real archive paths. parse calls readU32
 * and readU16 only after checking bounds, and stringAt clamps offsets, so damaged bytes give a
 * smaller result. topicPath and defaultTopicPath both go through resolveArchivePath and fall back
 * in turn: the mapped topic, then the default topic, then the first HTML page in list order.
 */
#include "ChmContextMap.h"

#include <algorithm>
#include <cctype>

namespace lexadon {

namespace {

// Little-endian; the caller must ensure that at + 3 is inside `bytes`. For example, bytes 01 02 00
// 00 give 0x0201 = 513.
std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// The zero-terminated string at `offset`; a string running to the end of the data is cut there.
std::string stringAt(std::string_view bytes, std::size_t offset) {
    // An offset at or past the end gives an empty string, which parse treats as no topic.
    if (offset >= bytes.size())
        return {};
    const std::string_view rest = bytes.substr(offset);
    return std::string(rest.substr(0, rest.find('\0')));
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Compares the last tail.size() characters one by one without letter case, so "/A/B.HTM" ends with
// ".htm".
bool endsWithNoCase(std::string_view text, std::string_view tail) {
    if (tail.size() > text.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) { return lower(a) == lower(b); });
}

bool isHtml(std::string_view path) {
    return endsWithNoCase(path, ".htm") || endsWithNoCase(path, ".html");
}

}  // namespace

ChmContextMap ChmContextMap::parse(std::string_view ivb, std::string_view strings, std::string_view system) {
    ChmContextMap map;
    if (ivb.size() >= 4) {
        const std::size_t declared = readU32(ivb, 0);
        // The declared length is clamped to the bytes present after the header. For example, a
        // declared 100 with ivb.size() 24 gives end 24, so two entries are read (at 4 and 12) and
        // the trailing 4 bytes are dropped.
        const std::size_t end = 4 + std::min(declared, ivb.size() - 4);
        for (std::size_t at = 4; at + 8 <= end; at += 8) {
            const auto context = static_cast<std::int32_t>(readU32(ivb, at));
            std::string topic = stringAt(strings, readU32(ivb, at + 4));
            // try_emplace keeps the first entry for a repeated context number; entries with an
            // empty name are not stored.
            if (!topic.empty())
                map.m_topics.try_emplace(context, std::move(topic));
        }
    }
    // Records start after the 4-byte version. A length that runs past the end is cut to the bytes
    // remaining, and after `at += length` the loop stops. A later code 2 or 3 record overwrites an
    // earlier one.
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const std::uint16_t code = readU16(system, at);
        const std::size_t length = readU16(system, at + 2);
        at += 4;
        const std::string_view data = system.substr(at, std::min(length, system.size() - at));
        if (code == 2)
            map.m_defaultTopic = stringAt(data, 0);
        if (code == 3)
            map.m_title = stringAt(data, 0);
        at += length;
    }
    return map;
}

std::string ChmContextMap::storedTopic(std::int32_t context) const {
    const auto it = m_topics.find(context);
    return it == m_topics.end() ? std::string() : it->second;
}

std::string ChmContextMap::topicPath(std::int32_t context, const std::vector<std::string>& files) const {
    const auto it = m_topics.find(context);
    if (it != m_topics.end()) {
        std::string path = resolveArchivePath(it->second, files);
        if (!path.empty())
            return path;
    }
    return defaultTopicPath(files);
}

std::string ChmContextMap::defaultTopicPath(const std::vector<std::string>& files) const {
    std::string path = resolveArchivePath(m_defaultTopic, files);
    if (!path.empty())
        return path;
    // As a last resort, takes the first file in list order that ends in ".htm" or ".html", in any
    // letter case.
    const auto page = std::find_if(files.begin(), files.end(), [](const std::string& f) { return isHtml(f); });
    return page == files.end() ? std::string() : *page;
}

std::string resolveArchivePath(std::string_view stored, const std::vector<std::string>& files) {
    std::string name(stored);
    // For example, "C:\build\help.chm::/topics/a.htm#s1" becomes "/topics/a.htm" with anchor
    // "#s1".
    std::replace(name.begin(), name.end(), '\\', '/');
    if (const auto sep = name.rfind("::"); sep != std::string::npos)
        name.erase(0, sep + 2);
    std::string anchor;
    if (const auto hash = name.find('#'); hash != std::string::npos) {
        anchor = name.substr(hash);
        name.erase(hash);
    }
    if (name.empty())
        return {};
    // The leading slash makes "topics/a.htm" and "/topics/a.htm" match the same files.
    if (name.front() != '/')
        name.insert(name.begin(), '/');

    // A file path always starts with "/", so a match of the tail ends at a folder boundary.
    const std::string* best = nullptr;
    for (const std::string& file : files) {
        if (file.size() < 2 || file.back() == '/')
            continue;
        // The longest matching file wins. For the name "/x/topics/a.htm" and the files "/a.htm"
        // and "/topics/a.htm", both match and "/topics/a.htm" is chosen.
        if (endsWithNoCase(name, file) && (!best || file.size() > best->size()))
            best = &file;
    }
    // The result uses the letter case of the file list, not that of the stored name.
    return best ? *best + anchor : std::string();
}

}  // namespace lexadon
