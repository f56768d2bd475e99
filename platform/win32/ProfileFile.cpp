/*
 * Turns the bytes of an INI file into lines, looks up and edits sections and keys in them, and
 * writes them back in the encoding they were read in. Parse decodes and splits the text, then
 * Reindex classifies each line and records sections and keys by line number. Lookups go through
 * that index and classify the found line again, so the views they return point into the stored
 * lines and last only until those change. Edits that add or remove lines must end in Reindex;
 * replacing a value in place need not.
 */
#include "platform/win32/ProfileFile.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/DriveNamespace.h"

namespace win32 {
namespace {

constexpr wchar_t kCommentMark = L';';
constexpr wchar_t kSectionOpen = L'[';
constexpr wchar_t kSectionClose = L']';
constexpr wchar_t kAssign = L'=';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr wchar_t kReplacement = 0xFFFD;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}
bool IsLineBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

std::wstring_view TrimLeft(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::wstring_view Trim(std::wstring_view s) {
    s = TrimLeft(s);
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes off one matching pair only: ""a"" becomes "a", while a single quote mark or an unmatched
// pair stays.
std::wstring_view Unquote(std::wstring_view s) {
    if (s.size() >= 2 && (s.front() == L'"' || s.front() == L'\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Names compare as Windows does, by characters rather than bytes, so "Ärger" finds "ärger". The
// C.UTF-8 locale gives the case mapping whatever locale the host program set.
wchar_t FoldCase(wchar_t c) {
    // ASCII is folded by hand, without needing the locale.
    if (c < 0x80) {
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    }
    // Created once and kept for the life of the process. If it cannot be created, characters above
    // ASCII are compared as they are.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return utf8 ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), utf8)) : c;
}

std::wstring Fold(std::wstring_view s) {
    std::wstring folded(s);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

enum class LineKind { Other, Comment, Section, Key };

// The views point into the line given to Classify, so that text must outlive them and stay
// unchanged.
struct LineParts {
    LineKind kind = LineKind::Other;
    std::wstring_view name;   // trimmed
    std::wstring_view value;  // trimmed, quotes still on
    size_t valueBegin = 0;    // where the value's text starts in the line
};

// The order of the tests matters: a "=" in a comment or a header does not make a key, and "[a=b"
// without a "]" is Other. Other lines are kept in the file but are not indexed.
LineParts Classify(std::wstring_view line) {
    const std::wstring_view body = TrimLeft(line);
    if (body.empty()) {
        return {};
    }
    if (body.front() == kCommentMark) {
        return {LineKind::Comment, {}, {}, 0};
    }
    // Up to the line's last "]", so that a name holding "]" (a folder "Q1 [2026]") reads back.
    if (body.front() == kSectionOpen) {
        const size_t close = body.rfind(kSectionClose);
        if (close == std::wstring_view::npos) {
            return {};
        }
        // Text behind the last "]" is ignored: "[ Main ] x" has its "]" at 7, so the six
        // characters from 1 are taken and trimmed to "Main".
        return {LineKind::Section, Trim(body.substr(1, close - 1)), {}, 0};
    }
    // The first "=" divides the line, so a value may hold more of them: "a=b=c" is key "a" with
    // value "b=c".
    const size_t assign = body.find(kAssign);
    if (assign == std::wstring_view::npos) {
        return {};
    }
    const std::wstring_view name = Trim(body.substr(0, assign));
    // A key without a name could not be listed: the key list ends at an empty name.
    if (name.empty()) {
        return {};
    }
    // Counted in the whole line, not in the trimmed body, because SetValue cuts the line there.
    // For "  k = v" this is 7 - 5 + 2 + 1 = 5, and the one blank behind "=" puts valueBegin at 6.
    const size_t offset = line.size() - body.size() + assign + 1;
    const std::wstring_view rest = line.substr(offset);
    const std::wstring_view value = Trim(rest);
    return {LineKind::Key, name, value, offset + (rest.size() - TrimLeft(rest).size())};
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each byte becomes the character of the same number, 0 to 255, which EncodeSingleByte reverses
// exactly. Going through unsigned char keeps bytes from 0x80 up from turning negative.
std::wstring DecodeSingleByte(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return text;
}

std::optional<std::string> EncodeSingleByte(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text) {
        // Compared as unsigned, so a negative wchar_t is refused too.
        if (static_cast<uint32_t>(c) > 0xFF) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

// A lone surrogate stays a character of its own, so that it is written back as it was; an odd
// last byte (a cut file) is dropped.
std::wstring DecodeUtf16Le(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        // A pair needs four bytes; at the end of the text a high surrogate is taken as a lone one.
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)));
                i += 2;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(first));
    }
    return text;
}

std::string EncodeUtf16Le(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    auto put = [&](char32_t unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    };
    for (const wchar_t c : text) {
        auto code = static_cast<char32_t>(c);
        if (code > 0x10FFFF) {
            code = kReplacement;
        }
        // The reverse of the decoding: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D and
        // lower ten bits 0x200 give D83D DE00. Lone surrogates are below 0x10000 and go out as one
        // unit.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

}  // namespace

ProfileFile ProfileFile::Parse(std::string_view bytes) {
    ProfileFile file;
    std::wstring text;
    if (bytes.starts_with(kUtf16LeBom)) {
        file.m_encoding = TextEncoding::Utf16Le;
        file.m_hasBom = true;
        text = DecodeUtf16Le(bytes.substr(kUtf16LeBom.size()));
    } else {
        file.m_hasBom = bytes.starts_with(kUtf8Bom);
        const std::string_view body = file.m_hasBom ? bytes.substr(kUtf8Bom.size()) : bytes;
        // Anything but strict UTF-8 is single-byte, so that it is written back byte for byte.
        if (IsValidUtf8(body)) {
            text = Widen(body);
        } else {
            file.m_encoding = TextEncoding::SingleByte;
            text = DecodeSingleByte(body);
        }
    }

    bool hasLineEnd = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = start;
        while (stop < text.size() && !IsLineBreak(text[stop])) {
            ++stop;
        }
        size_t next = stop;
        if (next < text.size()) {
            next +=
                (text[next] == L'\r' && next + 1 < text.size() && text[next + 1] == L'\n') ? 2 : 1;
        }
        // The line end is stored apart from the text, and is empty for a last line without a
        // break. Joining all texts and ends therefore gives back the decoded text exactly.
        Line line{text.substr(start, stop - start), text.substr(stop, next - stop)};
        // The first line end in the file is the one added lines get; existing lines keep their
        // own, even when the file mixes them.
        if (!hasLineEnd && !line.end.empty()) {
            file.m_lineEnd = line.end;
            hasLineEnd = true;
        }
        file.m_lines.push_back(std::move(line));
        start = next;
    }
    file.Reindex();
    return file;
}

// Null means the text cannot be written in the file's single-byte encoding without loss or without
// being read differently later.
std::optional<std::string> ProfileFile::Serialize() const {
    std::wstring text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += line.end;
    }
    switch (m_encoding) {
        case TextEncoding::Utf8:
            return std::string(m_hasBom ? kUtf8Bom : std::string_view()) + Narrow(text);
        case TextEncoding::SingleByte: {
            // For example, the characters C3 and A9 side by side would come back as one "é". A
            // body of pure ASCII passes, since it reads the same either way.
            std::optional<std::string> body = EncodeSingleByte(text);
            // Bytes that form valid UTF-8 would read as UTF-8 next time, every character above
            // ASCII changed: the file would not keep the encoding it was read in.
            if (!body || (!IsAscii(*body) && IsValidUtf8(*body))) {
                return std::nullopt;
            }
            return std::string(m_hasBom ? kUtf8Bom : std::string_view()) + *body;
        }
        case TextEncoding::Utf16Le:
            // The mark is written without asking m_hasBom, because Parse chooses this encoding
            // only when the mark is there.
            return std::string(kUtf16LeBom) + EncodeUtf16Le(text);
    }
    return std::nullopt;
}

std::optional<std::wstring_view> ProfileFile::Value(std::wstring_view section,
                                                    std::wstring_view key) const {
    const Section* found = FindSection(section);
    if (!found) {
        return std::nullopt;
    }
    const auto entry = found->keys.find(Fold(Trim(key)));
    if (entry == found->keys.end()) {
        return std::nullopt;
    }
    // Blanks were trimmed before the quotes come off, so blanks inside quotes survive: k = " a "
    // gives " a ".
    return Unquote(Classify(m_lines[entry->second].text).value);
}

std::vector<std::wstring_view> ProfileFile::SectionNames() const {
    std::vector<std::wstring_view> names;
    for (const Section& section : m_sections) {
        // A later section of the same name is not read, so it is not listed either.
        if (section.isFirst) {
            names.push_back(Classify(m_lines[section.header].text).name);
        }
    }
    return names;
}

std::vector<std::wstring_view> ProfileFile::KeyNames(std::wstring_view section) const {
    std::vector<std::wstring_view> names;
    if (const Section* found = FindSection(section)) {
        for (const size_t line : found->keyOrder) {
            names.push_back(Classify(m_lines[line].text).name);
        }
    }
    return names;
}

// Returns whether the lines changed. Section and key are trimmed before they are stored; the value
// is stored as given.
bool ProfileFile::SetValue(std::wstring_view section, std::wstring_view key,
                           std::wstring_view value) {
    section = Trim(section);
    key = Trim(key);
    const Section* found = FindSection(section);
    if (!found) {
        // Without this, the new header would be joined to a last line that has no break.
        EndLastLine();
        m_lines.push_back(
            {std::wstring(1, kSectionOpen) + std::wstring(section) + kSectionClose, m_lineEnd});
        m_lines.push_back({std::wstring(key) + kAssign + std::wstring(value), m_lineEnd});
        Reindex();
        return true;
    }
    if (const auto entry = found->keys.find(Fold(key)); entry != found->keys.end()) {
        Line& line = m_lines[entry->second];
        const LineParts parts = Classify(line.text);
        // Compared with the quotes still on, so writing a over "a" counts as a change.
        if (parts.value == value) {
            return false;
        }
        // Only the value changes: the key's spelling and the blanks around "=" stay.
        line.text.replace(parts.valueBegin, std::wstring::npos, value);
        // The line keeps its place and its key, so the index still holds.
        return true;
    }
    // New keys go right below the last key, ahead of blank lines or comments that precede the next
    // header. With the header at 0, keys at 1 and 2 and a blank line at 3, the key is inserted at
    // 3.
    const size_t at = (found->lastKey ? *found->lastKey : found->header) + 1;
    if (at == m_lines.size()) {
        EndLastLine();
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::wstring(key) + kAssign + std::wstring(value), m_lineEnd});
    Reindex();
    return true;
}

// Removes every line with this key in the section that is read; if a duplicate stayed, its value
// would show up in place of the deleted one.
bool ProfileFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
    const Section* found = FindSection(section);
    if (!found) {
        return false;
    }
    const std::wstring folded = Fold(Trim(key));
    bool isChanged = false;
    // Runs backwards so that an erase does not shift lines still to be visited. With the header at
    // 0 and end at 4 it visits 3, 2 and 1, not the header.
    for (size_t i = found->end; i-- > found->header + 1;) {
        const LineParts parts = Classify(m_lines[i].text);
        if (parts.kind == LineKind::Key && Fold(parts.name) == folded) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            isChanged = true;
        }
    }
    if (isChanged) {
        Reindex();
    }
    return isChanged;
}

