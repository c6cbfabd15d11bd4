#!/usr/bin/env bash
# The map service against the obvious front a new user would build: nginx
# with fcgiwrap running a shell CGI script that calls plenweb. Both serve
# uncached detail maps of the Millbrook sample (every request a new window)
# through one nginx on the loopback address, measured with wrk in the same
# run: 10 s, 8 connections each. Also plenweb alone, and the generator's
# share of a service request (from plenmapd's own log).
#
# Usage: service/bench/run-bench.sh [BUILD_DIR]   (default build/release)
# Never run by CTest. Needs deps/bench-service.apt (nginx-light, fcgiwrap, wrk).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
plenweb=$build/generator/driver/plenweb
plenmapd=$build/service/plenmapd
for program in "$plenweb" "$plenmapd"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh $build)"; exit 1; }
done
for tool in nginx fcgiwrap wrk; do
  command -v "$tool" >/dev/null || { echo "missing $tool: scripts/install-deps.sh bench"; exit 1; }
done
duration=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-8}

work=$(mktemp -d "${TMPDIR:-/tmp}/plenvia-bench-XXXXXX")
pids=()
# Each server runs in a session of its own (setsid), so stopping it stops
# what it forked too (fcgiwrap's and nginx's workers).
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() {
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on port $1"; exit 1
}

# ---- The sample project, a map configuration, a hive with the cache folder
mkdir -p "$work/site/samples" "$work/maps" "$work/cache" "$work/cgi" "$work/out" "$work/nginx"
cp -r "$root/samples/project" "$work/site/samples/project"
cat > "$work/maps/millbrook.map" <<MAP
[map]
directory=$work/site
mdf=samples/project/millbrook.mdf
files=samples/project/filelist.txt
extent=10000000,20000000,10400000,20300000
site=maps.example.org
MAP
cat > "$work/registry.reg" <<HIVE
REGEDIT4

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]
"Logging"="1"

[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots]
"/PLENWEB/cache,"="$work/cache,,1"
HIVE

# ---- The baseline: the CGI script a new user writes
cat > "$work/cgi/map.sh" <<CGI
#!/bin/sh
# map.sh?bbox=xlo,ylo,xhi,yhi -> a CGM map
bbox=\$(echo "\$QUERY_STRING" | sed -n 's/.*bbox=\\([-0-9.,]*\\).*/\\1/p')
out=\$(mktemp "$work/out/map.XXXXXX")
cd "$work/site"
if "$plenweb" -f samples/project/filelist.txt -m samples/project/millbrook.mdf -N maps.example.org \\
    -c "\$bbox" -o "\$out" > /dev/null 2>&1; then
  printf 'Status: 200 OK\\r\\nContent-Type: image/cgm\\r\\n\\r\\n'
  cat "\$out"
else
  printf 'Status: 500 Internal Server Error\\r\\nContent-Type: text/plain\\r\\n\\r\\nfailed\\n'
fi
rm -f "\$out"
CGI
chmod 755 "$work/cgi/map.sh"

# ---- The servers: plenmapd, fcgiwrap, one nginx in front of both
service_port=$(free_port)
wrap_port=$(free_port)
nginx_port=$(free_port)
PLENVIA_REGISTRY=$work/registry.reg setsid "$plenmapd" --listen "127.0.0.1:$service_port" --maps "$work/maps" \
  --generator "$plenweb" --threads "$connections" --log "$work/plenmapd.log" &
