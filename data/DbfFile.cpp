/*
 * Reads dBASE tables into memory and writes new ones. DbfFile holds the whole file as one image:
 * parse checks the header and field descriptors once, after which records and values are string
 * views into that image. Writes change the image first and, when a descriptor is held, the file at
 * the same offset. DbfWriter collects space-padded records, image assembles header, descriptors,
 * data and end marker, and write stores them through writeFileAtomically.
 */
#include "DbfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "DbError.h"
#include "FileImage.h"

namespace lexadon {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEofMarker = 0x1A;

// Header numbers are stored little-endian, low byte first: the bytes 0x61 0x00 read as 97.
std::uint16_t readU16(const std::vector<char>& image, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(image[offset]) |
                                      (static_cast<std::uint8_t>(image[offset + 1]) << 8));
}

std::uint32_t readU32(const std::vector<char>& image, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(image[offset + static_cast<std::size_t>(i)]);
    return v;
}

void putU16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

void putU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putToday(char* p) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<char>(local.tm_year);  // years since 1900, as dBASE stores them
    p[1] = static_cast<char>(local.tm_mon + 1);
    p[2] = static_cast<char>(local.tm_mday);
}

}  // namespace

std::unique_ptr<DbfFile> DbfFile::open(const std::string& path, bool writable) {
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            throw DbError("Die Tabelle '" + path + "' existiert nicht");
        throwIoError(path, "Öffnen fehlgeschlagen");
    }
    // The descriptor is owned from here on: if reading or parse throws, the unique_ptr destroys
    // the object and its destructor closes the descriptor.
    std::unique_ptr<DbfFile> file(new DbfFile);
    file->m_path = path;
    file->m_fd = fd;
    file->m_writable = writable;
    file->m_image = readWholeFile(fd, path);
    file->parse();
    return file;
}

std::unique_ptr<DbfFile> DbfFile::fromImage(const std::string& path, std::vector<char> image) {
    std::unique_ptr<DbfFile> file(new DbfFile);
    file->m_path = path;
    file->m_image = std::move(image);
    file->parse();
    return file;
}

DbfFile::~DbfFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void DbfFile::parse() {
    const std::size_t size = m_image.size();
    // At least the 32-byte header and one terminator byte must be present before any offset is
    // read.
    if (size < kHeaderSize + 1)
        throwCorrupt(m_path, "die Datei ist kürzer als ein Tabellenkopf");
    const std::uint8_t ver = byteAt(0);
    // Any other first byte is refused, with its value shown in two hex digits.
    if (ver != 0x03 && ver != 0x83 && ver != 0x8B) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", ver);
        throw DbError("Die Datei '" + m_path + "' ist keine dBASE-III/IV-Tabelle (Versionskennung " + hex + ")");
    }
    m_recordCount = readU32(m_image, 4);
    m_headerLength = readU16(m_image, 8);
    m_recordLength = readU16(m_image, 10);

    if (m_headerLength < kHeaderSize + 1)
        throwCorrupt(m_path, "ungültige Kopflänge");
    if (m_headerLength > size)
        throwCorrupt(m_path, "die Kopflänge überschreitet die Dateigröße");
    if (m_recordLength < 1)
        throwCorrupt(m_path, "ungültige Satzlänge");

    // Field descriptors run from byte 32 up to the 0x0D terminator, which must lie inside the header.
    m_fields.clear();
    std::size_t pos = kHeaderSize;
    bool terminated = false;
    // Each field starts where the previous one ended: fields of 10 and 5 bytes get offsets 1 and
    // 11 and leave offset at 16, so the record length must be at least 16.
    std::uint32_t offset = 1;  // byte 0 of a record is the deletion flag
    while (pos < m_headerLength) {
        if (m_image[pos] == kTerminator) {
            terminated = true;
            break;
        }
        if (pos + kDescriptorSize > m_headerLength)
            throwCorrupt(m_path, "eine Feldbeschreibung ragt über den Tabellenkopf hinaus");
        const char* d = m_image.data() + pos;
        DbfField f;
        // A name fills at most 11 bytes and ends at the first NUL; the type, length, decimal count
        // and tag flag sit at the fixed bytes 11, 16, 17 and 31 of the descriptor.
        const std::size_t nameLen = strnlen(d, 11);
        f.name.assign(d, nameLen);
        if (f.name.empty())
            throwCorrupt(m_path, "Feld ohne Namen");
        f.type = d[11];
        f.length = static_cast<std::uint8_t>(d[16]);
        f.decimals = static_cast<std::uint8_t>(d[17]);
        f.productionTag = d[31] == 1;
        f.offset = offset;
        if (f.length == 0)
            throwCorrupt(m_path, "Feld '" + f.name + "' hat die Länge 0");
        offset += f.length;
        m_fields.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (!terminated)
        throwCorrupt(m_path, "das Ende der Feldbeschreibungen (0x0D) fehlt");
    if (offset > m_recordLength)
        throwCorrupt(m_path, "die Felder sind länger als die Satzlänge");

    // Computed in 64 bits so that a 32-bit count times a 16-bit length cannot wrap; bytes after
    // the last record, such as an end marker, are allowed.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(m_headerLength) + static_cast<std::uint64_t>(m_recordCount) * m_recordLength;
    if (needed > size)
        throwCorrupt(m_path, "die Datei ist kürzer, als Satzanzahl und Satzlänge verlangen");
}

