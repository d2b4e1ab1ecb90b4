#include "net/http.h"

#include <curl/curl.h>
#include <glib-unix.h>
#include <glib.h>

#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "platform/sourceid.h"
#include "rtl/clock.h"
#include "rtl/freewith.h"
#include "rtl/guard.h"

namespace {

using CurlList = std::unique_ptr<curl_slist, FreeWith<curl_slist_free_all>>;

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// A blank or a control byte in the target would break the request line apart.
bool ValidTarget(const std::string& target) {
  if (target.empty()) return false;
  for (unsigned char c : target) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// A host name or dotted address alone: nothing that would make the Host line two lines, or the
// URL name a user, password, port or path.
bool ValidHost(const std::string& host) {
  for (unsigned char c : host) {
    if (c <= 0x20 || c == 0x7f || std::strchr(":/?#@[]\\", c) != nullptr) return false;
  }
  return true;
}

bool Success(long status) { return status >= 200 && status <= 299; }

std::string StatusError(long status) { return "HTTP status " + std::to_string(status); }

std::string TooLongError() {
  return "HTTP response body longer than " + std::to_string(TLHTTPClientComponent::kMaxBodyBytes) +
         " bytes";
}

// Adds to the list; false when curl has no memory for it.
bool Append(CurlList& list, const std::string& line) {
  curl_slist* longer = curl_slist_append(list.get(), line.c_str());
  if (longer == nullptr) return false;
  (void)list.release();
  list.reset(longer);
  return true;
}

// How often a running fetch is checked against its time-out.
constexpr unsigned kCheckIntervalMs = 250;

}  // namespace

// Everything the component shares with the main loop. Each source holds a reference, so a
// handler may destroy the component while one of them dispatches. No handler ever runs inside
// libcurl: the transfer's callbacks only queue events, and the queue is emptied once libcurl
// has returned, so a handler may open a nested loop, send a new request or end the component.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
 public:
  explicit HttpEngine(TLHTTPClientComponent* owner) : owner_(owner) {}

  bool Start();
  void Shutdown();

 private:
  using Ref = std::shared_ptr<HttpEngine>;

  struct Event {
    enum Kind { kInput, kDone, kError } kind;
    unsigned fetch;  // the request the event belongs to
    std::shared_ptr<TLHTTPClientSocket> socket;
    std::string text;  // the piece of body, or the error's message
  };

  // One request under way. The lists and the URL outlive the easy handle that points at them.
  struct Fetch {
    HttpEngine* engine = nullptr;
    unsigned id = 0;
    std::shared_ptr<TLHTTPClientSocket> socket = std::make_shared<TLHTTPClientSocket>();
    uint32_t started = 0;
    uint32_t timeoutMs = 0;
    std::size_t bodyBytes = 0;
    std::string failure;  // why the body callback stopped the transfer
    char errorText[CURL_ERROR_SIZE] = {};
    CurlList headers;
    CurlList connectTo;
    std::unique_ptr<CURLU, FreeWith<curl_url_cleanup>> url;
    std::unique_ptr<CURL, FreeWith<curl_easy_cleanup>> easy;
  };

  static int SocketChanged(CURL*, curl_socket_t fd, int what, void* engine, void*) noexcept;
  static int TimerChanged(CURLM*, long ms, void* engine) noexcept;
  static size_t BodyPiece(char* data, size_t, size_t size, void* fetch) noexcept;
  static gboolean SocketReady(gint fd, GIOCondition condition, gpointer ref);
  static gboolean TimerFired(gpointer ref);
  static gboolean CheckFired(gpointer ref);
  static gboolean DrainFired(gpointer ref);
  static void Release(gpointer ref) { delete static_cast<Ref*>(ref); }

  Ref* NewRef() { return new Ref(shared_from_this()); }
  std::string Prepare(Fetch& fetch);
  void Drive(curl_socket_t fd, int events);
  void Finish(CURLcode result);
  void Stop();
  void Fail(unsigned fetch, std::shared_ptr<TLHTTPClientSocket> socket, const std::string& msg);
  void DrainLater();
  void Drain();
  void Raise(Event& event);

