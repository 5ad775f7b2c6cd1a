/*
 * Makes a throwaway certificate authority and a server certificate signed by it, by running the
 * openssl program step by step. Each step reads files that earlier ones left in the folder, so
 * their order matters. A step that fails throws and ends the construction.
 */
#include "support/test_authority.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace quarvel::testing {
namespace {

// Runs openssl with these arguments, its output thrown away; throws unless it succeeds.
void OpenSsl(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = "openssl";
  argv.push_back(program.data());
  // execvp wants writable char pointers. argv points into these copies, so they must not be
  // resized or go away before the call.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot start openssl");
  // The child leaves through _exit if execvp fails, so it does not run the parent's exit handlers
  // or flush its buffers twice. The parent then sees status 127 and throws.
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("openssl " + arguments.front() + " failed");
  }
}

}  // namespace

TTestAuthority::TTestAuthority(const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::create_directories(folder_);
  const auto in = [&](const char* name) { return (folder_ / name).string(); };
  // Clients check the address against these names. They are passed when signing because x509 -req
  // does not take extensions from the request by default.
  std::ofstream(in("server.ext")) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                  << "extendedKeyUsage=serverAuth\n";
  // The self-signed authority comes first, since its key signs below. -nodes leaves the key
  // unencrypted, so openssl asks for no password.
  OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
           "/CN=Quarvel test authority", "-keyout", in("authority.key"), "-out",
           in("authority.pem")});
  OpenSsl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
           in("server.key"), "-out", in("server.csr")});
  OpenSsl({"x509", "-req", "-in", in("server.csr"), "-CA", in("authority.pem"), "-CAkey",
           in("authority.key"), "-CAcreateserial", "-days", "2", "-extfile", in("server.ext"),
           "-out", in("server.pem")});
}

}  // namespace quarvel::testing
