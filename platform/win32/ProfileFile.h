// A profile (INI) file held in memory: its lines exactly as read, an index for lookups, and the
// encoding to write it back in. No file access here (ProfileStore reads and writes files).
//
// Rules: a line "[name]" starts a section, the name running to the line's last "]" (text after
// it is ignored), so that any name without a line break reads back; "key=value" is an entry
// of the section above it; a line whose first non-blank is ";" is a comment; anything else is
// kept as it is and means nothing. Names match without regard to case, blanks around names and
// values do not count, and the first match wins: a later section of the same name, and a later
// key of the same name in the section, are kept but never read. Entries above the first section
// belong to no section. Bytes: a UTF-16LE BOM selects UTF-16LE; otherwise valid UTF-8 (with or
// without BOM); otherwise one character per byte. Serialize gives back the bytes that Parse
// read, unchanged except where an edit touched them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win32 {

enum class TextEncoding { Utf8, SingleByte, Utf16Le };

class ProfileFile {
  public:
    // An empty file, written as UTF-8 without BOM with "\r\n" line ends.
    ProfileFile() = default;

    // Never fails: any bytes give a file (unreadable text becomes lines that mean nothing).
    static ProfileFile Parse(std::string_view bytes);

    // The bytes to store; nullopt when an edit put in a character that the file's single-byte
    // encoding cannot hold, or left bytes that would read as UTF-8 (the file would not keep its
    // encoding).
    std::optional<std::string> Serialize() const;

    TextEncoding Encoding() const { return m_encoding; }
    bool HasByteOrderMark() const { return m_hasBom; }

    // The value with its blanks and one pair of matching quotes (" or ') removed; nullopt when
    // the section or key is missing. Views stay valid until this object is edited or destroyed.
    std::optional<std::wstring_view> Value(std::wstring_view section, std::wstring_view key) const;
    // Names as first spelled in the file, in file order, each name once.
    std::vector<std::wstring_view> SectionNames() const;
    // Empty when the section is missing.
    std::vector<std::wstring_view> KeyNames(std::wstring_view section) const;

    // Edits return whether the text changed. SetValue replaces the value of the first matching
    // key in place (keeping the key's spelling and layout), else adds "key=value" after the
    // section's last entry, else adds the section at the end of the file. Callers check names
    // and values with the IsStorable predicates first.
    bool SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    // Removes every entry of that name in the section, so that none of them can be read.
    bool DeleteKey(std::wstring_view section, std::wstring_view key);
    // Removes every section of that name with all its lines, comments included.
    bool DeleteSection(std::wstring_view section);

    // Whether a name or value written would read back as the same entry: no line breaks, no "="
    // in a key, a key that is not empty and reads neither as a comment nor as a section.
    static bool IsStorableSection(std::wstring_view section);
    static bool IsStorableKey(std::wstring_view key);
    static bool IsStorableValue(std::wstring_view value);

  private:
    struct Line {
        std::wstring text;
        std::wstring end;  // "\r\n", "\n", "\r", or "" for a last line without one
    };
    struct Section {
        std::wstring folded;            // the name, case folded
        bool isFirst = false;           // the first section of its name, the one that is read
        size_t header = 0;              // line index of "[name]"
        size_t end = 0;                 // one past the section's last line
        std::optional<size_t> lastKey;  // line index of the last entry
        std::unordered_map<std::wstring, size_t> keys;  // folded name -> first entry's line
        std::vector<size_t> keyOrder;                   // first entry of each name, in file order
    };

    const Section* FindSection(std::wstring_view section) const;
    void EndLastLine();
    void Reindex();

    std::vector<Line> m_lines;
    std::wstring m_lineEnd = L"\r\n";  // for lines we add: the file's first line end
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_hasBom = false;
    std::vector<Section> m_sections;                          // every header, duplicates included
    std::unordered_map<std::wstring, size_t> m_sectionIndex;  // folded name -> first section
};

}  // namespace win32
