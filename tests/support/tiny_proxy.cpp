/*
 * Runs a tinyproxy child process for as long as the object lives. The constructor makes a private
 * folder and calls the start step up to five times; each attempt picks a port, writes a fresh
 * config and log, spawns the program and polls until it accepts connections or exits. The process
 * id is the shared state: it is positive just while a child is still to be reaped, and stopping
 * relies on that. The destructor stops the child first, then removes its two files and the folder,
 * since rmdir needs an empty one.
 */
#include "support/tiny_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quarvel::testing {
namespace {

// Binding to port 0 makes the kernel choose an unused port, which getsockname reads back. The
// socket is closed again so that tinyproxy can bind it, so the number is a candidate and not a
// reservation.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

TinyProxy::TinyProxy(std::string user, std::string password) {
  char tmpl[] = "/tmp/quarvel-tinyproxy-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("cannot create a folder for tinyproxy");
  folder_ = tmpl;
  // tinyproxy drops root rights to nobody and must still write its log.
  ::chmod(folder_.c_str(), 0755);
  // The free port may be taken between our look and tinyproxy's bind: try a few.
  for (int attempt = 0; attempt < 5; ++attempt)
    if (Start(user, password)) return;
  // Start truncates the log on each attempt, so this text covers the last one.
  const std::string log = Log();
  Stop();
  throw std::runtime_error("tinyproxy did not start: " + log);
}

TinyProxy::~TinyProxy() {
  Stop();
  for (const char* name : {"/tinyproxy.conf", "/tinyproxy.log"}) ::unlink((folder_ + name).c_str());
  ::rmdir(folder_.c_str());
}

bool TinyProxy::Start(const std::string& user, const std::string& password) {
  port_ = FreePort();
  const std::string conf = folder_ + "/tinyproxy.conf";
  const std::string log = folder_ + "/tinyproxy.log";
  {
    // Created before the spawn and made writable for everyone, because under root the child writes
    // it as nobody.
    std::ofstream(log, std::ios::trunc).flush();
    ::chmod(log.c_str(), 0666);
    // The inner block closes this stream, so the whole config is on disk before the child reads
    // it.
    std::ofstream out(conf, std::ios::trunc);
    out << "Port " << port_ << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\n"
        << "MaxClients 100\nLogFile \"" << log << "\"\nLogLevel Info\nDisableViaHeader Yes\n";
    if (::geteuid() == 0) out << "User nobody\nGroup nogroup\n";
    if (!user.empty()) out << "BasicAuth " << user << " " << password << "\n";
  }
  // The -d option keeps tinyproxy in the foreground, so the spawned pid is the proxy itself and
  // can be waited for and signalled.
  std::string binary = QUARVEL_TINYPROXY;
  char* argv[] = {binary.data(), const_cast<char*>("-d"), const_cast<char*>("-c"),
                  const_cast<char*>(conf.c_str()), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error("cannot run " + binary);
  pid_ = pid;
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(10);
  while (steady_clock::now() < deadline) {
    int status = 0;
    // With WNOHANG the result is 0 while the child runs. An exit is looked for before the port is
    // probed, because a foreign process that took the port would accept too. The child is reaped
    // here, so the pid is forgotten at once and Stop cannot signal a reused number.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    if (Accepts(port_)) return true;
    std::this_thread::sleep_for(milliseconds(5));
  }
  Stop();
  return false;
}

void TinyProxy::Stop() {
  // Makes a second call harmless, and keeps kill from getting 0 or -1, which address a process
  // group or every reachable process.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Blocks until the child has ended, so no zombie stays and nobody writes the log when the
  // destructor deletes it.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string TinyProxy::Log() const {
  std::ifstream in(folder_ + "/tinyproxy.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quarvel::testing
