// Builds small TIFF structures with chosen entries in either byte order, as a TIFF file or inside
// the APP1 segment of a JPEG file, for the Exif tests, the fuzzer's seeds and the benchmark.
// Header-only, because the benchmarks include it without linking the test helpers.
//
// Layout of Tiff(): header, IFD0, Exif IFD, Interoperability IFD, IFD1, then the values that do
// not fit in an entry, then the thumbnail. Entries keep the order given (duplicates too); the
// Exif IFD pointer ends IFD0 and the Interoperability IFD pointer ends the Exif IFD.
#pragma once

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win32/DriveNamespace.h"

namespace exiftest {

using Bytes = std::vector<uint8_t>;

enum class ByteOrder { Intel, Motorola };

constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;
constexpr uint16_t kTypeUndefined = 7;
constexpr uint16_t kTypeSRational = 10;

struct Entry {
    uint16_t tag = 0;
    uint16_t type = kTypeUndefined;
    std::optional<uint32_t> count;       // default: the number of values given
    std::vector<uint32_t> numbers;       // SHORT, LONG; RATIONAL as numerator, denominator pairs
    Bytes bytes;                         // ASCII, UNDEFINED, BYTE
    std::optional<uint32_t> valueField;  // written (in the byte order) in place of value or offset
    std::optional<std::array<uint8_t, 4>> rawField;  // the field's bytes exactly as in the file

    static Entry Numbers(uint16_t tag, uint16_t type, std::vector<uint32_t> numbers) {
        Entry e;
        e.tag = tag;
        e.type = type;
        e.numbers = std::move(numbers);
        return e;
    }
    static Entry Short(uint16_t tag, uint16_t value) { return Numbers(tag, kTypeShort, {value}); }
    static Entry Long(uint16_t tag, uint32_t value) { return Numbers(tag, kTypeLong, {value}); }
    static Entry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator) {
        return Numbers(tag, kTypeRational, {numerator, denominator});
    }
    static Entry SRational(uint16_t tag, int32_t numerator, int32_t denominator) {
        return Numbers(tag, kTypeSRational,
                       {static_cast<uint32_t>(numerator), static_cast<uint32_t>(denominator)});
    }
    static Entry Undefined(uint16_t tag, const Bytes& bytes) {
        Entry e;
        e.tag = tag;
        e.type = kTypeUndefined;
        e.bytes = bytes;
        return e;
    }
    static Entry Undefined(uint16_t tag, const std::string& bytes) {
        return Undefined(tag, Bytes(bytes.begin(), bytes.end()));
    }
    // The text and its terminating zero byte.
    static Entry Ascii(uint16_t tag, const std::string& text) {
        Entry e = Undefined(tag, text + std::string(1, '\0'));
        e.type = kTypeAscii;
        return e;
    }
    // An entry whose four field bytes stand exactly as given.
    static Entry Raw(uint16_t tag, uint16_t type, uint32_t count, std::array<uint8_t, 4> field) {
        Entry e;
        e.tag = tag;
        e.type = type;
        e.count = count;
        e.rawField = field;
        return e;
    }

    Entry&& WithCount(uint32_t value) && {
        count = value;
        return std::move(*this);
    }
    Entry&& WithValueField(uint32_t value) && {
        valueField = value;
        return std::move(*this);
    }
};

// Where Tiff() put things; offsets count from the TIFF header.
struct TiffLayout {
    uint32_t ifd0 = 0;
    uint32_t exifIfd = 0;
    uint32_t interopIfd = 0;
    uint32_t ifd1 = 0;
    // Per Exif IFD entry that stands in the file: tag, offset and size of the value's bytes
    // (the entry's value field for values kept in the entry).
    struct Value {
        uint16_t tag;
        uint32_t offset;
        uint32_t size;
    };
    std::vector<Value> exifValues;
};

struct JpegOptions {
    std::optional<uint16_t> app0Length;     // an APP0 segment of this length field first
    std::vector<Bytes> segmentsBeforeApp1;  // whole segments, marker included, after any APP0
    std::string identifier = "Exif";

