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

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
  }
  ~IconvHandle() { iconv_close(handle_); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

enum class OnInvalid { Replace, Fail };

// Converts the whole input. With Replace, each byte that starts no valid sequence
// becomes U+FFFD and conversion goes on with the next byte.
std::optional<QByteArray> convert(const char* to, const char* from,
                                  const QByteArray& input, OnInvalid onInvalid) {
  IconvHandle converter(to, from);
  QByteArray output;
  output.resize(input.size() * 3 + 16);
  char* in = const_cast<char*>(input.constData());
  size_t inLeft = static_cast<size_t>(input.size());
  qsizetype written = 0;
  while (inLeft > 0) {
    char* out = output.data() + written;
    size_t outLeft = static_cast<size_t>(output.size() - written);
    const size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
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

// CP932 writes the JIS forms of these signs as its full-width twins, and reads back the twins.
char16_t cp932Twin(char16_t c) {
  switch (c) {
    case u'\u00A2': return u'\uFFE0';
    case u'\u00A3': return u'\uFFE1';
    case u'\u00AC': return u'\uFFE2';
    case u'\u2014': return u'\u2015';
    case u'\u2016': return u'\u2225';
    case u'\u2212': return u'\uFF0D';
    case u'\u301C': return u'\uFF5E';
    default: return c;
  }
}

bool readsBackAs(const QString& original, const QString& readBack) {
  if (original.size() != readBack.size()) return false;
  for (qsizetype i = 0; i < original.size(); ++i) {
    if (cp932Twin(original[i].unicode()) != readBack[i].unicode()) return false;
  }
  return true;
}

}  // namespace

QString decodeCp932(const QByteArray& bytes) {
  // Bytes below 0x80 are ASCII in CP932, backslash and tilde included.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  return QString::fromUtf8(*convert(kUtf8, kCp932, bytes, OnInvalid::Replace));
}

std::optional<QByteArray> encodeCp932(const QString& text) {
  std::optional<QByteArray> bytes = convert(kCp932, kUtf8, text.toUtf8(), OnInvalid::Fail);
  // iconv maps some characters to bytes that mean something else, and drops others.
  if (!bytes || !readsBackAs(text, decodeCp932(*bytes))) return std::nullopt;
  return bytes;
}

QByteArray encodeCp932Replacing(const QString& text) {
  if (std::optional<QByteArray> whole = encodeCp932(text)) return *whole;
  QByteArray bytes;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    const std::optional<QByteArray> one = encodeCp932(text.mid(i, length));
    bytes += one ? *one : QByteArray("?");
    i += length;
  }
  return bytes;
}

}  // namespace platform
