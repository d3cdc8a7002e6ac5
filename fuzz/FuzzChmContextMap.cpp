// Fuzz target: the context map of a compiled help file on arbitrary bytes. The input is split
// into the three internal files it is read from: two little-endian 16-bit lengths, then /#IVB,
// /#STRINGS and, with the rest, /#SYSTEM. Every number is then resolved against a small file list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ChmContextMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t ivbLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 4);
    const std::size_t stringsLength = std::min<std::size_t>(data[2] | data[3] << 8, size - 4 - ivbLength);
    const std::string_view ivb = bytes.substr(4, ivbLength);
    const std::string_view strings = bytes.substr(4 + ivbLength, stringsLength);
    const std::string_view system = bytes.substr(4 + ivbLength + stringsLength);

    const auto map = lexadon::ChmContextMap::parse(ivb, strings, system);
    const std::vector<std::string> files = {"/topics/a.htm", "/b.htm", "/topics/", "/x.css"};
    std::size_t total = map.defaultTopicPath(files).size() + map.title().size();
    for (std::size_t at = 4; at + 4 <= ivb.size(); at += 8) {
        const auto context = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(data[4 + at]) | static_cast<std::uint32_t>(data[5 + at]) << 8 |
            static_cast<std::uint32_t>(data[6 + at]) << 16 | static_cast<std::uint32_t>(data[7 + at]) << 24);
        total += map.topicPath(context, files).size();
    }
    total += lexadon::resolveArchivePath(strings, files).size();
    (void)total;
    return 0;
}
