#pragma once
// The one error type of the mirroring program: a sentence that says what is
// wrong, printed on standard error after the program and file names.

#include <stdexcept>
#include <string>

namespace kv::mdbmirror {

class MirrorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The source cannot be read: missing, truncated or corrupt.
class SourceError : public MirrorError {
 public:
  using MirrorError::MirrorError;
};

// The mirror cannot be written.
class MirrorWriteError : public MirrorError {
 public:
  using MirrorError::MirrorError;
};

}  // namespace kv::mdbmirror