  TLHTTPClientComponent* owner_;  // null once the component has ended
  std::unique_ptr<CURLM, FreeWith<curl_multi_cleanup>> multi_;
  std::unique_ptr<Fetch> fetch_;
  unsigned lastFetch_ = 0;
  std::deque<Event> events_;
  std::map<curl_socket_t, SourceId> watches_;
  SourceId timer_;  // libcurl's own time-outs and retries
  SourceId check_;  // the fetch's time-out on the settable clock
  SourceId drain_;  // events that arise outside libcurl's calls
};

bool HttpEngine::Start() {
  Stop();
  events_.clear();
  auto fetch = std::make_unique<Fetch>();
  fetch->engine = this;
  fetch->id = ++lastFetch_;
  std::string error = Prepare(*fetch);
  if (error.empty() && !multi_) {
    multi_.reset(curl_multi_init());
    if (!multi_) {
      error = "HTTP client cannot start";
    } else {
      curl_multi_setopt(multi_.get(), CURLMOPT_SOCKETFUNCTION, &HttpEngine::SocketChanged);
      curl_multi_setopt(multi_.get(), CURLMOPT_SOCKETDATA, this);
      curl_multi_setopt(multi_.get(), CURLMOPT_TIMERFUNCTION, &HttpEngine::TimerChanged);
      curl_multi_setopt(multi_.get(), CURLMOPT_TIMERDATA, this);
    }
  }
  if (error.empty() && curl_multi_add_handle(multi_.get(), fetch->easy.get()) != CURLM_OK) {
    error = "HTTP client cannot start";
  }
  if (!error.empty()) {
    Fail(fetch->id, fetch->socket, error);
    DrainLater();
    return false;
  }
  fetch_ = std::move(fetch);
  check_ = SourceId(
      g_timeout_add_full(G_PRIORITY_DEFAULT, kCheckIntervalMs, &CheckFired, NewRef(), &Release));
  return true;
}

