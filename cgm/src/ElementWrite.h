// The element-write protocol shared by every element operation: check the
// handle, compute the binary declared length, write the header or keyword,
// the parameters through the handle's encoding, and the end of the element.
#pragma once

#include <cstdint>

#include "Encoders.h"
#include "Handle.h"

namespace rtg {

// The calling thread's own handle, else the active handle; nullptr when
// none is active.
inline CgmHandle* activeHandle()
{
    if (CgmHandle* own = threadHandle()) return own;
    Library& lib = library();
    if (lib.activeHandle < 0) return nullptr;
    return lib.handles[lib.activeHandle];
}

// Writes one element of row `row` to `h`; `params` is a generic callable
// taking any sink (SizeCounter, BinaryWriter, TextWriter) that emits the
// parameters. Arguments are already checked. Returns 0 or the error code,
// which is also left for RTG_GetError.
template <class Params>
int writeElementTo(CgmHandle& h, int row, Params&& params)
{
    const ElementInfo& element = *elementInfo(row);
    if (h.encoding == RTG_ENCODING_BINARY) {
        // Most elements are short and the buffer has room for them: one pass.
        {
            StagingWriter staged(h);
            params(staged);
            if (h.recording) {
                const int status = staged.record(h, element.elementClass, element.id);
                if (status != StagingWriter::kNotStaged) return status ? fail(status) : 0;
            } else if (staged.commit(h, element.elementClass, element.id)) {
                return 0;
            }
        }
        SizeCounter counter(h);
        params(counter);
        if (counter.error) return fail(counter.error);
        if (counter.length > UINT32_MAX) return fail(RTG_ERR_LENGTH);
        BinaryWriter out(h);
        out.begin(element.elementClass, element.id, static_cast<uint32_t>(counter.length));
        params(out);
        if (int status = out.end()) return fail(status);
        return 0;
    }
    TextWriter out(h);
    out.begin(element);
    params(out);
    if (int status = out.end()) return fail(status);
    return 0;
}

template <class Params>
int writeElement(int row, Params&& params)
{
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    return writeElementTo(*h, row, params);
}

} // namespace rtg
