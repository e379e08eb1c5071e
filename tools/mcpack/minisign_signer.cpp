/*
 * Opens a minisign secret key and signs with it through libsodium. OpenMinisignSecretKey unseals
 * the key bytes, XORing them with an scrypt keystream when password-protected, and splits them
 * into key id, Ed25519 secret and checksum. It returns a key only after the secret regenerates
 * from its own seed and, unless the key is unprotected with a zero checksum, the BLAKE2b checksum
 * matches. SignMinisign calls no sodium_init, so it relies on a key from OpenMinisignSecretKey.
 * Buffers of secret bytes are wiped on scope exit.
 */
#include "minisign_signer.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace mcpack {
namespace {

constexpr char kAlgorithm[] = "Ed";
constexpr char kPrehashedAlgorithm[] = "ED";

std::string Base64(const uint8_t* data, size_t size) {
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Wipes a buffer of secrets when it goes out of scope.
template <size_t N>
struct Wiped {
  std::array<uint8_t, N> bytes{};
  ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

}  // namespace

MinisignSecretKey::~MinisignSecretKey() { sodium_memzero(secret_.data(), secret_.size()); }

MinisignSecretKey::MinisignSecretKey(MinisignSecretKey&& other) noexcept
    : id_(other.id_), secret_(other.secret_) {
  sodium_memzero(other.secret_.data(), other.secret_.size());
}

mc::MinisignKey MinisignSecretKey::PublicKey() const {
  mc::MinisignKey key;
  key.id = id_;
  // An Ed25519 secret key carries its public half, which libsodium extracts here.
  crypto_sign_ed25519_sk_to_pk(key.key.data(), secret_.data());
  return key;
}

std::optional<MinisignSecretKey> OpenMinisignSecretKey(const mc::MinisignSecretKeyFile& file,
                                                       const std::string& password,
                                                       std::string* error) {
  if (sodium_init() < 0) {
    *error = "libsodium cannot start";
    return std::nullopt;
  }
  Wiped<sizeof file.sealed> plain;
  plain.bytes = file.sealed;
  if (file.encrypted) {
    // minisign -G derives with its "sensitive" settings (1 GiB, a few seconds); more is no
    // key minisign made.
    if (file.opsLimit > crypto_pwhash_scryptsalsa208sha256_OPSLIMIT_SENSITIVE ||
        file.memLimit > crypto_pwhash_scryptsalsa208sha256_MEMLIMIT_SENSITIVE) {
      *error = "its scrypt settings are beyond minisign's own: a damaged key?";
      return std::nullopt;
    }
    // The keystream is as long as the sealed block, so one XOR below unseals id, secret and
    // checksum together.
    Wiped<sizeof file.sealed> stream;
    if (crypto_pwhash_scryptsalsa208sha256(
            stream.bytes.data(), stream.bytes.size(), password.data(), password.size(),
            file.salt.data(), file.opsLimit, static_cast<size_t>(file.memLimit)) != 0) {
      *error = "cannot derive the key from the password (out of memory?)";
      return std::nullopt;
    }
    // A wrong password yields random bytes here, which the checks below reject.
    for (size_t i = 0; i < plain.bytes.size(); ++i) plain.bytes[i] ^= stream.bytes[i];
  }
  MinisignSecretKey key;
  const uint8_t* at = plain.bytes.data();
  std::memcpy(key.id_.data(), at, key.id_.size());
  std::memcpy(key.secret_.data(), at + key.id_.size(), key.secret_.size());
  const uint8_t* stored = at + key.id_.size() + key.secret_.size();

  // An Ed25519 secret key holds its seed and its public key: they must agree. minisign -G -W
  // writes a checksum of zeros, so for such keys this is the only check of the key itself.
  Wiped<mc::kEd25519SecretKeySize> derived;
  std::array<uint8_t, mc::kEd25519KeySize> derivedPublic;
  // Only the first 32 bytes of secret_ are read, as the seed, and the whole secret key is rebuilt
  // from them for comparison.
  crypto_sign_seed_keypair(derivedPublic.data(), derived.bytes.data(), key.secret_.data());
  if (sodium_memcmp(derived.bytes.data(), key.secret_.data(), derived.bytes.size()) != 0) {
    *error = file.encrypted ? "wrong password, or the key is damaged" : "the key is damaged";
    return std::nullopt;
  }
  Wiped<mc::kMinisignChecksumSize> checksum;
  // Only an unprotected key may skip the checksum; a protected key's stored checksum is always
  // compared.
  if (!file.encrypted && sodium_is_zero(stored, checksum.bytes.size())) return key;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, checksum.bytes.size());
  // The checksum covers the algorithm tag, the key id and the secret, in that order.
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(kAlgorithm), 2);
  crypto_generichash_update(&state, key.id_.data(), key.id_.size());
  crypto_generichash_update(&state, key.secret_.data(), key.secret_.size());
  crypto_generichash_final(&state, checksum.bytes.data(), checksum.bytes.size());
  sodium_memzero(&state, sizeof state);
  if (sodium_memcmp(checksum.bytes.data(), stored, checksum.bytes.size()) != 0) {
    *error = file.encrypted ? "wrong password, or the key is damaged" : "the key is damaged";
    return std::nullopt;
  }
  return key;
}

std::string SignMinisign(const MinisignSecretKey& key, const uint8_t* data, size_t size,
                         const std::string& trustedComment) {
  uint8_t hash[crypto_generichash_BYTES_MAX];
  // This is the BLAKE2b-512 prehash: what gets signed is this 64-byte digest, not the data.
  crypto_generichash(hash, sizeof hash, data, size, nullptr, 0);

  // The signature line is "ED", the key id and the 64-byte signature, Base64-encoded together.
  std::vector<uint8_t> line(2 + key.id_.size() + crypto_sign_BYTES);
  std::memcpy(line.data(), kPrehashedAlgorithm, 2);
  std::memcpy(line.data() + 2, key.id_.data(), key.id_.size());
  uint8_t* signature = line.data() + 2 + key.id_.size();
  crypto_sign_detached(signature, nullptr, hash, sizeof hash, key.secret_.data());

  // The global signature covers the signature bytes followed by the trusted comment, which ties
  // the comment to this signature.
  std::vector<uint8_t> global(signature, signature + crypto_sign_BYTES);
  global.insert(global.end(), trustedComment.begin(), trustedComment.end());
  uint8_t globalSignature[crypto_sign_BYTES];
  crypto_sign_detached(globalSignature, nullptr, global.data(), global.size(),
                       key.secret_.data());

  return "untrusted comment: signature from minisign secret key\n" +
         Base64(line.data(), line.size()) + "\ntrusted comment: " + trustedComment + "\n" +
         Base64(globalSignature, sizeof globalSignature) + "\n";
}

}  // namespace mcpack
