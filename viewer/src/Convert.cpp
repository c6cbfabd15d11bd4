// The conversions: input, composition and writer put together, with the
// error of whichever fails.
#include "viewer/Convert.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "ImageMapCanvas.h"
#include "Sink.h"
#include "SurfaceCanvas.h"
#include "SvgCanvas.h"
#include "viewer/Composer.h"
#include "viewer/Fonts.h"
#include "viewer/Reader.h"

namespace viewer {

namespace detail {

// A conversion that failed before it drew anything.
Conversion failure(std::string error)
{
    Conversion result;
    result.error = std::move(error);
    return result;
}

// Reads `input` and draws it on `canvas`.
Conversion compose(const Input& input, Canvas& canvas, FontLibrary& fonts)
{
    Conversion result;
    std::string error;
    const std::unique_ptr<ByteStream> stream = input.open(error);
    if (!stream) return failure(error);
    Reader reader(*stream);
    Composer composer(canvas, fonts);
    result.ok = composer.run(reader, error);
    result.warnings = composer.warnings();
    if (!result.ok) result.error = input.name() + ": " + error;
    return result;
}

// Opens `output` and draws `input` on a canvas of type C over it (a canvas
// made of the output's sink and the options).
template <class C, class Options>
Conversion composeInto(const Input& input, const Output& output, const Options& options)
{
    std::string error;
    const std::unique_ptr<Sink> sink = output.open(error);
    if (!sink) return failure(error);
    FontLibrary fonts;
    C canvas(*sink, options);
    return compose(input, canvas, fonts);
}

} // namespace detail

Conversion writeSvg(const Input& input, const Output& svg, const SvgOptions& options)
{
    if (options.width < 1 || options.width > 1000000 || !(options.hitWidth >= 0))
        return detail::failure("the SVG size or hit width is out of range");
    return detail::composeInto<detail::SvgCanvas>(input, svg, options);
}

Conversion writePng(const Input& input, const Output& png, const Output* page, const PngOptions& options,
                    const PageOptions& pageOptions)
{
    // A raster of more than a gigabyte is a mistake, not a map.
    if (options.width < 1 || options.width > 16384 || !(options.hitWidth >= 0))
        return detail::failure("the PNG width must be 1 to 16384 pixels");
    std::string error;
    const std::unique_ptr<detail::Sink> pngSink = png.open(error);
    if (!pngSink) return detail::failure(error);
    std::unique_ptr<detail::Sink> pageSink;
    PageOptions pageOptions2 = pageOptions;
    if (page) {
        pageSink = page->open(error);
        if (!pageSink) return detail::failure(error);
        if (pageOptions2.imageHref.empty()) {
            // The PNG as the page finds it: its path from the page's folder.
            namespace fs = std::filesystem;
            std::error_code failed;
            const fs::path from = fs::absolute(fs::path(page->path()), failed).parent_path();
            const fs::path to = fs::absolute(fs::path(png.path()), failed);
            const fs::path relative = to.lexically_relative(from);
            pageOptions2.imageHref = png.path().empty() ? "map.png"
                                     : relative.empty() ? to.string()
                                                        : relative.string();
        }
    }
    std::unique_ptr<detail::ImageMapCanvas> map;
    if (pageSink) map = std::make_unique<detail::ImageMapCanvas>(*pageSink, options, pageOptions2);
    int bands = options.threads;
    if (bands <= 0)
        bands = input.size() > (4u << 20)
                    ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))
                    : 1;
    if (bands == 1) {
        FontLibrary fonts;
        detail::PngCanvas canvas(*pngSink, options, map.get());
        return detail::compose(input, canvas, fonts);
    }
    // Rasterising is most of the work of a big map: bands of rows drawn at
    // once, each by a conversion of its own (the reading and composition are
    // cheap beside it), and the image map by one more.
    detail::BandBuffer buffer(options.width, bands);
    std::vector<Conversion> results(static_cast<std::size_t>(bands) + (map ? 1 : 0));
    {
        std::vector<std::thread> threads;
        for (int band = 0; band < bands; ++band)
            threads.emplace_back([&, band] {
                FontLibrary fonts;
                detail::BandCanvas canvas(buffer, band, options, nullptr);
                results[static_cast<std::size_t>(band)] = detail::compose(input, canvas, fonts);
            });
        if (map)
            threads.emplace_back([&] {
                FontLibrary fonts;
                detail::HeldEnd held(*map); // the page is finished after the PNG
                results.back() = detail::compose(input, held, fonts);
            });
        for (std::thread& t : threads) t.join();
    }
    for (const Conversion& r : results)
        if (!r.ok) return r;
    Conversion result = results[0];
    if (!detail::writeBuffer(buffer, *pngSink, error) || (map && !map->endMap(error))) {
        result.ok = false;
        result.error = error;
    }
    return result;
}

Conversion writePdf(const Input& input, const Output& pdf, const PdfOptions& options)
{
    if (!(options.widthMillimetres >= 10 && options.widthMillimetres <= 5000))
        return detail::failure("the PDF width must be 10 to 5000 millimetres");
    return detail::composeInto<detail::PdfCanvas>(input, pdf, options);
}

} // namespace viewer