    static JpegOptions App0(uint16_t length) {
        JpegOptions o;
        o.app0Length = length;
        return o;
    }
    static JpegOptions Before(std::vector<Bytes> segments) {
        JpegOptions o;
        o.segmentsBeforeApp1 = std::move(segments);
        return o;
    }
    static JpegOptions Identifier(std::string identifier) {
        JpegOptions o;
        o.identifier = std::move(identifier);
        return o;
    }
};

constexpr uint16_t kTagExifIfdPointer = 0x8769;
constexpr uint16_t kTagInteropPointer = 0xA005;

class ExifFixture {
  public:
    ByteOrder order = ByteOrder::Intel;
    uint16_t magic = 42;
    std::vector<Entry> ifd0;
    std::vector<Entry> exif;
    std::vector<Entry> interop;  // the Exif IFD points to it when not empty
    Bytes thumbnail;             // in IFD1 when not empty
    bool exifPointer = true;
    std::optional<uint16_t> ifd0Count;  // written in place of the real counts
    std::optional<uint16_t> exifCount;

    Bytes Tiff(TiffLayout* layout = nullptr) const {
        TiffLayout where;
        std::vector<Entry> ifd0All = ifd0;
        if (exifPointer) {
            ifd0All.push_back(Entry::Long(kTagExifIfdPointer, 0));
        }
        std::vector<Entry> exifAll = exif;
        if (!interop.empty()) {
            exifAll.push_back(Entry::Long(kTagInteropPointer, 0));
        }
        std::vector<Entry> ifd1;
        if (!thumbnail.empty()) {
            ifd1 = {Entry::Short(0x0103, 6), Entry::Long(0x0201, 0),
                    Entry::Long(0x0202, static_cast<uint32_t>(thumbnail.size()))};
        }
        const auto ifdSize = [](const std::vector<Entry>& e) {
            return e.empty() ? 0u : static_cast<uint32_t>(2 + 12 * e.size() + 4);
        };
        where.ifd0 = 8;
        where.exifIfd = where.ifd0 + ifdSize(ifd0All);
        where.interopIfd = where.exifIfd + ifdSize(exifAll);
        where.ifd1 = where.interopIfd + ifdSize(interop);
        uint32_t data = where.ifd1 + ifdSize(ifd1);
        const uint32_t thumbnailAt = [&] {
            uint32_t end = data;
            for (const std::vector<Entry>* list : std::initializer_list<const std::vector<Entry>*>{
                     &ifd0All, &exifAll, &interop, &ifd1}) {
                for (const Entry& e : *list) {
                    const size_t size = ValueBytes(e).size();
                    end += size > 4 && !e.rawField && !e.valueField ? Even(size) : 0;
                }
            }
            return end;
        }();
        if (exifPointer) {
            ifd0All.back().numbers = {where.exifIfd};
        }
        if (!interop.empty()) {
            exifAll.back().numbers = {where.interopIfd};
        }
        if (!ifd1.empty()) {
            ifd1[1].numbers = {thumbnailAt};
        }

        Bytes out(thumbnailAt + thumbnail.size(), 0);
        const bool intel = order == ByteOrder::Intel;
        out[0] = out[1] = intel ? 'I' : 'M';
        Put16(out, 2, magic);
        Put32(out, 4, where.ifd0);
        const auto writeIfd = [&](uint32_t at, const std::vector<Entry>& entries,
                                  std::optional<uint16_t> count, uint32_t next,
                                  std::vector<TiffLayout::Value>* values) {
            if (entries.empty()) {
                return;
            }
            Put16(out, at, count.value_or(static_cast<uint16_t>(entries.size())));
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                const uint32_t entryAt = at + 2 + 12 * static_cast<uint32_t>(i);
                const Bytes value = ValueBytes(e);
                Put16(out, entryAt, e.tag);
                Put16(out, entryAt + 2, e.type);
                Put32(out, entryAt + 4, e.count.value_or(DefaultCount(e)));
                uint32_t valueAt = entryAt + 8;
                if (e.rawField) {
                    std::copy(e.rawField->begin(), e.rawField->end(), out.begin() + entryAt + 8);
                } else if (e.valueField) {
                    Put32(out, entryAt + 8, *e.valueField);
                } else if (value.size() <= 4) {
                    std::copy(value.begin(), value.end(), out.begin() + entryAt + 8);
                } else {
                    Put32(out, entryAt + 8, data);
                    std::copy(value.begin(), value.end(), out.begin() + data);
                    valueAt = data;
                    data += Even(value.size());
                }
                if (values) {
                    values->push_back({e.tag, valueAt,
                                       std::max<uint32_t>(4, static_cast<uint32_t>(value.size()))});
                }
            }
            Put32(out, at + 2 + 12 * static_cast<uint32_t>(entries.size()), next);
        };
        writeIfd(where.ifd0, ifd0All, ifd0Count, ifd1.empty() ? 0 : where.ifd1, nullptr);
        writeIfd(where.exifIfd, exifAll, exifCount, 0, &where.exifValues);
        writeIfd(where.interopIfd, interop, std::nullopt, 0, nullptr);
        writeIfd(where.ifd1, ifd1, std::nullopt, 0, nullptr);
        std::copy(thumbnail.begin(), thumbnail.end(), out.begin() + thumbnailAt);
        if (layout) {
            *layout = where;
        }
        return out;
    }

    // SOI, the optional segments, APP1 with the identifier and the TIFF structure, a small
    // quantisation table, then EOI. The TIFF header stands at Jpeg offset TiffBase(options).
    Bytes Jpeg(const JpegOptions& options = {}, TiffLayout* layout = nullptr) const {
        Bytes out = {0xFF, 0xD8};
        if (options.app0Length) {
            const uint16_t length = *options.app0Length;
            out.insert(out.end(), {0xFF, 0xE0, static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(length)});
            Bytes payload(length >= 2 ? length - 2 : 0, 0);
            const char jfif[] = "JFIF";
            std::copy(jfif, jfif + std::min<size_t>(5, payload.size()), payload.begin());
            out.insert(out.end(), payload.begin(), payload.end());
        }
        for (const Bytes& segment : options.segmentsBeforeApp1) {
            out.insert(out.end(), segment.begin(), segment.end());
        }
        const Bytes tiff = Tiff(layout);
        const size_t app1Length = std::min<size_t>(0xFFFF, 2 + 6 + tiff.size());
        out.insert(out.end(), {0xFF, 0xE1, static_cast<uint8_t>(app1Length >> 8),
                               static_cast<uint8_t>(app1Length)});
        out.insert(out.end(), options.identifier.begin(), options.identifier.end());
        out.insert(out.end(), {0, 0});
        out.insert(out.end(), tiff.begin(), tiff.end());
        out.insert(out.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
        out.insert(out.end(), 64, 1);
        out.insert(out.end(), {0xFF, 0xD9});
        return out;
    }

    static size_t TiffBase(const JpegOptions& options) {
        return 12 + (options.app0Length ? *options.app0Length + 2u : 0u);
    }

  private:
    static size_t Even(size_t size) { return size + (size & 1); }

    static uint32_t DefaultCount(const Entry& e) {
        if (!e.bytes.empty() || e.numbers.empty()) {
            return static_cast<uint32_t>(e.bytes.size());
        }
        const bool pairs = e.type == kTypeRational || e.type == kTypeSRational;
        return static_cast<uint32_t>(pairs ? e.numbers.size() / 2 : e.numbers.size());
    }

    Bytes ValueBytes(const Entry& e) const {
        if (!e.bytes.empty() || e.numbers.empty()) {
            return e.bytes;
        }
        Bytes out;
        const size_t width = e.type == kTypeShort ? 2 : 4;
        for (uint32_t n : e.numbers) {
            out.resize(out.size() + width);
            if (width == 2) {
                Put16(out, out.size() - 2, static_cast<uint16_t>(n));
            } else {
                Put32(out, out.size() - 4, n);
            }
        }
        return out;
    }

    void Put16(Bytes& out, size_t at, uint16_t v) const {
        const bool intel = order == ByteOrder::Intel;
        out[at] = static_cast<uint8_t>(intel ? v : v >> 8);
        out[at + 1] = static_cast<uint8_t>(intel ? v >> 8 : v);
    }
    void Put32(Bytes& out, size_t at, uint32_t v) const {
        for (int i = 0; i < 4; ++i) {
            const int shift = order == ByteOrder::Intel ? 8 * i : 8 * (3 - i);
            out[at + i] = static_cast<uint8_t>(v >> shift);
        }
    }
};

