#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChmContextMap.h"
#include "ViewerLibrary.h"

namespace lexadon {

// One compiled help file opened through the viewer library: its pages, pictures and context map.
// The library must stay loaded while the archive is open.
class ChmArchive {
public:
    // Opens `path`; nullptr when the library is not installed or the file is missing or no
    // compiled help file.
    static std::unique_ptr<ChmArchive> open(const ViewerLibrary& library, const std::string& path);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The bytes of an internal file ("/topics/x.htm", letter case ignored); nothing when it is
    // missing, unreadable or larger than kMaxObjectSize.
    std::optional<std::string> read(const std::string& path) const;

    // The archive's content files (pages, pictures, style sheets), without its internal files.
    const std::vector<std::string>& files() const { return m_files; }
    const ChmContextMap& contextMap() const { return m_map; }

    // The archive path of the topic of `context`; the default topic for an unknown number.
    std::string topicPath(std::int32_t context) const { return m_map.topicPath(context, m_files); }
    std::string defaultTopicPath() const { return m_map.defaultTopicPath(m_files); }
    const std::string& title() const { return m_map.title(); }

    // A help file's objects are small; this keeps a damaged length from exhausting memory.
    static constexpr std::uint64_t kMaxObjectSize = 32u << 20;

private:
    ChmArchive(const ViewerLibrary::EntryPoints& entry, chmFile* file);

    ViewerLibrary::EntryPoints m_entry;
    chmFile* m_file;
    std::vector<std::string> m_files;
    ChmContextMap m_map;
};

}  // namespace lexadon
