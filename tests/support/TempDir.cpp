/*
 * Backs the test helpers: a temporary folder that removes itself, whole-file byte reads and
 * writes, paths fixed at build time, index creation on a table, and running a shell command for
 * its exit status. TempDir creates its folder with mkdtemp when it is constructed. When it is
 * destroyed, it first gives the owner full permissions again and then removes the folder
 * recursively. runCommand reads the command's standard output through popen until end of file, and
 * only then closes the pipe.
 */
#include "TempDir.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Cp1252.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the buffer must be writable and the name keeps its
    // length.
    std::string tmpl = (std::filesystem::temp_directory_path() / "lexadon-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing; failures are ignored. Granting
    // owner rights first lets remove_all enter folders a test made read-only.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void copyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    // Replaces the copy's permissions with exactly owner read and write, so a copy of a read-only
    // shared file can be changed and later removed.
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::string sharedDir() {
    return LEXADON_SHARED_DIR;
}
std::string sourceDir() {
    return LEXADON_SOURCE_DIR;
}
std::string toolPath() {
    return LEXADON_TOOL_PATH;
}

void indexBothTags(const std::string& dir) {
    Table table;
    table.setDatabaseName(dir);
    table.addIndexTag(kTagDiagnosis);
    table.addIndexTag(kTagCode);
}

std::string w(const std::string& utf8) {
    auto s = utf8ToCp1252(utf8);
    if (!s)
        throw std::runtime_error("not representable in Windows-1252: " + utf8);
    return *s;
}

int runCommand(const std::string& command, std::string* out) {
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    const int status = pclose(p);
    if (out)
        *out = std::move(text);
    // Both a popen failure and a command that did not exit normally, for example one killed by a
    // signal, give -1, which no exit status can be.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lexadon::test
