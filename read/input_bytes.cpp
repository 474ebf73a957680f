#include "read/input_bytes.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The two bytes every gzip member starts with.
constexpr unsigned char GZIP_MAGIC[] = {0x1f, 0x8b};

// Compressed bytes read from the stream at a time.
constexpr std::size_t COMPRESSED_CHUNK = std::size_t{1} << 16;

// zlib's window bits for gzip only: the largest window, plus 16.
constexpr int GZIP_WINDOW_BITS = 15 + 16;

}  // namespace

struct InputBytes::Inflater {
  z_stream stream{};
  std::vector<unsigned char> chunk = std::vector<unsigned char>(COMPRESSED_CHUNK);
  bool member_ended = false;  // the last member read ended cleanly
  bool input_ended = false;   // the raw stream has given all it has
  bool zero_tail = false;     // zero bytes follow the last member
};

InputBytes::InputBytes(std::istream& in) : in_(in) {
  char magic[sizeof GZIP_MAGIC];
  pending_.assign(magic, magic + read_raw(magic, sizeof magic));
  if (pending_.size() < sizeof GZIP_MAGIC ||
      std::memcmp(pending_.data(), GZIP_MAGIC, sizeof GZIP_MAGIC) != 0)
    return;
  inflater_ = std::make_unique<Inflater>();
  if (inflateInit2(&inflater_->stream, GZIP_WINDOW_BITS) != Z_OK) {
    inflater_.reset();
    throw UnreadableInput("out of memory");
  }
}

InputBytes::~InputBytes() {
  if (inflater_) inflateEnd(&inflater_->stream);
}

std::size_t InputBytes::read_raw(char* out, std::size_t capacity) {
  std::size_t given = 0;
  if (pending_at_ < pending_.size()) {
    given = std::min(capacity, pending_.size() - pending_at_);
    std::memcpy(out, pending_.data() + pending_at_, given);
    pending_at_ += given;
    if (given == capacity) return given;
  }
  // With badbit in the exception mask, a failed read passes on the stream
  // buffer's exception, which carries the cause, instead of only setting
  // badbit, which would pass for the end of the input.
  in_.exceptions(std::ios::badbit);
  try {
    in_.read(out + given, static_cast<std::streamsize>(capacity - given));
  } catch (const std::ios_base::failure& e) {
    in_.exceptions(std::ios::goodbit);
    throw UnreadableInput(e.code().message());
  }
  in_.exceptions(std::ios::goodbit);
  return given + static_cast<std::size_t>(in_.gcount());
}

std::size_t InputBytes::read(char* out, std::size_t capacity) {
  return inflater_ ? read_inflated(out, capacity) : read_raw(out, capacity);
}

std::size_t InputBytes::read_inflated(char* out, std::size_t capacity) {
  Inflater& z = *inflater_;
  z.stream.next_out = reinterpret_cast<unsigned char*>(out);
  z.stream.avail_out = static_cast<uInt>(capacity);
  while (z.stream.avail_out == capacity) {
    if (z.stream.avail_in == 0 && !z.input_ended) {
      std::size_t got = read_raw(reinterpret_cast<char*>(z.chunk.data()), z.chunk.size());
      z.input_ended = got == 0;
      z.stream.next_in = z.chunk.data();
      z.stream.avail_in = static_cast<uInt>(got);
    }
    if (z.stream.avail_in == 0) {
      if (!z.member_ended) throw UnreadableInput("the gzip data is cut off");
      break;
    }
    // Zero bytes after a member are padding (as of a tape block), read
    // past as gzip does; nothing but zeros may follow them.
    if (z.member_ended && (z.zero_tail || *z.stream.next_in == 0)) {
      z.zero_tail = true;
      while (z.stream.avail_in > 0 && *z.stream.next_in == 0) {
        ++z.stream.next_in;
        --z.stream.avail_in;
      }
      if (z.stream.avail_in > 0) throw UnreadableInput("bad gzip data: other bytes after the zeros that follow it");
      continue;
    }
    // Members may follow one another; each starts afresh.
    if (z.member_ended) {
      inflateReset(&z.stream);
      z.member_ended = false;
    }
    int result = inflate(&z.stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      z.member_ended = true;
    } else if (result == Z_MEM_ERROR) {
      throw UnreadableInput("out of memory");
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      throw UnreadableInput("bad gzip data");
    }
  }
  return capacity - z.stream.avail_out;
}
