# Serving a folder with nginx on 127.0.0.1 for the benchmark scripts, which source this file:
#
#   . "$root/bench/serve_folder.sh"
#   serve_folder WORK ROOT     # nginx serves ROOT; its configuration, pid and logs go to WORK;
#                              # sets served_url ("http://127.0.0.1:PORT/")
#   serve_folder WORK "" CONF  # nginx serves by the server lines CONF instead of a folder
#   stop_serving WORK          # stops the nginx of WORK (does nothing when none runs)
#
# nginx (nginx-light) must be installed; WORK/access.log has one line per request.

nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

# write_nginx_conf WORK PORT SERVE-LINES
write_nginx_conf() {
  local work=$1 port=$2 serve=$3
  cat > "$work/nginx.conf" <<CONF
daemon on;
worker_processes 2;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 1024; }
http {
  access_log $work/access.log;
  client_body_temp_path $work/tmp_body;
  proxy_temp_path $work/tmp_proxy;
  fastcgi_temp_path $work/tmp_fastcgi;
  uwsgi_temp_path $work/tmp_uwsgi;
  scgi_temp_path $work/tmp_scgi;
  types { text/html html; }
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$port;
    $serve
  }
}
CONF
}

serve_folder() {
  local work=$1 serve=${3:-"root $2;"} port attempt
  # A port below the system's range for outgoing connections (32768 on), tried again when taken.
  for attempt in $(seq 20); do
    port=$(( 20000 + RANDOM % 12000 ))
    write_nginx_conf "$work" "$port" "$serve"
    "$nginx_bin" -p "$work/" -c "$work/nginx.conf" 2>/dev/null && break
    [ "$attempt" -lt 20 ] || { echo "nginx could not listen on a free port" >&2; return 1; }
  done
  served_url="http://127.0.0.1:$port/"
  # Up once it answers at all (a server of its own lines may have no page at the root).
  for _ in $(seq 50); do
    curl -sS -o /dev/null "$served_url" 2>/dev/null && break
    sleep 0.1
  done
}

stop_serving() {
  local work=$1
  if [ -f "$work/nginx.pid" ]; then
    "$nginx_bin" -p "$work/" -c "$work/nginx.conf" -s stop 2>/dev/null || true
  fi
}