// Sets up the easy handle for exactly the request the header promises; an error text when the
// request cannot be sent as given.
std::string HttpEngine::Prepare(Fetch& fetch) {
  const TLHTTPClientComponent& c = *owner_;
  if (c.Host.empty()) return "HTTP request without a host";
  if (!ValidHost(c.Host)) return "invalid HTTP host \"" + c.Host + "\"";
  if (!ValidTarget(c.URI)) return "invalid HTTP request target \"" + c.URI + "\"";
  if (!GlobalInit()) return "HTTP client cannot start";
  fetch.started = TimeOfDayHundredths();
  fetch.timeoutMs = c.FetchTimeoutMs;

  fetch.url.reset(curl_url());
  if (!fetch.url) return "HTTP client cannot start";
  std::string port = std::to_string(c.Port);
  if (curl_url_set(fetch.url.get(), CURLUPART_SCHEME, "http", 0) != CURLUE_OK ||
      curl_url_set(fetch.url.get(), CURLUPART_HOST, c.Host.c_str(), 0) != CURLUE_OK ||
      curl_url_set(fetch.url.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK ||
      curl_url_set(fetch.url.get(), CURLUPART_PATH, "/", 0) != CURLUE_OK) {
    return "invalid HTTP host \"" + c.Host + "\"";
  }

  // Our own Host line replaces libcurl's, and the empty Accept line removes its default.
  std::string host = "Host: " + c.Host;
  if (c.Port != 80) host += ":" + port;
  if (!Append(fetch.headers, host) || !Append(fetch.headers, "Accept:")) {
    return "HTTP client cannot start";
  }
  if (!c.ConnectTo.empty() && !Append(fetch.connectTo, "::" + c.ConnectTo)) {
    return "HTTP client cannot start";
  }

  fetch.easy.reset(curl_easy_init());
  CURL* easy = fetch.easy.get();
  if (easy == nullptr) return "HTTP client cannot start";
  bool ok = curl_easy_setopt(easy, CURLOPT_CURLU, fetch.url.get()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, c.URI.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                             static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, fetch.headers.get()) == CURLE_OK &&
            // Plain HTTP to Host and nowhere else: no proxy from the environment, no redirects.
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            // A lookup that hangs is left to its thread when the fetch is abandoned, rather than
            // waited for in the main loop.
            curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
            // A body announced as too long fails before it arrives; BodyPiece counts the others.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             curl_off_t{TLHTTPClientComponent::kMaxBodyBytes}) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpEngine::BodyPiece) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fetch) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, fetch.errorText) == CURLE_OK &&
            (!fetch.connectTo ||
             curl_easy_setopt(easy, CURLOPT_CONNECT_TO, fetch.connectTo.get()) == CURLE_OK);
  return ok ? "" : "HTTP client cannot start";
}

void HttpEngine::Shutdown() {
  owner_ = nullptr;
  Stop();
  events_.clear();
  multi_.reset();  // closes the connections it keeps
  watches_.clear();
  timer_.Remove();
  drain_.Remove();
}

// Abandons the running fetch. Removing an unfinished transfer makes libcurl close its
// connection, so the next request starts on a fresh one.
void HttpEngine::Stop() {
  check_.Remove();
  if (!fetch_) return;
  curl_multi_remove_handle(multi_.get(), fetch_->easy.get());
  fetch_.reset();
}

int HttpEngine::SocketChanged(CURL*, curl_socket_t fd, int what, void* engine, void*) noexcept {
  auto* self = static_cast<HttpEngine*>(engine);
  self->watches_.erase(fd);
  if (what == CURL_POLL_REMOVE) return 0;
  int condition = G_IO_ERR | G_IO_HUP;
  if (what & CURL_POLL_IN) condition |= G_IO_IN;
  if (what & CURL_POLL_OUT) condition |= G_IO_OUT;
  unsigned id = g_unix_fd_add_full(G_PRIORITY_DEFAULT, fd, static_cast<GIOCondition>(condition),
                                   &SocketReady, self->NewRef(), &Release);
  // A handler that opens a message box goes on seeing the transfer inside the box's loop.
  g_source_set_can_recurse(g_main_context_find_source_by_id(nullptr, id), TRUE);
  self->watches_.emplace(fd, SourceId(id));
  return 0;
}

int HttpEngine::TimerChanged(CURLM*, long ms, void* engine) noexcept {
  auto* self = static_cast<HttpEngine*>(engine);
  self->timer_.Remove();
  if (ms >= 0) {
    self->timer_ = SourceId(g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<unsigned>(ms),
                                               &TimerFired, self->NewRef(), &Release));
  }
  return 0;
}

