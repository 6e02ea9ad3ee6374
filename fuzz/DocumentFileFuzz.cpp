// Fuzz target of the document reader: the bytes as a document's XML text and as a compressed document
// file, each opened over a document that holds elements.
#include "DocumentText.h"
#include "FuzzSupport.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>

using namespace ZymCore;
using ZymFuzz::Saved;
using ZymFuzz::TextArchive;

namespace
{

// A new document with a type carrying parameters, a script, the stable flag and a GUID, a generic
// element, a plain one, two connected instances of the type and an assembly of them.
void Fill(ADocument& document)
{
    document.New();
    AUndoSetter setter(&document);
    auto type = std::make_shared<ATypeElement>();
    type->SetName(L"Bolt");
    type->SetStable(true);
    type->SetTypeGuid(L"9a1c3f0e-5b7d-4e21-8f6a-0c2d4e6f8a1b");
    AParameterItemSet::AddParameterValue<AGenericValueT<double, AdNumericTrait<double, 3>>>(
        *type->GetParameters(), L"Length", 12.5);
    AParameterItemSet::AddParameterValue<AGenericValueT<std::wstring, AdStringTrait>>(*type->GetParameters(),
                                                                                      L"Thread", L"M6");
    AParameterItemSet::AddParameterValue<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(
        *type->GetParameters(), L"Head", AMath::Vector3(0, 0, 12.5));
    type->GetScriptContent()->m_Language = L"Lua";
    type->GetScriptContent()->m_Content = L"theContext:Succeed()";
    document.AddElement(type, true);
    document.AddElement(std::make_shared<AGenericElement>(), true);
    document.AddElement(std::make_shared<AElement>(), true);
    // Two instances of the type, the second connected at the type's point to the first, which is
    // moved; and an assembly of both.
    auto first = std::make_shared<AGeometryInstanceElement>();
    first->SetTypeElementId(type->GetId());
    first->SetTranslation(AMath::Vector3(0, 1, 2));
    document.AddElement(first, true);
    auto second = std::make_shared<AGeometryInstanceElement>();
    second->SetTypeElementId(type->GetId());
    second->AddConnectReference(L"Head", first->GetId());
    document.AddElement(second, true);
    auto pair = std::make_shared<AAssemblyElement>();
    pair->AddInstance(first->GetId());
    pair->AddInstance(second->GetId());
    document.AddElement(pair, true);
}

// A loaded document keeps what the document operations rely on, whatever the file said.
void CheckLoaded(ADocument& document)
{
    long largest = 0;
    for (long id = 100001; id <= 100010; ++id)
    {
        const std::shared_ptr<AElement> element = document.FindElement(id);
        if (!element)
            continue;
        if (long(element->GetId()) != id || element->GetDocument() != &document)
            ZymFuzz::Fail("an element is filed under its own id and points to its document");
        largest = id;
    }
    if (long(document.GetId()) < largest)
        ZymFuzz::Fail("the counter is at least the largest element id");
    for (const AObjectId& tableId : {ASystemId::TypeElementTable, ASystemId::InstanceElementTable,
                                     ASystemId::StyleElementTable, ASystemId::DBViewTable})
    {
        const std::shared_ptr<AElementTable> table = document.FindTable(tableId);
        if (!table)
            ZymFuzz::Fail("the system tables stay");
        for (const AObjectId& id : table->GetElementIds())
            if (!document.FindElement(id))
                ZymFuzz::Fail("a table lists only filed elements");
    }
    ZymFuzz::CheckReload(document);
}

// Opens the archive over a filled document: refused or unparsable input leaves it as it was.
void Open(AArchive& archive)
{
    ADocument document;
    Fill(document);
    const std::vector<char> before = Saved(document);
    bool loaded = false;
    try
    {
        loaded = document.Load(archive);
    }
    catch (const rapidxml::parse_error&)
    {
    }
    if (!loaded)
    {
        if (Saved(document) != before || document.GetUndoManager()->GetUndoList().size() != 0)
            ZymFuzz::Fail("a refused file leaves the open document as it was");
        return;
    }
    CheckLoaded(document);
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    ADocument document;
    Fill(document);
    WriteSeed(folder, "document-xml", Saved(document));
    AArchiveZip zip;
    zip.SetFile(ScratchPath("seed.zcmp"));
    document.Save(zip);
    WriteSeed(folder, "document-zcmp", ReadFileBytes(zip.GetFile()));
    ADocument fresh;
    fresh.New();
    WriteSeed(folder, "new-document-xml", Saved(fresh));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextArchive text(std::vector<char>(data, data + size));
    Open(text);
    AArchiveZip zip;
    zip.SetFile(ZymFuzz::WriteScratch("document.zcmp", data, size));
    Open(zip);
    return 0;
}
