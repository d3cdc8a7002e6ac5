#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexadon {

// The context map of a compiled help file: which topic a help context number opens.
// Built from the raw bytes of three internal files of the archive (all values little-endian):
//   /#IVB      uint32 byte length of the table (8 per entry), then pairs of uint32
//              (context number, offset into /#STRINGS), in no particular order;
//   /#STRINGS  zero-terminated strings addressed by byte offset;
//   /#SYSTEM   uint32 version, then records of uint16 code, uint16 length and `length` bytes;
//              code 2 is the default topic, code 3 the title, both zero-terminated.
// Every offset and length is checked against the bytes present: damaged input gives a smaller
// map, never a read out of bounds. The compilers store topic names in several forms (relative,
// with backslashes, or as the absolute path of the folder the file was built in), so a name is
// matched to the archive's own file list by its trailing part.
class ChmContextMap {
public:
    static ChmContextMap parse(std::string_view ivb, std::string_view strings, std::string_view system);

    // The topic name as the file stores it; empty when the number is not mapped.
    std::string storedTopic(std::int32_t context) const;
    const std::string& storedDefaultTopic() const { return m_defaultTopic; }
    const std::string& title() const { return m_title; }
    std::size_t size() const { return m_topics.size(); }

    // The archive path ("/dir/page.htm", with any "#anchor" kept) of the topic of `context`, found
    // in `files`; the default topic for an unmapped number or a name that names no file of the
    // archive; the first HTML page of the archive when even that fails; empty for an archive
    // without pages.
    std::string topicPath(std::int32_t context, const std::vector<std::string>& files) const;
    std::string defaultTopicPath(const std::vector<std::string>& files) const;

private:
    std::unordered_map<std::int32_t, std::string> m_topics;
    std::string m_defaultTopic;
    std::string m_title;
};

// Finds the archive file a stored topic name means: the name with "\" read as "/", any
// "<file>::" prefix dropped, compared without letter case with the files of the archive; a name
// that is no file itself is matched by the longest file path it ends with. Returns the file's
// path plus the name's "#anchor", or an empty string when nothing matches.
std::string resolveArchivePath(std::string_view stored, const std::vector<std::string>& files);

}  // namespace lexadon
