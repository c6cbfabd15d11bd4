// One request through the service: check, look up, cache, generate, convert.

#include "service/MapService.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "service/CacheKey.h"
#include "service/GeneratorRun.h"
#include "service/PictureCache.h"

namespace service {

namespace {

using Clock = std::chrono::steady_clock;

// What the request log says about one request.
struct LogFields {
    // "-" stays in the log line for whatever was not yet known when a request was refused.
    std::string map = "-";
    std::string window = "-";
    std::string format = "-";
    const char* cache = "-";
    // Negative means that no generator run was recorded; finish then leaves generator_ms out.
    double generatorMilliseconds = -1;
};

std::string Milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// For the log only: arguments that hold blanks are not quoted, so the text cannot be split back
// reliably. The process gets the vector itself.
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}

std::string CacheControl(const MapConfig& map, const MapRequest& request)
{
    // A session's map shows that session's markers: no shared cache keeps it.
    const std::string scope = request.session.empty() ? "public" : "private";
    // A public map with 3600 seconds gives "public, max-age=3600".
    if (map.maxAgeSeconds > 0) return scope + ", max-age=" + std::to_string(map.maxAgeSeconds);
    // no-cache still lets a client keep its copy, but makes it ask again each time; the entity tag
    // then allows a short 304 answer.
    return scope + ", no-cache";
}

// The generator's argument vector for one picture.
std::vector<std::string> GeneratorArguments(const std::string& generator, const MapConfig& map,
                                            const MapRequest& request, const Window& window,
                                            const std::string& output)
{
    // The first element is also the path RunGenerator starts. Optional switches are added only
    // when their value is set, so the generator never gets an empty one from the map's options.
    std::vector<std::string> arguments = {generator, "-f", map.fileList, "-m", map.mdf};
    if (!request.session.empty()) {
        arguments.push_back("-M");
        // Relies on handle having refused sessions for maps without a marker folder; otherwise the
        // path would be empty.
        arguments.push_back(map.markerFile(request.session));
    }
    if (!map.colorTable.empty()) arguments.insert(arguments.end(), {"-C", map.colorTable});
    if (!map.paintSpec.empty()) arguments.insert(arguments.end(), {"-p", map.paintSpec});
    if (!map.talvenPaintSpec.empty()) arguments.insert(arguments.end(), {"-P", map.talvenPaintSpec});
    if (!map.site.empty()) arguments.insert(arguments.end(), {"-N", map.site});
    arguments.insert(arguments.end(), {"-c", FormatWindow(window), "-o", output});
    return arguments;
}

} // namespace

// Starts with an empty catalog and default settings instead of null pointers, so a request that
// comes before setCatalog gets a plain 404.
MapService::MapService(ServiceOptions options, const PictureConverter& converter, RequestLog& log)
    : options_(std::move(options)), converter_(converter), log_(log),
      catalog_(std::make_shared<MapCatalog>()), settings_(std::make_shared<ServiceSettings>())
{}

// Requests under way keep the catalog of their snapshot; only later ones see the new one. The
// pointer must not be null, since handle uses it without a test.
void MapService::setCatalog(std::shared_ptr<const MapCatalog> catalog)
{
    std::lock_guard lock(mutex_);
    catalog_ = std::move(catalog);
}

std::shared_ptr<const MapCatalog> MapService::catalog() const
{
    std::lock_guard lock(mutex_);
    return catalog_;
}

void MapService::setSettings(const ServiceSettings& settings)
{
    std::lock_guard lock(mutex_);
    // Puts a new object in place rather than changing the old one, which running requests may
    // still be reading without the lock. The log level is set under the same lock, so with two
    // callers it ends up matching the settings that stay.
    settings_ = std::make_shared<const ServiceSettings>(settings);
    log_.setLevel(settings.loggingLevel);
}

ServiceSettings MapService::settings() const
{
    std::lock_guard lock(mutex_);
    return *settings_;
}

// Takes both pointers under one lock, so a request works with a catalog and settings that were
// current together. The shared ownership keeps them alive until the request ends.
MapService::Snapshot MapService::snapshot() const
{
    std::lock_guard lock(mutex_);
    return {catalog_, settings_};
}

