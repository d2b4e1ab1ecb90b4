// The deleter of a unique_ptr that owns a C library's object: it calls that library's own
// function for freeing it (std::unique_ptr<CURL, FreeWith<curl_easy_cleanup>>).
#pragma once

template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