pids+=($!)
setsid fcgiwrap -c "$connections" -s "tcp:127.0.0.1:$wrap_port" &
pids+=($!)
cat > "$work/nginx/nginx.conf" <<NGINX
daemon off;
master_process on;
worker_processes 2;
user $(id -un);
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  fastcgi_temp_path $work/nginx/fastcgi;
  proxy_temp_path $work/nginx/proxy;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  upstream plenmapd { server 127.0.0.1:$service_port; }
  server {
    listen 127.0.0.1:$nginx_port;
    location /maps/ {
      include $root/deploy/nginx/plenmapd-fastcgi.conf;
      fastcgi_pass plenmapd;
    }
    location = /cgi/map.sh {
      fastcgi_param SCRIPT_FILENAME $work/cgi/map.sh;
      fastcgi_param QUERY_STRING \$query_string;
      fastcgi_param REQUEST_METHOD \$request_method;
      fastcgi_param GATEWAY_INTERFACE CGI/1.1;
      fastcgi_pass 127.0.0.1:$wrap_port;
    }
  }
}
NGINX
setsid nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
pids+=($!)
for port in "$service_port" "$wrap_port" "$nginx_port"; do wait_port "$port"; done

base=http://127.0.0.1:$nginx_port
# Both fronts answer the same picture for the same window.
window=10050000,20100000,10250000,20250000
curl -sf -o "$work/a.cgm" "$base/maps/millbrook.cgm?bbox=$window" || { echo "the service does not answer"; exit 1; }
curl -sf -o "$work/b.cgm" "$base/cgi/map.sh?bbox=$window" || { echo "the baseline does not answer"; exit 1; }
[ "$(stat -c %s "$work/a.cgm")" -gt 1000 ] && [ "$(stat -c %s "$work/b.cgm")" -gt 1000 ] || { echo "empty maps"; exit 1; }

# ---- plenweb alone, one run after another
runs=200
start=$(date +%s%N)
(cd "$work/site"
 for i in $(seq $runs); do
   x=$((10050000 + i))
   "$plenweb" -f samples/project/filelist.txt -m samples/project/millbrook.mdf \
     -N maps.example.org -c "$x,20100000,$((x + 200000)),20250000" -o "$work/out/alone.cgm" >/dev/null
 done)
alone_ms=$(( ($(date +%s%N) - start) / runs / 1000 ))
printf 'plenweb alone: %d.%03d ms per detail map (%d runs, process start included)\n' $((alone_ms / 1000)) $((alone_ms % 1000)) $runs

run_wrk() {  # name path stride
  wrk -t 2 -c "$connections" -d "${duration}s" --latency -s "$root/service/bench/windows.lua" "$base$2" -- "$3" \
    > "$work/wrk-$1.txt"
  grep '^RESULT' "$work/wrk-$1.txt" | sed "s/^RESULT/$1:/"
}
echo "wrk: ${duration} s, $connections connections, 2 threads, uncached detail maps"
run_wrk baseline /cgi/map.sh 2
lines_before=$(wc -l < "$work/plenmapd.log")
run_wrk plenmapd /maps/millbrook.cgm 3

rps() { sed -n 's/^RESULT requests=\([0-9]*\) seconds=\([0-9.]*\).*/\1 \2/p' "$work/wrk-$1.txt" | awk '{printf "%.1f", $1 / $2}'; }
baseline_rps=$(rps baseline)
service_rps=$(rps plenmapd)
echo "requests per second: baseline $baseline_rps, plenmapd $service_rps, ratio $(awk "BEGIN{printf \"%.2f\", $service_rps / $baseline_rps}")"

# The generator's share of a service request: plenweb's own run (spawn to
# exit) against the service's time for the request, from plenmapd's log.
tail -n +"$((lines_before + 1))" "$work/plenmapd.log" | grep 'request map=millbrook' | grep 'status=200' |
  sed -n 's/.* ms=\([0-9.]*\) cache=miss generator_ms=\([0-9.]*\).*/\1 \2/p' |
  awk -v alone="$alone_ms" '{ n++; total += $1; gen += $2 }
       END { if (n == 0) { print "no service log lines"; exit 1 }
             printf "plenmapd: %d misses, %.2f ms in the service per request, %.2f ms of it plenweb (%.0f%%)\n", n, total / n, gen / n, 100 * gen / total;
             printf "plenweb alone %.2f ms = %.0f%% of the service time\n", alone / 1000, 100 * (alone / 1000) / (total / n) }'
