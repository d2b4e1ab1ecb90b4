/*
 * Replaces the GIO default resolver, for the life of a FakeResolver, with a GResolver subclass
 * whose asynchronous lookups are answered from a name table in State. A name with an address is
 * answered at once, and a name mapped to an empty string fails as not found. Any other name waits
 * until its cancellable fires or the FakeResolver is destroyed. Each asynchronous lookup is
 * counted per name, and blocking lookups sleep and then fail whatever the name.
 */
#include "fake_resolver.h"

#include <gio/gio.h>

#include <vector>

struct FakeResolver::State {
  std::map<std::string, std::string> answers;  // name -> address; "" fails
  std::map<std::string, int> lookups;
  struct Waiting {
    GTask* task;  // one reference
    gulong handler;
  };
  std::vector<Waiting> waiting;
  GResolver* previous = nullptr;
  GResolver* fake = nullptr;

  // Answers only the first waiting task with this cancellable. The task leaves the list before its
  // error is returned and its reference dropped, and the return right after erase keeps the loop
  // off the erased iterator.
  void Cancelled(GCancellable* cancellable) {
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
      if (g_task_get_cancellable(it->task) != cancellable) continue;
      GTask* task = it->task;
      waiting.erase(it);
      g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Operation was cancelled");
      g_object_unref(task);
      return;
    }
  }
};

namespace {

// The GResolver instance comes first, so a GResolver pointer to this type can be cast to it. The
// constructor sets state and the destructor clears it.
struct FakeGResolver {
  GResolver parent;
  FakeResolver::State* state;
};
struct FakeGResolverClass {
  GResolverClass parent;
};

GType FakeGResolverType();

FakeResolver::State* StateOf(GResolver* resolver) {
  return reinterpret_cast<FakeGResolver*>(resolver)->state;
}

void LookupAsync(GResolver* resolver, const gchar* hostname, GResolverNameLookupFlags /*flags*/,
                 GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  FakeResolver::State* state = StateOf(resolver);
  GTask* task = g_task_new(resolver, cancellable, callback, data);
  ++state->lookups[hostname];
  auto found = state->answers.find(hostname);
  if (found == state->answers.end()) {
    // The task is listed before the handler is connected, because GIO runs the handler at once on
    // an already cancelled cancellable. Cancelled then removes the task again, and the search
    // below finds nothing to record the handler in.
    state->waiting.push_back({task, 0});
    if (cancellable != nullptr) {
      // Answers at once when the lookup is cancelled already.
      gulong handler =
          g_cancellable_connect(cancellable, G_CALLBACK(+[](GCancellable* c, gpointer s) {
                                  static_cast<FakeResolver::State*>(s)->Cancelled(c);
                                }),
                                state, nullptr);
      for (auto& w : state->waiting) {
        if (w.task == task) w.handler = handler;
      }
    }
    return;
  }
  if (found->second.empty()) {
    g_task_return_new_error(task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND,
                            "Name or service not known");
  } else {
    // The answer is a one-address list. The task frees it with g_resolver_free_addresses if no
    // caller takes it, and LookupFinish hands it to the caller otherwise.
    GInetAddress* address = g_inet_address_new_from_string(found->second.c_str());
    g_task_return_pointer(task, g_list_prepend(nullptr, address),
                          reinterpret_cast<GDestroyNotify>(g_resolver_free_addresses));
  }
  // Drops the reference from g_task_new once the result is set.
  g_object_unref(task);
}

void LookupAsyncPlain(GResolver* resolver, const gchar* hostname, GCancellable* cancellable,
                      GAsyncReadyCallback callback, gpointer data) {
  LookupAsync(resolver, hostname, G_RESOLVER_NAME_LOOKUP_FLAGS_DEFAULT, cancellable, callback,
              data);
}

GList* LookupFinish(GResolver* /*resolver*/, GAsyncResult* result, GError** error) {
  return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

GList* LookupBlocking(GResolver* /*resolver*/, const gchar* /*hostname*/,
                      GResolverNameLookupFlags /*flags*/, GCancellable* /*cancellable*/,
                      GError** error) {
  // Long enough that a caller blocking on it stands out from any stall of a loaded machine.
  g_usleep(2 * G_USEC_PER_SEC);
  g_set_error(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, "Name server is dead");
  return nullptr;
}

GList* LookupBlockingPlain(GResolver* resolver, const gchar* hostname, GCancellable* cancellable,
                           GError** error) {
  return LookupBlocking(resolver, hostname, G_RESOLVER_NAME_LOOKUP_FLAGS_DEFAULT, cancellable,
                        error);
}

void ClassInit(gpointer klass, gpointer /*data*/) {
  auto* resolver = static_cast<GResolverClass*>(klass);
  // Plain and with-flags entries share the same functions, so a lookup through either API gets the
  // same behaviour.
  resolver->lookup_by_name = LookupBlockingPlain;
  resolver->lookup_by_name_with_flags = LookupBlocking;
  resolver->lookup_by_name_async = LookupAsyncPlain;
  resolver->lookup_by_name_finish = LookupFinish;
  resolver->lookup_by_name_with_flags_async = LookupAsync;
  resolver->lookup_by_name_with_flags_finish = LookupFinish;
}

GType FakeGResolverType() {
  static GType type = 0;
  // The type is registered on the first call only, and the cached id is reused after that.
  if (type == 0) {
    GTypeInfo info{};
    info.class_size = sizeof(FakeGResolverClass);
    info.class_init = ClassInit;
    info.instance_size = sizeof(FakeGResolver);
    type = g_type_register_static(G_TYPE_RESOLVER, "RadarFakeResolver", &info, GTypeFlags{});
  }
  return type;
}

}  // namespace

FakeResolver::FakeResolver() : state_(std::make_unique<State>()) {
  state_->answers["localhost"] = "127.0.0.1";
  // g_resolver_get_default returns a new reference, which the destructor releases after restoring
  // it as default.
  state_->previous = g_resolver_get_default();
  state_->fake = static_cast<GResolver*>(g_object_new(FakeGResolverType(), nullptr));
  reinterpret_cast<FakeGResolver*>(state_->fake)->state = state_.get();
  g_resolver_set_default(state_->fake);
}

FakeResolver::~FakeResolver() {
  g_resolver_set_default(state_->previous);
  g_object_unref(state_->previous);
  std::vector<State::Waiting> waiting;
  // The list is moved out first, so waiting is already empty while each task returns its error.
  waiting.swap(state_->waiting);
  for (const State::Waiting& w : waiting) {
    // A later cancel must not reach the state that is going.
    if (w.handler != 0) g_cancellable_disconnect(g_task_get_cancellable(w.task), w.handler);
    g_task_return_new_error(w.task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE,
                            "Resolver gone");
    g_object_unref(w.task);
  }
  // Tasks still on their way to the main loop hold the resolver; it must not reach a state
  // that is gone.
  reinterpret_cast<FakeGResolver*>(state_->fake)->state = nullptr;
  g_object_unref(state_->fake);
}

void FakeResolver::Answer(const std::string& name, const std::string& dottedAddress) {
  // Replaces any earlier answer; tasks already waiting stay unanswered.
  state_->answers[name] = dottedAddress;
}

void FakeResolver::Fail(const std::string& name) { state_->answers[name] = ""; }

// A name never looked up gives 0, without adding an entry.
int FakeResolver::Lookups(const std::string& name) const {
  auto it = state_->lookups.find(name);
  return it == state_->lookups.end() ? 0 : it->second;
}

int FakeResolver::Waiting() const { return static_cast<int>(state_->waiting.size()); }
