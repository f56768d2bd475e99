// The image library under the picture decoders (Decoders.h), started once, on first use, for
// the whole process: its operation cache off (every document is read afresh and nothing is
// kept), its warnings silenced (a damaged document is reported by a failed call, not on the
// console), and every loader it marks untrusted blocked except the PDF loader (and the loader
// of text matrices too), so that a document, which is outside input, only reaches the
// well-kept decoders.
#pragma once

namespace imaging {

// True once the library is started; false for good when it could not be.
bool StartVips();

}  // namespace imaging