// A camera-like picture: IFD0 with maker and model, an Exif IFD of about 30 entries (every
// reported tag among them), an Interoperability IFD naming R98, and a thumbnail of 20 KB in IFD1.
inline ExifFixture CameraFixture(ByteOrder order = ByteOrder::Intel) {
    ExifFixture f;
    f.order = order;
    f.ifd0 = {Entry::Ascii(0x010F, "QD Optics"),
              Entry::Ascii(0x0110, "QD-100"),
              Entry::Short(0x0112, 1),
              Entry::Rational(0x011A, 72, 1),
              Entry::Rational(0x011B, 72, 1),
              Entry::Short(0x0128, 2),
              Entry::Ascii(0x0132, "2004:05:06 07:08:09"),
              Entry::Short(0x0213, 1)};
    f.exif = {
        Entry::Rational(0x829A, 1, 60),
        Entry::Rational(0x829D, 28, 10),
        Entry::Short(0x8822, 2),
        Entry::Short(0x8827, 100),
        Entry::Undefined(0x9000, "0220"),
        Entry::Ascii(0x9003, "2004:05:06 07:08:09"),
        Entry::Ascii(0x9004, "2004:05:06 07:08:10"),
        Entry::Undefined(0x9101, Bytes{1, 2, 3, 0}),
        Entry::Rational(0x9102, 2, 1),
        Entry::SRational(0x9201, 59, 10),
        Entry::Rational(0x9202, 30, 10),
        Entry::SRational(0x9203, -1, 3),
        Entry::SRational(0x9204, 0, 1),
        Entry::Rational(0x9205, 3, 1),
        Entry::Rational(0x9206, 35, 10),
        Entry::Short(0x9207, 5),
        Entry::Short(0x9208, 0),
        Entry::Short(0x9209, 1),
        Entry::Rational(0x920A, 63, 10),
        Entry::Undefined(0x927C, Bytes(64, 0x5A)),
        Entry::Undefined(0x9286, std::string("ASCII\0\0\0Harbour at dawn", 23)),
        Entry::Ascii(0x9290, "25"),
        Entry::Undefined(0xA000, "0100"),
        Entry::Short(0xA001, 1),
        Entry::Short(0xA002, 1600),
        Entry::Long(0xA003, 1200),
        Entry::Ascii(0xA004, "DSC00001.WAV"),
        Entry::Rational(0xA20E, 3200, 1),
        Entry::Rational(0xA20F, 3200, 1),
        Entry::Short(0xA210, 2),
        Entry::Numbers(0xA214, kTypeShort, {800, 600}),
        Entry::Short(0xA217, 2),
        Entry::Undefined(0xA300, Bytes{3}),
        Entry::Undefined(0xA301, Bytes{1}),
    };
    f.interop = {Entry::Ascii(0x0001, "R98"), Entry::Undefined(0x0002, "0100")};
    f.thumbnail.assign(20 * 1024, 0x11);
    f.thumbnail[0] = 0xFF;
    f.thumbnail[1] = 0xD8;
    f.thumbnail[f.thumbnail.size() - 2] = 0xFF;
    f.thumbnail[f.thumbnail.size() - 1] = 0xD9;
    return f;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Z: drive path of a Linux path ("/tmp/a/b.jpg" gives "Z:\tmp\a\b.jpg").
inline std::wstring DrivePath(const std::filesystem::path& path) {
    std::wstring wide = L"Z:" + win32::Widen(path.string());
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return wide;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qdexif-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes bytes to name inside the folder and returns the file's drive path.
    std::wstring Write(const std::string& name, const Bytes& bytes) const {
        WriteBytes(m_path / name, bytes);
        return DrivePath(m_path / name);
    }

  private:
    std::filesystem::path m_path;
};

}  // namespace exiftest
