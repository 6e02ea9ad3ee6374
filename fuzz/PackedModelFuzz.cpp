// Fuzz target of packed model files: the bytes as a file, and as the text of a validly packed file.
#include "DocumentText.h"
#include "FuzzSupport.h"
#include "PackedRecord.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoSetter.h>

using namespace ZymCore;

namespace
{

// A stable element with a type GUID, parameters of several kinds and both scripts.
std::shared_ptr<AProceduralElement> Sample()
{
    auto element = std::make_shared<AProceduralElement>();
    element->SetName(L"Bracket");
    element->SetStable(true);
    element->SetTypeGuid(L"5f0c8e2a-3b1d-4c6e-9a7f-1e2d3c4b5a69");
    AParameterItemSet::AddParameterValue<AGenericValueT<double, AdNumericTrait<double, 3>>>(
        *element->GetParameters(), L"Length", 40);
    AParameterItemSet::AddParameterValue<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(
        *element->GetParameters(), L"End", AMath::Vector3(40, 0, 0));
    element->GetScriptContent()->m_Language = L"Lua";
    element->GetScriptContent()->m_Content = L"theContext:Succeed()";
    element->GetGeometryScript()->m_Language = L"Lua";
    element->GetGeometryScript()->m_Content = L"theShapes:Add(Box(Length, 20, 30))";
    return element;
}

// A file that loads gives an element of no document that can be placed, rebuilt and exported again
// without changing its type GUID; a file that does not load gives nothing.
void Open(const std::wstring& path)
{
    AProceduralElemSerializer serializer;
    const std::shared_ptr<AProceduralElement> element = serializer.Load(path);
    if (!element)
        return;
    if (element->GetDocument())
        ZymFuzz::Fail("a loaded element belongs to no document");
    ADocument document;
    document.New();
    {
        AUndoSetter setter(&document);
        if (document.AddElement(element, true) == AObjectId::InvalidObjectId)
            ZymFuzz::Fail("a loaded element can be placed");
    }
    document.RegenElement(element, 2u);
    ZymFuzz::CheckSavedAndReloaded(document);
    const std::wstring guid = element->GetTypeGuid();
    const std::wstring again = ZymFuzz::ScratchPath("again.zsmm");
    if (!serializer.Save(again, element) || element->GetTypeGuid() != guid)
        ZymFuzz::Fail("a loaded element exports again and keeps its own type GUID");
    if (!serializer.Load(again))
        ZymFuzz::Fail("an exported element loads back");
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    AProceduralElemSerializer serializer;
    const std::wstring path = ScratchPath("seed.zsmm");
    serializer.Save(path, Sample());
    const std::vector<char> sample = ReadFileBytes(path);
    WriteSeed(folder, "model-zsmm", sample);
    WriteSeed(folder, "model-xml", ZymFuzz::Unpacked(sample));
    serializer.Save(path, std::make_shared<AProceduralElement>());
    WriteSeed(folder, "default-model-xml", ZymFuzz::Unpacked(ReadFileBytes(path)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Open(ZymFuzz::WriteScratch("model.zsmm", data, size));
    const std::vector<char> record = ZymFuzz::Packed(std::vector<char>(data, data + size));
    if (!record.empty())
        Open(ZymFuzz::WriteScratch("packed.zsmm", reinterpret_cast<const uint8_t*>(record.data()),
                                   record.size()));
    return 0;
}
