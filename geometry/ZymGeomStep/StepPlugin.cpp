// ZymGeomStep: the plug-in that files the B-rep file service "Step", reading and writing STEP files.
#include "../ExchangeShared/ExchangeFile.h"
#include "../ExchangeShared/ServiceSlot.h"
#include "../ExchangeShared/XsReading.h"

#include <ZymCoreService/ADllManager.h>

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_FinderProcess.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>

namespace ZymCore
{

namespace
{

// The parts of a shape as they are written: compounds opened down to what they hold, and closed
// shells made solids, so that solids and closed shells are written as manifold solids and every
// other part (open shells, faces, wires, edges, vertices) as it is. Parts without a vertex hold
// nothing and are left out.
void CollectParts(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& parts)
{
    if (shape.ShapeType() == TopAbs_COMPOUND || shape.ShapeType() == TopAbs_COMPSOLID)
    {
        for (TopoDS_Iterator part(shape); part.More(); part.Next())
            CollectParts(part.Value(), parts);
        return;
    }
    if (!TopExp_Explorer(shape, TopAbs_VERTEX).More())
        return;
    if (shape.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(shape))
    {
        BRep_Builder builder;
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shape);
        parts.push_back(solid);
        return;
    }
    parts.push_back(shape);
}

// While it lives, the translator writes a compound as one product whose representation holds
// every part, instead of an assembly of a product for each part.
class OneProduct
{
public:
    OneProduct() : m_Previous(Interface_Static::IVal("write.step.assembly"))
    {
        Interface_Static::SetIVal("write.step.assembly", 0);
    }
    ~OneProduct() { Interface_Static::SetIVal("write.step.assembly", m_Previous); }
    OneProduct(const OneProduct&) = delete;
    OneProduct& operator=(const OneProduct&) = delete;

private:
    const int m_Previous;
};

// The file name without its extension, as the product written is named.
std::string ProductName(const std::wstring& path)
{
    const std::string name = Exchange::HeaderFileName(path);
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

// Writes every part of the shapes into one product named after the file: solids and closed shells
// as manifold solids, every other part as it is (shell-based surface models, curve and point sets).
// A file is written whole or not at all: a part the translator leaves out fails the save.
class ABrepFileServiceStep : public ABrepFileService
{
public:
    ABrepFileServiceStep()
    {
        SetName(L"Step");
        SetTitle(L"Step");
        SetFileFilter(L"Step Files (*.Step)|*.Step||");
    }

    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        using namespace Exchange;
        if (!HoldsAShape(shapes))
            return ReportWriteFailure(L"STEP", path, "nothing to write");
        std::string reason;
        std::vector<TopoDS_Shape> parts;
        const bool collected = RunTranslator(
            [&]
            {
                for (const TopoDS_Shape& shape : KernelShapes(shapes))
                    CollectParts(shape, parts);
            },
            reason);
        if (!collected)
            return ReportWriteFailure(L"STEP", path, reason);
        if (parts.empty())
            return ReportWriteFailure(L"STEP", path, "nothing to write");
        ClassicNumbers classic;
        ScratchFile scratch;
        std::string bytes;
        const bool ran = RunTranslator(
            [&]
            {
                STEPControl_Writer writer;
                TopoDS_Shape whole = parts.front();
                if (parts.size() > 1)
                {
                    BRep_Builder builder;
                    TopoDS_Compound compound;
                    builder.MakeCompound(compound);
                    for (const TopoDS_Shape& part : parts)
                        builder.Add(compound, part);
                    whole = compound;
                }
                IFSelect_ReturnStatus status = IFSelect_RetVoid;
                {
                    const OneProduct oneProduct;
                    status = writer.Transfer(whole, STEPControl_AsIs, Standard_True);
                }
                // The translator answers done when any part came through: each part must have its
                // result. Points have none of their own; they join the point set of their compound.
                const Handle(Transfer_FinderProcess) process = writer.WS()->TransferWriter()->FinderProcess();
                std::map<TopAbs_ShapeEnum, int> lost;
                for (const TopoDS_Shape& part : parts)
                {
                    if (status != IFSelect_RetDone)
                    {
                        ++lost[part.ShapeType()];
                        continue;
                    }
                    if (part.ShapeType() == TopAbs_VERTEX)
                        continue;
                    const Handle(Transfer_Finder) mapper = TransferBRep::ShapeMapper(process, part);
                    const Handle(Transfer_Binder) binder = process->Find(mapper);
                    if (binder.IsNull() || !binder->HasResult())
                        ++lost[part.ShapeType()];
                }
                if (!lost.empty())
                {
                    reason = CountOfKinds(lost) + " cannot be written and would be lost";
                    return;
                }
                // The product is named after the file, as importers show it as the part's name.
                const Handle(TCollection_HAsciiString) product =
                    new TCollection_HAsciiString(ProductName(path).c_str());
                Interface_EntityIterator entities = writer.Model()->Entities();
                for (entities.Start(); entities.More(); entities.Next())
                {
                    const Handle(StepBasic_Product) written =
                        Handle(StepBasic_Product)::DownCast(entities.Value());
                    if (!written.IsNull())
                    {
                        written->SetId(product);
                        written->SetName(product);
                    }
                }
                // FILE_NAME names the file written, not the scratch file, and the system that wrote it;
                // FILE_DESCRIPTION names the system too. The author and the organisation are not
                // known: each is one empty string, not the translator's placeholders.
                APIHeaderSection_MakeHeader header(writer.Model());
                header.SetName(new TCollection_HAsciiString(HeaderFileName(path).c_str()));
                header.SetOriginatingSystem(new TCollection_HAsciiString(kOriginatingSystem));
                const Handle(Interface_HArray1OfHAsciiString) unknown =
                    new Interface_HArray1OfHAsciiString(1, 1);
                unknown->SetValue(1, new TCollection_HAsciiString(""));
                header.SetAuthor(unknown);
                header.SetOrganization(unknown);
                const Handle(Interface_HArray1OfHAsciiString) description =
                    new Interface_HArray1OfHAsciiString(1, 1);
                description->SetValue(1, new TCollection_HAsciiString(kOriginatingSystem));
                header.SetDescription(description);
                if (!scratch.IsMade() || writer.Write(scratch.TranslatorPath().c_str()) != IFSelect_RetDone ||
                    !scratch.ReadAll(bytes))
                    reason = "the translator could not write the file";
            },
            reason);
        if (!ran || !reason.empty())
            return ReportWriteFailure(L"STEP", path, reason);
        if (!CommitFile(path, bytes, reason))
            return ReportWriteFailure(L"STEP", path, reason);
        return true;
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        return Exchange::LoadInChecker("ZymStepCheck", L"STEP", path);
    }
};

class ADymObjectStep : public ADynamicObject
{
public:
    ADymObjectStep() { SetId(L"ZymGeomStep"); }

    bool OnLoad() override { return m_Service.File(); }
    void OnUnload() override { m_Service.Remove(); }

private:
    Exchange::ServiceSlot<ABrepFileServiceStep> m_Service;
};

namespace
{

// Files the dynamic object while the library is being loaded, before the manager calls OnLoad.
struct Registrar
{
    Registrar() { ADllManager::Instance().RegisterDynamicObject(std::make_shared<ADymObjectStep>()); }
};

const Registrar s_Registrar;

} // namespace

} // namespace ZymCore
