// AProceduralElemSerializer: packed model files (".zsmm"): one procedural element, compressed.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AProceduralElement;

// A packed model file is the compressed XML text (AArchiveZip) of the root "Zymora" (version "2.0")
// holding the element as the object node "SmartModel". Each save gives the file a fresh random
// type GUID, so every export is a type of its own, while all the elements loaded from one file
// share its GUID and, when stable, one cached build.
class AProceduralElemSerializer
{
public:
    AProceduralElemSerializer();

    // The file-dialog filter of packed models.
    const std::wstring& GetFileFilter() const { return m_FileFilter; }

    // Writes the element with a fresh version-4 UUID as its type GUID; the element itself keeps the
    // GUID it had. False when the file cannot be written (the previous file stays) or the element is
    // empty ("Element is NULL!").
    bool Save(const std::wstring& path, const std::shared_ptr<AProceduralElement>& element);
    // A new element read from the file, in no document; empty when the file cannot be read, is not
    // a packed file or holds no XML, or has no "Zymora" root or no "SmartModel" node (level-2 log
    // event "Invalid smart model!"). The "version" attribute is not read.
    std::shared_ptr<AProceduralElement> Load(const std::wstring& path);

private:
    std::wstring m_FileFilter;
};

} // namespace ZymCore
