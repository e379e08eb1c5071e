// Signing as minisign does, with a secret key file made by `minisign -G` (password-protected,
// scrypt) or `minisign -G -W` (none), decoded here with libsodium: the operator needs no
// minisign on the release machine, and a wrong password or a damaged key is caught by the
// key's own checksum before anything is signed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "package/minisign_files.h"

namespace mcpack {

// A decrypted secret key; its bytes are wiped when it goes.
class MinisignSecretKey {
 public:
  MinisignSecretKey() = default;
  ~MinisignSecretKey();
  MinisignSecretKey(const MinisignSecretKey&) = delete;
  MinisignSecretKey& operator=(const MinisignSecretKey&) = delete;
  MinisignSecretKey(MinisignSecretKey&& other) noexcept;
  MinisignSecretKey& operator=(MinisignSecretKey&&) = delete;

  // The public key that verifies what this key signs (as in the matching .pub file).
  mc::MinisignKey PublicKey() const;

 private:
  friend std::optional<MinisignSecretKey> OpenMinisignSecretKey(
      const mc::MinisignSecretKeyFile&, const std::string&, std::string*);
  friend std::string SignMinisign(const MinisignSecretKey&, const uint8_t*, size_t,
                                  const std::string&);
  std::array<uint8_t, mc::kMinisignKeyIdSize> id_{};
  std::array<uint8_t, mc::kEd25519SecretKeySize> secret_{};
};

// Decrypts the key with the password (ignored for a key without one) and checks its checksum.
// Nothing, with *error set, for a wrong password or a damaged key, and for scrypt settings
// beyond minisign's own (a damaged file could ask for any amount of memory).
std::optional<MinisignSecretKey> OpenMinisignSecretKey(const mc::MinisignSecretKeyFile& file,
                                                       const std::string& password,
                                                       std::string* error);

// The signature file of data[0, size), prehashed ("ED", BLAKE2b-512 of the data) as minisign
// signs by default, with the trusted comment covered by the global signature. The comment must
// hold no line end.
std::string SignMinisign(const MinisignSecretKey& key, const uint8_t* data, size_t size,
                         const std::string& trustedComment);

}  // namespace mcpack
