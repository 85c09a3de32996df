/*
 * Encodes form fields into a request body together with the content type that describes it.
 * WebForm collects parts in the order they are added, and Encode picks the format: url-encoded
 * pairs until a file part has been added, multipart sections from then on. In the multipart case
 * Boundary first derives a separator from the parts, and the same string goes into both the
 * content type and the body.
 */
#include "engine/net/WebForm.h"

#include <cstdint>

#include "engine/net/Url.h"

namespace Engine {

namespace {
// Header parameters in a section: quotes, CR and LF would end them.
std::string QuoteSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Takes the running hash as input, so calls can be chained over several strings; the
// multiplication wraps modulo 2^64.
std::uint64_t Fnv1a(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Boundary(const std::vector<FormPart>& parts) {
    std::uint64_t h = 14695981039346656037ull;
    for (const FormPart& p : parts) h = Fnv1a(Fnv1a(Fnv1a(h, p.name), p.fileName), p.data);
    for (;;) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string b = "----FormBoundary";
        // Writes the hash as 16 digits, highest four bits first, keeping leading zeros so that the
        // length is fixed.
        for (int i = 15; i >= 0; --i) b.push_back(kHex[(h >> (i * 4)) & 0xf]);
        bool clash = false;
        for (const FormPart& p : parts)
            if (p.data.find(b) != std::string::npos || p.name.find(b) != std::string::npos) clash = true;
        if (!clash) return b;
        // Steps to another value after a clash, using no random source, so equal parts still end
        // up with the same boundary.
        h = h * 6364136223846793005ull + 1442695040888963407ull;
    }
}
}  // namespace

EncodedBody EncodeFormFields(const FormFields& fields) {
    EncodedBody out;
    out.contentType = "application/x-www-form-urlencoded";
    for (const auto& [name, value] : fields) {
        // After one pair the body holds at least "=", so this test works even for empty names and
        // values: two empty pairs give "=&=".
        if (!out.body.empty()) out.body.push_back('&');
        out.body += Url::FormEncode(name);
        out.body.push_back('=');
        out.body += Url::FormEncode(value);
    }
    return out;
}

EncodedBody EncodeMultipart(const std::vector<FormPart>& parts) {
    const std::string boundary = Boundary(parts);
    EncodedBody out;
    out.contentType = "multipart/form-data; boundary=" + boundary;
    for (const FormPart& p : parts) {
        out.body += "--" + boundary + "\r\n";
        out.body += "Content-Disposition: form-data; name=\"" + QuoteSafe(p.name) + "\"";
        if (!p.fileName.empty()) out.body += "; filename=\"" + QuoteSafe(p.fileName) + "\"";
        out.body += "\r\n";
        std::string type = p.contentType;
        if (type.empty() && !p.fileName.empty()) type = "application/octet-stream";
        if (!type.empty()) out.body += "Content-Type: " + QuoteSafe(type) + "\r\n";
        out.body += "\r\n";
        out.body += p.data;
        // This line break belongs to the delimiter that follows, not to the data, so binary
        // content comes through unchanged.
        out.body += "\r\n";
    }
    out.body += "--" + boundary + "--\r\n";
    return out;
}

void WebForm::AddField(std::string name, std::string value) {
    parts_.push_back({std::move(name), std::move(value), {}, {}});
}

void WebForm::AddBinaryData(std::string name, std::string data, std::string fileName, std::string contentType) {
    // An explicitly passed empty name gets the default too, because EncodeMultipart recognizes a
    // file part by its non-empty file name.
    if (fileName.empty()) fileName = "file.dat";
    if (contentType.empty()) contentType = "application/octet-stream";
    parts_.push_back({std::move(name), std::move(data), std::move(fileName), std::move(contentType)});
    hasFiles_ = true;
}

EncodedBody WebForm::Encode() const {
    if (hasFiles_) return EncodeMultipart(parts_);
    FormFields fields;
    fields.reserve(parts_.size());
    // Copies the pairs in order and keeps repeated names.
    for (const FormPart& p : parts_) fields.emplace_back(p.name, p.data);
    return EncodeFormFields(fields);
}

}  // namespace Engine
