// Rendering through LibreOffice and pdftoppm, run with argument vectors (no
// shell) in a private temp folder.
#include "CgmRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include "CgmDecoder.h"

namespace rtgrender {
namespace {

namespace fs = std::filesystem;

// Runs argv[0] (found on PATH) with HOME and TMPDIR in the render's own
// folder, so that LibreOffice keeps its profile and its temporary files
// there; appends both output streams to `log`. Returns the exit status, or
// -1 when it could not be started, ended by a signal or ran past the
// timeout (then killed).
int run(const std::vector<std::string>& argv, const std::string& home, const std::string& temporary,
        std::string& log, int timeoutSeconds)
{
    testsupport::ProgramRun program;
    program.arguments = argv;
    program.environment = {"HOME=" + home, "TMPDIR=" + temporary};
    program.timeoutSeconds = timeoutSeconds;
    const testsupport::ProgramResult result = testsupport::runProgram(program);
    log += result.standardOutput + result.standardError;
    if (result.timedOut || result.exitStatus < 0 || result.exitStatus > 128) return -1;
    return result.exitStatus;
}

// A signed big-endian integer of `width` bytes at data[at].
long readSigned(const std::string& data, size_t at, size_t width)
{
    long value = static_cast<int8_t>(data[at]);
    for (size_t i = 1; i < width; ++i) value = value * 256 + static_cast<uint8_t>(data[at + i]);
    return value;
}

void writeSigned(std::string& data, size_t at, size_t width, long value)
{
    for (size_t i = width; i-- > 0; value >>= 8) data[at + i] = static_cast<char>(value & 0xff);
}

// A text shape that LibreOffice makes, and the turn it meant to give it.
struct TextTurn {
    long hundredths = 0;     // counterclockwise on the page, 1/100 degree
    bool restricted = false; // RESTRICTED TEXT: turned about its box's lower left
};

// The angle LibreOffice takes from a CHARACTER ORIENTATION base vector, in
// its own rounding: the degrees of the vector in 0..360, times 100, truncated.
long libreOfficeAngle(long x, long y)
{
    const double length = std::hypot(static_cast<double>(x), static_cast<double>(y));
    double degrees = length != 0.0 ? std::acos(x / length) * 57.29577951308 : 0.0;
    if (y < 0) degrees = 360 - degrees;
    return static_cast<long>(degrees * 100);
}

// The copy that LibreOffice is given (see RenderOptions), and for each page
// the turns its text shapes are to get afterwards. CHARACTER ORIENTATION has
// four VDC and fits a short-form header, so its parameters start two bytes
// after the element.
bool patchedCopy(const std::string& source, const std::string& target, const RenderOptions& options,
                 std::vector<std::vector<TextTurn>>& turns, std::string& error)
{
    std::string data = testsupport::readFile(source);
    std::string decodeError;
    std::vector<std::pair<size_t, char>> byteEdits;
    std::vector<std::pair<size_t, size_t>> baseVectors; // parameter offset, VDC width
    bool realVdc = false;
    long angle = 0;
    rtgdecode::forEachElement(
        data,
        [&](const rtgdecode::Element& e) {
            const size_t at = e.offset + 2;
            if (e.elementClass == 1 && e.id == 9 && e.parameters.size() == 1 &&
                static_cast<uint8_t>(e.parameters[0]) >= 128 && options.workAroundMaxColourIndex)
                byteEdits.emplace_back(at, 127);
            if (!options.workAroundRotatedText) return;
            if (e.elementClass == 1 && e.id == 3 && e.parameters.size() == 2) realVdc = e.parameters[1] == 1;
            if (e.elementClass == 0 && e.id == 3) { // BEGIN PICTURE: attributes start afresh
                turns.emplace_back();
                angle = 0;
            }
            const size_t width = e.parameters.size() / 4;
            if (e.elementClass == 5 && e.id == 16 && !realVdc && (width == 2 || width == 4) &&
                e.parameters.size() % 4 == 0) {
                angle = libreOfficeAngle(readSigned(e.parameters, 2 * width, width),
                                         readSigned(e.parameters, 3 * width, width));
                if (angle != 0) baseVectors.emplace_back(at, width);
            }
            if (e.elementClass == 4 && (e.id == 4 || e.id == 5)) {
                if (turns.empty()) turns.emplace_back();
                turns.back().push_back({angle, e.id == 5});
            }
        },
        decodeError);
    for (auto [at, value] : byteEdits) data[at] = value;
    for (auto [at, width] : baseVectors) {
        // Along +x, of the same length (LibreOffice takes only the direction).
        const long limit = width == 2 ? 32767 : 2147483647;
        const double length = std::hypot(static_cast<double>(readSigned(data, at + 2 * width, width)),
                                         static_cast<double>(readSigned(data, at + 3 * width, width)));
        writeSigned(data, at + 2 * width, width, std::min(limit, std::lround(length)));
        writeSigned(data, at + 3 * width, width, 0);
    }
    std::ofstream out(target, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) return error = "cannot write " + target, false;
    return true;
}

// The turns as the script reads them: per page a list of
// [hundredths of a degree, 1 for a restricted text].
bool writeTurns(const std::vector<std::vector<TextTurn>>& turns, const std::string& path)
{
    std::ofstream out(path);
    out << '[';
    for (size_t page = 0; page < turns.size(); ++page) {
        out << (page ? ",[" : "[");
        for (size_t i = 0; i < turns[page].size(); ++i)
            out << (i ? "," : "") << '[' << turns[page][i].hundredths << ','
                << (turns[page][i].restricted ? 1 : 0) << ']';
        out << ']';
    }
    out << "]\n";
    return static_cast<bool>(out);
}

bool anyTurn(const std::vector<std::vector<TextTurn>>& turns)
{
    for (const auto& page : turns)
        for (const auto& turn : page)
            if (turn.hundredths != 0) return true;
    return false;
}

bool readPpm(const std::string& path, RgbImage& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic;
    auto skipComments = [&] {
        while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    };
    skipComments();
    in >> width;
    skipComments();
    in >> height;
    skipComments();
    in >> maximum;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in) return false;
    image = RgbImage(width, height, std::move(rgb));
    return true;
}

} // namespace

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb RgbImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

