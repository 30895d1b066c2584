#include "tools/check/signature.h"

#include <cstdint>
#include <vector>

#include "tools/check/sha256.h"

namespace check {

namespace {

// ---- The program's header -------------------------------------------------

std::uint32_t Read32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint32_t Read16(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

struct PeLayout {
    bool program = false;
    std::size_t checksumAt = 0;   // the header's checksum field
    std::size_t tableEntryAt = 0; // the certificate table's entry among the data directories
    std::uint32_t tableAt = 0;    // the table itself, in the file
    std::uint32_t tableSize = 0;
};

PeLayout Locate(const std::string& b) {
    PeLayout pe;
    if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') return pe;
    const std::uint32_t header = Read32(b, 0x3C);
    if (header > b.size() || b.size() - header < 24 + 2 || b.compare(header, 4, std::string("PE\0\0", 4)) != 0)
        return pe;
    const std::size_t optional = header + 24;
    const std::uint32_t optionalSize = Read16(b, header + 20);
    const std::uint32_t magic = Read16(b, optional);
    // The number of data directories and where they begin, for 32-bit and
    // 64-bit programs; the certificate table is the fifth.
    std::size_t countAt, directories;
    if (magic == 0x10B) {
        countAt = 92;
        directories = 96;
    } else if (magic == 0x20B) {
        countAt = 108;
        directories = 112;
    } else {
        return pe;
    }
    if (optionalSize < directories + 5 * 8 || b.size() < optional + directories + 5 * 8) return pe;
    pe.program = true;
    pe.checksumAt = optional + 64;
    if (Read32(b, optional + countAt) < 5) return pe;
    pe.tableEntryAt = optional + directories + 4 * 8;
    pe.tableAt = Read32(b, pe.tableEntryAt);
    pe.tableSize = Read32(b, pe.tableEntryAt + 4);
    return pe;
}

// ---- DER --------------------------------------------------------------------

struct Der {
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;
    bool Empty() const { return n == 0; }
    bool operator==(const Der& o) const {
        if (n != o.n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != o.p[i]) return false;
        return true;
    }
};

// Takes the next element off the front of `in`: its tag, its content and,
// when asked, the whole element with tag and length. Only the definite
// lengths of DER.
bool Next(Der& in, std::uint8_t& tag, Der& content, Der* whole = nullptr) {
    if (in.n < 2) return false;
    tag = in.p[0];
    if ((tag & 0x1F) == 0x1F) return false;  // tag numbers over 30 appear nowhere here
    std::size_t length = in.p[1], head = 2;
    if (length & 0x80) {
        const std::size_t bytes = length & 0x7F;
        if (bytes == 0 || bytes > 4 || in.n < 2 + bytes) return false;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) length = length << 8 | in.p[2 + i];
        head += bytes;
    }
    if (length > in.n - head) return false;
    content.p = in.p + head;
    content.n = length;
    if (whole) {
        whole->p = in.p;
        whole->n = head + length;
    }
    in.p += head + length;
    in.n -= head + length;
    return true;
}

// The next element, which must carry that tag.
bool Expect(Der& in, std::uint8_t tag, Der& content, Der* whole = nullptr) {
    std::uint8_t got;
    Der rest = in, inside, all;
    if (!Next(rest, got, inside, &all) || got != tag) return false;
    in = rest;
    content = inside;
    if (whole) *whole = all;
    return true;
}

template <std::size_t N>
bool IsOid(const Der& oid, const char (&bytes)[N]) {
    if (oid.n != N - 1) return false;
    for (std::size_t i = 0; i < oid.n; ++i)
        if (oid.p[i] != std::uint8_t(bytes[i])) return false;
    return true;
}

// Object identifiers in their encoded form.
constexpr char kSignedData[] = "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02";             // 1.2.840.113549.1.7.2
constexpr char kIndirectData[] = "\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x04";      // 1.3.6.1.4.1.311.2.1.4
constexpr char kSha256[] = "\x60\x86\x48\x01\x65\x03\x04\x02\x01";                 // 2.16.840.1.101.3.4.2.1
constexpr char kMessageDigest[] = "\x2A\x86\x48\x86\xF7\x0D\x01\x09\x04";          // 1.2.840.113549.1.9.4
constexpr char kRsa[] = "\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01";                    // 1.2.840.113549.1.1.1
constexpr char kCommonName[] = "\x55\x04\x03";                                     // 2.5.4.3
constexpr char kOrganization[] = "\x55\x04\x0A";                                   // 2.5.4.10
constexpr char kSha256Rsa[] = "\x2A\x86\x48\x86\xF7\x0D\x01\x01\x0B";              // 1.2.840.113549.1.1.11
constexpr char kSha1[] = "\x2B\x0E\x03\x02\x1A";                                   // 1.3.14.3.2.26

void AddUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = '?';  // nothing that steers a terminal
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A directory string of a name as printable UTF-8.
std::string NameText(std::uint8_t tag, const Der& value) {
    std::string out;
    if (tag == 0x1E) {  // BMPString: UTF-16, big-endian
        for (std::size_t i = 0; i + 1 < value.n; i += 2) AddUtf8(out, std::uint32_t(value.p[i]) << 8 | value.p[i + 1]);
        return out;
    }
    if (tag == 0x0C) {  // UTF8String: decoded, so that a broken sequence cannot pass through
        for (std::size_t i = 0; i < value.n;) {
            const std::uint8_t b = value.p[i];
            const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
            std::uint32_t c = extra < 0 ? '?' : b & (0x7F >> extra);
            std::size_t used = 1;
            for (int k = 0; k < extra; ++k) {
                if (i + used >= value.n || (value.p[i + used] & 0xC0) != 0x80) {
                    c = '?';
                    break;
                }
                c = c << 6 | (value.p[i + used++] & 0x3F);
            }
            AddUtf8(out, c > 0x10FFFF ? '?' : c);
            i += used;
        }
        return out;
    }
    for (std::size_t i = 0; i < value.n; ++i) AddUtf8(out, value.p[i]);  // the 8-bit string types
    return out;
}

// "Common name (Organization)" of a certificate's subject.
std::string SubjectText(Der name) {
    std::string common, organization;
    Der rdn, attribute, oid, value;
    while (Expect(name, 0x31, rdn)) {
        while (Expect(rdn, 0x30, attribute)) {
            std::uint8_t tag;
            if (!Expect(attribute, 0x06, oid) || !Next(attribute, tag, value)) continue;
            if (IsOid(oid, kCommonName) && common.empty()) common = NameText(tag, value);
            if (IsOid(oid, kOrganization) && organization.empty()) organization = NameText(tag, value);
        }
    }
    if (common.empty()) return organization.empty() ? "an unnamed signer" : organization;
    if (organization.empty() || organization == common) return common;
    return common + " (" + organization + ")";
}

// ---- RSA --------------------------------------------------------------------

// Unsigned whole numbers, 32 bits a limb, lowest first.
using Number = std::vector<std::uint32_t>;

Number FromBytes(Der bytes) {
    while (bytes.n && bytes.p[0] == 0) {
        ++bytes.p;
        --bytes.n;
    }
    Number x((bytes.n + 3) / 4, 0);
    for (std::size_t i = 0; i < bytes.n; ++i) x[i / 4] |= std::uint32_t(bytes.p[bytes.n - 1 - i]) << (8 * (i % 4));
    return x;
}

std::size_t Bits(const Number& x) {
    for (std::size_t i = x.size(); i-- > 0;)
        for (int b = 31; b >= 0; --b)
            if (x[i] >> b & 1) return i * 32 + b + 1;
    return 0;
}

// x mod m, one bit at a time from the top (m is not zero).
Number Reduce(const Number& x, const Number& m) {
    Number r(m.size() + 1, 0);
    for (std::size_t bit = Bits(x); bit-- > 0;) {
        std::uint32_t carry = x[bit / 32] >> (bit % 32) & 1;
        for (std::uint32_t& limb : r) {
            const std::uint32_t next = limb >> 31;
            limb = limb << 1 | carry;
            carry = next;
        }
        // r >= m: subtract.
        bool atLeast = true;
        for (std::size_t i = r.size(); i-- > 0;) {
            const std::uint32_t mi = i < m.size() ? m[i] : 0;
            if (r[i] != mi) {
                atLeast = r[i] > mi;
                break;
            }
        }
        if (!atLeast) continue;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const std::uint64_t d = std::uint64_t(r[i]) - (i < m.size() ? m[i] : 0) - borrow;
            r[i] = std::uint32_t(d);
            borrow = d >> 63;
        }
    }
    r.resize(m.size());
    return r;
}

Number MultiplyMod(const Number& a, const Number& b, const Number& m) {
    Number product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t t = std::uint64_t(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = std::uint32_t(t);
            carry = t >> 32;
        }
        product[i + b.size()] = std::uint32_t(carry);
    }
    return Reduce(product, m);
}