// Removes all sections of the name, since otherwise the second would become the first and its keys
// readable. Comments and blank lines up to the next header go with each.
bool ProfileFile::DeleteSection(std::wstring_view section) {
    const std::wstring folded = Fold(Trim(section));
    bool isChanged = false;
    // From the last section to the first, so the line numbers of those still to come stay right
    // until Reindex.
    for (size_t i = m_sections.size(); i-- > 0;) {
        if (m_sections[i].folded == folded) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(m_sections[i].header),
                          m_lines.begin() + static_cast<std::ptrdiff_t>(m_sections[i].end));
            isChanged = true;
        }
    }
    if (isChanged) {
        Reindex();
    }
    return isChanged;
}

// A "]" in the name is allowed because Classify reads up to the last one.
bool ProfileFile::IsStorableSection(std::wstring_view section) {
    return std::none_of(section.begin(), section.end(), IsLineBreak);
}

bool ProfileFile::IsStorableKey(std::wstring_view key) {
    // Trimmed as SetValue does, so a mark hidden behind leading blanks is found too.
    key = Trim(key);
    if (key.empty() || key.front() == kCommentMark || key.front() == kSectionOpen) {
        return false;
    }
    return std::none_of(key.begin(), key.end(),
                        [](wchar_t c) { return IsLineBreak(c) || c == kAssign; });
}

