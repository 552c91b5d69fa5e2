/*
 * Builds X.509 certificates with OpenSSL. The constructor makes a self-signed authority
 * certificate on a new P-256 key and writes it as PEM. issue then makes a server certificate on
 * another new key, signs it with the authority's key and writes the certificate and its key as PEM
 * files. The Key and Certificate unique_ptr aliases free the OpenSSL objects on every path,
 * including when check throws. A counter in Impl numbers the certificates, starting at 1 for the
 * authority, so the certificates of one authority get distinct serials.
 */
#include "ks_testing/test_authority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace ks::testing
{
namespace
{

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Turns an OpenSSL failure into an exception naming the step, so a test setup fails loudly instead
// of writing half-made files.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test authority: ") + what + " failed");
}

Key newKey()
{
    // Each call makes a fresh elliptic-curve key on the P-256 curve.
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "making a key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context supplies issuer and subject, which the key identifier extensions read. The
    // issuer must be the certificate itself for the self-signed authority.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "an extension");
    check(X509_add_ext(certificate, extension, -1) == 1, "adding an extension");
    // X509_add_ext stores its own copy, so the extension made here is freed.
    X509_EXTENSION_free(extension);
}

// A certificate of `key` named `commonName`, valid over the given hours from now, not yet signed.
Certificate newCertificate(EVP_PKEY* key, const std::string& commonName, long serial, long fromHours, long untilHours)
{
    Certificate certificate(X509_new());
    check(certificate != nullptr, "making a certificate");
    X509* c = certificate.get();
    // The value is zero-based: 2 means an X.509 version 3 certificate, the version that can carry
    // extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Hours become seconds from now: -1 puts notBefore 3600 s in the past, 48 puts notAfter 172800
    // s ahead.
    X509_gmtime_adj(X509_getm_notBefore(c), fromHours * 3600);
    X509_gmtime_adj(X509_getm_notAfter(c), untilHours * 3600);
    X509_set_pubkey(c, key);
    // A length of -1 lets OpenSSL take the string's length up to its terminator.
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return certificate;
}

void writePem(const std::filesystem::path& path, X509* certificate, EVP_PKEY* key)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "opening a PEM file");
    // A given key is written as an unencrypted private key; otherwise the certificate is written.
    const bool written = key ? PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                             : PEM_write_X509(file, certificate) == 1;
    // The file is closed before the result is checked, so a failed write does not leave it open.
    std::fclose(file);
    check(written, "writing a PEM file");
}

} // namespace

struct TestAuthority::Impl
{
    Key key;
    Certificate certificate;
    // mutable because issue is const yet must hand each certificate the next number.
    mutable long serial = 1;
};

// m_caFile is built from m_folder, which is declared, and so initialized, before it.
TestAuthority::TestAuthority(std::filesystem::path folder, std::string stem)
    : m_folder(std::move(folder))
    , m_caFile(m_folder / (stem + ".pem"))
    , m_impl(std::make_unique<Impl>())
{
    m_impl->key = newKey();
    m_impl->certificate = newCertificate(m_impl->key.get(), "Throw-away test CA " + stem, m_impl->serial++, -1, 48);
    X509* c = m_impl->certificate.get();
    // Issuer equals subject: the authority signs itself.
    X509_set_issuer_name(c, X509_get_subject_name(c));
    // The critical CA flag and the keyCertSign usage are what let a verifier accept this
    // certificate as the issuer of others.
    addExtension(c, c, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(c, c, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(c, c, NID_subject_key_identifier, "hash");
    check(X509_sign(c, m_impl->key.get(), EVP_sha256()) > 0, "signing the authority");
    writePem(m_caFile, c, nullptr);
}

TestAuthority::~TestAuthority() = default;

TestAuthority::Issued TestAuthority::issue(const std::string& stem,
                                           const std::string& altNames,
                                           std::chrono::hours validFrom,
                                           std::chrono::hours validUntil) const
{
    // Each issued certificate gets its own key, which is written to the key file below.
    const Key key = newKey();
    Certificate certificate
        = newCertificate(key.get(), stem, m_impl->serial++, long(validFrom.count()), long(validUntil.count()));
    X509* c = certificate.get();
    X509* ca = m_impl->certificate.get();
    X509_set_issuer_name(c, X509_get_subject_name(ca));
    addExtension(c, ca, NID_subject_alt_name, altNames.c_str());
    addExtension(c, ca, NID_basic_constraints, "CA:FALSE");
    addExtension(c, ca, NID_key_usage, "critical,digitalSignature");
    addExtension(c, ca, NID_ext_key_usage, "serverAuth");
    // keyid:always needs the issuer's subject key identifier, which the authority has from its own
    // constructor.
    addExtension(c, ca, NID_authority_key_identifier, "keyid:always");
    check(X509_sign(c, m_impl->key.get(), EVP_sha256()) > 0, "signing a certificate");
    // The same stem names the same files, so issuing twice under one stem overwrites the first
    // pair.
    Issued issued{m_folder / (stem + ".pem"), m_folder / (stem + ".key")};
    writePem(issued.certificateFile, c, nullptr);
    writePem(issued.keyFile, nullptr, key.get());
    return issued;
}

} // namespace ks::testing
