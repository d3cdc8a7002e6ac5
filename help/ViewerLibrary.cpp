/*
 * Loads the compiled-help reader at run time with dlopen, resolves its five entry points with
 * dlsym, and records the file actually loaded and its version. Handle, entry points, path and
 * version change together: load sets all four only after every step succeeds, and unload clears
 * all four.
 */
#include "ViewerLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace lexadon {

namespace {

template <typename Fn>
Fn resolve(void* handle, const char* symbol) {
    // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
    return reinterpret_cast<Fn>(dlsym(handle, symbol));
}

}  // namespace

ViewerLibrary::~ViewerLibrary() {
    unload();
}

std::vector<std::string> ViewerLibrary::defaultPaths() {
    return {"/usr/lib/x86_64-linux-gnu/libchm.so.1", "/usr/lib/aarch64-linux-gnu/libchm.so.1", "/usr/lib/libchm.so.1",
            "/usr/local/lib/libchm.so.1"};
}

std::string ViewerLibrary::versionOfFileName(const std::string& fileName) {
    const auto so = fileName.rfind(".so.");
    int numbers[4] = {0, 0, 0, 0};
    if (so != std::string::npos) {
        std::size_t at = so + 4;
        for (int& n : numbers) {
            if (at >= fileName.size() || !std::isdigit(static_cast<unsigned char>(fileName[at])))
                break;
            // Digits stop being added once a number reaches 100000, so the largest value is 999999
            // and a long digit run cannot overflow int.
            while (at < fileName.size() && std::isdigit(static_cast<unsigned char>(fileName[at])) && n < 100000)
                n = n * 10 + (fileName[at++] - '0');
            if (at < fileName.size() && fileName[at] == '.')
                ++at;
        }
    }
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) + "." +
           std::to_string(numbers[3]);
}

void ViewerLibrary::load(const std::string& name, const std::vector<std::string>& fallbackPaths) {
    // Unloading first means a failed load leaves the object empty instead of still holding the
    // previous library.
    unload();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Fallback paths are tried only while nothing has loaded and only if the file exists; the
    // error_code overload keeps filesystem errors from throwing.
    for (std::size_t i = 0; !handle && i < fallbackPaths.size(); ++i) {
        std::error_code error;
        if (std::filesystem::exists(fallbackPaths[i], error))
            handle = dlopen(fallbackPaths[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle)
        return;

    EntryPoints entry;
    entry.open = resolve<OpenFn>(handle, "chm_open");
    entry.close = resolve<CloseFn>(handle, "chm_close");
    entry.resolve = resolve<ResolveFn>(handle, "chm_resolve_object");
    entry.retrieve = resolve<RetrieveFn>(handle, "chm_retrieve_object");
    entry.enumerate = resolve<EnumerateFn>(handle, "chm_enumerate");
    if (!entry.open || !entry.close || !entry.resolve || !entry.retrieve || !entry.enumerate) {
        dlclose(handle);
        return;
    }

    Dl_info info{};
    std::string file = name;
    // dladdr names the file the symbol really came from, which the library search may have chosen
    // instead of the name passed in.
    if (dladdr(reinterpret_cast<void*>(entry.open), &info) != 0 && info.dli_fname)
        file = info.dli_fname;
    std::error_code error;
    const auto real = std::filesystem::canonical(file, error);
    m_path = error ? file : real.string();
    m_version = versionOfFileName(std::filesystem::path(m_path).filename().string());
    m_handle = handle;
    m_entry = entry;
}

void ViewerLibrary::unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    // Clearing the entry points leaves no function pointers into the closed library.
    m_entry = {};
    m_path.clear();
    m_version.clear();
}

}  // namespace lexadon
