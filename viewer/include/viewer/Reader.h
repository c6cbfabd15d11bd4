// Reads a CGM picture file element by element, in either encoding: binary
// (ISO/IEC 8632-3) or clear text (ISO/IEC 8632-4), told apart by how the
// file begins. The input is read through a fixed buffer; only the element
// being decoded is held.
#pragma once

#include <memory>
#include <string>

#include "viewer/Element.h"
#include "viewer/Input.h"

namespace viewer {

enum class Encoding { Binary, ClearText };

class Reader {
public:
    // Reads from `stream`, which must outlive the reader.
    explicit Reader(ByteStream& stream);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The next element into `element` (its vectors are reused). False at the
    // end of the metafile (END METAFILE read) with error() empty, or on
    // damaged input or a read error with error() saying what and where. The
    // elements of the metafile defaults come with inDefaults set; their
    // brackets (METAFILE DEFAULTS REPLACEMENT, BEGMFDEFAULTS/ENDMFDEFAULTS)
    // are not handed out.
    bool next(Element& element);

    const std::string& error() const { return error_; }
    // Known after the first call of next().
    Encoding encoding() const { return encoding_; }

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    Encoding encoding_ = Encoding::Binary;
};

} // namespace viewer
