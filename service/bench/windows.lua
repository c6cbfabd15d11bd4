-- wrk script: every request a detail window (200 m x 150 m) no one asked for
-- before, so each one makes a new picture; the threads step through
-- disjoint sets of windows. wrk.path is the map's address without a query.
local threads = {}
local count = 0

function setup(thread)
  thread:set("id", count)
  count = count + 1
  table.insert(threads, thread)
end

function init(args)
  n = 0
  stride = tonumber(args[1]) or 16
end

function request()
  n = n + 1
  local x = 10050000 + n * stride + id
  return wrk.format("GET", wrk.path .. "?bbox=" .. x .. ",20100000," .. (x + 200000) .. ",20250000")
end

-- Latency and status lines in a form the benchmark script reads.
function done(summary, latency, requests)
  io.write(string.format("RESULT requests=%d seconds=%.3f errors=%d non2xx=%d\n", summary.requests,
    summary.duration / 1e6, summary.errors.connect + summary.errors.read + summary.errors.write +
    summary.errors.timeout, summary.errors.status))
  io.write(string.format("RESULT latency_mean_ms=%.2f p50_ms=%.2f p90_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
    latency.mean / 1000, latency:percentile(50) / 1000, latency:percentile(90) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
end