// base ^ exponent mod m, as big-endian bytes of m's length.
std::string PowerMod(const Number& base, const Number& exponent, const Number& m, std::size_t length) {
    Number result = Reduce(Number{1}, m), b = Reduce(base, m);
    for (std::size_t bit = Bits(exponent); bit-- > 0;) {
        result = MultiplyMod(result, result, m);
        if (exponent[bit / 32] >> (bit % 32) & 1) result = MultiplyMod(result, b, m);
    }
    std::string out(length, '\0');
    for (std::size_t i = 0; i < length && i / 4 < result.size(); ++i)
        out[length - 1 - i] = char(result[i / 4] >> (8 * (i % 4)));
    return out;
}

// Whether the key of a subjectPublicKeyInfo is an RSA key.
bool IsRsaKey(Der publicKeyInfo) {
    Der algorithm, oid;
    return Expect(publicKeyInfo, 0x30, algorithm) && Expect(algorithm, 0x06, oid) && IsOid(oid, kRsa);
}

// Whether signature is the PKCS #1 v1.5 RSA signature of a SHA-256 digest by
// the key in the certificate's subjectPublicKeyInfo.
bool RsaSigned(Der publicKeyInfo, const Der& signature, const std::string& digest) {
    Der algorithm, oid, bits, key, modulus, exponent;
    if (!Expect(publicKeyInfo, 0x30, algorithm) || !Expect(algorithm, 0x06, oid) || !IsOid(oid, kRsa) ||
        !Expect(publicKeyInfo, 0x03, bits) || bits.n < 1 || bits.p[0] != 0)
        return false;
    Der inner{bits.p + 1, bits.n - 1};
    if (!Expect(inner, 0x30, key) || !Expect(key, 0x02, modulus) || !Expect(key, 0x02, exponent)) return false;
    const Number n = FromBytes(modulus), e = FromBytes(exponent);
    const std::size_t length = (Bits(n) + 7) / 8;
    if (length < 64 || length > 1024 || signature.n != length || Bits(e) == 0 || Bits(e) > 64) return false;
    const std::string decoded = PowerMod(FromBytes(signature), e, n, length);
    // 00 01 FF..FF 00, then the DigestInfo of SHA-256 and the digest.
    const std::string digestInfo =
        std::string("\x30\x31\x30\x0D\x06\x09", 6) + std::string(kSha256, 9) + std::string("\x05\x00\x04\x20", 4) + digest;
    const std::size_t fill = length - 3 - digestInfo.size();
    return length >= digestInfo.size() + 11 &&
           decoded == std::string("\x00\x01", 2) + std::string(fill, '\xFF') + std::string(1, '\0') + digestInfo;
}

