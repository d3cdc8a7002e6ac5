/*
 * Loads a release file into memory, settles on one encoding for the whole file before any line is
 * handed out, then converts each line to Windows-1252 as next reaches it. The constructor runs
 * detectEncoding, which sets m_encoding and may move m_pos past a byte-order mark. next moves
 * m_pos and m_lineNumber forward and passes each non-blank line through toCp1252, which adds to
 * m_replaced. Input faults are thrown as the DbError from lineError, carrying the path and the
 * line number.
 */
#include "ReleaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Cp1252.h"
#include "DbError.h"

namespace lexadon {

namespace {

constexpr std::string_view kExpected = "erwartet UTF-8 oder ISO-8859-1/Windows-1252";

// Decodes one UTF-8 sequence at `pos`; std::nullopt when it is not well-formed (overlong forms,
// surrogates and code points past U+10FFFF included).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t extra;
    char32_t cp;
    // C0 and C1 are left out as lead bytes because they could only start overlong two-byte forms,
    // and F5 and above could only start values past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // The last continuation byte sits at pos + extra, which must lie inside the string: with size
    // 2, pos 0 and extra 1 it is index 1 and passes.
    if (pos + extra >= s.size())
        return std::nullopt;
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto b = static_cast<std::uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Range checks on the decoded value: E0 80 80 yields 0 and is refused as overlong, and ED A0
    // 80 yields U+D800, a surrogate.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += extra + 1;
    return cp;
}

bool isValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size())
        if (!decodeUtf8(s, pos))
            return false;
    return true;
}

// Stand-ins for characters that Windows-1252 lacks but that medical wordings use.
std::optional<std::string_view> transliterate(char32_t cp) {
    switch (cp) {
        case 0x03B1:
            return "alpha";
        case 0x03B2:
            return "beta";
        case 0x03B3:
            return "gamma";
        case 0x03B4:
            return "delta";
        case 0x03B5:
            return "epsilon";
        case 0x03BA:
            return "kappa";
        case 0x03BB:
            return "lambda";
        case 0x03BC:
            return "\xB5";  // Greek mu as the micro sign
        case 0x03C9:
            return "omega";
        case 0x2010:
        case 0x2011:
        case 0x2212:
            return "-";
        case 0x2264:
            return "<=";
        case 0x2265:
            return ">=";
        default:
            return std::nullopt;
    }
}

bool isUnassignedCp1252(std::uint8_t b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

std::string hexByte(std::uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

}  // namespace

ReleaseFile::ReleaseFile(std::string path, std::string bytes) : m_path(std::move(path)), m_bytes(std::move(bytes)) {
    detectEncoding();
}

ReleaseFile ReleaseFile::read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwIoError(path, "Lesen fehlgeschlagen");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw DbError(path + " ist keine lesbare Datei");
    }
    std::string bytes;
    // st_size only sizes the reservation; the loop reads until read returns 0, so the result is
    // whatever the file held as it was read.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved across close, so it still holds read's error when throwIoError is
            // called.
            const int err = errno;
            ::close(fd);
            errno = err;
            throwIoError(path, "Lesen fehlgeschlagen");
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReleaseFile(path, std::move(bytes));
}

ReleaseFile ReleaseFile::fromBytes(std::string path, std::string bytes) {
    return ReleaseFile(std::move(path), std::move(bytes));
}

DbError ReleaseFile::lineError(std::size_t line, const std::string& what) const {
    return DbError(m_path + ", Zeile " + std::to_string(line) + ": " + what);
}

void ReleaseFile::detectEncoding() {
    const std::string_view all(m_bytes);
    if (all.size() >= 2 && ((all[0] == '\xFF' && all[1] == '\xFE') || (all[0] == '\xFE' && all[1] == '\xFF')))
        throw lineError(1, "unbekannte Zeichenkodierung UTF-16, " + std::string(kExpected));
    if (all.substr(0, 3) == "\xEF\xBB\xBF") {
        m_encoding = SourceEncoding::Utf8;
        // m_pos starts behind the mark, so the first line handed out does not begin with it.
        m_pos = 3;
    } else {
        // Without a mark, one invalid sequence anywhere makes the whole file Windows-1252; a pure
        // ASCII file is valid UTF-8 and so counts as UTF-8.
        m_encoding = isValidUtf8(all) ? SourceEncoding::Utf8 : SourceEncoding::Windows1252;
    }
    // A DOS end-of-file mark is not part of the text.
    while (!m_bytes.empty() && m_bytes.back() == '\x1A')
        m_bytes.pop_back();
}

int ReleaseFile::percentRead() const {
    if (m_bytes.empty())
        return 100;
    // Example: 250 of 1000 bytes handed out gives 25; after the last line m_pos equals the size,
    // giving 100.
    return static_cast<int>(m_pos * 100 / m_bytes.size());
}

bool ReleaseFile::next(SourceLine& line) {
    while (m_pos < m_bytes.size()) {
        std::size_t end = m_bytes.find('\n', m_pos);
        if (end == std::string::npos)
            end = m_bytes.size();
        std::string_view raw(m_bytes.data() + m_pos, end - m_pos);
        // A last line without a line end leaves end at the size, and clamping keeps m_pos from
        // passing it.
        m_pos = end + 1 > m_bytes.size() ? m_bytes.size() : end + 1;
        // The counter advances before the blank test, so skipped blank lines still count and
        // messages match the line numbers of the file.
        ++m_lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (raw.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        line.number = m_lineNumber;
        line.text = toCp1252(raw, m_lineNumber);
        return true;
    }
    return false;
}

std::string ReleaseFile::toCp1252(std::string_view raw, std::size_t lineNumber) {
    for (char c : raw) {
        const auto b = static_cast<std::uint8_t>(c);
        // This check runs on the raw bytes in both encodings, before any conversion; tab is the
        // only control character let through, and next has already removed a CR.
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            throw lineError(lineNumber, "unbekannte Zeichenkodierung (Steuerzeichen " + hexByte(b) + "), " +
                                            std::string(kExpected));
    }
    if (m_encoding == SourceEncoding::Windows1252) {
        for (char c : raw) {
            const auto b = static_cast<std::uint8_t>(c);
            if (isUnassignedCp1252(b))
                throw lineError(lineNumber,
                                "unbekannte Zeichenkodierung (Byte " + hexByte(b) + "), " + std::string(kExpected));
        }
        // Windows-1252 bytes are already the output form, so the line is copied unchanged.
        return std::string(raw);
    }
    std::string out;
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        // The whole file was checked to be valid UTF-8, so every sequence decodes.
        const char32_t cp = *decodeUtf8(raw, pos);
        // Code points U+0080..U+009F are not taken even if cp1252FromCodePoint gives a byte for
        // them; they fall through to transliterate, which has no entry for them, and so become
        // '?'.
        if (const std::optional<char> c = cp1252FromCodePoint(cp); c && !(cp >= 0x80 && cp < 0xA0)) {
            out += *c;
        } else if (const std::optional<std::string_view> t = transliterate(cp)) {
            out += *t;
        } else {
            out += '?';
            ++m_replaced;
        }
    }
    return out;
}

// Each separator ends one field, so n separators give n+1 fields: "a;;b" gives "a", "" and "b",
// and an empty line gives one empty field.
std::vector<std::string_view> splitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace lexadon
