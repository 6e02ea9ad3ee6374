// Fuzz target of packed assembly files: the bytes as a file, and as the text of a validly packed file,
// each placed into a document that holds elements.
#include "DocumentText.h"
#include "FuzzSupport.h"
#include "PackedRecord.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>

using namespace ZymCore;
using ZymFuzz::Saved;

namespace
{

// A document as a user places assemblies into: a type with parameters and a GUID, one instance of
// it, a plain element. Its counter is 100004.
void FillTarget(ADocument& document)
{
    document.New();
    AUndoSetter setter(&document);
    auto type = std::make_shared<ATypeElement>();
    type->SetName(L"Bolt");
    type->SetTypeGuid(L"9a1c3f0e-5b7d-4e21-8f6a-0c2d4e6f8a1b");
    AParameterItemSet::AddParameterValue<AGenericValueT<double, AdNumericTrait<double, 3>>>(
        *type->GetParameters(), L"Length", 12.5);
    document.AddElement(type, true);
    auto instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(type->GetId());
    document.AddElement(instance, true);
    document.AddElement(std::make_shared<AElement>(), true);
}

// The document a packed assembly is made from: a procedural box with a connect point, two instances
// of it, the second connected to the first, and the assembly 100005 of both with a script.
void FillSource(ADocument& document)
{
    document.New();
    AUndoSetter setter(&document);
    auto box = std::make_shared<AProceduralElement>();
    box->SetName(L"Box");
    AParameterItemSet::AddParameterValue<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(
        *box->GetParameters(), L"End", AMath::Vector3(10, 0, 0));
    box->GetGeometryScript()->m_Language = L"Lua";
    box->GetGeometryScript()->m_Content = L"theShapes:Add(Box(10, 20, 30))";
    document.AddElement(box, true);
    auto pair = std::make_shared<AAssemblyElement>();
    pair->SetName(L"Pair");
    pair->GetGeometryScript()->m_Language = L"Lua";
    pair->GetGeometryScript()->m_Content = L"return";
    AObjectId first = AObjectId::InvalidObjectId;
    for (int i = 0; i < 2; ++i)
    {
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetTypeElementId(box->GetId());
        if (i == 1)
            instance->AddConnectReference(L"End", first);
        first = document.AddElement(instance, true);
        pair->AddInstance(instance->GetId());
    }
    document.AddElement(pair, true);
}

// Every filed element sits under its own id and points to the document, and the tables list only
// filed elements.
void CheckFiled(const ADocument& document)
{
    for (long id = 100001; id <= long(document.GetId()); ++id)
    {
        const std::shared_ptr<AElement> element = document.FindElement(id);
        if (element && (long(element->GetId()) != id || element->GetDocument() != &document))
            ZymFuzz::Fail("an element is filed under its own id and points to its document");
    }
    for (const AObjectId& tableId : {ASystemId::TypeElementTable, ASystemId::InstanceElementTable,
                                     ASystemId::StyleElementTable, ASystemId::DBViewTable})
        for (const AObjectId& id : document.FindTable(tableId)->GetElementIds())
            if (!document.FindElement(id))
                ZymFuzz::Fail("a table lists only filed elements");
}

// Placed in one transaction, a file either leaves the target as it was or merges whole: the assembly
// and everything merged with it numbered above the old counter, and one Undo takes it all out.
void Place(const std::wstring& path)
{
    ADocument target;
    FillTarget(target);
    const std::vector<char> before = Saved(target);
    const long counter = target.GetId();
    std::shared_ptr<AAssemblyElement> placed;
    {
        AUndoTransaction transaction(&target, L"Add Assembly");
        transaction.Start();
        placed = AAssemblyElemSerializer().Load(&target, path);
        transaction.Commit();
    }
    if (!placed)
    {
        if (Saved(target) != before || !target.GetUndoManager()->GetUndoList().empty())
            ZymFuzz::Fail("a refused file leaves the target as it was");
        return;
    }
    if (placed->GetDocument() != &target || target.FindElement(placed->GetId()) != placed ||
        long(placed->GetId()) <= counter)
        ZymFuzz::Fail("the placed assembly is filed in the target under a new id");
    for (const AObjectId& id : placed->GetInstanceIds())
        if (long(id) <= counter || !target.FindElement(id))
            ZymFuzz::Fail("the assembly's instance ids name merged elements");
    CheckFiled(target);
    ZymFuzz::CheckReferences(target);
    ZymFuzz::CheckSavedAndReloaded(target);
    if (target.GetUndoManager()->GetUndoList().size() != 1)
        ZymFuzz::Fail("the merge is one undo step");

    target.GetUndoManager()->Undo();
    for (long id = counter + 1; id <= long(target.GetId()); ++id)
        if (target.FindElement(id))
            ZymFuzz::Fail("one Undo removes the whole merge");
    target.SetId(counter);
    if (Saved(target) != before)
        ZymFuzz::Fail("one Undo gives back the target as it was");
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    ADocument source;
    FillSource(source);
    AAssemblyElemSerializer serializer;
    const std::wstring path = ScratchPath("seed.zsam");
    serializer.Save(path, &source, 100005);
    const std::vector<char> sample = ReadFileBytes(path);
    WriteSeed(folder, "assembly-zsam", sample);
    WriteSeed(folder, "assembly-xml", Unpacked(sample));
    serializer.Save(path, &source, 100002);
    WriteSeed(folder, "not-an-assembly-xml", Unpacked(ReadFileBytes(path)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Place(ZymFuzz::WriteScratch("assembly.zsam", data, size));
    const std::vector<char> record = ZymFuzz::Packed(std::vector<char>(data, data + size));
    if (!record.empty())
        Place(ZymFuzz::WriteScratch("packed.zsam", reinterpret_cast<const uint8_t*>(record.data()),
                                    record.size()));
    return 0;
}