// Runs one request from checks to answer. The cheap checks come first, then the client's copy,
// then the cache, and only then the generator and the converter. Each way out passes through
// finish, directly or by refuse or success, so every answer writes one request line.
HttpResponse MapService::handle(const HttpRequest& http)
{
    const Clock::time_point started = Clock::now();
    LogFields fields;
    auto finish = [&](HttpResponse response) {
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        std::string line = "request map=" + fields.map + " window=" + fields.window +
                           " format=" + fields.format + " status=" + std::to_string(response.status) +
                           " ms=" + Milliseconds(milliseconds) + " cache=" + fields.cache;
        if (fields.generatorMilliseconds >= 0)
            line += " generator_ms=" + Milliseconds(fields.generatorMilliseconds);
        // Written at the kLogErrors level even for successes, the same level as the error lines.
        log_.write(kLogErrors, line);
        return response;
    };
    auto refuse = [&](int status, const std::string& text) { return finish(ErrorResponse(status, text)); };

    // From here on HEAD is handled exactly like GET, body included.
    if (http.method != "GET" && http.method != "HEAD") {
        HttpResponse response = ErrorResponse(405, "only GET and HEAD");
        response.header("Allow", "GET, HEAD");
        return finish(response);
    }
    auto parsed = ParseMapRequest(http.target);
    if (auto* error = std::get_if<RequestError>(&parsed)) return refuse(error->status, error->text);
    const MapRequest& request = std::get<MapRequest>(parsed);

    // ---- The map, its window, its session
    const Snapshot current = snapshot();
    // The pointer leads into the snapshot's catalog, so current must outlive every use of map.
    const MapConfig* map = current.catalog->find(request.map);
    if (!map) return refuse(404, "no such map");
    // Set only after the lookup, so the log shows configured names; a request for an unknown map
    // is logged as "-".
    fields.map = map->name;
    fields.format = std::string(ExtensionOf(request.format));
    if (!converter_.makes(request.format)) return refuse(404, "format not available");
    // Without a bbox the whole extent is drawn. It still has to meet the size limit below.
    const Window window = request.window.value_or(map->extent);
    if (!map->extent.contains(window)) return refuse(400, "bbox lies outside the map");
    // A maxSize of 0 means no limit. Otherwise each side is held to it separately: with 1000, a
    // window of 1000 by 10 passes and one of 1001 by 10 does not.
    if (map->maxSize > 0 && (window.width() > map->maxSize || window.height() > map->maxSize))
        return refuse(400, "bbox is larger than the map allows");
    fields.window = FormatWindow(window);
    if (!request.session.empty() && map->markerFolder.empty()) return refuse(400, "this map has no sessions");
    // The name itself is at most 64 characters, but the folder in front of it can make the
    // argument too long. Without a session the path is empty and passes.
    if (map->markerFile(request.session).size() > kGeneratorArgumentMax)
        return refuse(400, "session name too long");
    const ServiceSettings& settings = *current.settings;
    if (settings.cacheDirectory.empty()) {
        log_.write(kLogErrors, "error: no cache folder is set; maps cannot be served");
        return refuse(503, "map cache not configured");
    }

    // ---- The cache key and the client's copy
    const CacheKey key = MakeCacheKey(*map, window, request.session, options_.programs);
    const std::string entityTag = key.entityTag(request.format);
    // Builds the 200 or the 304 from one place, so both carry the same ETag and Cache-Control. The
    // 304 returns before a content type or a body is set.
    auto success = [&](std::string body) {
        HttpResponse response;
        response.header("ETag", entityTag);
        response.header("Cache-Control", CacheControl(*map, request));
        response.header("X-Content-Type-Options", "nosniff");
        if (!http.ifNoneMatch.empty() && EntityTagMatches(http.ifNoneMatch, entityTag)) {
            response.status = 304;
            return finish(std::move(response));
        }
        response.header("Content-Type", std::string(ContentTypeOf(request.format)));
        response.body = std::move(body);
        return finish(std::move(response));
    };
    // The tag comes from the key and the format alone, so a client with a current copy is answered
    // without touching the cache folder. The empty body is never sent as a picture, because
    // success repeats this test and picks 304.
    if (!http.ifNoneMatch.empty() && EntityTagMatches(http.ifNoneMatch, entityTag)) {
        fields.cache = "hit";
        return success({});
    }

    const PictureCache cache(settings.cacheDirectory);
    if (std::optional<std::string> bytes = cache.read(map->name, key, request.format)) {
        fields.cache = "hit";
        return success(std::move(*bytes));
    }

    // ---- A miss: one maker per key
    std::string error;
    // The map's place in the cache is prepared before the lock is asked for; a failure of either
    // step is a 503.
    if (!cache.prepare(map->name, &error)) {
        log_.write(kLogErrors, "error: " + error);
        return refuse(503, "map cache unavailable");
    }
    // The lock stays in scope until handle returns, so it covers generating, converting and
    // storing. The cache is read again under it because the first read was made without it;
    // otherwise each waiting request would make the same picture anew.
    const PictureCache::KeyLock lock = cache.lock(map->name, key, &error);
    if (!lock.held()) {
        log_.write(kLogErrors, "error: " + error);
        return refuse(503, "map cache unavailable");
    }
    if (std::optional<std::string> bytes = cache.read(map->name, key, request.format)) {
        fields.cache = "hit"; // made by the request we waited for
        return success(std::move(*bytes));
    }
    fields.cache = "miss";

    // Every other format is converted from the CGM. If an earlier request for the same key left
    // one, the generator is not run: an SVG after a CGM costs only the conversion, though the log
    // still says "miss".
    std::optional<std::string> cgm = cache.read(map->name, key, MapFormat::Cgm);
    if (!cgm) {
        const std::string work = cache.workPath(map->name, key);
        // Checked before the start, as the path goes to the generator as an argument and has to
        // keep within its limit.
        if (work.size() > kGeneratorArgumentMax) {
            log_.write(kLogErrors,
                       "error: the cache folder's path is too long: plenweb takes output paths of at most " +
                           std::to_string(kGeneratorArgumentMax) + " characters, " + work + " has " +
                           std::to_string(work.size()));
            return refuse(503, "map cache unavailable");
        }
        ::unlink(work.c_str()); // a stale one of an instance that died
        GeneratorCall call;
        call.arguments = GeneratorArguments(options_.generatorPath, *map, request, window, work);
        // Relative names in the map's settings, such as mdf and files, are looked up from here.
        call.workingDirectory = map->directory;
        // EnvironmentWith drops a variable given without '=' and replaces one given with it. A map
        // without a brand therefore does not inherit the service's own PLENVIA_BRAND_TEXT.
        call.environment = EnvironmentWith(
            map->brand.empty() ? std::vector<std::string>{"PLENVIA_BRAND_TEXT"}
                               : std::vector<std::string>{"PLENVIA_BRAND_TEXT=" + map->brand});
        call.timeLimitMilliseconds = options_.timeLimitMilliseconds;
        log_.write(kLogProcess, "generator: " + JoinArguments(call.arguments));
        const GeneratorResult run = RunGenerator(call);
        fields.generatorMilliseconds = run.milliseconds;
        log_.write(kLogVerbose, "generator output: " + run.standardOutput);
        // Covers both the timeout and a program that could not be started; in the latter case
        // standardError holds RunGenerator's own message. Whatever was written to the work path is
        // removed, as it may be incomplete.
        if (run.outcome != GeneratorResult::Outcome::Finished) {
            ::unlink(work.c_str());
            if (run.outcome == GeneratorResult::Outcome::TimedOut) {
                log_.write(kLogErrors, "error: map " + map->name + " window " + fields.window +
                                           ": generator killed after " +
                                           std::to_string(options_.timeLimitMilliseconds) + " ms");
                return refuse(503, "map generation took too long");
            }
            log_.write(kLogErrors, "error: " + run.standardError);
            return refuse(500, "map generation failed");
        }
        // A generator ended by a signal also lands here, since RunGenerator reports 128 plus the
        // signal number: signal 11 gives 139.
        if (run.exitStatus != 0) {
            ::unlink(work.c_str());
            log_.write(kLogErrors, "error: map " + map->name + " window " + fields.window +
                                       ": generator exit " + std::to_string(run.exitStatus) + ": " +
                                       run.standardError);
            return refuse(500, "map generation failed");
        }
        // With exit status 0, text on standard error does not fail the request.
        if (!run.standardError.empty()) log_.write(kLogWarnings, "warning: generator: " + run.standardError);
        // The picture is taken into memory before the work file is removed; from here on the file
        // is not needed. Exit status 0 alone is not enough: without a file the request still
        // fails.
        cgm = ReadWholeFile(work);
        ::unlink(work.c_str());
        if (!cgm) {
            log_.write(kLogErrors, "error: map " + map->name + ": the generator wrote no picture");
            return refuse(500, "map generation failed");
        }
        if (!cache.store(map->name, key, MapFormat::Cgm, *cgm, &error))
            log_.write(kLogErrors, "error: " + error); // served all the same, made again next time
    }
    if (request.format == MapFormat::Cgm) return success(std::move(*cgm));

    // ---- Conversion
    ConversionInput input{*cgm, map->name, {}};
    // A relative address: on a page at /maps/north.html, "north.png?bbox=0,0,10,5" leads to
    // /maps/north.png. The window is written out even if the request gave none, so the image shows
    // the same part as the page. Session names hold only letters, digits, '_' and '-', so nothing
    // needs escaping.
    input.imageAddress = map->name + ".png?bbox=" + fields.window;
    if (!request.session.empty()) input.imageAddress += "&session=" + request.session;
    std::vector<ConvertedPicture> pictures;
    std::vector<std::string> warnings;
    if (!converter_.convert(request.format, input, &pictures, &warnings, &error)) {
        log_.write(kLogErrors, "error: map " + map->name + " window " + fields.window + ": " + error);
        return refuse(500, "map conversion failed");
    }
    for (const std::string& warning : warnings)
        log_.write(kLogWarnings, "warning: map " + map->name + ": " + warning);
    std::string answer;
    for (ConvertedPicture& picture : pictures) {
        // One conversion may yield several formats. Each is stored under its own, so a later
        // request for it is a cache hit. The store must come before the move below, which empties
        // the bytes; if it fails, the answer is still sent.
        if (!cache.store(map->name, key, picture.format, picture.bytes, &error))
            log_.write(kLogErrors, "error: " + error);
        if (picture.format == request.format) answer = std::move(picture.bytes);
    }
    return success(std::move(answer));
}

} // namespace service
