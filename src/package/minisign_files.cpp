/*
 * Reads the three minisign text files (public key, signature and secret key) into fixed-size
 * fields, refusing any text whose form differs in the slightest. Each parser splits the text with
 * Lines, checks the shared start with HasLines, decodes each base64 line into an exact-size array
 * with DecodeBase64 and checks the two-byte tags. It copies the fields out and only then checks
 * with EndsAfter that nothing follows. Every refusal goes through Refuse, which records a line and
 * message in the caller's optional MinisignProblem, and the parser returns at the first one. No
 * key or signature is checked cryptographically here.
 */
#include "package/minisign_files.h"

#include <cstring>
#include <vector>

namespace mc {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Two-byte tags at the start of decoded data; they are compared with memcmp over exactly two
// bytes, so the terminating NUL takes no part.
constexpr char kPureAlgorithm[] = "Ed";
constexpr char kPrehashedAlgorithm[] = "ED";

// Gives the 6-bit value of a standard base64 character and -1 for anything else, '=' included, so
// padding among the digits is refused.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes exactly `size` bytes. Refuses any other length, characters outside the alphabet
// (white space included), missing or misplaced padding and unused bits that are not zero, so
// every accepted value has exactly one spelling.
template <size_t N>
bool DecodeBase64(std::string_view text, std::array<uint8_t, N>& out) {
  // Worked sizes: the 42-byte key needs no padding and 56 characters; the 74-byte signature blob
  // has 74 % 3 == 2, so one '=' and 76 / 3 * 4 = 100 characters.
  constexpr size_t kPadding = N % 3 == 0 ? 0 : 3 - N % 3;
  if (text.size() != (N + 2) / 3 * 4) return false;
  const std::string_view digits = text.substr(0, text.size() - kPadding);
  // The tail after the digits must be exactly kPadding '=' signs: string_view("==", kPadding)
  // holds 0, 1 or 2 of them.
  if (text.substr(digits.size()) != std::string_view("==", kPadding)) return false;
  uint32_t pending = 0;
  int bits = 0;
  size_t n = 0;
  for (const char c : digits) {
    const int value = Base64Value(c);
    if (value < 0) return false;
    // Six bits go in per character; once 8 or more are pending, the top 8 are written out and
    // masked off, so pending never holds more than 12 bits.
    pending = pending << 6 | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[n++] = static_cast<uint8_t>(pending >> bits);
      pending &= (1u << bits) - 1;
    }
  }
  // With padding, the last digit carries 2 or 4 unused low bits that must be zero; a 64-byte value
  // has 86 digits, 516 bits for 512, so the final digit's low 4 bits must be clear.
  return n == N && pending == 0;
}

