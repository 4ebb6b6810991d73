#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

// glibc's "CP932" keeps 0x5C as backslash and 0x7E as tilde; "SHIFT_JIS" would not.
constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

enum class OnInvalid { Replace, Fail };

// Opened at its first use, closed with the object.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : to_(to), from_(from) {}
  ~IconvHandle() {
    if (handle_) iconv_close(*handle_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // Converts the whole input. With Replace, each byte that starts no valid sequence
  // becomes U+FFFD and conversion goes on with the next byte.
  std::optional<QByteArray> convert(const QByteArray& input, OnInvalid onInvalid) {
    const iconv_t handle = get();
    QByteArray output;
    output.resize(input.size() * 3 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    qsizetype written = 0;
    while (inLeft > 0) {
      char* out = output.data() + written;
      size_t outLeft = static_cast<size_t>(output.size() - written);
      const size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
      written = out - output.data();
      if (result != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        output.resize(output.size() * 2);
        continue;
      }
      // EILSEQ (not CP932) or EINVAL (cut off at the end).
      if (onInvalid == OnInvalid::Fail) return std::nullopt;
      if (output.size() - written < 3) output.resize(output.size() * 2);
      std::copy_n(kReplacementUtf8, 3, output.data() + written);
      written += 3;
      ++in;
      --inLeft;
    }
    output.resize(written);
    return output;
  }

 private:
  iconv_t get() {
    if (!handle_) {
      const iconv_t opened = iconv_open(to_, from_);
      if (opened == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
      handle_ = opened;
    }
    // Back to the initial state: a failed conversion may have stopped halfway.
    iconv(*handle_, nullptr, nullptr, nullptr, nullptr);
    return *handle_;
  }

  const char* to_;
  const char* from_;
  std::optional<iconv_t> handle_;
};

// CP932 writes the JIS forms of these signs as its full-width twins, and reads back the twins.
char16_t cp932Twin(char16_t c) {
  switch (c) {
    case u'\u00A2':
      return u'\uFFE0';
    case u'\u00A3':
      return u'\uFFE1';
    case u'\u00AC':
      return u'\uFFE2';
    case u'\u2014':
      return u'\u2015';
    case u'\u2016':
      return u'\u2225';
    case u'\u2212':
      return u'\uFF0D';
    case u'\u301C':
      return u'\uFF5E';
    default:
      return c;
  }
}

bool readsBackAs(const QString& original, const QString& readBack) {
  if (original.size() != readBack.size()) return false;
  for (qsizetype i = 0; i < original.size(); ++i) {
    if (cp932Twin(original[i].unicode()) != readBack[i].unicode()) return false;
  }
  return true;
}

bool isAscii(const QByteArray& bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class Cp932Codec {
 public:
  QString decode(const QByteArray& bytes) {
    // Bytes below 0x80 are ASCII in CP932, backslash and tilde included.
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    return QString::fromUtf8(*decoder_.convert(bytes, OnInvalid::Replace));
  }

  std::optional<QByteArray> encode(const QString& text) {
    std::optional<QByteArray> bytes = encoder_.convert(text.toUtf8(), OnInvalid::Fail);
    // iconv maps some characters to bytes that mean something else, and drops others.
    if (!bytes || !readsBackAs(text, decode(*bytes))) return std::nullopt;
    return bytes;
  }

 private:
  IconvHandle decoder_{kUtf8, kCp932};
  IconvHandle encoder_{kCp932, kUtf8};
};

}  // namespace

QString decodeCp932(const QByteArray& bytes) {
  // Below 0x80 CP932 is ASCII, backslash and tilde included; most lines of a settings
  // file are, and need no converter opened for them.
  if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return (byte & 0x80) == 0; }))
    return QString::fromLatin1(bytes);
  return Cp932Codec().decode(bytes);
}

std::optional<QByteArray> encodeCp932(const QString& text) { return Cp932Codec().encode(text); }

QByteArray encodeCp932Replacing(const QString& text) {
  Cp932Codec codec;
  if (std::optional<QByteArray> whole = codec.encode(text)) return *whole;
  QByteArray bytes;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    const std::optional<QByteArray> one = codec.encode(text.mid(i, length));
    bytes += one ? *one : QByteArray("?");
    i += length;
  }
  return bytes;
}

}  // namespace platform
