#include "conversion/gzip_source.h"

#include <zlib.h>

namespace tessaline {

namespace {

// Window bits for deflate data inside a gzip header and trailer only.
constexpr int kGzipWindowBits = 15 + 16;

class Gunzip final : public textio::ByteSource {
 public:
  explicit Gunzip(std::unique_ptr<textio::ByteSource> packed) : packed_(std::move(packed)) {}
  ~Gunzip() override {
    if (started_) inflateEnd(&stream_);
  }
  Gunzip(const Gunzip&) = delete;
  Gunzip& operator=(const Gunzip&) = delete;

  bool Start() {
    started_ = inflateInit2(&stream_, kGzipWindowBits) == Z_OK;
    return started_;
  }

  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (done_) return 0;
    stream_.next_out = buffer;
    stream_.avail_out = static_cast<uInt>(size);
    while (stream_.avail_out > 0 && !done_) Step();
    return size - stream_.avail_out;
  }

  std::string failure() const override { return failure_; }

 private:
  // Unpacks what one call of inflate can, fetching packed bytes first when
  // none are left.
  void Step() {
    if (stream_.avail_in == 0 && !Fill()) {
      // The packed bytes ended: well between two members, else cut short.
      if (failure_.empty() && (!between_members_ || members_ == 0))
        failure_ = "truncated gzip data (the file ends inside the stream)";
      done_ = true;
      return;
    }
    if (members_ == 0 && between_members_ && !StartsLikeGzip()) return Fail("not gzip data");
    // Zeros after the last member pad the file to a block (tapes, some
    // archivers); gzip reads past them, and so do we. Anything after them is
    // damage.
    if (members_ > 0 && between_members_ && (padded_ || stream_.next_in[0] == 0)) {
      padded_ = true;
      while (stream_.avail_in > 0 && stream_.next_in[0] == 0) {
        ++stream_.next_in;
        --stream_.avail_in;
      }
      if (stream_.avail_in > 0) Fail("damaged gzip data (bytes after the zeros that end it)");
      return;
    }
    between_members_ = false;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      // gzip reads members joined one after another as one stream.
      ++members_;
      between_members_ = true;
      inflateReset(&stream_);
    } else if (result == Z_MEM_ERROR) {
      Fail("out of memory while unpacking gzip data");
    } else if (result == Z_BUF_ERROR && stream_.avail_in != 0) {
      Fail("damaged gzip data (no progress)");
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      Fail(std::string("damaged gzip data (") + (stream_.msg != nullptr ? stream_.msg : "bad stream") + ")");
    }
  }

  bool StartsLikeGzip() const {
    return stream_.next_in[0] == 0x1f && (stream_.avail_in < 2 || stream_.next_in[1] == 0x8b);
  }

  bool Fill() {
    const std::size_t n = packed_->Read(input_, sizeof input_);
    if (n == 0) {
      failure_ = packed_->failure();
      return false;
    }
    stream_.next_in = input_;
    stream_.avail_in = static_cast<uInt>(n);
    return true;
  }

  void Fail(std::string why) {
    done_ = true;
    failure_ = std::move(why);
  }

  std::unique_ptr<textio::ByteSource> packed_;
  z_stream stream_{};
  bool started_ = false;
  bool done_ = false;
  bool between_members_ = true;
  bool padded_ = false;
  int members_ = 0;
  std::string failure_;
  unsigned char input_[1 << 16];
};

}  // namespace

std::unique_ptr<textio::ByteSource> GzipSource(std::unique_ptr<textio::ByteSource> packed) {
  if (packed == nullptr) return nullptr;
  auto source = std::make_unique<Gunzip>(std::move(packed));
  if (!source->Start()) return nullptr;
  return source;
}

}  // namespace tessaline