// The lines of a file: split at LF, a CR before it dropped. Empty lines at the end are no
// lines of the file.
std::vector<std::string_view> Lines(std::string_view text) {
  // A final LF yields no empty last line because the loop stops when start reaches the end; empty
  // lines in the middle are kept and count as lines.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Only a CR directly before the LF goes; a CR anywhere else stays in the line and then fails
    // base64 or prefix checks.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Fills *problem (when asked for) and gives nothing, so a parser can return it directly.
std::nullopt_t Refuse(MinisignProblem* problem, int line, std::string message) {
  if (problem) *problem = {line, std::move(message)};
  return std::nullopt;
}

// The start every minisign file shares: an untrusted comment, then at least `count` lines.
bool HasLines(const std::vector<std::string_view>& lines, size_t count, const char* what,
              MinisignProblem* problem) {
  if (lines.empty()) {
    Refuse(problem, 0, std::string("empty: not a minisign ") + what);
    return false;
  }
  if (!lines[0].starts_with(kUntrustedPrefix)) {
    Refuse(problem, 1,
           std::string("not a minisign ") + what + ": the first line must begin with \"" +
               std::string(kUntrustedPrefix) + "\"");
    return false;
  }
  if (lines.size() < count) {
    Refuse(problem, static_cast<int>(lines.size()),
           std::string("the minisign ") + what + " ends here: it has " +
               std::to_string(count) + " lines");
    return false;
  }
  return true;
}

// Nothing but empty lines may follow the `count` lines of the file.
bool EndsAfter(const std::vector<std::string_view>& lines, size_t count, const char* what,
               MinisignProblem* problem) {
  if (lines.size() == count) return true;
  // The first surplus line, count + 1, is the one reported.
  Refuse(problem, static_cast<int>(count) + 1,
         std::string("nothing may follow the minisign ") + what);
  return false;
}

uint64_t LittleEndian64(const uint8_t* p) {
  uint64_t value = 0;
  // Bytes are read from the highest address down, so p[0] becomes the lowest byte: 01 00 00 00 00
  // 00 00 00 gives 1.
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

}  // namespace

std::optional<MinisignKey> ParseMinisignKey(std::string_view text, MinisignProblem* problem) {
  const std::vector<std::string_view> lines = Lines(text);
  if (!HasLines(lines, 2, "public key", problem)) return std::nullopt;
  // Holds the 42 bytes "Ed", key id and public key.
  std::array<uint8_t, 2 + kMinisignKeyIdSize + kEd25519KeySize> raw;
  if (!DecodeBase64(lines[1], raw))
    return Refuse(problem, 2, "not the base64 text of a minisign public key");
  if (std::memcmp(raw.data(), kPureAlgorithm, 2) != 0)
    return Refuse(problem, 2, "not an Ed25519 key: minisign public keys begin with \"Ed\"");
  // The trailing-line check comes after the content checks, so a damaged key line is reported
  // before any extra lines.
  if (!EndsAfter(lines, 2, "public key", problem)) return std::nullopt;
  MinisignKey key;
  std::memcpy(key.id.data(), raw.data() + 2, key.id.size());
  std::memcpy(key.key.data(), raw.data() + 2 + key.id.size(), key.key.size());
  return key;
}

std::optional<MinisignSignature> ParseMinisignSignature(std::string_view text,
                                                        MinisignProblem* problem) {
  const std::vector<std::string_view> lines = Lines(text);
  if (!HasLines(lines, 4, "signature", problem)) return std::nullopt;
  std::array<uint8_t, 2 + kMinisignKeyIdSize + kEd25519SignatureSize> raw;
  if (!DecodeBase64(lines[1], raw))
    return Refuse(problem, 2, "not the base64 text of a minisign signature");
  MinisignSignature signature;
  // The tag decides how the signature is later verified; any other two bytes are refused.
  if (std::memcmp(raw.data(), kPureAlgorithm, 2) == 0)
    signature.algorithm = MinisignAlgorithm::kPure;
  else if (std::memcmp(raw.data(), kPrehashedAlgorithm, 2) == 0)
    signature.algorithm = MinisignAlgorithm::kPrehashed;
  else
    return Refuse(problem, 2, "unknown signature algorithm: minisign signs with \"Ed\" or \"ED\"");
  std::memcpy(signature.keyId.data(), raw.data() + 2, signature.keyId.size());
  std::memcpy(signature.signature.data(), raw.data() + 2 + signature.keyId.size(),
              signature.signature.size());
  if (!lines[2].starts_with(kTrustedPrefix))
    return Refuse(problem, 3,
                  "the third line must begin with \"" + std::string(kTrustedPrefix) + "\"");
  // The comment is kept byte for byte after the prefix, further spaces included.
  signature.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
  // A global signature is 64 bytes, 88 characters with two '='.
  if (!DecodeBase64(lines[3], signature.globalSignature))
    return Refuse(problem, 4, "not the base64 text of a global signature");
  if (!EndsAfter(lines, 4, "signature", problem)) return std::nullopt;
  return signature;
}

std::optional<MinisignSecretKeyFile> ParseMinisignSecretKey(std::string_view text,
                                                           MinisignProblem* problem) {
  const std::vector<std::string_view> lines = Lines(text);
  if (!HasLines(lines, 2, "secret key", problem)) return std::nullopt;
  MinisignSecretKeyFile key;
  // Holds 6 tag bytes, the 32-byte salt, 16 bytes for the two limits and 104 sealed bytes: 158
  // bytes, one '=', a 212-character line.
  std::array<uint8_t, 6 + kMinisignSaltSize + 16 + sizeof key.sealed> raw;
  if (!DecodeBase64(lines[1], raw))
    return Refuse(problem, 2,
                  "not the base64 text of a minisign secret key (damaged or cut short?)");
  if (std::memcmp(raw.data(), kPureAlgorithm, 2) != 0)
    return Refuse(problem, 2, "not an Ed25519 key: minisign secret keys begin with \"Ed\"");
  // "Sc" means password-protected and two zero bytes mean unprotected; any other pair is refused,
  // so encrypted stays false only for the zero pair.
  if (std::memcmp(raw.data() + 2, "Sc", 2) == 0)
    key.encrypted = true;
  else if (raw[2] != 0 || raw[3] != 0)
    return Refuse(problem, 2, "unknown key protection: minisign uses scrypt (\"Sc\") or none");
  if (std::memcmp(raw.data() + 4, "B2", 2) != 0)
    return Refuse(problem, 2, "unknown checksum algorithm: minisign uses BLAKE2b (\"B2\")");
  // at walks the fields in file order: salt, the two limits at offsets 0 and 8, then sealed at 16.
  const uint8_t* at = raw.data() + 6;
  std::memcpy(key.salt.data(), at, key.salt.size());
  at += key.salt.size();
  key.opsLimit = LittleEndian64(at);
  key.memLimit = LittleEndian64(at + 8);
  // The sealed bytes are copied as stored; nothing is decrypted or checksummed here.
  std::memcpy(key.sealed.data(), at + 16, key.sealed.size());
  if (!EndsAfter(lines, 2, "secret key", problem)) return std::nullopt;
  return key;
}

}  // namespace mc