// The part behind a line break would be read as a line of its own and could even start a section.
bool ProfileFile::IsStorableValue(std::wstring_view value) {
    return std::none_of(value.begin(), value.end(), IsLineBreak);
}

// The pointer leads into m_sections and is dead after the next Reindex.
const ProfileFile::Section* ProfileFile::FindSection(std::wstring_view section) const {
    const auto found = m_sectionIndex.find(Fold(Trim(section)));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

// Must run before a line is added at the end; it does nothing for an empty file or a last line
// that has its break.
void ProfileFile::EndLastLine() {
    if (!m_lines.empty() && m_lines.back().end.empty()) {
        m_lines.back().end = m_lineEnd;
    }
}

// Edits other than a value in place move lines, so they rebuild the index; that is linear, as
// is the write that follows every edit.
void ProfileFile::Reindex() {
    m_sections.clear();
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const LineParts parts = Classify(m_lines[i].text);
        if (parts.kind == LineKind::Section) {
            // A section reaches up to the next header; the last one is closed after the loop.
            if (!m_sections.empty()) {
                m_sections.back().end = i;
            }
            Section section;
            section.folded = Fold(parts.name);
            section.header = i;
            // emplace refuses a name already present, so isFirst is true for the first section of
            // a name alone. The stored number is the place the section takes in the push_back
            // below.
            section.isFirst = m_sectionIndex.emplace(section.folded, m_sections.size()).second;
            m_sections.push_back(std::move(section));
            continue;
        }
        // Keys above the first header belong to no section and cannot be looked up, but their
        // lines stay in the file.
        if (parts.kind != LineKind::Key || m_sections.empty()) {
            continue;
        }
        Section& section = m_sections.back();
        // Set for repeated keys and later sections too, so it marks the last key line, not the
        // last distinct key.
        section.lastKey = i;
        // Only the first section of a name is read, so only it needs its keys indexed.
        if (section.isFirst && section.keys.emplace(Fold(parts.name), i).second) {
            // Reached only when emplace accepted the key: of repeated keys the first line wins and
            // is listed once.
            section.keyOrder.push_back(i);
        }
    }
    if (!m_sections.empty()) {
        m_sections.back().end = m_lines.size();
    }
}

}  // namespace win32