// Queues the piece; libcurl stops the transfer when the count returned is not the size.
size_t HttpEngine::BodyPiece(char* data, size_t, size_t size, void* fetch) noexcept {
  auto* f = static_cast<Fetch*>(fetch);
  long status = 0;
  curl_easy_getinfo(f->easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (!Success(status)) {
    f->failure = StatusError(status);
    return 0;
  }
  if (size > TLHTTPClientComponent::kMaxBodyBytes - f->bodyBytes) {
    f->failure = TooLongError();
    return 0;
  }
  f->bodyBytes += size;
  f->engine->events_.push_back(Event{Event::kInput, f->id, f->socket, std::string(data, size)});
  return size;
}

gboolean HttpEngine::SocketReady(gint fd, GIOCondition condition, gpointer ref) {
  Ref self = *static_cast<Ref*>(ref);
  int events = 0;
  if (condition & (G_IO_IN | G_IO_HUP)) events |= CURL_CSELECT_IN;
  if (condition & G_IO_OUT) events |= CURL_CSELECT_OUT;
  if (condition & (G_IO_ERR | G_IO_NVAL)) events |= CURL_CSELECT_ERR;
  GuardedCall([&] { self->Drive(fd, events); });
  return G_SOURCE_CONTINUE;
}

gboolean HttpEngine::TimerFired(gpointer ref) {
  Ref self = *static_cast<Ref*>(ref);
  self->timer_.Release();
  GuardedCall([&] { self->Drive(CURL_SOCKET_TIMEOUT, 0); });
  return G_SOURCE_REMOVE;
}

gboolean HttpEngine::CheckFired(gpointer ref) {
  Ref self = *static_cast<Ref*>(ref);
  Fetch* fetch = self->fetch_.get();
  if (fetch == nullptr) {
    self->check_.Release();
    return G_SOURCE_REMOVE;
  }
  if (fetch->timeoutMs == 0 ||
      StampAge(TimeOfDayHundredths(), fetch->started) * 10 < fetch->timeoutMs) {
    return G_SOURCE_CONTINUE;
  }
  unsigned id = fetch->id;
  auto socket = fetch->socket;
  std::string msg = "HTTP response not complete after " + std::to_string(fetch->timeoutMs) + " ms";
  self->check_.Release();
  self->Stop();
  self->Fail(id, socket, msg);
  GuardedCall([&] { self->Drain(); });
  return G_SOURCE_REMOVE;
}

gboolean HttpEngine::DrainFired(gpointer ref) {
  Ref self = *static_cast<Ref*>(ref);
  self->drain_.Release();
  GuardedCall([&] { self->Drain(); });
  return G_SOURCE_REMOVE;
}

void HttpEngine::Drive(curl_socket_t fd, int events) {
  if (!multi_) return;
  int running = 0;
  curl_multi_socket_action(multi_.get(), fd, events, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
    if (msg->msg == CURLMSG_DONE && fetch_ && msg->easy_handle == fetch_->easy.get()) {
      Finish(msg->data.result);
    }
  }
  Drain();
}

void HttpEngine::Finish(CURLcode result) {
  Fetch& fetch = *fetch_;
  long status = 0;
  curl_easy_getinfo(fetch.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  fetch.socket->status_ = static_cast<int>(status);
  std::string error;
  if (!fetch.failure.empty()) {
    error = fetch.failure;
  } else if (result == CURLE_FILESIZE_EXCEEDED) {
    error = TooLongError();
  } else if (result != CURLE_OK) {
    error = fetch.errorText[0] != '\0' ? fetch.errorText : curl_easy_strerror(result);
  } else if (!Success(status)) {
    error = StatusError(status);
  }
  unsigned id = fetch.id;
  auto socket = fetch.socket;
  Stop();
  if (error.empty()) {
    events_.push_back(Event{Event::kDone, id, socket, {}});
  } else {
    Fail(id, socket, error);
  }
}

void HttpEngine::Fail(unsigned fetch, std::shared_ptr<TLHTTPClientSocket> socket,
                      const std::string& msg) {
  events_.push_back(Event{Event::kError, fetch, std::move(socket), msg});
}

void HttpEngine::DrainLater() {
  if (!drain_) {
    drain_ = SourceId(g_idle_add_full(G_PRIORITY_DEFAULT, &DrainFired, NewRef(), &Release));
  }
}

void HttpEngine::Drain() {
  Ref keep = shared_from_this();
  while (owner_ != nullptr && !events_.empty()) {
    Event event = std::move(events_.front());
    events_.pop_front();
    Raise(event);
  }
}

// Copies of the events: a handler may replace them or end the component while it runs.
void HttpEngine::Raise(Event& event) {
  TLHTTPClientSocket* socket = event.socket.get();
  switch (event.kind) {
    case Event::kInput: {
      int size = static_cast<int>(event.text.size());
      int consumed = size;
      if (auto handler = owner_->OnInput) {
        GuardedCall([&] { consumed = handler(socket, event.text.data(), size); });
      }
      // A piece left unconsumed would be lost from the body: the fetch fails rather than
      // pass a body with a hole in it as complete.
      if (consumed != size && owner_ != nullptr && event.fetch == lastFetch_) {
        Stop();
        events_.clear();
        Fail(event.fetch, event.socket, "HTTP response body not consumed");
      }
      break;
    }
    case Event::kDone:
      if (auto handler = owner_->OnDoneInput) GuardedCall([&] { handler(socket); });
      break;
    case Event::kError:
      if (auto handler = owner_->OnError) GuardedCall([&] { handler(event.text, socket); });
      break;
  }
}

TLHTTPClientComponent::TLHTTPClientComponent() : engine_(std::make_shared<HttpEngine>(this)) {}

TLHTTPClientComponent::~TLHTTPClientComponent() { engine_->Shutdown(); }

bool TLHTTPClientComponent::SendRequest() { return engine_->Start(); }
