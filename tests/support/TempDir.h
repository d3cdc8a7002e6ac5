#pragma once

#include <string>
#include <vector>

namespace lexadon::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<char> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<char>& bytes);
void copyFile(const std::string& from, const std::string& to);

// Folder of the shared read-only files (fixtures, official data) beside the repository.
std::string sharedDir();
// The repository's own folder.
std::string sourceDir();
// Path of the built lexadon-tool.
std::string toolPath();

// Adds the two index tags INDEX_FELD and ICD_KODE to the table ICD10.DBF in `dir`, as the
// reorganisation does, creating ICD10.MDX.
void indexBothTags(const std::string& dir);

// Windows-1252 bytes of a UTF-8 literal, for readable test tables.
std::string w(const std::string& utf8);

// Runs a shell command; returns its exit status and fills `out` with its standard output.
int runCommand(const std::string& command, std::string* out = nullptr);

}  // namespace lexadon::test
