// Kept apart: OpenSSL's headers declare names that clash with the game's enumerations.
#include <openssl/evp.h>

#include <string>

std::string OpenSslMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high four bits come first, so the byte 0x3F becomes "3f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

std::string OpenSslBase64(const std::string& text) {
    // Base64 writes four characters for each started group of three bytes, and EVP_EncodeBlock
    // adds a terminating NUL, hence the extra one. Four bytes of text need 4 * 2 + 1 = 9.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // The returned length leaves out the NUL, so this cuts it off the result.
    out.resize(static_cast<std::size_t>(n));
    return out;
}
