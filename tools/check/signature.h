// Whether a Windows program carries an Authenticode signature, by whom, and
// whether the program is still the one that was signed.
//
// The check works the same on every system: it reads the signature from the
// program's certificate table, computes the program's Authenticode SHA-256
// itself, and compares it with the digest the signature holds; it checks
// that the signed attributes name that digest and that the signer's RSA key
// signed them. Whether Windows trusts the signer (the certificate's chain
// up to an authority) is Windows' own judgement and is not looked at.
#pragma once

#include <string>

namespace check {

struct SignatureFacts {
    enum Verdict {
        kNotProgram,  // not a Windows (PE) program at all
        kUnsigned,
        kVerified,    // the program is the bytes that were signed
        kBroken,      // signed, but the signature does not hold (problem says why)
        kUnchecked,   // signed with a digest other than SHA-256 or a key other than
                      // RSA, not computed here (problem says what is not checked)
    };
    Verdict verdict = kNotProgram;
    std::string signer;   // the signing certificate's subject, as printable UTF-8
    std::string problem;  // why a signature does not hold, or what is not checked
};

SignatureFacts InspectSignature(const std::string& program);

// The program's Authenticode SHA-256 (32 bytes): the whole file but its
// checksum, its certificate table's entry in the header and the table.
// Empty when the file is no PE program or its table lies outside it.
std::string AuthenticodeSha256(const std::string& program);

}  // namespace check
