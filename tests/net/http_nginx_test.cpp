// The HTTP client against a real server: nginx started by the test on 127.0.0.1 with a
// configuration of its own, serving a directory of station files.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "http_test_support.h"
#include "net/http.h"

namespace {

namespace fs = std::filesystem;

// Path below the document root, which is also the path part of every request target.
const char kStations[] = "pub/data/observations/metar/stations/";
const char kLkpr[] = "2024/05/01 12:00\nLKPR 011200Z 24012KT 9999 FEW030 18/09 Q1015 NOSIG\n";

// Returns the first executable of the three paths, or an empty string, which makes SetUp skip.
std::string FindNginx() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// Binding port 0 on loopback lets the kernel choose a port, which getsockname reads back. The
// socket is closed before nginx binds, so the port can be taken meanwhile, and the constructor
// retries.
uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof local;
  bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  close(fd);
  return ntohs(local.sin_port);
}

// A connection that succeeds means something is listening on the port.
bool Accepts(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  close(fd);
  return ok;
}

// The temporary stream is flushed and closed at the end of its statement, before the chmod. Mode
// 0644 lets whatever user nginx serves as read the file.
void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), 0644);
}

// One nginx in the foreground, in a temporary prefix, on a free port of 127.0.0.1.
class Nginx {
 public:
  Nginx() {
    char pattern[] = "/tmp/radar-nginx-XXXXXX";
    // On failure prefix_ stays empty and pid_ stays -1, so Running reports false and the
    // destructor removes nothing.
    if (mkdtemp(pattern) == nullptr) return;
    prefix_ = pattern;
    fs::create_directories(prefix_ / "html" / kStations);
    // Readable to whichever user nginx serves as.
    chmod(prefix_.c_str(), 0755);
    // mkdtemp creates the prefix with mode 0700. Every directory from the stations folder up to
    // the prefix is opened to other users so that nginx can reach the files.
    for (fs::path p = prefix_ / "html" / kStations; p != prefix_; p = p.parent_path()) {
      chmod(p.c_str(), 0755);
    }
    // A free port may be taken again before nginx binds it: try a few.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) Start(FreePort());
  }
  ~Nginx() {
    if (pid_ > 0) {
      // The process is ended and reaped before its prefix is removed, so no server still holds
      // files there.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!prefix_.empty()) fs::remove_all(prefix_, ignored);
  }
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  bool Running() const { return pid_ > 0; }
  uint16_t Port() const { return port_; }
  std::string Log() const {
    std::ifstream in(prefix_ / "error.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Station(const std::string& file, const std::string& text) {
    Write(prefix_ / "html" / kStations / file, text);
  }

 private:
  // Every path nginx writes is placed under the prefix. With no daemon and no master process, the
  // forked child is the server itself, so its pid is the one to signal.
  void Start(uint16_t port) {
    std::string p = prefix_.string();
    Write(prefix_ / "nginx.conf",
          "daemon off;\n"
          "master_process off;\n"
          "worker_processes 1;\n"
          "pid " +
              p +
              "/nginx.pid;\n"
              "error_log " +
              p +
              "/error.log warn;\n"
              "events { worker_connections 16; }\n"
              "http {\n"
              "  access_log " +
              p +
              "/access.log;\n"
              "  client_body_temp_path " +
              p +
              "/body;\n"
              "  proxy_temp_path " +
              p +
              "/proxy;\n"
              "  fastcgi_temp_path " +
              p +
              "/fastcgi;\n"
              "  uwsgi_temp_path " +
              p +
              "/uwsgi;\n"
              "  scgi_temp_path " +
              p +
              "/scgi;\n"
              "  default_type text/plain;\n"
              "  keepalive_timeout 60;\n"
              "  server {\n"
              "    listen 127.0.0.1:" +
              std::to_string(port) +
              ";\n"
              "    root " +
              p +
              "/html;\n"
              "  }\n"
              "}\n");
    // In the child, a failed exec ends with _exit(127), so the child never returns into the test
    // or runs its destructors.
    pid_t pid = fork();
    if (pid == 0) {
      std::string conf = p + "/nginx.conf";
      std::string errors = p + "/error.log";
      // -p sets the prefix, -c the configuration and -e the error log, which otherwise might point
      // outside the prefix.
      execl(FindNginx().c_str(), "nginx", "-p", p.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) return;
    // Ready once it accepts; gone when it could not bind.
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;
      if (Accepts(port)) {
        pid_ = pid;
        port_ = port;
        return;
      }
      usleep(10000);
    }
    // Still not accepting after the wait: ended and reaped so that it does not linger.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }

  fs::path prefix_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

class HttpNginxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without nginx the tests skip before any temporary directory is made.
    if (FindNginx().empty()) GTEST_SKIP() << "nginx is not installed: the real-server tests skip";
    nginx = std::make_unique<Nginx>();
    ASSERT_TRUE(nginx->Running()) << "nginx did not start";
    // Named as the station names it: the host part of the server text, then the whole text.
    http.Host = "127.0.0.1";
    http.Port = nginx->Port();
    // Hooks the Recorder to the client's events, which every check below reads.
    events.Wire(http);
  }

  // The target is absolute, with the upper-case scheme the station uses. The events are cleared
  // first, so each check sees only this fetch.
  bool Fetch(const std::string& station) {
    http.URI = std::string("HTTP://127.0.0.1/") + kStations + station + ".TXT";
    events.Clear();
    http.SendRequest();
    return RunUntil([&] { return events.Finished() > 0; });
  }

  std::unique_ptr<Nginx> nginx;
  TLHTTPClientComponent http;
  Recorder events;
};

TEST_F(HttpNginxTest, FetchesAStationFileByItsAbsoluteTarget) {
  nginx->Station("LKPR.TXT", kLkpr);
  ASSERT_TRUE(Fetch("LKPR"));
  // The server's error log is printed along with any failure.
  EXPECT_EQ(events.errors, std::vector<std::string>{}) << nginx->Log();
  EXPECT_EQ(events.done, 1);
  EXPECT_EQ(events.lastStatus, 200);
  EXPECT_EQ(events.Body(), kLkpr);

  // The next refresh sees the changed file, on the same kept connection or a new one.
  std::string changed = "2024/05/01 12:30\nLKPR 011230Z 25014KT CAVOK 19/08 Q1014\n";
  nginx->Station("LKPR.TXT", changed);
  ASSERT_TRUE(Fetch("LKPR"));
  // done is 1 again, not 2, because Fetch cleared the events.
  EXPECT_EQ(events.done, 1);
  EXPECT_EQ(events.Body(), changed);
}

TEST_F(HttpNginxTest, AMissingStationIsAFailedFetch) {
  ASSERT_TRUE(Fetch("XXXX"));
  EXPECT_EQ(events.errors, std::vector<std::string>{"HTTP status 404"});
  EXPECT_EQ(events.lastStatus, 404);
  EXPECT_EQ(events.done, 0);
  EXPECT_TRUE(events.pieces.empty());

  // And the client goes on working.
  nginx->Station("LKPR.TXT", kLkpr);
  ASSERT_TRUE(Fetch("LKPR"));
  EXPECT_EQ(events.Body(), kLkpr);
}

// OVER is one byte past the bound, and FULL sits exactly at it.
TEST_F(HttpNginxTest, BoundsTheBody) {
  const size_t max = TLHTTPClientComponent::kMaxBodyBytes;
  nginx->Station("FULL.TXT", std::string(max, 'f'));
  nginx->Station("OVER.TXT", std::string(max + 1, 'o'));
  ASSERT_TRUE(Fetch("OVER"));
  EXPECT_EQ(events.done, 0);
  EXPECT_EQ(events.errors.size(), 1u);
  // The Content-Length already exceeds the bound, so no body bytes are handed on at all.
  EXPECT_TRUE(events.pieces.empty()) << "announced as too long, refused before it arrives";
  ASSERT_TRUE(Fetch("FULL"));
  EXPECT_EQ(events.done, 1);
  EXPECT_EQ(events.Body(), std::string(max, 'f'));
}

}  // namespace
