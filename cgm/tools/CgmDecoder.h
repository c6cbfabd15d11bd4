// A small decoder of binary CGM (ISO/IEC 8632-3) for tests and diagnosis: it
// splits a metafile into its elements (joining partitions, dropping pad
// bytes) and prints them in the clear-text form, one element a line. It
// decodes the parameters of the elements the RTG_ library writes and shows
// any other element by its keyword and byte count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rtgdecode {

struct Element {
    int elementClass = 0;
    int id = 0;
    std::string parameters; // the parameter bytes, partitions joined
    size_t offset = 0;      // where the element's header starts in the file
};

// Calls `visit` for each element of `data` in order. Returns false with a
// message in `error` when the data end inside an element.
bool forEachElement(const std::string& data, const std::function<void(const Element&)>& visit,
                    std::string& error);

// Decodes the metafile into clear text: one line per element, its keyword and
// parameters separated by single blanks, ending in ";". The contents of a
// METAFILE DEFAULTS REPLACEMENT are shown as BEGMFDEFAULTS, the elements it
// holds, ENDMFDEFAULTS. Returns false with a message in `error` on malformed
// data; `text` then holds what was decoded before.
bool decodeToClearText(const std::string& data, std::string& text, std::string& error);

} // namespace rtgdecode