// ---- The signature ----------------------------------------------------------

struct Signed {
    Der indirectContent;  // SpcIndirectDataContent without its own tag and length
    Der digestOid, digest;
    Der signerDigestOid;  // what the signed attributes are digested with
    Der certificates;     // their sequence, possibly empty
    Der issuer, serial;   // of the signer's certificate
    Der attributesWhole;  // the signed attributes, tagged [0]
    Der attributes;
    Der encryptedDigest;
};

// Reads the PKCS #7 SignedData of an Authenticode signature. Returns an
// empty text, or what is malformed.
std::string ReadSigned(Der in, Signed& s) {
    Der info, oid, explicitContent, data, version, algorithms, content, inner, indirect, attributeValue, digestInfo,
        algorithm;
    if (!Expect(in, 0x30, info) || !Expect(info, 0x06, oid) || !IsOid(oid, kSignedData) ||
        !Expect(info, 0xA0, explicitContent) || !Expect(explicitContent, 0x30, data))
        return "its signature is not a PKCS #7 signed message";
    if (!Expect(data, 0x02, version) || !Expect(data, 0x31, algorithms) || !Expect(data, 0x30, content) ||
        !Expect(content, 0x06, oid) || !IsOid(oid, kIndirectData) || !Expect(content, 0xA0, inner) ||
        !Expect(inner, 0x30, indirect))
        return "its signature holds no Authenticode digest of the program";
    s.indirectContent = indirect;
    if (!Expect(indirect, 0x30, attributeValue) || !Expect(indirect, 0x30, digestInfo) ||
        !Expect(digestInfo, 0x30, algorithm) || !Expect(algorithm, 0x06, s.digestOid) ||
        !Expect(digestInfo, 0x04, s.digest))
        return "its signature's digest of the program cannot be read";
    Der crls, signers, signer, issuerAndSerial, signerAlgorithm, encryption;
    Expect(data, 0xA0, s.certificates);
    Expect(data, 0xA1, crls);
    if (!Expect(data, 0x31, signers) || !Expect(signers, 0x30, signer) || !Expect(signer, 0x02, version) ||
        !Expect(signer, 0x30, issuerAndSerial) || !Expect(issuerAndSerial, 0x30, s.issuer, &s.issuer) ||
        !Expect(issuerAndSerial, 0x02, s.serial) || !Expect(signer, 0x30, signerAlgorithm) ||
        !Expect(signerAlgorithm, 0x06, s.signerDigestOid) ||
        !Expect(signer, 0xA0, s.attributes, &s.attributesWhole) || !Expect(signer, 0x30, encryption) ||
        !Expect(signer, 0x04, s.encryptedDigest))
        return "its signature names no signer";
    return "";
}

