#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexadon {

class ReleaseFile;

// Specialist groups by code range, for FACHARZT. The release files carry no groups, so they come
// from a small text file of our own, one range a line:
//
//     # comment
//     H00	H59	7
//     O00	O99	9
//     F30	F39	21 23.1 23.2 3
//
// FROM and TO are codes ("A00", "A01.0"); a range holds every code from FROM up to TO including the
// codes below TO ("H59" holds "H59.9"). The rest of the line lists group numbers, separated by
// blanks or commas, from the groups the program knows (3, 4, 6, 7, 8, 9, 10, 13, 16, 18, 21,
// 23.1, 23.2, 26). A code gets the groups of every range that holds it, each once, written as
// "#3##13#" in the order of that list.
class GroupRanges {
public:
    // Reads the ranges; DbError naming file and line for anything else.
    static GroupRanges read(ReleaseFile& file);

    // The FACHARZT value for `code` ("" for none, and for the empty code of a reference).
    // DbError when the groups do not fit the field.
    std::string groupsFor(std::string_view code) const;

    bool empty() const { return m_ranges.empty(); }

private:
    struct Range {
        std::string from;
        std::string to;
        std::vector<std::size_t> groups;  // indexes into the known groups
    };
    std::vector<Range> m_ranges;
    mutable std::unordered_map<std::string, std::string> m_cache;
};

}  // namespace lexadon
