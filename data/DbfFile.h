#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexadon {

// One field descriptor of a dBASE table header.
struct DbfField {
    std::string name;         // upper case, at most 10 characters
    char type = 'C';          // 'C', 'N', 'D', 'L', 'M', ...
    std::uint8_t length = 0;  // bytes in the record
    std::uint8_t decimals = 0;
    std::uint32_t offset = 0;    // from the start of the record; 0 is the deletion flag
    bool productionTag = false;  // descriptor byte 31: the production index has a tag on this field
};

// A dBASE III PLUS / IV table file (.DBF): header, field descriptors and fixed-length records.
// The layout is described in dbf_format.md beside this file; DbfWriter writes the same layout.
//
// The whole file is read into memory at open, so every field read is a bounds-checked slice of
// that image. Writes change the image and go to the file at once (records) or at flush (header
// date). The object owns its file descriptor; locking is the caller's (see TableLock).
class DbfFile {
public:
    // Opens and validates `path`. `writable` opens the file for reading and writing.
    // Throws DbError naming the file when it is missing, unreadable or damaged.
    static std::unique_ptr<DbfFile> open(const std::string& path, bool writable);

    // Validates an image already in memory (for fuzzing and tests); no file behind it.
    static std::unique_ptr<DbfFile> fromImage(const std::string& path, std::vector<char> image);

    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::string& path() const { return m_path; }
    int fd() const { return m_fd; }
    bool writable() const { return m_writable; }

    std::uint8_t version() const { return byteAt(0); }
    std::uint32_t recordCount() const { return m_recordCount; }
    std::uint16_t headerLength() const { return m_headerLength; }
    std::uint16_t recordLength() const { return m_recordLength; }
    bool hasProductionIndex() const { return byteAt(28) == 1; }
    std::uint8_t languageDriver() const { return byteAt(29); }

    const std::vector<DbfField>& fields() const { return m_fields; }
    // Index into fields() of the field with this name (exact, case-sensitive), or -1.
    int findField(std::string_view name) const;

    // The raw bytes of record `recno` (1-based), deletion flag first. recno must be in range.
    std::string_view record(std::uint32_t recno) const;
    bool deleted(std::uint32_t recno) const { return record(recno)[0] == '*'; }

    // The field's bytes as stored, blank padding included.
    std::string_view rawValue(std::uint32_t recno, int field) const;
    // The field's content without trailing blanks; all blanks give the empty string.
    std::string_view value(std::uint32_t recno, int field) const;

    // Replaces a whole record (recordLength() bytes) in memory and on disk.
    void writeRecord(std::uint32_t recno, std::string_view bytes);

    // Sets header byte `offset` (0..31) in memory and on disk.
    void writeHeaderByte(std::size_t offset, std::uint8_t value);
    // Sets or clears byte 31 of a field descriptor in memory and on disk.
    void writeFieldTagFlag(int field, bool hasTag);
    // Writes today's date into header bytes 1..3 (in memory and on disk).
    void touchDate();

private:
    DbfFile() = default;
    void parse();
    std::uint8_t byteAt(std::size_t offset) const { return static_cast<std::uint8_t>(m_image[offset]); }
    void writeAt(std::size_t offset, std::string_view bytes);

    std::string m_path;
    int m_fd = -1;
    bool m_writable = false;
    std::vector<char> m_image;
    std::uint32_t m_recordCount = 0;
    std::uint16_t m_headerLength = 0;
    std::uint16_t m_recordLength = 0;
    std::vector<DbfField> m_fields;
};

// Builds a new table file with the given character fields: header, descriptors, records, EOF byte.
// The file is written beside its final name and renamed into place, so a failure never leaves
// a half-written table under that name.
class DbfWriter {
public:
    struct Column {
        std::string name;
        std::uint8_t width;
    };
    explicit DbfWriter(std::vector<Column> columns);

    // Appends one record; values are cut to their field width and padded with blanks.
    void append(const std::vector<std::string>& values);
    std::size_t recordCount() const { return m_records; }

    // Writes the table to `path`; throws DbError on failure (the target is then unchanged).
    void write(const std::string& path) const;
    // The complete file image (for tests and fuzz corpora).
    std::vector<char> image() const;

private:
    std::vector<Column> m_columns;
    std::size_t m_recordLength = 1;
    std::vector<char> m_data;  // the records, back to back
    std::size_t m_records = 0;
};

// Writes `bytes` to `path` through a temporary file in the same folder and a rename.
void writeFileAtomically(const std::string& path, const std::vector<char>& bytes);

}  // namespace lexadon
