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
  OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
           "/CN=Quarvel test authority", "-keyout", in("authority.key"), "-out",
           in("authority.pem")});
  ServerFilesFor("server", "IP:127.0.0.1,DNS:localhost", 2);
}

TTlsFiles TTestAuthority::ServerFilesFor(const std::string& name, const std::string& altNames,
                                         int days) const {
  const auto in = [&](const std::string& suffix) { return (folder_ / (name + suffix)).string(); };
  std::ofstream(in(".ext")) << "subjectAltName=" << altNames << "\n"
                            << "extendedKeyUsage=serverAuth\n";
  OpenSsl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
           in(".key"), "-out", in(".csr")});
  OpenSsl({"x509", "-req", "-in", in(".csr"), "-CA", CertificateFile(), "-CAkey",
           (folder_ / "authority.key").string(), "-CAcreateserial", "-days",
           std::to_string(days), "-extfile", in(".ext"), "-out", in(".pem")});
  return {in(".pem"), in(".key")};
}

TTlsFiles TTestAuthority::SelfSignedFiles() const {
  const auto in = [&](const char* name) { return (folder_ / name).string(); };
  OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
           "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", in("self.key"), "-out",
           in("self.pem")});
  return {in("self.pem"), in("self.key")};
}

}  // namespace quarvel::testing