int DbfFile::findField(std::string_view name) const {
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string_view DbfFile::record(std::uint32_t recno) const {
    // Records count from 1 and follow the header back to back: with a header of 97 bytes and
    // records of 40, record 3 starts at 97 + 2 * 40 = 177.
    const std::size_t start = m_headerLength + static_cast<std::size_t>(recno - 1) * m_recordLength;
    return {m_image.data() + start, m_recordLength};
}

std::string_view DbfFile::rawValue(std::uint32_t recno, int field) const {
    const DbfField& f = m_fields[static_cast<std::size_t>(field)];
    return record(recno).substr(f.offset, f.length);
}

// Only trailing spaces are cut, as dBASE pads character fields on the right; leading spaces stay,
// and an all-blank field gives an empty view.
std::string_view DbfFile::value(std::uint32_t recno, int field) const {
    std::string_view v = rawValue(recno, field);
    std::size_t n = v.size();
    while (n > 0 && v[n - 1] == ' ')
        --n;
    return v.substr(0, n);
}

// The image is changed first, so reads see the new bytes at once; a table held through a
// descriptor then gets the same bytes at the same offset, since parse read the image from file
// offset 0.
void DbfFile::writeAt(std::size_t offset, std::string_view bytes) {
    std::memcpy(m_image.data() + offset, bytes.data(), bytes.size());
    if (m_fd < 0)
        return;
    if (!m_writable)
        throw DbError("Die Tabelle '" + m_path + "' ist nur zum Lesen geöffnet");
    std::size_t done = 0;
    // pwrite may write fewer bytes than asked or be interrupted, so the loop resumes from what was
    // written and retries on EINTR.
    while (done < bytes.size()) {
        const ssize_t n = pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwIoError(m_path, "Schreiben fehlgeschlagen");
        }
        done += static_cast<std::size_t>(n);
    }
}

void DbfFile::writeRecord(std::uint32_t recno, std::string_view bytes) {
    // Only a whole record of exactly the record length is accepted, so a write can never run into
    // the next record or past the last one.
    if (recno < 1 || recno > m_recordCount || bytes.size() != m_recordLength)
        throw DbError("Interner Fehler: ungültiger Satz " + std::to_string(recno) + " für '" + m_path + "'");
    writeAt(m_headerLength + static_cast<std::size_t>(recno - 1) * m_recordLength, bytes);
}

void DbfFile::writeHeaderByte(std::size_t offset, std::uint8_t value) {
    const char c = static_cast<char>(value);
    writeAt(offset, std::string_view(&c, 1));
}

void DbfFile::writeFieldTagFlag(int field, bool hasTag) {
    m_fields[static_cast<std::size_t>(field)].productionTag = hasTag;
    // Byte 31 of the field's descriptor: field 2 is at 32 + 2 * 32 + 31 = 127. The cached flag
    // changes too, so m_fields stays in step with the file.
    writeHeaderByte(kHeaderSize + static_cast<std::size_t>(field) * kDescriptorSize + 31, hasTag ? 1 : 0);
}

void DbfFile::touchDate() {
    char date[3];
    putToday(date);
    writeAt(1, std::string_view(date, 3));
}

// ---------------------------------------------------------------------------------------------

DbfWriter::DbfWriter(std::vector<Column> columns) : m_columns(std::move(columns)) {
    for (const Column& c : m_columns)
        m_recordLength += c.width;
}

void DbfWriter::append(const std::vector<std::string>& values) {
    const std::size_t start = m_data.size();
    // The new record is filled with spaces, so the deletion flag at byte 0 stays blank, short
    // values are padded, missing values leave their columns empty and extra values are ignored.
    m_data.resize(start + m_recordLength, ' ');
    std::size_t pos = start + 1;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (i < values.size()) {
            const std::string& v = values[i];
            std::memcpy(m_data.data() + pos, v.data(), std::min<std::size_t>(v.size(), m_columns[i].width));
        }
        pos += m_columns[i].width;
    }
    ++m_records;
}

std::vector<char> DbfWriter::image() const {
    const std::size_t headerLength = kHeaderSize + kDescriptorSize * m_columns.size() + 1;
    std::vector<char> out(headerLength, 0);
    out[0] = 0x03;
    putToday(out.data() + 1);
    putU32(out.data() + 4, static_cast<std::uint32_t>(m_records));
    putU16(out.data() + 8, static_cast<std::uint16_t>(headerLength));
    putU16(out.data() + 10, static_cast<std::uint16_t>(m_recordLength));
    std::size_t pos = kHeaderSize;
    for (const Column& c : m_columns) {
        // Names are cut to 10 bytes so the zeroed 11th byte ends them; every column is written as
        // type C with no decimals.
        std::memcpy(out.data() + pos, c.name.data(), std::min<std::size_t>(c.name.size(), 10));
        out[pos + 11] = 'C';
        out[pos + 16] = static_cast<char>(c.width);
        pos += kDescriptorSize;
    }
    out[pos] = kTerminator;
    out.insert(out.end(), m_data.begin(), m_data.end());
    out.push_back(kEofMarker);
    return out;
}

void DbfWriter::write(const std::string& path) const {
    writeFileAtomically(path, image());
}

void writeFileAtomically(const std::string& path, const std::vector<char>& bytes) {
    // The data goes to path plus .tmp first and replaces path only through the rename, so path
    // holds either the old or the new content, never a partial write.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throwIoError(tmp, "Anlegen fehlgeschlagen");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // close and unlink may change errno, so the write's errno is kept and put back for
            // throwIoError to report.
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = err;
            throwIoError(tmp, "Schreiben fehlgeschlagen");
        }
        done += static_cast<std::size_t>(n);
    }
    // fsync makes the bytes reach the disk before the rename makes them visible under path.
    if (fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        throwIoError(tmp, "Schreiben fehlgeschlagen");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        throwIoError(path, "Umbenennen fehlgeschlagen");
    }
}

}  // namespace lexadon
