// The map service: one HTTP request in, one response out. It checks the
// request, finds the map, looks in the cache, and on a miss runs the
// generator (under the key's lock) and converts its picture. Thread-safe:
// the FastCGI workers call handle() at once; the settings and the catalog
// can be replaced while they do.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/Http.h"
#include "service/MapCatalog.h"
#include "service/PictureConverter.h"
#include "service/RequestLog.h"
#include "service/ServiceSettings.h"

namespace service {

struct ServiceOptions {
    std::string generatorPath; // plenweb, absolute
    int timeLimitMilliseconds = 10000;
    // Programs whose change changes the pictures (the generator, the service
    // itself for its converters): part of every cache key.
    std::vector<std::string> programs;
};

class MapService {
public:
    MapService(ServiceOptions options, const PictureConverter& converter, RequestLog& log);

    void setCatalog(std::shared_ptr<const MapCatalog> catalog);
    std::shared_ptr<const MapCatalog> catalog() const;
    void setSettings(const ServiceSettings& settings);
    ServiceSettings settings() const;

    HttpResponse handle(const HttpRequest& request);

private:
    struct Snapshot {
        std::shared_ptr<const MapCatalog> catalog;
        std::shared_ptr<const ServiceSettings> settings;
    };
    Snapshot snapshot() const;

    ServiceOptions options_;
    const PictureConverter& converter_;
    RequestLog& log_;
    mutable std::mutex mutex_;
    std::shared_ptr<const MapCatalog> catalog_;
    std::shared_ptr<const ServiceSettings> settings_;
};

} // namespace service
