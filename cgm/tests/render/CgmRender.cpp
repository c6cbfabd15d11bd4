// Rendering through LibreOffice and pdftoppm, run with argument vectors (no
// shell) in a private temp folder.
#include "CgmRender.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CgmDecoder.h"

extern char** environ;

namespace rtgrender {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// Runs argv[0] (found on PATH) with `argv`, HOME set to `home`, standard
// output and error into `log`. Returns the exit status, or -1 when it could
// not be started, ended by a signal or ran past the timeout (then killed).
int run(const std::vector<std::string>& argv, const std::string& home, const std::string& log,
        int timeoutSeconds) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    env.push_back("HOME=" + home);
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& a : argvCopy) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The copy that LibreOffice is given; see RenderOptions.
bool patchedCopy(const std::string& source, const std::string& target, std::string& error) {
    std::string data = readAll(source);
    std::string decodeError;
    std::vector<size_t> patches;
    rtgdecode::forEachElement(
        data,
        [&](const rtgdecode::Element& e) {
            if (e.elementClass == 1 && e.id == 9 && e.parameters.size() == 1 &&
                static_cast<uint8_t>(e.parameters[0]) >= 128)
                patches.push_back(e.offset + 2);
        },
        decodeError);
    for (size_t at : patches) data[at] = 127;
    std::ofstream out(target, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) return error = "cannot write " + target, false;
    return true;
}

bool readPpm(const std::string& path, RgbImage& image) {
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

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rtgrender-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb RgbImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

double RgbImage::coverage(int x1, int y1, int x2, int y2, const Rgb& colour, int tolerance) const {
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

PixelPoint vdcToPixel(const RgbImage& image, double x, double y) {
    const double side = image.height();
    return {static_cast<int>((x + 32000.0) / 64000.0 * side),
            static_cast<int>((32000.0 - y) / 64000.0 * side)};
}

bool renderCgm(const std::string& cgmPath, RgbImage& image, std::string& error,
               const RenderOptions& options) {
    TempFolder temp;
    if (temp.path.empty()) return error = "cannot create a temp folder", false;
    const std::string home = temp.path + "/home";
    const std::string profile = temp.path + "/profile";
    const std::string log = temp.path + "/tools.log";
    fs::create_directories(home);

    std::string input = cgmPath;
    if (options.workAroundMaxColourIndex) {
        input = temp.path + "/input.cgm";
        if (!patchedCopy(cgmPath, input, error)) return false;
    }
    const std::string pdf = temp.path + "/page.pdf";
    const int converted = run({"/usr/bin/python3", RTG_RENDER_SCRIPT, input, pdf, profile}, home,
                              log, options.timeoutSeconds);
    if (converted != 0 || !fs::exists(pdf))
        return error = "LibreOffice did not render " + cgmPath + ": " + readAll(log), false;

    const std::string dpi = std::to_string(options.dpi);
    const std::string ppmBase = temp.path + "/page";
    if (run({"pdftoppm", "-r", dpi, "-f", "1", "-l", "1", "-singlefile", pdf, ppmBase}, home, log,
            options.timeoutSeconds) != 0)
        return error = "pdftoppm failed: " + readAll(log), false;
    if (!options.pngPath.empty()) {
        std::string pngBase = options.pngPath;
        if (pngBase.size() > 4 && pngBase.compare(pngBase.size() - 4, 4, ".png") == 0)
            pngBase.resize(pngBase.size() - 4);
        if (run({"pdftoppm", "-png", "-r", dpi, "-f", "1", "-l", "1", "-singlefile", pdf, pngBase},
                home, log, options.timeoutSeconds) != 0)
            return error = "pdftoppm (PNG) failed: " + readAll(log), false;
    }
    if (!readPpm(ppmBase + ".ppm", image)) return error = "cannot read the rendered page", false;
    return true;
}

}  // namespace rtgrender
