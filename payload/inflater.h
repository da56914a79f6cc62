// The owner of one zlib inflation record: inflateEnd runs however its user ends.
#pragma once

#include <zlib.h>

// One zlib stream record for inflating (zlib header, default window). The record starts
// zeroed, so its user may aim its input and output before starting it; once started it is
// ended by the destructor, on every way out of the user.
class TInflater {
 public:
  TInflater() : stream_{} {}
  ~TInflater() {
    if (started_) inflateEnd(&stream_);
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Starts the record and returns zlib's code: Z_OK, or Z_MEM_ERROR, Z_VERSION_ERROR or
  // Z_STREAM_ERROR, after which the record holds nothing to end and Started() is false.
  int Start() {
    const int result = inflateInit(&stream_);
    started_ = result == Z_OK;
    return result;
  }
  // Whether Start succeeded: only then may inflate and inflateReset be called.
  bool Started() const { return started_; }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_;
  bool started_ = false;
};
