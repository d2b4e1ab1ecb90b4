// Errors of the run-time helpers: what a handler's guard turns into the error dialog.
#pragma once

#include <stdexcept>
#include <string>

// Base of the program's own errors; the message is what the error dialog shows.
class AppError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that does not convert to a number.
class ConversionError : public AppError {
 public:
  using AppError::AppError;
};

// A token or list index past the end.
class ListIndexError : public AppError {
 public:
  explicit ListIndexError(long index);
};

// A file operation that failed after the file was opened or created.
class IOError : public AppError {
 public:
  using AppError::AppError;
};
