// AParameterItemSetSerializer: saves and loads a parameter set as a ".zparam" file.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AParameterItemSet;

// The file is an AArchiveZip file whose document has the root "Zymora" (attributes "version" = "2.0"
// and "support") holding the set as the object element "Parameters".
class AParameterItemSetSerializer
{
public:
    AParameterItemSetSerializer();
    AParameterItemSetSerializer(const AParameterItemSetSerializer& other);
    AParameterItemSetSerializer& operator=(const AParameterItemSetSerializer& other);
    ~AParameterItemSetSerializer();

    // The file-dialog filter of parameter-set files.
    const std::wstring& GetFileFilter() const { return m_FileFilter; }

    // The archive's result; a failed save leaves the previous file. An empty set pointer asserts
    // "Serialize meets NULL pointer" and writes the root without "Parameters".
    bool Save(const std::wstring& path, const std::shared_ptr<AParameterItemSet>& set) const;
    // Replaces the set's items by the file's. A file that the archive refuses gives false and leaves
    // the set as it was, and so does a document that does not parse, whose rapidxml::parse_error
    // passes. A document whose root is not "Zymora" gives false and an empty set.
    bool Load(const std::wstring& path, std::shared_ptr<AParameterItemSet>& set) const;

private:
    std::wstring m_FileFilter;
};

} // namespace ZymCore
