// Writes the fuzzer's seed corpus, made by the tests' fixture builder, into the given folder:
//   exif_seeds fuzz/corpus/exif
#include <cstdio>
#include <filesystem>
#include <string>

#include "qdprop/exif/ExifTags.h"
#include "support/ExifFixture.h"

using namespace exiftest;

namespace {

// Works on its own copy of the fixture, so the JPEG and TIFF seeds made from it both lack the
// thumbnail while the rest of the camera fixture stays as built.
ExifFixture SmallCamera(ByteOrder order) {
    ExifFixture f = CameraFixture(order);
    f.thumbnail.clear();  // the fuzzer learns nothing from its bytes
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Makes missing parent folders too and accepts a folder that is already there; a failure
    // throws, and nothing here catches it, so the program ends before any seed is written.
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        WriteBytes(folder / name, bytes);
    };
    // Each pass writes six files, twelve in all; the byte order is part of each name, so the
    // second pass does not overwrite the first.
    for (ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
        const std::string o = order == ByteOrder::Intel ? "intel" : "motorola";
        const ExifFixture camera = SmallCamera(order);
        write("camera-" + o + ".jpg", camera.Jpeg());
        write("camera-" + o + ".tif", camera.Tiff());
        write("camera-jfif-" + o + ".jpg", camera.Jpeg(JpegOptions::App0(16)));

        ExifFixture minimal;
        minimal.order = order;
        minimal.exif = {Entry::Undefined(exif::kTagExifVersion, "0200")};
        minimal.interop = {Entry::Ascii(exif::kTagInteroperabilityIndex, "R98")};
        write("minimal-" + o + ".jpg", minimal.Jpeg());
        write("minimal-" + o + ".tif", minimal.Tiff());

        // Starts from the minimal fixture to keep its byte order and interoperability entry; only
        // the Exif entries are replaced.
        ExifFixture odd = minimal;
        // Flash and UserComment each appear twice, 70000 is above the 16-bit limit of 65535, and
        // the exposure time divides by zero. The comments pass their lengths because a plain
        // literal would end at its first zero: 11 is eight zeros plus x, zero, y, and 8 is "JIS"
        // padded with five zeros, with no text after it.
        odd.exif = {
            Entry::Undefined(exif::kTagExifVersion, "0210"),
            Entry::Short(exif::kTagFlash, 0x19),
            Entry::Short(exif::kTagFlash, 7),
            Entry::Long(exif::kTagPixelXDimension, 70000),
            Entry::Undefined(exif::kTagUserComment, std::string("\0\0\0\0\0\0\0\0x\0y", 11)),
            Entry::Undefined(exif::kTagUserComment, std::string("JIS\0\0\0\0\0", 8)),
            Entry::Ascii(exif::kTagRelatedSoundFile, "DSC00001.WAV.LONGER"),
            Entry::Rational(exif::kTagExposureTime, 1, 0).WithValueField(0x7FFFFFF8)};
        write("odd-" + o + ".tif", odd.Tiff());
    }
    return 0;
}
