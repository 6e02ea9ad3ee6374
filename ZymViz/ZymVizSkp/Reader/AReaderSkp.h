// AReaderSkp: one load of a model file through the reader library, into one group of face nodes.
#pragma once

#include "SkpComPtr.h"

#include <ZymVizData/AGroupSceneNode.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AReaderSkp
{
public:
    // Takes over the reference of the file reader.
    explicit AReaderSkp(SkpReader::ISkpFileReader* fileReader);
    AReaderSkp(const AReaderSkp&) = delete;
    AReaderSkp& operator=(const AReaderSkp&) = delete;
    ~AReaderSkp();

    // False when the file does not load (logged "Failed to load skp file!") or the import is
    // abandoned; true with a root node, or true without one when the model has no entity list.
    bool Load(const std::wstring& path);
    const std::shared_ptr<AGroupSceneNode>& GetRootNode() const { return m_pRootNode; }

private:
    bool Walk(const std::wstring& path);

    TSkpPtr<SkpReader::ISkpFileReader> m_pFileReader;
    TSkpPtr<SkpReader::ISkpDocument> m_pDocument;
    std::shared_ptr<AGroupSceneNode> m_pRootNode;
};

} // namespace ZymCore