struct Certificate {
    Der tbsWhole;       // what its issuer signed
    Der issuer, serial, subject, publicKeyInfo;  // issuer and subject whole, tag and length with them
    Der subjectNames;
    Der algorithm;      // of its issuer's signature
    Der signature;
};

bool ReadCertificate(Der in, Certificate& c) {
    Der certificate, tbs, version, algorithm, validity, outerAlgorithm, bits;
    if (!Expect(in, 0x30, certificate) || !Expect(certificate, 0x30, tbs, &c.tbsWhole)) return false;
    Expect(tbs, 0xA0, version);  // present from version 2 on
    if (!Expect(tbs, 0x02, c.serial) || !Expect(tbs, 0x30, algorithm) || !Expect(tbs, 0x30, c.issuer, &c.issuer) ||
        !Expect(tbs, 0x30, validity) || !Expect(tbs, 0x30, c.subjectNames, &c.subject) ||
        !Expect(tbs, 0x30, c.publicKeyInfo) || !Expect(certificate, 0x30, outerAlgorithm) ||
        !Expect(outerAlgorithm, 0x06, c.algorithm) || !Expect(certificate, 0x03, bits) || bits.n < 1 || bits.p[0] != 0)
        return false;
    c.signature = Der{bits.p + 1, bits.n - 1};
    return true;
}

std::vector<Certificate> ReadCertificates(Der all) {
    std::vector<Certificate> list;
    Der one, whole;
    while (Expect(all, 0x30, one, &whole)) {
        Certificate c;
        if (ReadCertificate(whole, c)) list.push_back(c);
    }
    return list;
}

std::string Bytes(const Der& d) { return std::string(reinterpret_cast<const char*>(d.p), d.n); }

// Whether the certificate is as its issuer signed it: the issuer among
// those carried (itself, for a self-signed one), else its own key, since a
// certificate whose issuer is not carried can only be checked as
// self-signed. Signatures other than SHA-256 with RSA are not checked.
bool IssuerSigned(const Certificate& c, const std::vector<Certificate>& all) {
    if (!IsOid(c.algorithm, kSha256Rsa)) return true;
    const std::string digest = Sha256Of(Bytes(c.tbsWhole));
    for (const Certificate& issuer : all) {
        if (issuer.subject == c.issuer)
            return !IsRsaKey(issuer.publicKeyInfo) || RsaSigned(issuer.publicKeyInfo, c.signature, digest);
    }
    return !IsRsaKey(c.publicKeyInfo) || RsaSigned(c.publicKeyInfo, c.signature, digest);
}

// The value of the signed messageDigest attribute.
bool SignedDigest(Der attributes, Der& digest) {
    Der attribute, oid, values;
    while (Expect(attributes, 0x30, attribute)) {
        if (Expect(attribute, 0x06, oid) && IsOid(oid, kMessageDigest) && Expect(attribute, 0x31, values))
            return Expect(values, 0x04, digest);
    }
    return false;
}

}  // namespace