double RgbImage::coverage(int x1, int y1, int x2, int y2, const Rgb& colour, int tolerance) const
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    long total = 0, hits = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            ++total;
            if (near(at(x, y), colour, tolerance)) ++hits;
        }
    return total ? static_cast<double>(hits) / total : 0.0;
}

PixelPoint vdcToPixel(const RgbImage& image, double x, double y)
{
    const double side = image.height();
    return {static_cast<int>((x + 32000.0) / 64000.0 * side),
            static_cast<int>((32000.0 - y) / 64000.0 * side)};
}

namespace {

// Renders pages 1..lastPage of `cgmPath` (every page when lastPage is 0).
bool renderPages(const std::string& cgmPath, int lastPage, std::vector<RgbImage>& pages, std::string& error,
                 const RenderOptions& options)
{
    const testsupport::TempDir temp("render");
    const std::string home = temp / "home";
    const std::string temporary = temp / "tmp";
    const std::string profile = temp / "profile";
    std::string log;
    fs::create_directories(home);
    fs::create_directories(temporary);

    std::vector<std::string> convert = {"/usr/bin/python3", RTG_RENDER_SCRIPT, cgmPath, temp / "page.pdf",
                                        profile};
    if (options.workAroundMaxColourIndex || options.workAroundRotatedText) {
        convert[2] = temp / "input.cgm";
        std::vector<std::vector<TextTurn>> turns;
        if (!patchedCopy(cgmPath, convert[2], options, turns, error)) return false;
        if (anyTurn(turns)) {
            convert.push_back(temp / "turns.json");
            if (!writeTurns(turns, convert.back())) return error = "cannot write " + convert.back(), false;
        }
    }
    const std::string pdf = convert[3];
    const int converted = run(convert, home, temporary, log, options.timeoutSeconds);
    if (converted != 0 || !fs::exists(pdf))
        return error = "LibreOffice did not render " + cgmPath + ": " + log, false;

    // pdftoppm names page n "<base>-<n>.<ext>", with n zero-padded to the
    // digits of the page count; -singlefile drops the number for one page.
    const std::string dpi = std::to_string(options.dpi);
    auto rasterise = [&](const std::string& format, const std::string& base) {
        std::vector<std::string> args = {"pdftoppm"};
        if (!format.empty()) args.push_back(format);
        args.insert(args.end(), {"-r", dpi});
        if (lastPage > 0) args.insert(args.end(), {"-f", "1", "-l", std::to_string(lastPage)});
        if (lastPage == 1) args.push_back("-singlefile");
        args.insert(args.end(), {pdf, base});
        return run(args, home, temporary, log, options.timeoutSeconds) == 0;
    };
    auto pageFiles = [&](const std::string& base, const std::string& extension) {
        std::vector<fs::path> files;
        if (lastPage == 1) return std::vector<fs::path>{base + extension};
        const fs::path folder = fs::path(base).parent_path();
        const std::string prefix = fs::path(base).filename().string() + "-";
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension)
                files.push_back(entry.path());
        }
        // Same digit count for all, so the names sort in page order.
        std::sort(files.begin(), files.end());
        return files;
    };

    const std::string ppmBase = temp / "page";
    if (!rasterise("", ppmBase)) return error = "pdftoppm failed: " + log, false;
    pages.clear();
    for (const fs::path& file : pageFiles(ppmBase, ".ppm")) {
        RgbImage image;
        if (!readPpm(file.string(), image)) return error = "cannot read " + file.string(), false;
        pages.push_back(std::move(image));
    }
    if (pages.empty()) return error = "pdftoppm gave no page", false;

    if (!options.pngPath.empty()) {
        std::string pngBase = options.pngPath;
        if (pngBase.size() > 4 && pngBase.compare(pngBase.size() - 4, 4, ".png") == 0)
            pngBase.resize(pngBase.size() - 4);
        if (!rasterise("-png", pngBase)) return error = "pdftoppm (PNG) failed: " + log, false;
    }
    return true;
}

} // namespace

bool renderCgm(const std::string& cgmPath, RgbImage& image, std::string& error, const RenderOptions& options)
{
    std::vector<RgbImage> pages;
    if (!renderPages(cgmPath, 1, pages, error, options)) return false;
    image = std::move(pages.front());
    return true;
}

bool renderCgmPages(const std::string& cgmPath, std::vector<RgbImage>& pages, std::string& error,
                    const RenderOptions& options)
{
    return renderPages(cgmPath, 0, pages, error, options);
}

} // namespace rtgrender
