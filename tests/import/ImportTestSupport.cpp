#include "ImportTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "SearchKey.h"
#include "Table.h"
#include "TempDir.h"

namespace lexadon::test {

std::string fixture(const std::string& name) {
    return sourceDir() + "/tests/import/fixtures/" + name;
}

std::vector<Row> readTable(const std::string& dir) {
    Table table;
    table.setDatabaseName(dir);
    table.open();
    std::vector<Row> rows;
    for (table.first(); !table.eof(); table.next()) {
        Row r;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            r[f] = table.fieldAsString(static_cast<Field>(f));
        rows.push_back(std::move(r));
    }
    table.close();
    return rows;
}

// The tests expect the key field to hold the first 15 characters of the search key.
std::string keyOf(const std::string& text) {
    return MakeSearchKey(text).substr(0, 15);
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, {text.begin(), text.end()});
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lexadon::test
