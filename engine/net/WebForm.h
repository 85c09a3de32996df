#pragma once
// Request bodies built from form fields: application/x-www-form-urlencoded for text fields,
// multipart/form-data when the form carries file parts.
#include <string>
#include <utility>
#include <vector>

namespace Engine {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One multipart section; a file part has a file name (and usually a content type).
struct FormPart {
    std::string name;
    std::string data;
    std::string fileName;     // empty for a text field
    std::string contentType;  // empty: none sent for text fields, application/octet-stream for files
};

struct EncodedBody {
    std::string body;
    std::string contentType;
};

// "a=1&b=x+y", each name and value form-encoded, in the given order.
EncodedBody EncodeFormFields(const FormFields& fields);
// Sections in the given order. The boundary is derived from the content (so a run repeats) and
// never occurs inside it; quotes, CR and LF in names and file names are percent-encoded.
EncodedBody EncodeMultipart(const std::vector<FormPart>& parts);

class WebForm {
public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string data, std::string fileName = "file.dat",
                       std::string contentType = "application/octet-stream");
    bool HasFiles() const { return hasFiles_; }
    const std::vector<FormPart>& Parts() const { return parts_; }
    // Url-encoded without file parts, multipart with them.
    EncodedBody Encode() const;

private:
    std::vector<FormPart> parts_;
    bool hasFiles_ = false;
};

}  // namespace Engine
