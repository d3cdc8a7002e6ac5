/*
 * Opens a compiled help file through the entry points the viewer library supplies, lists its
 * content files, builds its context map and then serves reads of its internal files. open checks
 * the library and the path before calling the library, so a missing file never reaches it. Once a
 * handle exists the archive object owns it, and the destructor closes it through the same entry
 * points. The file list is gathered before the three map tables are read, and read refuses any
 * object above kMaxObjectSize before allocating.
 */
#include "ChmArchive.h"

#include <chm_lib.h>

#include <filesystem>
#include <system_error>
#include <type_traits>

namespace lexadon {

// These checks tie the function-pointer types of ViewerLibrary to the library's declared
// signatures, so a mismatch fails at compile time instead of at a call through a wrong pointer.
static_assert(std::is_same_v<decltype(&chm_open), ViewerLibrary::OpenFn>);
static_assert(std::is_same_v<decltype(&chm_close), ViewerLibrary::CloseFn>);
static_assert(std::is_same_v<decltype(&chm_resolve_object), ViewerLibrary::ResolveFn>);
static_assert(std::is_same_v<decltype(&chm_retrieve_object), ViewerLibrary::RetrieveFn>);
static_assert(std::is_same_v<decltype(&chm_enumerate), ViewerLibrary::EnumerateFn>);

namespace {

// Enumeration callback whose `context` is the archive's file vector, as passed by open. It skips
// "/", names like "/#IVB" or "/$…", and folder entries ending in "/". It always continues, so
// every unit is seen.
int collectFile(chmFile*, chmUnitInfo* unit, void* context) {
    auto* files = static_cast<std::vector<std::string>*>(context);
    const std::string path(unit->path);
    // "/#…" and "/$…" are the archive's own tables; "::" starts the storage sections.
    if (path.size() > 1 && path[0] == '/' && path[1] != '#' && path[1] != '$' && path.back() != '/')
        files->push_back(path);
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

std::unique_ptr<ChmArchive> ChmArchive::open(const ViewerLibrary& library, const std::string& path) {
    if (!library.installed())
        return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    chmFile* file = library.entryPoints().open(path.c_str());
    if (!file)
        return nullptr;
    // The handle is wrapped at once so that the destructor closes it even if enumeration or
    // parsing throws.
    std::unique_ptr<ChmArchive> archive(new ChmArchive(library.entryPoints(), file));
    archive->m_entry.enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectFile, &archive->m_files);
    // A table that is missing or unreadable is read as empty, which parse turns into an empty map,
    // no default topic or no title.
    archive->m_map = ChmContextMap::parse(archive->read("/#IVB").value_or(""), archive->read("/#STRINGS").value_or(""),
                                          archive->read("/#SYSTEM").value_or(""));
    return archive;
}

ChmArchive::ChmArchive(const ViewerLibrary::EntryPoints& entry, chmFile* file) : m_entry(entry), m_file(file) {}

ChmArchive::~ChmArchive() {
    m_entry.close(m_file);
}

std::optional<std::string> ChmArchive::read(const std::string& path) const {
    chmUnitInfo unit{};
    // An empty path, or one longer than the library's limit, is refused before resolve is called.
    if (path.empty() || path.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    if (m_entry.resolve(m_file, path.c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > kMaxObjectSize)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    // A zero-length object is returned as an empty string without calling retrieve.
    if (bytes.empty())
        return bytes;
    const long long got = m_entry.retrieve(m_file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                           static_cast<long long>(bytes.size()));
    // A short read counts as failure; partial bytes are never returned.
    if (got != static_cast<long long>(bytes.size()))
        return std::nullopt;
    return bytes;
}

}  // namespace lexadon
