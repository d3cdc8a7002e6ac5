#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct chmFile;
struct chmUnitInfo;

namespace lexadon {

// The help viewer library, loaded at run time by name like a plug-in so that the program runs,
// and says so, where it is missing. It is the compiled-help reader chmlib; the viewer window
// reads the help file only through the entry points resolved here.
class ViewerLibrary {
public:
    // The name the library is loaded by through the system's library search.
    static constexpr const char* kName = "libchm.so.1";

    using OpenFn = chmFile* (*)(const char*);
    using CloseFn = void (*)(chmFile*);
    using ResolveFn = int (*)(chmFile*, const char*, chmUnitInfo*);
    using RetrieveFn = long long (*)(chmFile*, chmUnitInfo*, unsigned char*, unsigned long long, long long);
    using EnumeratorFn = int (*)(chmFile*, chmUnitInfo*, void*);
    using EnumerateFn = int (*)(chmFile*, int, EnumeratorFn, void*);

    struct EntryPoints {
        OpenFn open = nullptr;
        CloseFn close = nullptr;
        ResolveFn resolve = nullptr;
        RetrieveFn retrieve = nullptr;
        EnumerateFn enumerate = nullptr;
    };

    ViewerLibrary() = default;
    ~ViewerLibrary();
    ViewerLibrary(const ViewerLibrary&) = delete;
    ViewerLibrary& operator=(const ViewerLibrary&) = delete;

    // Loads `name` through the library search; failing that, the first of `fallbackPaths` that
    // exists. A library that lacks one of the entry points counts as not loaded. Unloads any
    // library loaded before.
    void load(const std::string& name = kName, const std::vector<std::string>& fallbackPaths = defaultPaths());
    void unload();

    // True when a library is loaded with all its entry points.
    bool installed() const { return m_handle != nullptr; }
    const EntryPoints& entryPoints() const { return m_entry; }
    // The file the library was loaded from, symbolic links followed; empty when none.
    const std::string& path() const { return m_path; }
    // The library's version from its file name ("libchm.so.1.0.0" gives "1.0.0.0"), as four
    // numbers; empty when none is loaded.
    const std::string& version() const { return m_version; }

    // The places a distribution installs the library.
    static std::vector<std::string> defaultPaths();
    // The version of a shared-library file name, four numbers joined by ".": missing ones are 0.
    static std::string versionOfFileName(const std::string& fileName);

private:
    void* m_handle = nullptr;
    EntryPoints m_entry;
    std::string m_path;
    std::string m_version;
};

}  // namespace lexadon