std::string AuthenticodeSha256(const std::string& b) {
    const PeLayout pe = Locate(b);
    if (!pe.program) return "";
    // Unsigned, the whole file counts; signed, everything before the table.
    std::size_t end = b.size();
    if (pe.tableEntryAt && pe.tableAt && pe.tableSize) {
        if (pe.tableAt > b.size() || pe.tableAt < pe.tableEntryAt + 8) return "";
        end = pe.tableAt;
    }
    Sha256 sha;
    sha.Add(b.data(), pe.checksumAt);
    if (pe.tableEntryAt) {
        sha.Add(b.data() + pe.checksumAt + 4, pe.tableEntryAt - pe.checksumAt - 4);
        sha.Add(b.data() + pe.tableEntryAt + 8, end - pe.tableEntryAt - 8);
    } else {
        sha.Add(b.data() + pe.checksumAt + 4, end - pe.checksumAt - 4);
    }
    return sha.Finish();
}

SignatureFacts InspectSignature(const std::string& b) {
    SignatureFacts facts;
    const PeLayout pe = Locate(b);
    if (!pe.program) return facts;
    facts.verdict = SignatureFacts::kUnsigned;
    if (!pe.tableEntryAt || !pe.tableAt || !pe.tableSize) return facts;

    facts.verdict = SignatureFacts::kBroken;
    if (pe.tableAt > b.size() || pe.tableSize > b.size() - pe.tableAt || pe.tableAt < pe.tableEntryAt + 8) {
        facts.problem = "its header places the signature outside the file";
        return facts;
    }
    if (pe.tableAt + std::size_t(pe.tableSize) != b.size()) {
        const std::size_t added = b.size() - pe.tableAt - pe.tableSize;
        facts.problem = std::to_string(added) + (added == 1 ? " byte was" : " bytes were") +
                        " added after the signature";
        return facts;
    }
    // The table's first entry: its length, revision 2.0 and the PKCS #7 kind.
    const std::uint32_t length = pe.tableSize >= 8 ? Read32(b, pe.tableAt) : 0;
    if (length < 8 || length > pe.tableSize || Read16(b, pe.tableAt + 4) != 0x0200 ||
        Read16(b, pe.tableAt + 6) != 0x0002) {
        facts.problem = "its certificate table holds no Authenticode signature";
        return facts;
    }
    Signed s;
    facts.problem =
        ReadSigned(Der{reinterpret_cast<const std::uint8_t*>(b.data()) + pe.tableAt + 8, length - 8}, s);
    if (!facts.problem.empty()) return facts;

    const std::vector<Certificate> certificates = ReadCertificates(s.certificates);
    const Certificate* signer = nullptr;
    for (const Certificate& c : certificates) {
        if (c.issuer == s.issuer && c.serial == s.serial) signer = &c;
    }
    const bool found = signer != nullptr;
    facts.signer = found ? SubjectText(signer->subjectNames) : "a signer whose certificate the signature does not carry";
    if (!IsOid(s.digestOid, kSha256) || !IsOid(s.signerDigestOid, kSha256)) {
        facts.verdict = SignatureFacts::kUnchecked;
        facts.problem = std::string("its digests are ") +
                        (IsOid(s.digestOid, kSha1) || IsOid(s.signerDigestOid, kSha1) ? "SHA-1" : "not SHA-256") +
                        ", which this check does not compute, so it cannot tell whether the program changed "
                        "since it was signed";
        return facts;
    }
    if (s.digest.n != 32 || Bytes(s.digest) != AuthenticodeSha256(b)) {
        facts.problem = "the program's bytes are not those that were signed";
        return facts;
    }
    Der attributeDigest;
    if (!SignedDigest(s.attributes, attributeDigest) ||
        Bytes(attributeDigest) != Sha256Of(Bytes(s.indirectContent))) {
        facts.problem = "the digest of the program in the signature is not the one signed";
        return facts;
    }
    // The signer signed the attributes as a SET (their [0] tag replaced).
    std::string signedBytes = Bytes(s.attributesWhole);
    signedBytes[0] = '\x31';
    if (found && !IsRsaKey(signer->publicKeyInfo)) {
        facts.verdict = SignatureFacts::kUnchecked;
        facts.problem = "the program is the one its signature describes, but the signer's key is not an RSA key, "
                        "whose signature this check does not verify";
        return facts;
    }
    if (!found || !RsaSigned(signer->publicKeyInfo, s.encryptedDigest, Sha256Of(signedBytes))) {
        facts.problem = found ? "the signer's key did not make this signature"
                              : "the signature does not carry the signer's certificate";
        return facts;
    }
    if (!IssuerSigned(*signer, certificates)) {
        facts.problem = "the signer's certificate is not the one its issuer signed, or its issuer's is not carried";
        return facts;
    }
    facts.verdict = SignatureFacts::kVerified;
    facts.problem.clear();
    return facts;
}

}  // namespace check
